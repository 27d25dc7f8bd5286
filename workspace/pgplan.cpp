// Deletion and reordering bookkeeping.
#include "workspace/pgplan.h"

// Works out page indexes for deleting and reordering pages without touching a document.
// pgPlanDeletion flags the listed pages, moves the current mark past flagged ones and counts the
// survivors before it. With 5 pages, current page 2 and pages 2 and 3 listed, the mark moves to 4,
// and the new index is 2 of 3 remaining pages.
int pgPlanDeletion(int count, int cur, const int32_t* list, int n, std::vector<uint8_t>* deleted, int* newCur,
                   bool* curDeleted)
{
    deleted->assign(count > 0 ? count : 0, 0);
    *curDeleted = false;
    for (int i = 0; list && i < n; ++i) {
        // The low 16 bits are read as signed, so 0xFFFF becomes -1 and is skipped.
        const int idx = static_cast<int16_t>(list[i] & 0xFFFF);
        if (idx < 0 || idx >= count) continue;
        if (idx == cur) *curDeleted = true;
        (*deleted)[idx] = 1;
    }
    // The current mark passes forward over deleted entries.
    int mark = cur;
    while (mark >= 0 && mark < count && (*deleted)[mark]) ++mark;
    int remaining = 0, at = -1;
    for (int i = 0; i < count; ++i) {
        if ((*deleted)[i]) continue;
        if (i == mark) at = remaining;
        ++remaining;
    }
    *newCur = at >= 0 ? at : (remaining > 0 ? remaining - 1 : 0);
    return remaining;
}

bool pgIsPermutation(const int16_t* order, int n, int count)
{
    if (!order || n != count || count <= 0) return false;
    std::vector<uint8_t> seen(count, 0);
    for (int i = 0; i < n; ++i) {
        // With n equal to count, no repeat and nothing out of range also means that no index is
        // missing.
        if (order[i] < 0 || order[i] >= count || seen[order[i]]) return false;
        seen[order[i]] = 1;
    }
    return true;
}

int pgNewIndexOf(const int16_t* order, int n, int oldIndex)
{
    for (int i = 0; order && i < n; ++i)
        if (order[i] == oldIndex) return i;
    return -1;
}
