// Bounding box of a rectangle turned about its centre.
#pragma once
#include "foundation/geo.h"

// Replaces the rectangle by the bounding box of itself turned about its
// centre by minus the angle (tenths of a degree).
void txRotateBound(PageRect* rect, int32_t angle);
