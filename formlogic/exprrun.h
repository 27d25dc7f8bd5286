// The evaluator's token loop as the relocation of cell references runs it.
#pragma once
#include <cstdint>

// Called for every plain cell reference read (no range, no named table),
// with the token's place in the text as scanned.
typedef bool (*ExprCellSeenFn)(int32_t column, int32_t row, int32_t position, int32_t length);

// Runs one evaluation of `start` (after the prefix; positions are counted
// from `base`) with lookups that answer 0 with the value 0 and refuse a
// named table's cells, and with arithmetic and function failures taken as 0:
// only the syntax can make it fail. Builds and frees the scanner. Answers 0
// or 1 on success, else the failure code; the last error code is left alone.
int exprRunRelocation(const char* base, const char* start, ExprCellSeenFn seen);
