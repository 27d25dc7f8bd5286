// Picking a colour off the screen with the mouse for the colour bar's
// palette.
#pragma once
#include <windows.h>

// The screen colour picker (workspace/bmppick.h): 1 with the colour under
// the pointer when the left button is released after a move, 0 when the
// right one is.
int edPickScreenColor(HWND window, COLORREF* colour);
