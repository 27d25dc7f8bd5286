// Corner size of a rounded field frame.
#pragma once
#include <cstdint>
#include "foundation/geo.h"

// The packed corner (low word x, high word y) when given, else
// min(width, height) / 6 on both axes.
void fldFrameCorner(const PageRect* rect, int32_t packed, int32_t* x, int32_t* y);
