// The polygon an arrow becomes: a new record from a template object.
#pragma once
#include <cstdint>
#include "foundation/gm.h"

// A new polygon (type 15) record, which the caller frees: the template's
// header and name, the counted points (an int16 count n, 3 to 4096, then n
// points of 8 bytes each, relative to the template's centre; bytes bounds
// what may be read) and the template's fill record. The rectangle bounds
// the points, which are stored relative to its centre; rotation 0; no
// links, the template's extra data copied. None for a bad count, a
// template without its fill record, or no memory.
GmHandle arrPolygonFromPoints(GmHandle tmpl, const void* counted, int32_t bytes);
