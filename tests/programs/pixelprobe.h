// Pixels for the program tests: a rectangle of the screen or a bitmap
// resource of a program file as 0x00RRGGBB values, and looking for a
// pattern of pixels in them.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>
#include <vector>

namespace pixelprobe {

struct Shot {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    uint32_t at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
};

inline uint32_t rgbOf(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

inline Shot fromDc(HDC src, int x, int y, int w, int h)
{
    Shot s;
    if (w <= 0 || h <= 0) return s;
    BITMAPINFO bi = {};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HDC mem = CreateCompatibleDC(src);
    HBITMAP bmp = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, bmp);
    BitBlt(mem, 0, 0, w, h, src, x, y, SRCCOPY);
    GdiFlush();
    s.w = w;
    s.h = h;
    s.px.assign(static_cast<const uint32_t*>(bits), static_cast<const uint32_t*>(bits) + w * h);
    for (uint32_t& v : s.px) v &= 0xFFFFFF;
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    return s;
}

inline Shot grabScreen(const RECT& r)
{
    HDC screen = GetDC(nullptr);
    Shot s = fromDc(screen, r.left, r.top, r.right - r.left, r.bottom - r.top);
    ReleaseDC(nullptr, screen);
    return s;
}

// The bitmap resource as it is stored (no colours mapped); empty when missing.
inline Shot loadBitmap(HMODULE module, const char* name, int* bitsPerPixel = nullptr)
{
    Shot s;
    HBITMAP bmp = static_cast<HBITMAP>(LoadImageA(module, name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!bmp) return s;
    BITMAP info = {};
    GetObjectA(bmp, sizeof info, &info);
    if (bitsPerPixel) *bitsPerPixel = info.bmBitsPixel;
    HDC mem = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(mem, bmp);
    s = fromDc(mem, 0, 0, info.bmWidth, info.bmHeight);
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(bmp);
    return s;
}

inline HMODULE loadProgram(const char* exe)
{
    std::string p = std::string("Z:") + PROGRAM_DIR + "/" + exe;
    for (char& c : p)
        if (c == '/') c = '\\';
    return LoadLibraryExA(p.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
}

// One pixel of a pattern: its place and colour.
struct Dot {
    int x, y;
    uint32_t rgb;
};

// Where the pattern lies in the shot with every dot matching; false when
// nowhere.
inline bool findPattern(const Shot& s, const std::vector<Dot>& pattern, POINT* where = nullptr)
{
    if (pattern.empty()) return false;
    int maxX = 0, maxY = 0;
    for (const Dot& d : pattern) {
        if (d.x > maxX) maxX = d.x;
        if (d.y > maxY) maxY = d.y;
    }
    for (int y = 0; y + maxY < s.h; ++y)
        for (int x = 0; x + maxX < s.w; ++x) {
            bool all = true;
            for (const Dot& d : pattern)
                if (s.at(x + d.x, y + d.y) != d.rgb) {
                    all = false;
                    break;
                }
            if (all) {
                if (where) *where = {x, y};
                return true;
            }
        }
    return false;
}

}  // namespace pixelprobe
