// Symbol glyphs: the shapes of the symbol chooser and of the special
// objects that draw symbols.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"

// Draws the symbol kind centred in the rectangle (its centre one device
// pixel lower), spanning half of the rectangle's smaller side, in the
// colour: kinds 3, 7, 11, 21, 43, 45, 47 and 49 filled, the others hollow.
// Kinds without a shape draw nothing. Answers 1.
int txDrawSymbol(HDC dc, const PageRect* rect, int16_t kind, COLORREF colour);
