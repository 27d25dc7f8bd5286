// What a program under test shows, read from the screen: pixels as
// 0x00RRGGBB, the box a colour covers, counts of a colour.
#pragma once
#include <windows.h>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace progtest {

inline uint32_t rgbOf(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

// The screen's pixels of a rectangle, row by row; none for an empty one.
inline std::vector<uint32_t> grabScreen(const RECT& r)
{
    const int w = r.right - r.left, h = r.bottom - r.top;
    std::vector<uint32_t> px;
    if (w <= 0 || h <= 0) return px;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bmp && bits) {
        HGDIOBJ old = SelectObject(mem, bmp);
        BitBlt(mem, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
        GdiFlush();
        const uint32_t* p = static_cast<const uint32_t*>(bits);
        px.assign(p, p + static_cast<size_t>(w) * h);
        for (uint32_t& v : px) v &= 0xFFFFFF;
        SelectObject(mem, old);
    }
    if (bmp) DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return px;
}

// A window's client area as it shows on the screen.
struct Shot {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    uint32_t at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
};

inline Shot grabClient(HWND wnd)
{
    Shot s;
    RECT r = {};
    GetClientRect(wnd, &r);
    POINT origin = {0, 0};
    ClientToScreen(wnd, &origin);
    s.px = grabScreen(RECT{origin.x, origin.y, origin.x + r.right, origin.y + r.bottom});
    if (!s.px.empty()) {
        s.w = r.right;
        s.h = r.bottom;
    }
    return s;
}

// The pixel at a client point of a window.
inline uint32_t pixelAt(HWND w, int x, int y)
{
    POINT p = {x, y};
    ClientToScreen(w, &p);
    HDC screen = GetDC(nullptr);
    COLORREF c = GetPixel(screen, p.x, p.y);
    ReleaseDC(nullptr, screen);
    return rgbOf(c);
}

// Each of red, green and blue within tol of the other's.
inline bool closeTo(uint32_t a, uint32_t b, int tol)
{
    for (int sh = 0; sh < 24; sh += 8)
        if (std::abs(static_cast<int>((a >> sh) & 255) - static_cast<int>((b >> sh) & 255)) > tol) return false;
    return true;
}

// The box of the pixels near the colour; false when there are none.
inline bool boxOf(const Shot& s, uint32_t rgb, int tol, RECT* out)
{
    RECT r = {s.w, s.h, -1, -1};
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x)
            if (closeTo(s.at(x, y), rgb, tol)) {
                r.left = std::min<LONG>(r.left, x);
                r.top = std::min<LONG>(r.top, y);
                r.right = std::max<LONG>(r.right, x + 1);
                r.bottom = std::max<LONG>(r.bottom, y + 1);
            }
    *out = r;
    return r.right > r.left;
}

// The box of the pixels of exactly that colour; all zero when there are none.
inline RECT boxOf(const Shot& s, uint32_t rgb)
{
    RECT b;
    return boxOf(s, rgb, 0, &b) ? b : RECT{0, 0, 0, 0};
}

inline size_t countColour(const std::vector<uint32_t>& px, uint32_t rgb)
{
    size_t n = 0;
    for (uint32_t v : px) n += v == rgb;
    return n;
}

inline bool shows(const Shot& s, uint32_t rgb) { return countColour(s.px, rgb) > 0; }

}  // namespace progtest
