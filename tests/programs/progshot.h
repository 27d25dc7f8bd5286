// What a program under test shows, read from the screen, and the bitmaps
// it carries: pixels as 0x00RRGGBB, the box a colour covers, counts of a
// colour, where a pattern of pixels lies.
#pragma once
#include <windows.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace progtest {

inline uint32_t rgbOf(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

// Pixels as 0x00RRGGBB, row by row.
struct Shot {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    uint32_t at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
};

// A rectangle of a device context; empty for an empty rectangle.
inline Shot shotOf(HDC src, int x, int y, int w, int h)
{
    Shot s;
    if (w <= 0 || h <= 0) return s;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC mem = CreateCompatibleDC(src);
    HBITMAP bmp = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bmp && bits) {
        HGDIOBJ old = SelectObject(mem, bmp);
        BitBlt(mem, 0, 0, w, h, src, x, y, SRCCOPY);
        GdiFlush();
        const uint32_t* p = static_cast<const uint32_t*>(bits);
        s.px.assign(p, p + static_cast<size_t>(w) * h);
        for (uint32_t& v : s.px) v &= 0xFFFFFF;
        s.w = w;
        s.h = h;
        SelectObject(mem, old);
    }
    if (bmp) DeleteObject(bmp);
    DeleteDC(mem);
    return s;
}

// A rectangle of the screen.
inline Shot grabRect(const RECT& r)
{
    HDC screen = GetDC(nullptr);
    Shot s = shotOf(screen, r.left, r.top, r.right - r.left, r.bottom - r.top);
    ReleaseDC(nullptr, screen);
    return s;
}

// The screen's pixels of a rectangle, row by row; none for an empty one.
inline std::vector<uint32_t> grabScreen(const RECT& r) { return grabRect(r).px; }

// A window, frame and all, as it shows on the screen.
inline Shot grabWindow(HWND wnd)
{
    RECT r = {};
    GetWindowRect(wnd, &r);
    return grabRect(r);
}

// A window's client area as it shows on the screen.
inline Shot grabClient(HWND wnd)
{
    RECT r = {};
    GetClientRect(wnd, &r);
    POINT origin = {0, 0};
    ClientToScreen(wnd, &origin);
    return grabRect(RECT{origin.x, origin.y, origin.x + r.right, origin.y + r.bottom});
}

// A bitmap resource of a module as it is stored (no colours mapped), and
// its bits a pixel; empty when missing.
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
    s = shotOf(mem, 0, 0, info.bmWidth, info.bmHeight);
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(bmp);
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

// The shot written as a 24-bit bitmap file (for looking at a run's screen
// afterwards); false when the file could not be written.
inline bool saveBmp(const Shot& s, const std::string& path)
{
    if (s.w <= 0 || s.h <= 0) return false;
    const DWORD row = (static_cast<DWORD>(s.w) * 3 + 3) & ~3u, image = row * static_cast<DWORD>(s.h);
    BITMAPFILEHEADER fh = {};
    BITMAPINFOHEADER ih = {};
    fh.bfType = 0x4D42;
    fh.bfOffBits = sizeof fh + sizeof ih;
    fh.bfSize = fh.bfOffBits + image;
    ih.biSize = sizeof ih;
    ih.biWidth = s.w;
    ih.biHeight = s.h;
    ih.biPlanes = 1;
    ih.biBitCount = 24;
    ih.biSizeImage = image;
    std::vector<unsigned char> bits(image, 0);
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x) {
            const uint32_t v = s.at(x, y);
            unsigned char* p = &bits[static_cast<size_t>(s.h - 1 - y) * row + static_cast<size_t>(x) * 3];
            p[0] = v & 0xFF;
            p[1] = (v >> 8) & 0xFF;
            p[2] = (v >> 16) & 0xFF;
        }
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    DWORD done = 0;
    bool ok = WriteFile(f, &fh, sizeof fh, &done, nullptr) && WriteFile(f, &ih, sizeof ih, &done, nullptr) &&
              WriteFile(f, bits.data(), image, &done, nullptr) && done == image;
    CloseHandle(f);
    return ok;
}

// What the screen shows of a window, for a failure's message: whether it is
// shown, its client size, the window (and its process) on top at its
// middle, the window in front, and the commonest colours of its pixels.
inline std::string screenState(HWND w)
{
    auto name = [](HWND h) {
        char cls[64] = "", title[64] = "";
        if (h) {
            GetClassNameA(h, cls, sizeof cls);
            GetWindowTextA(h, title, sizeof title);
        }
        DWORD pid = 0;
        if (h) GetWindowThreadProcessId(h, &pid);
        return std::string(cls) + " \"" + title + "\" (process " + std::to_string(pid) + ")";
    };
    RECT c = {}, onScreen = {};
    GetClientRect(w, &c);
    GetWindowRect(w, &onScreen);
    POINT mid = {(onScreen.left + onScreen.right) / 2, (onScreen.top + onScreen.bottom) / 2};
    DWORD self = 0;
    if (w) GetWindowThreadProcessId(w, &self);
    std::string out = " [window " + name(w) + (IsWindowVisible(w) ? " shown" : " hidden") + ", client " +
                      std::to_string(c.right) + "x" + std::to_string(c.bottom) + "; at its middle " +
                      name(WindowFromPoint(mid)) + "; in front " + name(GetForegroundWindow()) + "; colours";
    const Shot s = grabClient(w);
    std::vector<std::pair<size_t, uint32_t>> counts;
    std::vector<uint32_t> px = s.px;
    std::sort(px.begin(), px.end());
    for (size_t i = 0; i < px.size();) {
        size_t j = i;
        while (j < px.size() && px[j] == px[i]) ++j;
        counts.push_back({j - i, px[i]});
        i = j;
    }
    std::sort(counts.rbegin(), counts.rend());
    char one[32];
    for (size_t i = 0; i < counts.size() && i < 6; ++i) {
        snprintf(one, sizeof one, " %06X:%lu", static_cast<unsigned>(counts[i].second), static_cast<unsigned long>(counts[i].first));
        out += one;
    }
    return out + " of " + std::to_string(counts.size()) + "]";
}

inline size_t countColour(const std::vector<uint32_t>& px, uint32_t rgb)
{
    size_t n = 0;
    for (uint32_t v : px) n += v == rgb;
    return n;
}

inline bool shows(const Shot& s, uint32_t rgb) { return countColour(s.px, rgb) > 0; }

// One pixel of a pattern: its place and colour.
struct Dot {
    int x, y;
    uint32_t rgb;
};

// Whether the pattern lies somewhere in the shot with every dot matching,
// and where.
inline bool findPattern(const Shot& s, const std::vector<Dot>& pattern, POINT* where = nullptr)
{
    if (pattern.empty()) return false;
    int maxX = 0, maxY = 0;
    for (const Dot& d : pattern) {
        maxX = std::max(maxX, d.x);
        maxY = std::max(maxY, d.y);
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

}  // namespace progtest
