// The design grid over a page view: lines or dots, one cell per display unit
// divided into subdivisions that thin out below 10 pixels, lying exactly on
// the positions snapping moves points to. Drawn on a context prepared for
// page units; only the given area is walked.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"

// The subdivisions actually drawn: the largest d of 7 ... 2 that divides n
// and gives cells of at least 10 pixels (rounded), else 1.
int16_t grdDivisor(int16_t n, int32_t pixelsPerUnit);
// Subdivision lines solid in subColour, unit lines dotted in unitColour.
// Nothing for n <= 0 or a mapping with no pixels per unit.
void grdDrawLines(HDC dc, const PageRect* r, int16_t n, COLORREF subColour, COLORREF unitColour);
// Red dots (255) at the grid points.
void grdDrawDots(HDC dc, const PageRect* r, int16_t n);
