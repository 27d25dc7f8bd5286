// Colour helpers for pixel tests: DIB pixels are 0x00RRGGBB, colour values
// 0x00BBGGRR.
#pragma once
#include <windows.h>
#include <cstdint>
#include "tests/foundation/dibcanvas.h"

inline uint32_t dibOf(COLORREF c)
{
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

inline COLORREF colourAt(const DibCanvas& canvas, int x, int y)
{
    return dibOf(canvas.at(x, y));   // the swap is its own inverse
}

inline void paintCanvas(DibCanvas& canvas, COLORREF c)
{
    HBRUSH b = CreateSolidBrush(c);
    RECT r = {0, 0, canvas.width(), canvas.height()};
    FillRect(canvas.dc(), &r, b);
    DeleteObject(b);
    GdiFlush();
}

// Pixels of one row from x0 to x1 (included) that have the colour.
inline int countInRow(const DibCanvas& canvas, int y, int x0, int x1, COLORREF c)
{
    int n = 0;
    for (int x = x0; x <= x1; ++x) n += colourAt(canvas, x, y) == c ? 1 : 0;
    return n;
}

// Copies a window's client area (or the screen's top-left corner for none)
// into the canvas.
inline void grabWindow(HWND w, DibCanvas& canvas, int x = 0, int y = 0)
{
    HDC dc = GetDC(w);
    BitBlt(canvas.dc(), 0, 0, canvas.width(), canvas.height(), dc, x, y, SRCCOPY);
    ReleaseDC(w, dc);
    GdiFlush();
}

inline void pumpMessages()
{
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}
