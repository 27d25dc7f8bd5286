#include "foundation/txt.h"

void txtOutRotated(HDC dc, const PageRect* r, const char* text, int16_t count, int16_t flags)
{
    if (!dc || !r || !text || count <= 0) return;
    int32_t e = txtExtent(dc, text, count);
    int32_t w = e & 0xFFFF, h = (e >> 16) & 0xFFFF;
    // Turned by 270 degrees the glyphs run downwards from the start point and
    // their cells lie to the left of it, so the start is one height in.
    TextOutA(dc, txtAlignX(r, h, flags) + h, txtAlignY(r, w, flags), text, count);
}
