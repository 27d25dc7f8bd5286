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
struct ObjRec;
struct TbAreas;

bool tbOpenEdit(GmHandle obj);
// Writes the copies back; answers the object, or null when the record could
// not grow (the copies stay open).
GmHandle tbCommitEdit(HWND view, GmHandle obj);
void tbCloseEdit();
GmHandle tbFinishEdit(HWND view);
GmHandle tbGetEditTable();
void tbSetEditTable(GmHandle obj);
int16_t tbGetEditType();

// Lays every cell text out again through the edit table (clearing the
// current cell first); the object unchanged when it cannot be opened or
// another table is being edited.
GmHandle tbReflowObj(HWND view, GmHandle obj);
// A table made from a copied range stores the range's places in its cells:
// puts every cell at its own place and repairs the joins. Otherwise, or
// while another table is being edited, the object unchanged.
GmHandle tbFixPasted(HWND view, GmHandle obj);

// The working copies one by one from a sound record's areas (tbOpenEdit
// makes them all, tbCloseEdit frees them all); each false when memory ran
// out. The header and the lengths stay locked while they exist.
bool tbCopyHeader(const TbAreas* a);
void tbFreeHeader();
bool tbCopyLengths(const TbAreas* a);
void tbFreeLengths();
bool tbCopyCells(const TbAreas* a);
void tbFreeCells();
bool tbCopyExtras(const TbAreas* a);
void tbFreeExtras();
bool tbCopyTexts(const TbAreas* a);
void tbFreeTexts();
// Writes a pool into the record's area at the target and answers it. A
// pool whose tracked length drifted from what its cells claim is rebuilt
// from the cells in cell order (offsets rewritten) after the user is told.
unsigned char* tbStoreExtras(unsigned char* target);
unsigned char* tbStoreTexts(unsigned char* target);
// The header's font-uniformity byte: bit 0 when every cell without an
// extra block has the header font, bit 1 when every entry cell has it.
void tbCalcFontFlags();

// Working header (locked while open); null when none is open.
TbHead* tbEditHead();
// A new copy of the working header with its extension area; null without.
GmHandle tbDupHeader();
// Replaces the working header by a copy of the block. Refused (false) for a
// block that does not hold its own extension area or has other counts.
bool tbPutHeader(HWND view, GmHandle block);
// Applies tbTrimDbLinks to the working header's database interface for
// the current column count (the runtime drops nothing). False only when
// memory ran out; the header is then as it was.
bool tbCommitDbLinks();
// Makes room for n widths (heights); the kept pointers follow.
bool tbResizeWidths(int32_t n);
bool tbResizeHeights(int32_t n);
int32_t* tbEditWidths();
int32_t* tbEditHeights();
void tbEditRect(PageRect* out);
// Moves the working rectangle; its right and bottom follow the sizes again
// at the next tbCalcExtent.
void tbSetEditRect(const PageRect* rect);
// The current colours {frame, text, background}: the object's when the
// edit table opens, then every colour applied; new cells take them.
const int32_t* tbEditColours();
void tbSetCurColors(const int32_t colours[3]);
void tbCalcExtent();

// Draws the table from the working copies: the object's colours, the edit
// view's grid, the background only when the object's fill kind is non-zero;
// the current cell's text is left to the editor. Nothing without an open
// edit table.
void tbDrawEditTable(HDC dc, const ObjRec* r);

// Copies n lengths from the source into the array from the index on.
void tbPutLengths(int32_t* array, int32_t index, const int32_t* source, int32_t n);

// Working cells. tbLockCells and tbCellAt lock the array until
// tbUnlockCells.
TbCell* tbLockCells();
TbCell* tbCellAt(int16_t column, int16_t row);
void tbUnlockCells();
// Gives the cell array room for the bytes (unlocking it first); false when
// memory ran out (the array as it was).
bool tbResizeCells(int32_t bytes);
void tbGetCellRec(TbCell* out, int16_t column, int16_t row);
void tbDefaultCell(TbCell* out);
void tbResetCell(TbCell* cell);
bool tbIsValidCell(int16_t column, int16_t row);
bool tbIsValidRec(const TbCell* cell);
void tbSetCellRec(const TbCell* cell, int16_t column, int16_t row);

// Text pool: sets, replaces or (empty text) removes a cell's text.
void tbPutText(int16_t column, int16_t row, const char* text);
// The cell's text in the pool, which stays locked until tbUnlockTexts;
// null without text. Any change of the pool unlocks it (the pointer is then
// stale).
const char* tbTextAt(int16_t column, int16_t row);
void tbUnlockTexts();
// New block with the cell's text (the caller frees it); null without text.
GmHandle tbTextDup(int16_t column, int16_t row);
int32_t tbTextPoolLength();
// Bytes of the cell's text with its NUL (0 without), of its extra block
// (16 + n, 0 without).
int32_t tbTextLength(int16_t column, int16_t row);
int32_t tbExtraLength(int16_t column, int16_t row);

// Extra pool: sets, replaces or (null) removes a cell's extra block (16 + n
// bytes); answers the offset, -1 for no cell or no block.
int32_t tbPutExtra(int16_t column, int16_t row, const unsigned char* extra);
GmHandle tbExtraDup(int16_t column, int16_t row);
// The cell's extra block in the pool, locked until tbUnlockExtras like
// tbTextAt; null without one.
const unsigned char* tbExtraAt(int16_t column, int16_t row);
void tbUnlockExtras();
int32_t tbExtraPoolLength();

// Test seam: the next commit finds the tracked pool lengths off by these
// amounts (a pool that drifted from its cells).
void tbSkewPoolLengths(int32_t texts, int32_t extras);
