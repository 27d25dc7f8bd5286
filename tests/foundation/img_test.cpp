/*
 * Checks how pictures are measured and turned gray, on small DIBs built in memory. One group
 * compares sizes in pixels with sizes on the page, using either the printer's or the screen's
 * resolution. The other builds a DIB, takes a descriptor of it, converts it through the descriptor
 * and reads the changed bytes back from the same block.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "foundation/dib.h"
#include "foundation/img.h"
#include "foundation/map.h"
#include "foundation/prn.h"
#include "tests/support/msgrecorder.h"

namespace {
// A bottom-up BI_RGB DIB of the given size and depth, pixels zeroed.
GmHandle makeDib(int32_t w, int32_t h, int16_t bits, int32_t colours)
{
    // One block holds the header, the colour table at four bytes an entry, and the pixel rows. The
    // caller owns it and frees it with gmFree.
    int32_t size = kDibHeaderSize + colours * 4 + dibImageSize(w, h, bits);
    GmHandle dib = gmReAlloc(nullptr, size);
    GmLock<BITMAPINFOHEADER> p(dib);
    p->biSize = kDibHeaderSize;
    p->biWidth = w;
    p->biHeight = h;
    p->biPlanes = 1;
    p->biBitCount = bits;
    p->biCompression = BI_RGB;
    p->biClrUsed = colours;
    return dib;
}
}  // namespace

TEST(ImgPage, PixelsToPageByMode)
{
    int32_t w = 0, h = 0;
    imgPixToPage(2, 300, 600, &w, &h);
    EXPECT_EQ(w, prnDotsToPage(300));
    EXPECT_EQ(h, prnDotsToPageY(600));
    imgPixToPage(0, 96, 48, &w, &h);
    EXPECT_EQ(w, unScreenToPageX(96));
    EXPECT_EQ(h, unScreenToPageY(48));
}

TEST(ImgPage, ResolutionKindWithinOnePageUnit)
{
    // A 300 dpi printer and a 96 dpi screen: a 300 x 200 pixel picture
    // takes 1440 x 960 twips in printer dots and 4500 x 3000 on the screen.
    const int32_t screenX = unPageToScreenX(1440), screenY = unPageToScreenY(1440);
    prnSetMetrics(nullptr);
    unSetScreenRes(96, 96);
    // Kind 2 fits the printer, 1 the screen and 0 neither. One unit off in either direction still
    // fits, so 1441 x 959 is 2, but 1442 is two off and gives 0.
    struct { int32_t w, h; int kind; } cases[] = {
        {1440, 960, 2}, {1441, 959, 2}, {1439, 961, 2}, {1442, 960, 0},
        {4500, 3000, 1}, {4499, 3001, 1}, {4500, 2998, 0}, {4505, 3005, 0}};
    for (auto& c : cases) EXPECT_EQ(imgResolutionKind(c.w, c.h, 300, 200), c.kind) << c.w << " " << c.h;
    // 1440 twips are one inch, so the values read at the start are the earlier pixels per inch,
    // put back for later tests.
    unSetScreenRes(screenX, screenY);
}

TEST(ImgGray, TwentyFourBitPixelsBecomeGray)
{
    LeakCheck leaks;
    GmHandle dib = makeDib(2, 1, 24, 0);
    {
        GmLock<BITMAPINFOHEADER> p(dib);
        BYTE* px = dibBits(p.get());
        px[2] = 255;  // red
        px[4] = 255;  // green
    }
    ImgBitmapDesc d;
    ASSERT_TRUE(imgDescFromDib(&d, dib));
    EXPECT_EQ(d.size, 104);
    EXPECT_EQ(d.width, 2);
    EXPECT_EQ(d.bitCount, 24);
    EXPECT_EQ(imgGrayScale(&d), 1);
    {
        GmLock<BITMAPINFOHEADER> p(dib);
        BYTE* px = dibBits(p.get());
        // The result is rounded to the nearest value: 76.5 gives 77, and 150.45 for green gives
        // 150.
        EXPECT_EQ(px[0], 77);  // 30 % of 255
        EXPECT_EQ(px[1], 77);
        EXPECT_EQ(px[2], 77);
        EXPECT_EQ(px[3], 150);  // 59 % of 255
        EXPECT_EQ(px[5], 150);
    }
    gmFree(dib);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(ImgGray, PaletteEntriesBecomeGray)
{
    GmHandle dib = makeDib(4, 4, 8, 2);
    {
        GmLock<BYTE> p(dib);
        RGBQUAD* t = reinterpret_cast<RGBQUAD*>(p.get() + kDibHeaderSize);
        t[1] = RGBQUAD{255, 0, 0, 0};  // blue
    }
    ImgBitmapDesc d;
    ASSERT_TRUE(imgDescFromDib(&d, dib));
    EXPECT_EQ(d.colorCount, 2);
    EXPECT_EQ(imgGrayScale(&d), 1);
    GmLock<BYTE> p(dib);
    RGBQUAD* t = reinterpret_cast<RGBQUAD*>(p.get() + kDibHeaderSize);
    // Blue counts for 11 %, and 28.05 gives 28.
    EXPECT_EQ(t[1].rgbRed, 28);
    EXPECT_EQ(t[1].rgbGreen, 28);
    EXPECT_EQ(t[1].rgbBlue, 28);
    gmFree(dib);
}

TEST(ImgGray, RefusesWhatItCannotWorkOn)
{
    ImgBitmapDesc d = {};
    EXPECT_EQ(imgGrayScale(&d), 0);
    EXPECT_EQ(imgGrayScale(nullptr), 0);
    GmHandle dib = makeDib(4, 4, 24, 0);
    ASSERT_TRUE(imgDescFromDib(&d, dib));
    {
        GmLock<BITMAPINFOHEADER> p(dib);
        // Changed after the descriptor was taken, so the refusal has to come from looking at the
        // DIB again during the call.
        p->biHeight = 100000;  // rows past the block
    }
    EXPECT_EQ(imgGrayScale(&d), 0);
    // Eight bytes cannot hold the header, so no descriptor can be made.
    GmHandle tiny = gmReAlloc(nullptr, 8);
    EXPECT_FALSE(imgDescFromDib(&d, tiny));
    gmFree(dib);
    gmFree(tiny);
}
