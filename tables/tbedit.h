// The edit table: working copies of the one table being edited (header with
// extension area, widths, heights, cells, extra pool, text pool), the pools'
// offset rules, and writing the copies back into the object in one step.
// Module state, UI thread only; one table at a time.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"
#include "tables/tbblock.h"

bool tbOpenEdit(GmHandle obj);
// Writes the copies back; answers the object, or null when the record could
// not grow (the copies stay open).
GmHandle tbCommitEdit(HWND view, GmHandle obj);
void tbCloseEdit();
GmHandle tbFinishEdit(HWND view);
GmHandle tbGetEditTable();
void tbSetEditTable(GmHandle obj);
int16_t tbGetEditType();

// Working header (locked while open); null when none is open.
TbHead* tbEditHead();
int32_t* tbEditWidths();
int32_t* tbEditHeights();
void tbEditRect(PageRect* out);
const int32_t* tbEditColours();
void tbCalcExtent();

// Working cells. tbCellAt locks the array until tbUnlockCells.
TbCell* tbCellAt(int16_t column, int16_t row);
void tbUnlockCells();
void tbGetCellRec(TbCell* out, int16_t column, int16_t row);
void tbDefaultCell(TbCell* out);
void tbResetCell(TbCell* cell);
bool tbIsValidCell(int16_t column, int16_t row);
bool tbIsValidRec(const TbCell* cell);
void tbSetCellRec(const TbCell* cell, int16_t column, int16_t row);

// Text pool: sets, replaces or (empty text) removes a cell's text.
void tbPutText(int16_t column, int16_t row, const char* text);
// New block with the cell's text (the caller frees it); null without text.
GmHandle tbTextDup(int16_t column, int16_t row);
int32_t tbTextPoolLength();

// Extra pool: sets, replaces or (null) removes a cell's extra block (16 + n
// bytes); answers the offset, -1 for no cell or no block.
int32_t tbPutExtra(int16_t column, int16_t row, const unsigned char* extra);
GmHandle tbExtraDup(int16_t column, int16_t row);
int32_t tbExtraPoolLength();

// Test seam: the next commit finds the tracked pool lengths off by these
// amounts (a pool that drifted from its cells).
void tbSkewPoolLengths(int32_t texts, int32_t extras);
