/*
 * Draws small pictures with known pixels into an off-screen canvas and checks the result pixel by
 * pixel. Canvas supplies the context and direct access to its memory, and testDib a 3 x 2 picture
 * whose colours differ enough to reveal flips, shifts and swapped channels. Canvases start in
 * kBack, so an untouched pixel can be told from a drawn one, while kKey marks the pixels that
 * transparent drawing must leave out. Transparent drawing depends on state shared across calls:
 * bmpInitTransparent turns the system routine on, and bmpExitTransparent has to follow so that
 * later tests start without it.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "foundation/bmp.h"
#include "foundation/dib.h"
#include "tests/support/msgrecorder.h"

namespace {
const COLORREF kBack = RGB(0, 128, 0);
const COLORREF kKey = RGB(255, 0, 255);

// A 32-bit top-down DIB section in a memory context, filled with kBack.
struct Canvas {
    Canvas(int w, int h) : w(w), h(h)
    {
        dc = CreateCompatibleDC(nullptr);
        BITMAPINFO bi = {};
        // The negative height puts the top row first in memory, so pixel (x, y) is at bits[y * w +
        // x]. At 32 bits a row needs no padding.
        bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB};
        bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
        old = SelectObject(dc, bmp);
        clear();
    }
    ~Canvas()
    {
        // GDI does not delete a bitmap that is still selected into a context, so the old one goes
        // back first.
        SelectObject(dc, old);
        DeleteObject(bmp);
        DeleteDC(dc);
    }
    void clear()
    {
        HBRUSH b = CreateSolidBrush(kBack);
        RECT r = {0, 0, w, h};
        FillRect(dc, &r, b);
        DeleteObject(b);
        GdiFlush();
    }
    COLORREF at(int x, int y) const
    {
        // GDI may batch its drawing calls; without the flush, a direct read of the memory could
        // see pixels from before the last one.
        GdiFlush();
        uint32_t v = bits[y * w + x];
        // The DIB keeps red in bits 16 to 23, whereas a COLORREF has red in the low byte. Red is
        // 0xFF0000 in memory and 0x0000FF as a COLORREF.
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
    std::vector<uint32_t> pixels() const
    {
        GdiFlush();
        // Copies the raw values, including the unused top byte, and in DIB order, not COLORREF
        // order. Code that compares them with a plain colour masks with 0xFFFFFF.
        return std::vector<uint32_t>(bits, bits + w * h);
    }
    int w, h;
    HDC dc;
    HBITMAP bmp;
    HGDIOBJ old;
    uint32_t* bits = nullptr;
};

// A 24-bit DIB of 3 x 2 pixels in a block; row 0 is the top row.
//   top:    red   key   blue
//   bottom: key   white black
GmHandle testDib()
{
    const COLORREF rows[2][3] = {{RGB(255, 0, 0), kKey, RGB(0, 0, 255)},
                                 {kKey, RGB(255, 255, 255), RGB(0, 0, 0)}};
    BITMAPINFOHEADER head = {sizeof head, 3, 2, 1, 24, BI_RGB};
    // Comes before the copy into the block because it fills in biSizeImage. The total is 40 for
    // the header plus two rows of 12, or 64.
    int32_t total = dibTotalSize(&head);
    GmHandle h = gmReAlloc(nullptr, total);
    GmLock<unsigned char> p(h);
    memcpy(p.get(), &head, sizeof head);
    unsigned char* bits = dibBits(p.get());
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            // Nine bytes of pixels pad to a stride of 12, and the positive height stores the
            // bottom row first. The top right pixel (2, 0) is therefore at 12 + 6 = 18.
            unsigned char* px = bits + (1 - y) * 12 + x * 3;   // bottom row first
            px[0] = GetBValue(rows[y][x]);
            px[1] = GetGValue(rows[y][x]);
            px[2] = GetRValue(rows[y][x]);
        }
    return h;
}

std::vector<uint32_t> drawTransparent(const PageRect& r, bool withTransparentBlt)
{
    // Without this call the drawing takes the mask fallback, so the flag selects which of the two
    // paths is exercised.
    if (withTransparentBlt) bmpInitTransparent(true);
    Canvas c(12, 8);
    GmHandle dib = testDib();
    {
        GmLock<unsigned char> p(dib);
        dibDrawInRect(c.dc, p.get(), r, true, kKey, SRCCOPY);
    }
    gmFree(dib);
    // Called on both paths, so the shared state is off again whichever one ran.
    bmpExitTransparent();
    return c.pixels();
}
}  // namespace

TEST(DibDraw, StretchedIntoTheRectangle)
{
    Canvas c(8, 6);
    GmHandle dib = testDib();
    // The 6 x 4 box doubles each source pixel to 2 x 2, and its right and bottom edges are
    // exclusive. Canvas pixel (6, 4) maps to source column 5 / 2 = 2 and row 3 / 2 = 1, which is
    // black. The key colour is drawn like any other here.
    EXPECT_EQ(dibDrawBlockInRect(c.dc, dib, PageRect{1, 1, 7, 5}, SRCCOPY), 1);
    EXPECT_EQ(c.at(0, 0), kBack);
    EXPECT_EQ(c.at(1, 1), RGB(255, 0, 0));
    EXPECT_EQ(c.at(2, 2), RGB(255, 0, 0));
    EXPECT_EQ(c.at(3, 1), kKey);
    EXPECT_EQ(c.at(6, 4), RGB(0, 0, 0));
    EXPECT_EQ(c.at(1, 3), kKey);
    EXPECT_EQ(c.at(7, 5), kBack);
    gmFree(dib);
}

TEST(DibDraw, TransparentBltAndMaskFallbackGiveTheSamePixels)
{
    // Natural size, double and triple. The last box ends exactly at the canvas's right and bottom
    // edges.
    const PageRect boxes[] = {{2, 1, 5, 3}, {0, 0, 6, 4}, {3, 2, 12, 8}};
    for (const PageRect& r : boxes) {
        std::vector<uint32_t> viaBlt = drawTransparent(r, true);
        std::vector<uint32_t> viaMask = drawTransparent(r, false);
        EXPECT_EQ(viaBlt, viaMask) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    }
    // 1:1 at (2, 1): the key pixels keep the background.
    std::vector<uint32_t> px = drawTransparent(PageRect{2, 1, 5, 3}, false);
    auto at = [&](int x, int y) { return px[y * 12 + x] & 0xFFFFFF; };
    EXPECT_EQ(at(2, 1), 0xFF0000u);   // red
    EXPECT_EQ(at(3, 1), 0x008000u);   // key: background
    EXPECT_EQ(at(4, 1), 0x0000FFu);   // blue
    EXPECT_EQ(at(2, 2), 0x008000u);   // key: background
    EXPECT_EQ(at(3, 2), 0xFFFFFFu);
    EXPECT_EQ(at(4, 2), 0x000000u);
    EXPECT_FALSE(bmpHasTransparentBlt());
}

TEST(DibDraw, ClippedToAFrame)
{
    // Picture at (0, 0, 3, 2) at its natural size; the frame keeps its
    // right two columns of the bottom row.
    for (bool transparent : {false, true}) {
        // The frame covers x 1 to 2 and y 1, where the picture has white and black. Neither is the
        // key colour, so both ways of drawing must give the same result.
        Canvas c(6, 4);
        GmHandle dib = testDib();
        EXPECT_EQ(dibDrawClipped(c.dc, dib, PageRect{1, 1, 3, 2}, PageRect{0, 0, 3, 2},
                                 transparent, kKey, SRCCOPY),
                  1);
        EXPECT_EQ(c.at(1, 1), RGB(255, 255, 255)) << transparent;
        EXPECT_EQ(c.at(2, 1), RGB(0, 0, 0)) << transparent;
        EXPECT_EQ(c.at(0, 1), kBack);
        EXPECT_EQ(c.at(1, 0), kBack);
        EXPECT_EQ(c.at(2, 0), kBack);
        gmFree(dib);
    }
}

TEST(DibDraw, FrameMissingThePictureDrawsNothingAndRestoresTheContext)
{
    Canvas c(6, 4);
    // An 8-bit DIB, so a palette is made and selected while it draws.
    BITMAPINFOHEADER head = {sizeof head, 2, 2, 1, 8, BI_RGB};
    // Set before the size is taken, so the table counts as two entries and the block is 40 + 8 + 8
    // = 56 bytes.
    head.biClrUsed = 2;
    GmHandle dib = gmReAlloc(nullptr, dibTotalSize(&head));
    {
        GmLock<unsigned char> p(dib);
        memcpy(p.get(), &head, sizeof head);
    }
    // A non-zero origin makes a missing restore visible; with the default (0, 0), a reset context
    // would look the same as a restored one.
    SetWindowOrgEx(c.dc, 7, 3, nullptr);
    HGDIOBJ palBefore = GetCurrentObject(c.dc, OBJ_PAL);
    std::vector<uint32_t> before = c.pixels();
    for (bool transparent : {false, true}) {
        // A frame that misses the picture counts as success, so the result is 1 although no pixel
        // may change. The null block further down gets the same answer.
        EXPECT_EQ(dibDrawClipped(c.dc, dib, PageRect{100, 100, 200, 200}, PageRect{0, 0, 2, 2},
                                 transparent, kKey, SRCCOPY),
                  1);
        POINT org;
        GetWindowOrgEx(c.dc, &org);
        EXPECT_EQ(org.x, 7);
        EXPECT_EQ(org.y, 3);
        EXPECT_EQ(GetCurrentObject(c.dc, OBJ_PAL), palBefore);
        EXPECT_EQ(c.pixels(), before);
    }
    EXPECT_EQ(dibDrawClippedRop(c.dc, nullptr, PageRect{0, 0, 2, 2}, PageRect{0, 0, 2, 2}, SRCCOPY), 1);
    gmFree(dib);
}

TEST(DibDraw, UnscaledAtAPointFromBlocksFilesAndStoredBitmaps)
{
    MsgRecorder rec;
    Canvas c(8, 6);
    GmHandle dib = testDib();
    EXPECT_EQ(dibDrawAt(c.dc, dib, 0, 4, 3, SRCCOPY), 1);
    EXPECT_EQ(c.at(4, 3), RGB(255, 0, 0));
    EXPECT_EQ(c.at(6, 4), RGB(0, 0, 0));
    EXPECT_EQ(c.at(7, 5), kBack);

    char dir[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    std::string path = std::string(dir) + "dibdraw.bmp";
    ASSERT_EQ(bmpWriteFile(path.c_str(), dib), 1);
    // Wipes the earlier drawing, so blue at (2, 0) can only come from the file.
    c.clear();
    EXPECT_EQ(dibDrawFileAt(c.dc, path.c_str(), 0, 0, SRCCOPY), 1);
    EXPECT_EQ(c.at(2, 0), RGB(0, 0, 255));
    DeleteFileA(path.c_str());
    // The fourth argument selects the stored form: 1 reads a DIB block, 0 a BITMAP record as used
    // below, and 2 is refused.
    EXPECT_EQ(bmpDrawStoredAt(c.dc, dib, 0, 1, 0, 0, SRCCOPY), 1);
    EXPECT_EQ(bmpDrawStoredAt(c.dc, dib, 0, 2, 0, 0, SRCCOPY), 0);

    // A stored monochrome BITMAP record with its rows (2 bytes each) after it.
    BITMAP bm = {0, 3, 2, 2, 1, 1, nullptr};
    // Rows of a BITMAP record run from the top and are padded to 2 bytes. 0xA0 is binary 1010 0000
    // and 0x40 is 0100 0000, with the leftmost pixel in the highest bit. Set bits are expected as
    // white and clear ones as black.
    unsigned char rows[4] = {0xA0, 0, 0x40, 0};   // 1 0 1 / 0 1 0
    std::vector<unsigned char> stored(sizeof bm + sizeof rows);
    memcpy(stored.data(), &bm, sizeof bm);
    memcpy(stored.data() + sizeof bm, rows, sizeof rows);
    GmHandle rec0 = gmFromBytes(stored.data(), static_cast<int32_t>(stored.size()));
    c.clear();
    EXPECT_EQ(bmpDrawStoredAt(c.dc, rec0, 0, 0, 1, 1, SRCCOPY), 1);
    EXPECT_EQ(c.at(1, 1), RGB(255, 255, 255));
    EXPECT_EQ(c.at(2, 1), RGB(0, 0, 0));
    EXPECT_EQ(c.at(2, 2), RGB(255, 255, 255));
    GmHandle shortRec = gmFromBytes(stored.data(), static_cast<int32_t>(sizeof bm));
    EXPECT_EQ(bmpDrawStoredAt(c.dc, shortRec, 0, 0, 1, 1, SRCCOPY), 0);   // rows missing
    // The refused calls above must report failure through their return value alone, with nothing
    // recorded.
    EXPECT_EQ(rec.count(), 0u);
    gmFree(shortRec);
    gmFree(rec0);
    gmFree(dib);
}

TEST(BmpRop, ModeAndTransparencyBits)
{
    // Bits 16 to 19 choose the operation, and bit 20 has no effect. Bit 4 forces SRCAND whatever
    // the mode, so 0x30010 does not give SRCPAINT, while the four lowest bits are ignored, as
    // 0x3000F shows.
    struct Case {
        uint32_t flags;
        DWORD rop;
    } cases[] = {
        {0x00000, SRCCOPY},   {0x10000, SRCCOPY},    {0x20000, SRCAND},      {0x30000, SRCPAINT},
        {0x40000, SRCINVERT}, {0x50000, SRCERASE},   {0x60000, NOTSRCCOPY},  {0x70000, NOTSRCERASE},
        {0x80000, MERGECOPY}, {0x90000, MERGEPAINT}, {0xA0000, PATCOPY},     {0xB0000, PATPAINT},
        {0xC0000, PATINVERT}, {0xD0000, DSTINVERT},  {0xE0000, BLACKNESS},   {0xF0000, WHITENESS},
        {0x100000, SRCCOPY},  {0x30010, SRCAND},     {0x10, SRCAND},         {0x3000F, SRCPAINT},
    };
    for (const Case& c : cases) EXPECT_EQ(bmpRopFromFlags(c.flags), c.rop) << std::hex << c.flags;
    EXPECT_EQ(0xEE0086u, static_cast<DWORD>(SRCPAINT));
}

TEST(BmpTransparent, EmptyBoxesDrawNothing)
{
    bmpInitTransparent(true);
    EXPECT_TRUE(bmpHasTransparentBlt());
    Canvas d(4, 4), s(4, 4);
    // Makes the source differ from the destination; two canvases both in kBack would hide a blit
    // that should not have happened.
    PatBlt(s.dc, 0, 0, 4, 4, BLACKNESS);
    std::vector<uint32_t> before = d.pixels();
    EXPECT_EQ(bmpTransparentBlt(d.dc, 0, 0, 0, 4, s.dc, 0, 0, 4, 4, kKey), 0);
    EXPECT_EQ(bmpTransparentBlt(d.dc, 0, 0, 4, 4, s.dc, 0, 0, 4, 0, kKey), 0);
    EXPECT_EQ(d.pixels(), before);
    EXPECT_EQ(bmpTransparentBlt(d.dc, 0, 0, 4, 4, s.dc, 0, 0, 4, 4, kKey), 1);
    EXPECT_EQ(d.at(1, 1), RGB(0, 0, 0));
    bmpExitTransparent();
    EXPECT_FALSE(bmpHasTransparentBlt());
}

TEST(BmpTransparent, IdentityMappingIsSavedAndPutBack)
{
    Canvas c(4, 4);
    // Has to come first, because the extents can be set freely in the anisotropic and isotropic
    // modes but are ignored in the fixed ones.
    SetMapMode(c.dc, MM_ANISOTROPIC);
    SetWindowExtEx(c.dc, 1440, 1440, nullptr);
    SetViewportExtEx(c.dc, 96, 96, nullptr);
    SetWindowOrgEx(c.dc, 30, 60, nullptr);
    int x = 1470, y = 60, w = 1440, h = 720;
    // Positions lose the window origin and are then scaled by 96 / 1440: x is (1470 - 30) / 15 =
    // 96 and y is 0. Sizes are scaled without the origin, so 720 becomes 48.
    bmpDestToDevice(c.dc, &x, &y, &w, &h);
    EXPECT_EQ(x, 96);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(w, 96);
    EXPECT_EQ(h, 48);
    bmpSetIdentityMapping(c.dc, true);
    POINT p = {5, 7};
    LPtoDP(c.dc, &p, 1);
    EXPECT_EQ(p.x, 5);
    EXPECT_EQ(p.y, 7);
    // Passing false undoes the earlier true call, so the two belong together as a pair around
    // drawing in device units.
    bmpSetIdentityMapping(c.dc, false);
    SIZE ext;
    GetWindowExtEx(c.dc, &ext);
    EXPECT_EQ(ext.cx, 1440);
    POINT org;
    GetWindowOrgEx(c.dc, &org);
    EXPECT_EQ(org.y, 60);
}

TEST(BmpAligned, StretchCentreOrOwnSize)
{
    const COLORREF red = RGB(255, 0, 0);
    // With null bits the contents are undefined, so the bitmap is filled through a context. It is
    // deselected afterwards because a bitmap can be in just one context at a time, and the drawing
    // code needs it.
    HBITMAP bmp = CreateBitmap(2, 2, 1, 32, nullptr);
    {
        HDC m = CreateCompatibleDC(nullptr);
        HGDIOBJ o = SelectObject(m, bmp);
        HBRUSH b = CreateSolidBrush(red);
        RECT r = {0, 0, 2, 2};
        FillRect(m, &r, b);
        DeleteObject(b);
        SelectObject(m, o);
        DeleteDC(m);
    }
    // The box starts at (1, 1) and the bitmap is 2 x 2. Centred in a width of 6, it starts at 1 +
    // (6 - 2) / 2 = 3; aligned right and bottom, it starts at 1 + 6 - 2 = 5 and 1 + 4 - 2 = 3.
    struct Case {
        int16_t flags;
        int bw, bh;
        RECT drawn;
    } cases[] = {
        {static_cast<int16_t>(0xC000), 6, 4, {1, 1, 7, 5}},   // stretched over the box
        {static_cast<int16_t>(0xC001), 6, 4, {3, 1, 5, 3}},   // own size, centred across
        {0x0012, 6, 4, {5, 3, 7, 5}},                          // right and bottom
        {static_cast<int16_t>(0xC000), 0, 4, {1, 1, 3, 3}},   // no box: own size at (x, y)
    };
    for (const Case& k : cases) {
        Canvas c(10, 8);
        EXPECT_EQ(bmpDrawAligned(c.dc, bmp, 1, 1, k.bw, k.bh, k.flags, SRCCOPY), 1);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 10; ++x) {
                POINT pt = {x, y};
                // PtInRect leaves out the right and bottom edges, which matches the exclusive
                // edges of the expected rectangles. Checking the whole canvas also catches drawing
                // outside them.
                COLORREF want = PtInRect(&k.drawn, pt) ? red : kBack;
                ASSERT_EQ(c.at(x, y), want) << std::hex << k.flags << " at " << x << "," << y;
            }
    }
    int32_t w, h;
    EXPECT_EQ(bmpGetSize(bmp, &w, &h), 1);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(bmpGetSize(nullptr, &w, &h), 0);
    EXPECT_EQ(w, 0);
    // A resource that cannot be found must give a plain failure, even with a null context and
    // module.
    EXPECT_FALSE(bmpDrawResource(nullptr, nullptr, "NOSUCHBITMAP", 0, 0, 0, 0, 0, SRCCOPY));
    EXPECT_FALSE(bmpDrawSysResource(nullptr, nullptr, "edit", 0, 0, 0, 0, 0, SRCCOPY));
    EXPECT_EQ(bmpDrawResourceAligned(nullptr, nullptr, "NOSUCHBITMAP", PageRect{0, 0, 9, 9}, 0), 0);
    DeleteObject(bmp);
}

TEST(BmpDisabled, BlackPixelsBecomeHighlightAndShadow)
{
    Canvas src(4, 4);
    PatBlt(src.dc, 0, 0, 4, 4, WHITENESS);
    SetPixel(src.dc, 1, 1, RGB(0, 0, 0));
    // The canvas's own bitmap stays selected in src.dc, so the picture is copied into a free one
    // that bmpDrawDisabled can select.
    HBITMAP copy = CreateBitmap(4, 4, 1, 32, nullptr);
    HDC m = CreateCompatibleDC(nullptr);
    HGDIOBJ o = SelectObject(m, copy);
    BitBlt(m, 0, 0, 4, 4, src.dc, 0, 0, SRCCOPY);
    SelectObject(m, o);
    DeleteDC(m);

    Canvas c(6, 6);
    // The black source pixel (1, 1) lands at (2, 2) in shadow and one step down and right, at (3,
    // 3), in highlight. White source pixels become the button face, as at (1, 1) and (4, 4).
    bmpDrawDisabled(c.dc, 1, 1, 4, 4, copy, 0, 0);
    COLORREF face = GetSysColor(COLOR_BTNFACE), light = GetSysColor(COLOR_BTNHIGHLIGHT),
             shadow = GetSysColor(COLOR_BTNSHADOW);
    EXPECT_EQ(c.at(0, 0), kBack);
    EXPECT_EQ(c.at(1, 1), face);
    EXPECT_EQ(c.at(2, 2), shadow);   // shadow pass at (x, y)
    EXPECT_EQ(c.at(3, 3), light);    // highlight pass at (x + 1, y + 1)
    EXPECT_EQ(c.at(4, 4), face);
    std::vector<uint32_t> before = c.pixels();
    // A width of 0 must leave the canvas as it was, including the face colour painted by the first
    // call.
    bmpDrawDisabled(c.dc, 1, 1, 0, 4, copy, 0, 0);
    EXPECT_EQ(c.pixels(), before);
    DeleteObject(copy);
}
