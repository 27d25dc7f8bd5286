// Shades of a colour and the list of colour names.
#include "foundation/rgb.h"
#include <cstring>
#include "foundation/dlist.h"

namespace {
inline int red(COLORREF c) { return c & 0xFF; }
inline int green(COLORREF c) { return (c >> 8) & 0xFF; }
inline int blue(COLORREF c) { return (c >> 16) & 0xFF; }
inline COLORREF pack(int r, int g, int b)
{
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

template <class F>
COLORREF eachComponent(COLORREF c, F f)
{
    return pack(f(red(c)), f(green(c)), f(blue(c)));
}

// The order colour choosers list them in.
const char* const kOfferedColours[] = {
    "white", "black",  "gray",      "lightgray", "darkgray",  "red",   "pink",   "purple",
    "magenta", "darkblue", "blue",  "lightblue", "cyan",      "darkgreen", "green", "lime",
    "lightgreen", "yellow", "gold", "orange",    "salmon",    "brown",
};
static_assert(sizeof kOfferedColours / sizeof kOfferedColours[0] == 22, "22 offered names");
}  // namespace

COLORREF rgbHalf(COLORREF c)
{
    return eachComponent(c, [](int v) { return v / 2; });
}

COLORREF rgbDarker(COLORREF c)
{
    return eachComponent(c, [](int v) { return v * 2 / 3; });
}

COLORREF rgbLighter(COLORREF c)
{
    return eachComponent(c, [](int v) { return 255 - (255 - v) / 4; });
}

COLORREF rgbPaler(COLORREF c)
{
    return eachComponent(c, [](int v) { return 255 - (255 - v) / 8; });
}

COLORREF rgbDarkenPercent(COLORREF c, int16_t percent)
{
    int f = 100 - percent;
    if (f < 0) f = 0;
    if (f > 100) f = 100;
    return eachComponent(c, [f](int v) { return v * f / 100; });
}

COLORREF rgbInvert(COLORREF c)
{
    return eachComponent(c, [](int v) { return 255 - v; });
}

COLORREF rgbBlend(COLORREF a, COLORREF b, int32_t n, int32_t i)
{
    if (n <= 0) return a & 0xFFFFFF;
    auto step = [n, i](int from, int to) {
        // 64 bits: a caller's step number may be anything.
        int64_t v = from + static_cast<int64_t>((to - from) / n) * i;
        return static_cast<int>(v & 0xFF);
    };
    return pack(step(red(a), red(b)), step(green(a), green(b)), step(blue(a), blue(b)));
}

GmHandle rgbNameList(char delim)
{
    GmHandle list = nullptr;
    for (const char* name : kOfferedColours) list = dlAppend(list, delim, name);
    // dlAppend keeps the list as it was when growth fails (and reports):
    // a short list is no list.
    if (dlCountItems(list, delim) != 22) {
        gmFree(list);
        return nullptr;
    }
    return list;
}
