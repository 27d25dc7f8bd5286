/*
 * Decides the corner size of rounded frames in one place, so that fills, shadows and outlines
 * drawn from it have matching curves.
 */
#include "graphics/fldcorner.h"
#include <algorithm>
#include <cstdlib>

void fldFrameCorner(const PageRect* rect, int32_t packed, int32_t* x, int32_t* y)
{
    if (packed) {
        *x = static_cast<int16_t>(packed & 0xFFFF);
        *y = static_cast<int16_t>(static_cast<uint32_t>(packed) >> 16);
        return;
    }
    int32_t w = std::abs(rect->right - rect->left), h = std::abs(rect->bottom - rect->top);
    *x = *y = std::min(w, h) / 6;
}
