// Invalidating cells of the edit table in the page view, the XOR frame of
// the selection, and the marks of entry cells drawn over the edited table.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "tables/tbblock.h"

// Each rectangle grows by the handle margin before it is invalidated.
void tbInvalidateCell(HWND view, int16_t column, int16_t row, bool erase);
void tbInvalidateSel(HWND view, bool erase);
void tbInvalidateRange(HWND view, const TbCell* a, const TbCell* b, bool erase);
// From the cell to the table's last cell (and its shadow).
void tbInvalidateToEnd(HWND view, int16_t column, int16_t row, bool erase);
void tbInvalidateFromCol(HWND view, int16_t column, bool erase);
void tbInvalidateFromRow(HWND view, int16_t row, bool erase);
// The edited object's width (height) handles after a size change.
void tbInvalidateWidthHandles(HWND view);
void tbInvalidateHeightHandles(HWND view);

// The selection feedback colour and mix: drawing twice erases.
const COLORREF kTbSelFrameColour = 0x004040FF;
// Two outlines inside the rectangle, one pixel apart, on a DC in page
// mapping.
void tbXorFrame(HDC dc, const PageRect* rect);
// The frame around the normalised range of the two corners.
void tbXorRange(HDC dc, const TbCell* a, const TbCell* b);
// The frame around the selection, on the DC or on one of the view's own;
// nothing without a selection.
void tbDrawSelFrame(HWND view, HDC dc);

// Entry cells of the edit table: a dotted red outline two pixels inside
// each, and "#eq#" in red on those with an equation.
void tbPaintEntryMarks(HDC dc);
