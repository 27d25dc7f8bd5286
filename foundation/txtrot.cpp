#include "foundation/txt.h"

void txtOutRotated(HDC dc, const PageRect* r, const char* text, int16_t count, int16_t flags)
{
    if (!dc || !r || !text || count <= 0) return;
    // Turned by 270 degrees the glyphs run downwards from the start point and
    // their cells lie to the left of it: the vertical run's placement.
    txtOutAlignedVert(dc, r, text, count, flags);
}
