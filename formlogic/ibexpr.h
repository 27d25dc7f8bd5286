// The values an equation reads: named fields and table cells of the form
// being filled in, for the page window and input box made current before
// the equation is computed.
//
// Results: 0 with the value; -34 the field or cell holds no value; -33 its
// data type is not numeric; -30 its value does not read as a number; -32 no
// field of that name; -31 no such cell.
#pragma once
#include <cstdint>

enum {
    kIbExprFound = 0,
    kIbExprBadBuffer = -30,
    kIbExprNoCell = -31,
    kIbExprNoField = -32,
    kIbExprNotNumeric = -33,
    kIbExprEmpty = -34,
};

// The named field (compared case-blind).
int ibExprFieldValue(const char* name, double* out);
// A cell: of the table named `table` (a leading "$" skipped), or with none of
// the table holding the box being computed. Column and row count from 0.
int ibExprCellValue(const char* table, int32_t column, int32_t row, double* out);

// The lookups a test installs in place of the engine's, to give equations a
// table of fields and cells. Installing null restores the engine's.
struct IbExprLookups {
    int (*field)(const char* name, double* out);
    int (*cell)(const char* table, int32_t column, int32_t row, double* out);
};
IbExprLookups ibSetExprLookups(const IbExprLookups* lookups);
// True while the lookups in force are the engine's (no test's table).
bool ibExprEngineInForce();
// The fill-in engine's own lookups, installed by the engine before it
// computes; null puts back the ones that find nothing.
void ibSetExprEngine(const IbExprLookups* lookups);
