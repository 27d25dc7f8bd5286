// Thin version: the least sizes of rows and columns for border drags, until
// column widths, row heights and scaling land.
#pragma once
#include <windows.h>
#include <cstdint>

// The largest text height among the row's (column's) cells that are not
// covered, plus the cell margin when asked; 0 without text.
int32_t tbRowTextHeight(HWND view, int16_t row, bool withMargin);
int32_t tbColTextHeight(HWND view, int16_t column, bool withMargin);
