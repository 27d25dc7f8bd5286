// Thin version: symbol glyphs are a filled square until the bullet and symbol dialogs issue draws the symbol set.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"

// Draws the symbol kind centred in the rectangle in the colour, spanning
// half of the rectangle's smaller side; kind 0 draws nothing. Answers 1.
int txDrawSymbol(HDC dc, const PageRect* rect, int16_t kind, COLORREF colour);
