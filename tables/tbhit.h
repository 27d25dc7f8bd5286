// Hit tests on the edit table in page units: the cell under a point, the
// column or row border near it, and the cells a click selects.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "tables/tbblock.h"

// Results of tbHitSelect.
enum { kTbHitNone = 0, kTbHitCell = 1, kTbHitColumn = 2, kTbHitRow = 4 };

// The cell position under the point (clamped into the table); false outside
// the table rectangle.
bool tbHitCellPos(PagePoint point, int16_t* column, int16_t* row);
// The same answering the joined cell's first cell for a covered one.
bool tbHitCell(PagePoint point, int16_t* column, int16_t* row);
// The column whose right border lies within two screen pixels of the point
// (then point->x moves onto it and line is the border), or -1.
int16_t tbHitColBorder(const PageRect* table, PagePoint* point, PageRect* line);
// The same for a row's bottom border.
int16_t tbHitRowBorder(const PageRect* table, PagePoint* point, PageRect* line);
// The cells a click at the point takes with the key state (MK_SHIFT takes a
// whole column from the first row, a whole row from the first column):
// kTbHit* result; anchor and end the cells (the default cell for none).
int tbHitSelect(PagePoint point, WPARAM keys, TbCell* anchor, TbCell* end);
