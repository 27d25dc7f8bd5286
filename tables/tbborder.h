// Dragging column and row borders of the edit table: the left button moves
// one border and everything after it, the right button moves the border
// between two columns (rows) and keeps their sum, except at the last one.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"

enum { kTbDragRow = 5, kTbDragColumn = 6 };
// The rubber-band colour of border drags.
const COLORREF kTbBorderBand = 0x00C4C4C4;
// The least width of a column (height of a row without text limits).
const int32_t kTbMinCellSize = 160;

// The least size of the column or row in a border drag.
int32_t tbBorderMinSize(HWND view, int kind, int16_t index);
// Drags the right (bottom) border of the column (row) from the press; area
// runs from that column's left (row's top) edge to the table's far edge.
// False when the drag was cancelled: nothing changed, nothing recorded.
bool tbDragBorder(HWND view, LPARAM lp, WPARAM keys, int kind, int16_t index, PageRect* line, PageRect* area);
// The two columns (rows) on either side of the border, or the last alone.
void tbBorderPairArea(int kind, int16_t index, PageRect* area);
bool tbDragBorderPair(HWND view, LPARAM lp, int kind, int16_t index, PageRect* line, PageRect* area);

// Where the border ends for a drag to `to` (page units along the drag's
// axis), kept the least sizes away from the area's edges.
int32_t tbBorderLimit(int32_t to, int32_t nearEdge, int32_t minimum);
int32_t tbPairLimit(int32_t to, int32_t nearEdge, int32_t farEdge, int32_t first, int32_t second, bool last);
