// Thin version: the flag colour is only kept until the runs that use it are drawn.
#include "richtext/rtflag.h"

namespace {
COLORREF g_flagColor = RGB(0, 0, 255);
}  // namespace

void rtSetFlagColor(const int32_t* colors)
{
    if (colors) g_flagColor = static_cast<COLORREF>(colors[1]);
}

COLORREF rtGetFlagColor() { return g_flagColor; }
