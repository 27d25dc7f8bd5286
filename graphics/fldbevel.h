// 3-D bevels shared by frames, check boxes, buttons and calendar cells. The
// upper-left and lower-right bands are six-point polygons; the light tint of
// a colour is rgbLighter, the dark tint rgbDarker. Colours are the object's
// triple: line, foreground, background.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"

int32_t bvlBevelWidth();   // 40: 2 points
void bvlTopLeftPts(const PageRect* r, int32_t w, int32_t h, PagePoint out[6]);
// p is one device pixel in page units.
void bvlBottomRightPts(const PageRect* r, int32_t w, int32_t h, int32_t p, PagePoint out[6]);
void bvlDrawRaised(HDC dc, const PageRect* r, int32_t w, int32_t h, const int32_t colours[3]);
void bvlDrawRecessed(HDC dc, const PageRect* r, int32_t w, int32_t h, const int32_t colours[3]);
// Fills the rectangle in the background colour, then a recessed bevel for
// style 6 and a raised one otherwise.
void bvlDrawRect(HDC dc, const PageRect* r, int32_t w, int32_t h, const int32_t colours[3], int16_t style);
void bvlDrawRound(HDC dc, const PageRect* r, int32_t packed, int32_t w, int32_t h, const int32_t colours[3]);
void bvlDrawEllipse(HDC dc, const PageRect* r, int32_t w, int32_t h, const int32_t colours[3]);
