// Cell geometry in page units: cell, span, text and data-entry rectangles,
// and the pixel sizes they use. Both programs use these.
#pragma once
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"
#include "tables/tbblock.h"

// The cell's rectangle from the table's rectangle and arrays; a joined cell
// (column span not 0) covers its spanned columns and rows. Right and bottom
// are clipped to the table.
void tbCellRectFrom(const TbHead* head, const TbCell* cell, int16_t column, int16_t row, const PageRect* table,
                    const int32_t* widths, const int32_t* heights, PageRect* out);
void tbSpanRectFrom(const TbHead* head, const TbCell* cell, int16_t column, int16_t row, const PageRect* table,
                    const int32_t* widths, const int32_t* heights, PageRect* out);
// The same on a table object; 0 for none or no such cell.
int tbGetCellRect(GmHandle obj, int16_t column, int16_t row, PageRect* out);
// The same on the edit table; false outside it.
bool tbEditCellRect(int16_t column, int16_t row, PageRect* out);
bool tbEditCellTextRect(int16_t column, int16_t row, PageRect* out);

// The cell margin: 80 page units on every side.
void tbTextInset(PageRect* r);
void tbTextOutset(PageRect* r);
int32_t tbTextMarginY();
// The data-entry rectangle; flag 8 (a drop-down) leaves 18 screen pixels at
// the right unless that would pass the left edge.
void tbCellInputRect(PageRect* r, int32_t flags);
// Takes the current pixel sizes (page units per screen pixel).
void tbSetPixelSizes();
int32_t tbPixelX();
int32_t tbPixelY();
