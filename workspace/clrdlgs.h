// Pieces the colour dialogs share: the red, green and blue scroll bars with
// their numbers and preview, and the 8 x 8 colour grid.
#pragma once
#include "workspace/clr.h"

enum { kClrIdPreview = 1100, kClrIdRedText = 1101, kClrIdRedBar = 1102, kClrIdGreenText = 1103,
       kClrIdGreenBar = 1104, kClrIdBlueText = 1105, kClrIdBlueBar = 1106,
       kClrIdAdd = 1111, kClrIdDelete = 1112, kClrIdReplace = 1113, kClrIdInsert = 1114,
       kClrIdCustom = 300, kClrIdMore = 499, kClrIdGridPlace = 500 };

void clrRgbInit(HWND dlg, COLORREF c);      // ranges 0..255, numbers, positions, preview
void clrRgbSet(HWND dlg, COLORREF c);
COLORREF clrRgbGet(HWND dlg);
// WM_HSCROLL from one of the three bars; true when the colour changed.
bool clrRgbOnScroll(HWND dlg, HWND bar, int code, int thumb);
// The preview button: filled with the colour, outlined in black.
void clrRgbDrawPreview(const DRAWITEMSTRUCT* d, COLORREF c);
// The grid at an offset: cells outlined in 0x806060, filled or hollow; the
// marked index framed in the given colour (the cell grown by 2).
void clrPaintGrid(HDC dc, POINT origin, const COLORREF* colours, int n, int marked, COLORREF markColour);
// The Palette Manager's selected cell while it is open (-1 for none).
void clrPalManSelection(int* column, int* row);
