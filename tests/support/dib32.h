// A 32-bpp top-down DIB section selected into a memory context, filled with
// one colour, to paint on and count pixels of; pixels read as 0xRRGGBB.
#pragma once
#include <windows.h>
#include <cstdint>

struct Dib32 {
    HDC dc = nullptr;
    HBITMAP bmp = nullptr;
    HGDIOBJ old = nullptr;
    uint32_t* bits = nullptr;
    int w, h;
    Dib32(int width, int height, uint32_t fill = 0x123456) : w(width), h(height)
    {
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = w;
        bi.bmiHeader.biHeight = -h;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        void* p = nullptr;
        dc = CreateCompatibleDC(nullptr);
        bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &p, nullptr, 0);
        bits = static_cast<uint32_t*>(p);
        old = SelectObject(dc, bmp);
        for (int i = 0; i < w * h; ++i) bits[i] = fill;
    }
    ~Dib32()
    {
        SelectObject(dc, old);
        DeleteObject(bmp);
        DeleteDC(dc);
    }
    Dib32(const Dib32&) = delete;
    Dib32& operator=(const Dib32&) = delete;
    uint32_t at(int x, int y) const
    {
        GdiFlush();
        return bits[y * w + x] & 0xFFFFFF;
    }
    // Pixels of the colour (0xRRGGBB) within [x0, x1) x [y0, y1).
    int countIn(uint32_t rgb, int x0, int y0, int x1, int y1) const
    {
        GdiFlush();
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if ((bits[y * w + x] & 0xFFFFFF) == rgb) ++n;
        return n;
    }
    int count(uint32_t rgb) const { return countIn(rgb, 0, 0, w, h); }
};
