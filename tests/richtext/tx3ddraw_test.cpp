// 3-D text drawn on a 32-bit memory DC at one page unit per pixel: the face
// colour in the letters, the drop shadow at its offset, both colours of a
// gradient face, nothing without a text.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include "foundation/efx.h"
#include "richtext/tx3d.h"

namespace {
// Draws 3-D text and gradients into memory bitmaps and judges them by counting or probing pixels
// of exact colours. bigText builds an object, some tests adjust its data under a lock, draw
// renders it into a Canvas, and the Canvas reads the pixels back. The four colours differ from one
// another and from the white background, so a pixel tells which part painted it. Letter areas are
// compared with lower bounds, since glyph shapes depend on the font in use.
const COLORREF kFace = RGB(0, 200, 0), kShadow = RGB(200, 0, 0), kEdge = RGB(0, 0, 200), kEnd = RGB(200, 0, 200);

struct Canvas {
    Canvas(int w, int h) : w(w), h(h)
    {
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = w;
        // A negative height makes the bitmap top-down, so row y starts at bits[y * w].
        bi.bmiHeader.biHeight = -h;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        dc = CreateCompatibleDC(nullptr);
        bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
        old = SelectObject(dc, bmp);
        RECT all = {0, 0, w, h};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    ~Canvas()
    {
        // The bitmap has to leave the DC before it can be deleted, so the old one goes back first.
        SelectObject(dc, old);
        DeleteObject(bmp);
        DeleteDC(dc);
    }
    COLORREF at(int x, int y) const
    {
        // GDI batches its calls; without the flush the bits could be read before the drawing
        // reached them.
        GdiFlush();
        const uint32_t p = bits[y * w + x];
        // The DIB holds 0x00RRGGBB and a COLORREF 0x00BBGGRR: kShadow is 0x00C80000 in the bitmap
        // and 0x000000C8 here.
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    int count(COLORREF c) const
    {
        int n = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) n += at(x, y) == c;
        return n;
    }
    int w, h;
    HDC dc;
    HBITMAP bmp;
    HGDIOBJ old;
    uint32_t* bits = nullptr;
};

GmHandle bigText(int32_t style, int16_t dx, int16_t dy)
{
    LOGFONTA lf = {};
    lf.lfHeight = -120;
    lf.lfWeight = 900;
    strcpy(lf.lfFaceName, "Arial");
    const Tx3dColors colors = {static_cast<int32_t>(kEdge), static_cast<int32_t>(kFace), static_cast<int32_t>(kEnd)};
    const ShadowSpec s = {dx, dy, static_cast<int32_t>(kShadow)};
    GmHandle h = tx3dCreate("HIH", 1, &colors, &s, &lf);
    GmLock<ObjRec> r(h);
    r->cx = 200;
    r->cy = 110;
    tx3dDataOf(r.get(), nullptr)->style = style;
    return h;
}

void draw(GmHandle h, Canvas& c)
{
    GmLock<ObjRec> r(h);
    tx3dDraw(c.dc, r.get());
}

TEST(Tx3dDraw, FaceColourFillsTheLetters)
{
    Canvas c(400, 220);
    GmHandle h = bigText(0x110, 0, 0);
    draw(h, c);
    EXPECT_GT(c.count(kFace), 1000);
    EXPECT_GT(c.count(kEdge), 100);
    EXPECT_EQ(c.count(kShadow), 0);
    gmFree(h);
}

TEST(Tx3dDraw, DropShadowLiesAtItsOffset)
{
    Canvas c(400, 220);
    GmHandle h = bigText(0x115, 12, 8);
    draw(h, c);
    int shadow = 0, behindLetters = 0;
    // Starting at (12, 8) keeps the source pixel on the canvas: a shadow pixel at (50, 40) is
    // traced back to (38, 32).
    for (int y = 8; y < c.h; ++y)
        for (int x = 12; x < c.w; ++x) {
            if (c.at(x, y) != kShadow) continue;
            ++shadow;
            const COLORREF src = c.at(x - 12, y - 8);
            behindLetters += src == kFace || src == kEdge || src == kShadow;
        }
    EXPECT_GT(shadow, 300);
    // Nine in ten without a division: 310 shadow pixels need at least 279 matches.
    EXPECT_GE(behindLetters * 10, shadow * 9);
    gmFree(h);
}

TEST(Tx3dDraw, GradientFaceShowsBothColours)
{
    Canvas c(400, 220);
    GmHandle h = bigText(0x110, 0, 0);
    {
        GmLock<ObjRec> r(h);
        Tx3dData* d = tx3dDataOf(r.get(), nullptr);
        d->options = kTx3dGradient;
        d->gradKind = kEfxVertical;
        // Two steps give one band of pure start colour and one of pure end colour, with no blends
        // that an exact match would miss.
        d->gradSteps = 2;
    }
    draw(h, c);
    EXPECT_GT(c.count(kFace), 200);
    EXPECT_GT(c.count(kEnd), 200);
    gmFree(h);
}

TEST(Tx3dDraw, StepsOfZeroAreStoredAs64)
{
    Canvas c(400, 220);
    GmHandle h = bigText(0x110, 0, 0);
    {
        GmLock<ObjRec> r(h);
        Tx3dData* d = tx3dDataOf(r.get(), nullptr);
        d->options = kTx3dGradient;
        d->gradSteps = 0;
    }
    draw(h, c);
    {
        // Drawing writes the corrected step count back into the record, so tx3dDraw changes the
        // object it draws.
        GmLock<ObjRec> r(h);
        EXPECT_EQ(tx3dDataOf(r.get(), nullptr)->gradSteps, 64);
    }
    gmFree(h);
}

TEST(Tx3dDraw, NoTextDrawsNothing)
{
    Canvas c(400, 220);
    GmHandle h = bigText(0x117, 10, 10);
    tx3dSetText(h, "");
    draw(h, c);
    EXPECT_EQ(c.count(RGB(255, 255, 255)), 400 * 220);
    gmFree(h);
}

// The eight gradient kinds: the first band in the start colour, the last in
// the end colour, at fixed places of a 64 x 64 square in two steps.
TEST(EfxGradient, KindsPutStartAndEndWhereTheyBelong)
{
    // For the wrap, centre and ellipse kinds the end colour sits in the middle, at (32, 32); the
    // others run from one side or corner to the opposite one.
    struct Row { int32_t kind; POINT start, end; } rows[] = {
        {kEfxVertical, {32, 2}, {32, 61}},        {kEfxHorizontal, {2, 32}, {61, 32}},
        {kEfxWrap, {1, 32}, {32, 32}},            {kEfxDiagForward, {2, 2}, {61, 61}},
        {kEfxDiagBackward, {61, 2}, {2, 61}},     {kEfxDiagForwardCenter, {2, 2}, {32, 32}},
        {kEfxDiagBackCenter, {61, 2}, {32, 32}},  {kEfxEllipse, {1, 1}, {32, 32}},
    };
    for (const Row& k : rows) {
        // A fresh canvas, so bands left by the previous kind cannot satisfy the checks.
        Canvas c(64, 64);
        RECT r = {0, 0, 64, 64};
        EXPECT_EQ(efxGradientFill(c.dc, &r, k.kind, kFace, kEnd, 2), 1);
        EXPECT_EQ(c.at(k.start.x, k.start.y), kFace) << k.kind;
        EXPECT_EQ(c.at(k.end.x, k.end.y), kEnd) << k.kind;
    }
}
}  // namespace
