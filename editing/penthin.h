// Thin version: the pen tools return to selection mode until the pen lands; straight Bezier controls are real.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"

// The polyline pen (kinds 14, 15, 17) and the curve pen (18, 19).
void penEnterPolyline(HWND ws, int16_t kind);
void penEnterCurve(HWND ws, int16_t kind);
// The control points of a straight Bezier segment from one point to
// another: at one and two thirds of the chord, rounded.
void penStraightControls(PagePoint from, PagePoint to, PagePoint out[2]);
