// The text rectangle of one column of multi-column text.
#pragma once
#include <cstdint>
#include "foundation/geo.h"

// Columns share the rectangle's width equally; each is inset by the borders
// (page units). False for an index outside the columns or an empty result.
bool txColumnRect(const PageRect* rect, int count, int32_t hBorder, int32_t vBorder, int index, PageRect* out);
