// Shape outlines as point lists: ellipses, arcs and pies, rounded and
// rotated rectangles, regular polygons and stars, random points, and Bezier
// chains with their flattening.
//
// A builder answers a new block of PagePoint (the caller frees it) with its
// count in an int16 out-parameter, or no block when memory runs out. Arc
// angles are tenths of a degree counter-clockwise on the page from positive
// x; a rotation turns a shape counter-clockwise about its rectangle's centre.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"

// Hooks the page mapping calls at start-up and shutdown; nothing to do yet.
void geoOutlineStart();
void geoOutlineStop();
