// Report-table data sorted in place by one field, the field test, and the
// subtotalled copy of sorted data. Sorts and subtotals walk the rows once
// through pointers, so 100,000 rows cost one pass plus the sort itself.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

// How one sort compares its column, chosen from the field's data type.
enum RptbSortKind : int16_t { kRptbSortText = 0, kRptbSortNumber = 1, kRptbSortDate = 2 };

struct RptbSortSpec {
    GmHandle data;
    int32_t column;
    int16_t dataType;
    bool dateFlag;
    bool monthFirst;
    bool ascending;
};

// The comparison a data type sorts by: numbers for numeric types, dates
// for 15 and 16 and, with the date flag, for the other text-kept types;
// text otherwise. False for a type that cannot be sorted.
bool rptbSortKindOf(int16_t dataType, bool dateFlag, bool monthFirst, RptbSortKind* kind, int16_t* dateStyle);
// Two texts: letters A to Z folded to lower case, other bytes by value.
int rptbCompareText(const char* a, const char* b);

// Sorts the rows in place (the block keeps its handle). Ties keep their
// order in both directions; descending reverses the key comparison only.
// False (nothing changed) for a name that is no field, an unsortable type
// or a failed copy.
bool rptbSortByField(GmHandle data, const char* name, bool dateFlag, bool monthFirst, bool ascending);
bool rptbSortRows(const RptbSortSpec* spec);
bool rptbHasField(GmHandle data, const char* name);

// New data with a subtotal row after each run of equal group values; rows
// whose group or sum value is empty are left out. *error: 0, -1 no group
// field, -2 no sum field, -3 sum field not numeric (then none). None also
// when memory fails (*error 0, the caller keeps its data).
GmHandle rptbSubtotals(GmHandle data, const char* group, const char* sum, int* error);
// The subtotal row: "Subtotal" in the group column when the group's value
// is text, the sum in the sum field's value kind in the sum column, every
// other value empty. The caller frees it.
GmHandle rptbSubtotalRow(int32_t columns, const uint8_t* groupValue, int32_t groupColumn, int32_t sumColumn,
                         int16_t sumType, double sum);
