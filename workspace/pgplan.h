// The bookkeeping of deleting and reordering pages, without a form: which
// entries go, which page is current afterwards, whether a new order is whole.
#pragma once
#include <cstdint>
#include <vector>

// Pages listed for deletion (int32 values of which the low 16 bits count;
// indexes outside 0 .. count - 1 are skipped). Fills deleted (one flag per
// page), the new current index (the first remaining page at or after the old
// current one, else the last remaining one, 0 when none remain) and whether
// the current page was listed; answers the new page count.
int pgPlanDeletion(int count, int cur, const int32_t* list, int n, std::vector<uint8_t>* deleted, int* newCur,
                   bool* curDeleted);
// True when order holds every index 0 .. count - 1 exactly once.
bool pgIsPermutation(const int16_t* order, int n, int count);
// Where the page that was current stands in the new order; -1 when absent.
int pgNewIndexOf(const int16_t* order, int n, int oldIndex);
