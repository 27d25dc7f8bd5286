// Picking a colour off the screen with the mouse.
#pragma once
#include <windows.h>

// Follows the mouse with capture; answers 1 with the screen colour under
// the pointer when the left button is released, 0 when the right one is.
int edPickScreenColor(HWND window, COLORREF* colour);
