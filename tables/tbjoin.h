// Cell ranges over joined cells, joining and unjoining, repairing positions
// and joins, clearing and re-laying out cell texts; all on the edit table.
#pragma once
#include <windows.h>
#include <cstdint>
#include "tables/tbblock.h"

// The smallest rectangle that holds both corners and cuts no join. A null
// first corner is cell (0, 0), a null second the last cell; a first corner
// that is no cell gives -1 four times.
void tbNormRange(const TbCell* first, const TbCell* second, int16_t* firstColumn, int16_t* firstRow,
                 int16_t* lastColumn, int16_t* lastRow);
void tbNormCorners(int16_t* c0, int16_t* r0, int16_t* c1, int16_t* r1);
void tbLastCell(TbCell* out);
// Normalises two corner records in place: the first becomes the range's
// first cell, the second its last (both the cells' records with their own
// places); both the default cell when the first is no cell.
void tbNormCells(TbCell* first, TbCell* second);

// The area lengths the normalised range needs (null corners: the whole
// table): cells x the cell length, its extra blocks, its texts with NULs.
int32_t tbRangeCellBytes(const TbCell* first, const TbCell* second);
int32_t tbRangeExtraBytes(const TbCell* first, const TbCell* second);
int32_t tbRangeTextBytes(const TbCell* first, const TbCell* second);

bool tbIsJoined(const TbCell* cell);
bool tbIsJoinedAt(int16_t column, int16_t row);
bool tbIsCovered(int16_t column, int16_t row);
bool tbAnchorOf(const TbCell* cell, TbCell* anchor);
bool tbJoinEnd(const TbCell* anchor, TbCell* farCorner);
// True when the two corners are exactly one joined range.
bool tbIsOneJoin(const TbCell* first, const TbCell* second);

// On the selection.
bool tbJoin(HWND view);
bool tbUnjoin(HWND view);
bool tbClearRange(HWND view);
void tbFixJoins();
// Rewrites the equation of the entry cell now at (column, row) whose record
// still stores its old place; an equation that does not relocate stays.
void tbRelocCellEquation(int16_t column, int16_t row, const TbCell* cell);
// Re-lays out the texts of the range (null corners: the whole table).
// False when a text could not be laid out or stored (memory); the texts
// done so far stay laid out.
bool tbReflow(HWND view, const TbCell* first, const TbCell* second);
