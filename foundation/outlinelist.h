// Small helpers shared by the outline builders.
#pragma once
#include "foundation/outline.h"

// A new zero-filled block for n points; none (reported) when it cannot be
// made or n is not a usable count.
inline GmHandle outNewPts(int32_t n)
{
    if (n <= 0 || n > 0x7FFF) return nullptr;
    return gmReAlloc(nullptr, n * static_cast<int32_t>(sizeof(PagePoint)));
}

// Radians for a shape rotation in tenths of a degree: the rotation routines
// turn clockwise on the page, shapes turn counter-clockwise.
inline double outRotationAngle(int16_t rotation) { return -rotation * 0.1 * kGeoPi / 180; }

// Halves that truncate towards zero, as the outline code takes a centre.
inline PagePoint outCentre(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    return PagePoint{(left + right) / 2, (top + bottom) / 2};
}
