/*
 * Checks both rectangles for null, then returns geoPieBound's result as 0 or 1.
 */
#include "foundation/outline.h"

int geoPieBounds(const PageRect* r, int16_t start, int16_t end, int16_t rotation, PageRect* out)
{
    if (!r || !out) return 0;
    return geoPieBound(r, start, end, rotation, out) ? 1 : 0;
}
