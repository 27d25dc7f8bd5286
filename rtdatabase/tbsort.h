// Sorting the entry cells of a table (type 45) by the column of the current
// cell: whole rows of cell values move, the permutation goes to the page
// window's undo slot (kind 3) so that Undo puts every value back.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/gm.h"
#include "fillin/ibrec.h"

// The sort record: the area (16-bit limits, -1 until found), the first
// cell box (head box + 1), the number of entry cells, the cell map while
// sorting, then for every row of the area in its new order {i32 row it
// came from, i32 box of its key cell}.
#pragma pack(push, 1)
struct TbSortRec {
    int16_t firstColumn, firstRow, lastColumn, lastRow;
    int16_t firstBox;
    int16_t cellCount;
    GmHandle cellMap;   // columns x rows of int16 box numbers from firstBox, -1 none
    int16_t mapColumns, mapRows;
    int32_t pairCount;
};
struct TbSortPair {
    int32_t row;
    int32_t keyBox;
};
#pragma pack(pop)
static_assert(sizeof(TbSortRec) == 24, "sort record head is 24 bytes");
static_assert(offsetof(TbSortRec, cellMap) == 12, "cell map at 12");
static_assert(offsetof(TbSortRec, pairCount) == 20, "pair count at 20");
static_assert(sizeof(TbSortPair) == 8, "pair is 8 bytes");

// The error codes 1 to 7 of the last sort (0 none).
enum {
    kTbSortNoCells = 1, kTbSortNonEntry = 2, kTbSortMixedTypes = 3, kTbSortRichText = 4, kTbSortObjects = 5,
    kTbSortOneRow = 6, kTbSortNotUniform = 7,
};
int tbSortError();
void tbSortClearError();
// The message of a code, null for 0 or an unknown code.
const char* tbSortErrorText(int code);

// Sort Column: true when the rows were sorted; the first problem found is
// shown in an error box.
bool tbSortColumn(HWND page, bool ascending);
// The cell map of the table whose head box is head; false (error 1) when it
// has no entry cells.
bool tbSortCellMap(const InputBoxRec* boxes, int16_t count, int16_t head, TbSortRec* rec);
// The rectangle of entry cells around the key column; false with the error.
bool tbSortFindArea(const InputBoxRec* boxes, int16_t count, int16_t keyColumn, TbSortRec* rec);
// Sorts the rows of the area by the key column's values and moves the
// values; the new record (head and pairs) in *out. False when memory fails.
bool tbSortApply(InputBoxRec* boxes, int16_t count, int16_t keyColumn, bool ascending, TbSortRec* rec,
                 GmHandle* out);
// -1, 0 or 1: missing values (none or kind 0) after every other value in
// both directions; texts by lstrcmpiA; numbers 91 to 94 by value; values of
// different kinds by kind. Kind 40 sets error 4, other kinds error 5.
int tbSortCompareValues(GmHandle a, GmHandle b, bool ascending);
// True for the types 3, 4, 5, 6, 7 and 31; sets error 4 for 14, else 5.
bool tbSortableType(int16_t dataType);
// Puts every value back into the row it came from (the record from the
// undo slot; the caller keeps it).
void tbSortUndo(HWND page, GmHandle record);
void tbSortUndoBoxes(InputBoxRec* boxes, int16_t count, GmHandle record);
// The message of the current error in an error box; nothing for 0.
void tbSortErrorBox(HWND page);
