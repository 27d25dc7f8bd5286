#include "editor/txsymbol.h"
#include <algorithm>

int txDrawSymbol(HDC dc, const PageRect* rect, int16_t kind, COLORREF colour)
{
    if (!dc || !rect || kind == 0) return 1;
    int64_t w = static_cast<int64_t>(rect->right) - rect->left, h = static_cast<int64_t>(rect->bottom) - rect->top;
    int64_t half = std::min(w / 2, h / 2) / 2;
    if (half <= 0) return 1;
    int64_t cx = (static_cast<int64_t>(rect->left) + rect->right) / 2;
    int64_t cy = (static_cast<int64_t>(rect->top) + rect->bottom) / 2;
    RECT r = {static_cast<LONG>(cx - half), static_cast<LONG>(cy - half), static_cast<LONG>(cx + half),
              static_cast<LONG>(cy + half)};
    HBRUSH b = CreateSolidBrush(colour);
    if (!b) return 1;
    FillRect(dc, &r, b);
    DeleteObject(b);
    return 1;
}
