// A DIB canvas mapped ten page units to the pixel (the program's mapping at
// 150 % on a 96-dpi context), for the pixel tests of frames and controls.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdint>
#include "foundation/map.h"
#include "tests/foundation/dibcanvas.h"

class PageCanvas : public DibCanvas {
public:
    PageCanvas(int w, int h) : DibCanvas(w, h)
    {
        dcPushMapping();
        dcSetZoomOnDC(dc(), 150);
    }
    ~PageCanvas() { dcPopMapping(); }
    // True when the mapping is the known one: 10 page units to the pixel.
    bool mapped() const
    {
        POINT p[2] = {{0, 0}, {1000, 400}};
        LPtoDP(dc(), p, 2);
        return p[1].x - p[0].x == 100 && p[1].y - p[0].y == 40 && dcPixelWidth() == 10;
    }
};

// DIB pixels are 0xRRGGBB; colours are 0x00BBGGRR.
inline uint32_t dibOf(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }
