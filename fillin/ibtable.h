// The input boxes of a table (type 45): one head box that stands for the
// table (column and row 255) followed by one box per entry cell, and the
// lookups from a table to its cells and back.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"
#include "fillin/ibrec.h"

struct TxFormat;

// Writes the head box and the cell boxes of the table into boxes from
// firstIndex on (room entries in all) and answers how many it wrote. Cells
// follow row by row when the table's order byte is not 0, else column by
// column; only cells with an entry block make boxes. With withDatabase the
// table's link and the column links of its first row are loaded.
int16_t ibBuildTableBoxes(HWND w, InputBoxRec* boxes, int16_t room, int16_t firstIndex, GmHandle table,
                          bool withDatabase);
// The cell box after start with the column and row, scanning while the
// boxes are cells and stopping at the next head box; -1 none.
int16_t ibFindCellFrom(const InputBoxRec* boxes, int16_t count, int16_t start, int16_t column, int16_t row);
// The same from the head box of the named table of the current page (a
// leading "$" skipped; an empty name: the table whose cell equations run).
int16_t ibFindCell(HWND w, const char* tableName, int16_t column, int16_t row);
// The next box after start of the same table object with the column and row.
int16_t ibFindCellInTable(const InputBoxRec* boxes, int16_t count, int16_t start, int16_t column, int16_t row);
// The head box of the table that box n belongs to; -1 (null) for a box that
// is not part of a table.
int16_t ibTableHeadIndex(const InputBoxRec* boxes, int16_t count, int16_t n);
const InputBoxRec* ibTableHead(const InputBoxRec* boxes, int16_t count, int16_t n);
// True for a cell box of the current page, with its column and row.
bool ibGetCell(HWND w, int16_t n, int16_t* column, int16_t* row);
// The cell's text format (zero but for its font, alignment and flags) and
// its three colours, the alternate row colour applied; false for a box that
// is no cell or a cell its table does not hold.
bool ibCellFormat(const InputBoxRec* cell, TxFormat* format, int32_t colours[3]);
// Frees the values of the boxes after box n of page p while they are cells
// of the same table object: 1 when a value was freed, 2 when there was
// nothing to clear (0 for no such box).
int ibClearCellsAfter(HWND w, int16_t p, int16_t n);
// Hides or shows the head box at head and the cells of its table: each
// cell's tab stop by the tab-stop rule for the new state (cells of several
// lines never), its hidden flag the new state.
void ibSetTableTabStops(InputBoxRec* boxes, int16_t count, int16_t head, bool hiddenEnabled, bool hidden);
