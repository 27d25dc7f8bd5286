// Picture conversions: objects drawn into bitmaps, DIBs and metafiles (a
// turned object whole), bitmap objects made from DIBs, placing an object by
// a corner or in a rectangle, and memory running out on the way.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <vector>
#include "editing/pictconv.h"
#include "foundation/dib.h"
#include "graphics/bmpobj.h"
#include "model/obgeo.h"
#include "model/obxform.h"
#include "tests/editing/edclip_util.h"

namespace {
// Turns objects into bitmaps, DIBs and metafiles and judges the result by its pixels, its extents
// or its header fields. Bitmaps are read back into this plain array and enhanced metafiles are
// first played onto white, so one set of pixel checks serves both. Other tests go the opposite
// way, from DIB bytes to bitmap objects, or check placement by rectangles alone. Objects made here
// are never put on the page, so each test frees its own, along with the GDI handles it receives.
struct Pixels {
    int w = 0, h = 0;
    std::vector<uint32_t> px;   // 0x00RRGGBB, top row first
    uint32_t at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
    // The box of the pixels that are not white; left > right when none.
    RECT inked() const
    {
        // Starts inside out, so the first inked pixel sets all four sides. Right and bottom are
        // the last inked pixels themselves, so a width is right - left + 1.
        RECT r = {w, h, -1, -1};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (at(x, y) != 0xFFFFFF) {
                    r.left = std::min<LONG>(r.left, x);
                    r.top = std::min<LONG>(r.top, y);
                    r.right = std::max<LONG>(r.right, x);
                    r.bottom = std::max<LONG>(r.bottom, y);
                }
        return r;
    }
};

Pixels readBitmap(HBITMAP bmp)
{
    Pixels p;
    BITMAP bm = {};
    // A null or unreadable bitmap gives an empty result with w and h at 0.
    if (!bmp || !GetObjectA(bmp, sizeof bm, &bm)) return p;
    p.w = bm.bmWidth;
    p.h = bm.bmHeight;
    p.px.resize(static_cast<size_t>(p.w) * p.h);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = p.w;
    // A negative height asks for the top row first. At 32 bits a pixel the rows have no padding,
    // so they lie w apart, as at() expects.
    bi.bmiHeader.biHeight = -p.h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    HDC dc = GetDC(nullptr);
    GetDIBits(dc, bmp, 0, static_cast<UINT>(p.h), p.px.data(), &bi, DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    // The fourth byte of a pixel carries no colour and is cleared, so values compare directly with
    // 0xRRGGBB.
    for (uint32_t& v : p.px) v &= 0xFFFFFF;
    return p;
}

// The enhanced metafile played at its own bounds onto white.
Pixels playEnh(HENHMETAFILE emf)
{
    ENHMETAHEADER hd = {};
    GetEnhMetaFileHeader(emf, sizeof hd, &hd);
    // The bounds of an enhanced metafile include their last pixel, hence the + 1.
    const int w = hd.rclBounds.right - hd.rclBounds.left + 1, h = hd.rclBounds.bottom - hd.rclBounds.top + 1;
    HDC mem = dcMakeFilledBitmap(nullptr, w, h, RGB(255, 255, 255));
    RECT to = {0, 0, w, h};
    PlayEnhMetaFile(mem, emf, &to);
    HBITMAP bmp = dcTakeFilledBitmap(mem);
    Pixels p = readBitmap(bmp);
    DeleteObject(bmp);
    return p;
}

struct Pictures : EdClipView {
    GmHandle square(int32_t lineWidth, int16_t rotation = 0)
    {
        GmHandle o = boxObj(kObtRectangle, 4320, 4320, 1440, 1440, rotation, kFillSolid);
        GmLock<ObjRec> r(o);
        r->lineWidth = static_cast<int16_t>(lineWidth);
        r->lineColor = 0x000000;
        // A COLORREF has red in its low byte, so this is red; read back through readBitmap it is
        // 0xFF0000.
        r->fillColor = 0x0000FF;
        return o;
    }
    PageRect rect(GmHandle h)
    {
        PageRect r = {};
        obGetRect(h, &r);
        return r;
    }
};

// A packed 24-bit DIB of w x h pixels.
std::vector<uint8_t> dibBytes(int32_t w, int32_t h)
{
    // DIB rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes and a row of 16, while
    // 300 pixels fill 900 exactly.
    const int32_t row = (w * 3 + 3) & ~3;
    std::vector<uint8_t> d(40 + static_cast<size_t>(row) * h, 0x80);
    BITMAPINFOHEADER bi = {};
    bi.biSize = 40;
    bi.biWidth = w;
    bi.biHeight = h;
    bi.biPlanes = 1;
    bi.biBitCount = 24;
    bi.biSizeImage = static_cast<DWORD>(row * h);
    memcpy(d.data(), &bi, 40);
    return d;
}
}  // namespace

TEST_F(Pictures, ABitmapIsTheObjectAndItsLineWideAndOnePixelMore)
{
    GmHandle sq = square(40);   // 2 points
    HBITMAP b = objToBitmapWhite(view, sq, 0, 0);
    ASSERT_NE(b, nullptr);
    const Pixels p = readBitmap(b);
    DeleteObject(b);
    // One inch at 96 pixels, the 2-point line (2.7 pixels) and one pixel.
    EXPECT_NEAR(p.w, 100, 1);
    EXPECT_NEAR(p.h, 100, 1);
    const RECT ink = p.inked();
    EXPECT_LE(ink.left, 1);
    EXPECT_LE(ink.top, 1);
    // The ink must come within three pixels of the right edge, which leaves room for the extra
    // pixel and for rounding.
    EXPECT_GE(ink.right, p.w - 3);
    EXPECT_GE(ink.bottom, p.h - 3);
    EXPECT_EQ(p.at(p.w / 2, p.h / 2), 0xFF0000u);   // the fill, red
    // The object is where it was.
    EXPECT_EQ(rect(sq), (PageRect{3600, 3600, 5040, 5040}));
    // A margin of 150 page units (10 pixels) a side, in the colour given.
    b = objToBitmap(view, sq, 150, 150, RGB(0, 255, 0));
    const Pixels m = readBitmap(b);
    DeleteObject(b);
    // Ten pixels on each side add 20 to the width of about 100, and the point 2,2 lies well inside
    // that margin.
    EXPECT_NEAR(m.w, 120, 1);
    EXPECT_EQ(m.at(2, 2), 0x00FF00u);
    obFreeTree(sq);
}

TEST_F(Pictures, ATurnedObjectsBitmapAndMetafileHoldItsWholeOutline)
{
    GmHandle box = boxObj(kObtRectangle, 4320, 4320, 1440, 720, 0, kFillSolid);
    {
        GmLock<ObjRec> r(box);
        r->lineWidth = 15;
        r->fillColor = 0x000000;
    }
    // The angle is in tenths of a degree, turned about the object's own centre so that it stays in
    // place.
    obRotateTree(box, PagePoint{4320, 4320}, 300);
    ASSERT_EQ(header(box).rotation, 300);
    // Turned 30 degrees: 1440 cos 30 + 720 sin 30 = 1607 across (107
    // pixels), 1440 sin 30 + 720 cos 30 = 1344 down (90 pixels).
    HBITMAP b = objToBitmapWhite(view, box, 0, 0);
    const Pixels p = readBitmap(b);
    DeleteObject(b);
    const RECT ink = p.inked();
    // A bitmap sized for the unturned box would be only about 96 pixels wide and would cut the
    // corners off.
    EXPECT_NEAR(ink.right - ink.left + 1, 107, 2);
    EXPECT_NEAR(ink.bottom - ink.top + 1, 90, 2);
    EXPECT_LE(ink.left, 1);
    EXPECT_LE(ink.top, 1);
    EXPECT_GE(ink.right, p.w - 2);
    EXPECT_GE(ink.bottom, p.h - 2);
    HENHMETAFILE emf = objToEnhMetafile(box);
    ASSERT_NE(emf, nullptr);
    const Pixels e = playEnh(emf);
    DeleteEnhMetaFile(emf);
    const RECT eink = e.inked();
    EXPECT_NEAR(eink.right - eink.left + 1, 107, 2);
    EXPECT_NEAR(eink.bottom - eink.top + 1, 90, 2);
    GmHandle mfp = objToMetafilePict(box);
    ASSERT_NE(mfp, nullptr);
    {
        GmLock<METAFILEPICT> m(mfp);
        EXPECT_EQ(m->mm, MM_ANISOTROPIC);
        // HIMETRIC has 2540 units an inch and the page 1440, so 1607 becomes 2834. The tolerance
        // of 40 is about 23 page units, or one and a half pixels.
        EXPECT_NEAR(m->xExt, 1607 * 2540 / 1440, 40);   // HIMETRIC
        EXPECT_NEAR(m->yExt, 1344 * 2540 / 1440, 40);
        EXPECT_NE(m->hMF, nullptr);
        // The metafile is a GDI object of its own that freeing the block would not release, so it
        // is deleted while the block is still there to read it from.
        DeleteMetaFile(m->hMF);
    }
    gmFree(mfp);
    obFreeTree(box);
}

TEST_F(Pictures, PlaceCornerPutsTheChosenCornerOnThePoint)
{
    // Corners 1 to 4 are top left, top right, bottom left and bottom right: with the right edge on
    // x = 1000, the left one is at 1000 - 1440 = -440. For 0 and 5 the object stays around its
    // centre 4320,4320.
    const struct {
        int corner;
        PageRect want;
    } cases[] = {
        {1, {1000, 2000, 2440, 2720}},  {2, {-440, 2000, 1000, 2720}}, {3, {1000, 1280, 2440, 2000}},
        {4, {-440, 1280, 1000, 2000}},  {0, {3600, 3960, 5040, 4680}}, {5, {3600, 3960, 5040, 4680}},
    };
    for (const auto& c : cases) {
        GmHandle m = boxObj(kObtRectangle, 4320, 4320, 1440, 720);
        GmHandle g = obMakeGroup(kObtGroup, m, nullptr);
        PageRect dummy;
        // Works out the group's rectangle from its member, which the placing by a corner starts
        // from.
        obRecalcRectTree(&dummy, g);
        obPlaceCorner(g, PagePoint{1000, 2000}, c.corner);
        EXPECT_EQ(rect(g), c.want) << c.corner;
        EXPECT_EQ(rect(m), c.want) << c.corner;   // the member goes along
        obFreeTree(g);
    }
}

TEST_F(Pictures, AlignInPutsTheObjectInTheRectangle)
{
    const PageRect frame = {0, 0, 10000, 6000};
    // Without flags the object goes to the top left. Centring gives (10000 - 1440) / 2 = 4280
    // across and (6000 - 720) / 2 = 2640 down; right and bottom give 8560 and 5280.
    const struct {
        int flags;
        PageRect want;
    } cases[] = {
        {0, {0, 0, 1440, 720}},
        {kObAlignCentre, {4280, 0, 5720, 720}},
        {kObAlignRight, {8560, 0, 10000, 720}},
        {kObAlignMiddle, {0, 2640, 1440, 3360}},
        {kObAlignBottom | kObAlignRight, {8560, 5280, 10000, 6000}},
        {kObAlignCentre | kObAlignMiddle, {4280, 2640, 5720, 3360}},
    };
    for (const auto& c : cases) {
        // Starts at a place that none of the expected rectangles share, so an object left unmoved
        // would show.
        GmHandle o = boxObj(kObtRectangle, 777, 999, 1440, 720);
        obAlignIn(o, &frame, c.flags);
        EXPECT_EQ(rect(o), c.want) << c.flags;
        obFreeTree(o);
    }
}

TEST_F(Pictures, BitmapObjectsFromDibs)
{
    const std::vector<uint8_t> dib = dibBytes(300, 150);
    // Mode 2: at 300 pixels an inch.
    GmHandle b = bmpObjFromDib(dib.data(), static_cast<uint32_t>(dib.size()), PagePoint{1440, 1440}, 2);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(obGetType(b), kObtBitmap);
    // 300 pixels at 300 an inch are one inch, 1440 units, and 150 pixels are 720.
    EXPECT_EQ(rect(b), (PageRect{1440, 1440, 2880, 2160}));
    {
        GmLock<uint8_t> p(b);
        int16_t mode, offset;
        int32_t image;
        // The fields are copied out by byte offset from the start of the record; the DIB itself
        // follows at 102.
        memcpy(&mode, p.get() + 86, 2);
        memcpy(&offset, p.get() + 88, 2);
        memcpy(&image, p.get() + 90, 4);
        EXPECT_EQ(mode, 1);
        EXPECT_EQ(offset, 40);   // no colour table at 24 bits
        EXPECT_EQ(image, 900 * 150);
        EXPECT_EQ(memcmp(p.get() + 102, dib.data(), dib.size()), 0);
    }
    // Its own DIB comes back.
    GmHandle own = objToDib(view, b, 0, 0, RGB(255, 255, 255));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(dibTotalSizeOf(own), static_cast<int32_t>(dib.size()));
    gmFree(own);
    obFreeTree(b);
    // Any other mode: at the screen's 96.
    GmHandle h = gmFromBytes(dib.data(), static_cast<int32_t>(dib.size()));
    b = bmpObjFromDibHandle(h, PagePoint{0, 0}, 7);
    // The object is built from the handle's contents and the handle remains the caller's to free.
    gmFree(h);
    ASSERT_NE(b, nullptr);
    // At 96 pixels an inch a pixel is 15 units: 300 become 4500 and 150 become 2250.
    EXPECT_EQ(rect(b), (PageRect{0, 0, 4500, 2250}));
    obFreeTree(b);
    // A record holding the DIB 102 bytes in, completed in place.
    GmHandle rec = gmReAlloc(nullptr, 102 + static_cast<int32_t>(dib.size()));
    {
        GmLock<uint8_t> p(rec);
        memcpy(p.get() + 102, dib.data(), dib.size());
    }
    // The same handle comes back, so the block has itself become the object and is freed once, as
    // one.
    EXPECT_EQ(bmpObjFromDibBlock(view, rec, PagePoint{720, 720}, 2), rec);
    EXPECT_EQ(rect(rec), (PageRect{720, 720, 2160, 1440}));
    obFreeTree(rec);
    // Not a DIB: nothing.
    std::vector<uint8_t> bad = dib;
    // Spoils the low byte of the header's size field, which no longer says 40.
    bad[0] = 7;
    EXPECT_EQ(bmpObjFromDib(bad.data(), static_cast<uint32_t>(bad.size()), PagePoint{0, 0}, 2), nullptr);
    // The 40-byte header fits into 100 bytes, but the 135000 bytes of pixels do not.
    EXPECT_EQ(bmpObjFromDib(dib.data(), 100, PagePoint{0, 0}, 2), nullptr);   // room too small
}

TEST_F(Pictures, ABitmapCopyOfAnObjectSitsAtItsTopLeft)
{
    GmHandle sq = square(15);
    GmHandle copy = objToBitmapObjPlain(view, sq);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(obGetType(copy), kObtBitmap);
    const PageRect r = rect(copy);
    // The corner is that of the rectangle, 4320 - 720 = 3600, and not the outer edge of the line.
    EXPECT_EQ(r.left, 3600);
    EXPECT_EQ(r.top, 3600);
    EXPECT_NEAR(r.right - r.left, 1440 + 15, 30);   // whole pixels of the screen
    obFreeTree(copy);
    obFreeTree(sq);
}

TEST_F(Pictures, MemoryRunningOutGivesNothingAndLeaksNothing)
{
    GmHandle sq = square(15);
    const std::vector<uint8_t> dib = dibBytes(16, 8);
    int made = 0;
    // Each round lets the failure come one allocation later, so the conversions are broken off at
    // successive stages.
    for (int n = 1; n < 40; ++n) {
        LeakCheck leaks;
        MsgRecorder boxes;
        gmFailAfter(n);
        GmHandle d = objToDib(view, sq, 0, 0, RGB(255, 255, 255));
        // Switched off and set again between the conversions, so each one counts from its own
        // first allocation.
        gmFailAfter(0);
        gmFailAfter(n);
        GmHandle m = objToMetafilePict(sq);
        gmFailAfter(0);
        gmFailAfter(n);
        GmHandle b = bmpObjFromDib(dib.data(), static_cast<uint32_t>(dib.size()), PagePoint{0, 0}, 1);
        gmFailAfter(0);
        gmFailAfter(n);
        GmHandle c = objToBitmapObj(view, sq, 0, 0);
        gmFailAfter(0);
        if (n == 1) {
            EXPECT_EQ(d, nullptr);
            EXPECT_EQ(m, nullptr);
            EXPECT_EQ(b, nullptr);
            EXPECT_EQ(c, nullptr);
        }
        if (d && m && b && c) ++made;
        // A null handle gives a lock that tests false, so the metafile is deleted just where one
        // was made.
        if (GmLock<METAFILEPICT> p{m}) DeleteMetaFile(p->hMF);
        gmFree(d);
        gmFree(m);
        obFreeTree(b);
        obFreeTree(c);
        EXPECT_EQ(leaks.delta(), 0) << n;
    }
    // At least one round must have passed with all four results made; otherwise the loop would
    // have ended before reaching their last allocations.
    EXPECT_GT(made, 0);
    obFreeTree(sq);
}

TEST_F(Pictures, AFilledBitmapIsOfTheColour)
{
    HDC dc = dcMakeFilledBitmap(nullptr, 5, 3, RGB(10, 20, 30));
    ASSERT_NE(dc, nullptr);
    HBITMAP b = dcTakeFilledBitmap(dc);
    const Pixels p = readBitmap(b);
    DeleteObject(b);
    EXPECT_EQ(p.w, 5);
    EXPECT_EQ(p.h, 3);
    // The last pixel of the last row is checked, so the fill must reach the far corner; 10, 20, 30
    // read back as 0A, 14, 1E.
    EXPECT_EQ(p.at(4, 2), 0x0A141Eu);
    EXPECT_EQ(dcMakeFilledBitmap(nullptr, 0, 3, 0), nullptr);
}
