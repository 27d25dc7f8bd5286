// The cell selection of the edit table: two corner cells normalised over
// joined cells, its shape flags, rectangle and name, the cell queries the
// table commands ask, and the display of the selection's state. Module
// state, UI thread only; emptied whenever the edit table is opened.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"
#include "tables/tbblock.h"

struct TxFormat;

// Shape flags of tbSelShape.
enum { kTbSelOne = 1, kTbSelAllRows = 2, kTbSelAllCols = 4, kTbSelMany = 8 };

void tbSelReset();
// Stores fresh copies of the two corners' cells (a corner outside the table
// becomes the default cell; an invalid end the anchor), normalised over
// joined cells: anchor top-left, end bottom-right.
void tbSelSet(const TbCell* anchor, const TbCell* end);
// Fresh copies of the stored corners; false without a selection.
bool tbSelGet(TbCell* anchor, TbCell* end);
// 0 without a selection, else kTbSel* flags.
uint16_t tbSelShape();
// The normalised range, or -1 four times without a selection.
void tbSelRange(int16_t* firstColumn, int16_t* firstRow, int16_t* lastColumn, int16_t* lastRow);
// The selected cells' rectangle in page units; false without a selection.
bool tbSelRect(PageRect* out);
// " -- ", "B2" or "A1 - C3" (at least 32 bytes).
void tbSelName(char* out);
// True when the two corners name one cell, or the anchor is a joined cell
// whose spans reach exactly to the end.
bool tbSelIsOneCell(const TbCell* anchor, const TbCell* end);

// A one-cell selection of an ordinary cell opens its text; anything else
// leaves no cell current. Then tbShowSelState.
void tbSelToCurCell(HWND view);
void tbDropCurCell(HWND view);
// Colours, font and name of the selection to the colour bar and status
// window; Cut and Copy apply with a selection and no open text.
void tbShowSelState(HWND view);

// Cell queries; a column or row outside the table (bit 15 set among them)
// answers the table's defaults, or false.
bool tbCellIsEntry(int16_t column, int16_t row);
void tbCellGetFont(int16_t column, int16_t row, LOGFONTA* out);
void tbCellGetFormat(int16_t column, int16_t row, TxFormat* out);
bool tbCellInRange(int16_t column, int16_t row, const TbCell* a, const TbCell* b);
// Every cell of the normalised range is covered by a join or an entry cell.
bool tbRangeAllEntry(const TbCell* a, const TbCell* b);
// A new 16-byte block (the caller frees it): the head of the block's
// extension area, the empty extra block of a new entry cell. None for a
// block too short to hold it.
GmHandle tbDefaultExtra(GmHandle block);
