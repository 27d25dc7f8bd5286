// Pixel work on packed DIBs (uncompressed, any bit count) for cutting
// pictures down: a part of the rows and columns, and the outside of the
// inscribed ellipse painted over.
#pragma once
#include <cstdint>
#include "foundation/gm.h"

// A new DIB (the caller frees it) holding width x height pixels from
// (left, top), counted from the picture's top row, with the bit count and
// colour table of the source. None when the range does not lie inside the
// picture, the block holds no usable DIB, or memory runs out.
GmHandle bmpTrimDib(GmHandle dib, int32_t left, int32_t top, int32_t width, int32_t height);
// Paints every pixel whose centre lies outside the ellipse inscribed in the
// picture white, or black with the flag. 24- and 32-bit pictures change in
// place; others are first widened to 24 bits (*dib then a new block, the
// old one freed). False, *dib unchanged, when that cannot be done.
bool bmpFillOutsideEllipse(GmHandle* dib, bool black);
// Whether the pixel (x, y) of a w x h picture has its centre inside (or on)
// the ellipse inscribed in the picture.
bool bmpInEllipse(int32_t x, int32_t y, int32_t w, int32_t h);
