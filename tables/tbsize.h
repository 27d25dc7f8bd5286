// Column widths and row heights of the edit table: the Table menu's width
// and height commands, the edited cell's row following its text, the least
// sizes of border drags and fitting a run of lengths between two edges.
// Scaling a whole table object is tbScale (tables/tbobj.h).
#pragma once
#include <windows.h>
#include <cstdint>

// Change Selected Columns (Rows): the size dialog on the selection (the
// whole table without one); true when sizes changed.
bool tbColWidthCmd(HWND view);
bool tbRowHeightCmd(HWND view);
// Change Default Width (Height): true when the header's default changed;
// existing columns and rows keep their sizes.
bool tbDefWidthCmd(HWND view);
bool tbDefHeightCmd(HWND view);
// The edited cell's text needs the rectangle (page units): its row grows or
// shrinks by the difference in height. True when the row changed.
bool tbRowFollowEdit(HWND view, const RECT* text);

// The limit of the size dialogs: the current page's width (height) less
// its margins; 0 (no limit) without a page.
int32_t tbSizePageLimit(HWND view, bool rows);

// The largest text height among the row's (column's) cells that are not
// covered, plus the cell margin when asked; 0 without text.
int32_t tbRowTextHeight(HWND view, int16_t row, bool withMargin);
int32_t tbColTextHeight(HWND view, int16_t column, bool withMargin);

// Fits n lengths laid end to end from a so that they end exactly at b: a
// length passing b is cut (those after it become 0) and the answer is
// false; when they stop short, the last one grows to reach b.
bool tbFitLengths(int32_t a, int32_t b, int32_t* lengths, int32_t n);
