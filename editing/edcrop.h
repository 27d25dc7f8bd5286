// The bitmap crop mode (36): a rectangle or ellipse dragged over a bitmap
// object, then a click inside it crops the picture; and cropping by a pixel
// range.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

// Shapes: 0 rectangle, 1 ellipse, 2 and 3 a rectangle without an outline.
void cropEnterMode(HWND ws, GmHandle obj, int16_t shape);
// 1 when the object was cropped (command 747).
int cropByPixelsCommand(HWND ws, GmHandle obj);
// The region's outline, NOT-XORed (drawing twice erases it); dc may be none.
void cropDrawOutline(HWND ws, HDC dc);
