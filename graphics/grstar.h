// Rating stars: the five-pointed star and a row of them drawn in a
// rectangle, as ratings and rating fields show their value.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"
#include "foundation/geo.h"

// Row alignment (the value & 0x103): 1 centred, 2 right, else left.
const uint16_t kStarAlignCentre = 1;
const uint16_t kStarAlignRight = 2;

// Slots of a row style: 5 for 0/10/20/30/40, 10 for 1/11/21/31/41, else 0
// (a style that draws nothing).
int starSlotCount(int16_t style);

// Layout of a row in a rectangle: the star size, the distance from one
// star to the next and the cell width the size comes from.
struct StarRowLayout {
    int32_t cell, size, pitch;
};
// False when the style draws nothing.
bool starRowLayout(const PageRect* rect, int16_t style, StarRowLayout* out);

// New block of 10 points (outer and inner corners alternating, clockwise
// from the top) of the star inscribed in the square's width; the caller
// frees it. None when out of memory.
GmHandle starPolygon(const PageRect* square);

// Draws value stars in the slots of a row of the style, filled in
// colours[1] and outlined in colours[0] with a one-unit pen.
void starDrawRow(HDC dc, const PageRect* rect, int16_t style, int16_t value, const int32_t colours[3],
                 uint16_t align);
// The same, aligned to the left.
void starDrawRatingRow(HDC dc, const PageRect* rect, int16_t style, int16_t value, const int32_t colours[3]);

// The "Select Rating" chooser ("selrating", the runtime's template) with
// rows of 1 ... count stars in the colours (black and red when none). On OK
// *value becomes the chosen row's number; answers the dialog's result (1 for
// OK, 0 for Cancel or when it could not be shown, value kept).
INT_PTR starChooseRating(HWND parent, int16_t count, int16_t* value, const int32_t colours[3]);
