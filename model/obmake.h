// Making an object record from a kind and a point list, for the floors that
// cannot reach the design program's factory (pictures, shape templates).
//
// A program installs its factory at start; without one (the runtime, the
// tests of the floors below editing) the plain maker below answers: point-
// list records and pictures laid out as they were made, with the built-in
// header defaults.
#pragma once
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"

// The factory's interface: a record to fill (null for a new one), the kind
// and the points (two points span a rectangle). Answers the record ready to
// append, or none (a record passed in then stays the caller's to free).
typedef GmHandle (*ObFactory)(GmHandle h, int16_t type, const PagePoint* pts, int16_t count);

// Installs the program's factory; null puts the plain maker back. Answers
// the one it replaces.
ObFactory obSetFactory(ObFactory factory);
// Makes the record through the installed factory.
GmHandle obMakeObj(GmHandle h, int16_t type, const PagePoint* pts, int16_t count);

// The plain maker. A polygon, closed curve or other point-list record of
// the given page points, relative to the centre of their bounding box. With
// a record given, it keeps its header (colours, line, fill, layer) and name
// and is grown to the new layout; otherwise a new record gets the default
// header of new objects. Picture records (60, 61, 78, 79, 293) keep the
// type data their maker laid out and take the header and the rectangle.
// The handle, or none when memory runs out (a given record is then left as
// it was).
GmHandle obMakePlain(GmHandle h, int16_t type, const PagePoint* pts, int16_t count);
// The header the plain maker starts new objects from: layer 1, a thin
// solid black line, white fill and background, unscaled.
void obInitPlainHdr(GmHandle h, int16_t type);
