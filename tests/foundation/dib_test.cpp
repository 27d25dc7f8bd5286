/*
 * Checks the size arithmetic, palette building and bitmap conversion of device-independent bitmaps
 * held in memory blocks. The size and palette tests build a header with infoHeader, often place it
 * in a block through blockOf, and compare the results with numbers worked out by hand. The
 * conversion tests start from a GDI bitmap made by section, turn it into a block and render that
 * block with pixelOf to read its colours back. Where a LeakCheck stands first, the blocks are
 * freed before its delta is compared with zero.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "foundation/dib.h"
#include "foundation/pal.h"
#include "tests/support/msgrecorder.h"

namespace {
// Starts from zeroes, so biCompression stays BI_RGB unless a test changes it. Leaving used or
// image at 0 makes the code under test work that value out from the bit count and dimensions.
BITMAPINFOHEADER infoHeader(int32_t w, int32_t h, int bits, uint32_t used = 0, uint32_t image = 0)
{
    BITMAPINFOHEADER b = {};
    b.biSize = 40;
    b.biWidth = w;
    b.biHeight = h;
    b.biPlanes = 1;
    b.biBitCount = static_cast<WORD>(bits);
    b.biClrUsed = used;
    b.biSizeImage = image;
    return b;
}

// A block holding a DIB with its table and zero pixels.
GmHandle blockOf(BITMAPINFOHEADER b)
{
    // Must run before the header is copied, because dibTotalSize also stores biSizeImage in b and
    // the block should carry it. For 5 x 3 pixels at 8 bits with 4 colours the total is 40 + 16 +
    // 24 = 80. The caller frees the returned handle.
    int32_t total = dibTotalSize(&b);
    GmHandle h = gmReAlloc(nullptr, total);
    GmLock<BITMAPINFOHEADER> p(h);
    *p.get() = b;
    return h;
}

// A memory context for calls that must refuse before drawing.
struct DibCanvasProbe {
    // GDI gives a new memory context a 1 x 1 monochrome bitmap, which is enough for calls that are
    // expected to return before they draw.
    HDC dc = CreateCompatibleDC(nullptr);
    ~DibCanvasProbe() { DeleteDC(dc); }
};
}  // namespace

TEST(DibSize, RulesByBitCountAndColoursUsed)
{
    // Row is the bytes the pixels need, stride rounds that up to a multiple of 4, and image is
    // stride times the absolute height. Three pixels at 4 bits take 12 bits, so row is 2, stride 4
    // and, over 3 rows, image 12.
    struct Case {
        int32_t w, h;
        int bits;
        uint32_t used;
        int32_t count, table, row, stride, image;
    } cases[] = {
        {10, 2, 1, 0, 2, 8, 2, 4, 8},
        {3, 3, 4, 0, 16, 64, 2, 4, 12},
        {5, 3, 8, 4, 4, 16, 5, 8, 24},
        {5, 3, 8, 0, 256, 1024, 5, 8, 24},
        {3, 2, 24, 0, 0, 0, 9, 12, 24},
        {3, 2, 24, 10, 10, 40, 9, 12, 24},   // a set colours-used field counts whatever the bits
        {2, -3, 32, 0, 0, 0, 8, 8, 24},      // top-down rows count by their number
        {7, 1, 16, 0, 0, 0, 14, 16, 16},
    };
    for (const Case& c : cases) {
        BITMAPINFOHEADER b = infoHeader(c.w, c.h, c.bits, c.used);
        EXPECT_EQ(dibColorCount(&b), c.count) << c.bits << " bits";
        EXPECT_EQ(dibColorTableBytes(&b), c.table);
        EXPECT_EQ(dibRowBytes(c.w, c.bits), c.row);
        EXPECT_EQ(dibRowStride(c.w, c.bits), c.stride);
        EXPECT_EQ(dibImageSize(c.w, c.h, c.bits), c.image);
        EXPECT_EQ(dibTotalSize(&b), 40 + c.table + c.image);
        EXPECT_EQ(b.biSizeImage, static_cast<DWORD>(c.image));   // stored by dibTotalSize
    }
    // The older core header has 3-byte table entries and no colours-used field, so 8 bits means
    // 256 x 3 = 768 bytes. Its 3-pixel rows pad to 4 bytes, and two of them make 8.
    BITMAPCOREHEADER core = {12, 3, 2, 1, 8};
    EXPECT_EQ(dibColorCount(&core), 256);
    EXPECT_EQ(dibColorTableBytes(&core), 768);
    EXPECT_EQ(dibTotalSize(&core), 12 + 768 + 8);
    // 70000 x 4 x 70000 is 19,600,000,000 bytes, far above the int32 limit, and the overflow is
    // reported as 0 instead of a wrapped size.
    EXPECT_EQ(dibImageSize(70000, 70000, 32), 0);   // does not fit: none
}

TEST(DibSize, BlockAccessorsAndCopies)
{
    LeakCheck leaks;
    GmHandle h = blockOf(infoHeader(5, 3, 8, 4));
    EXPECT_EQ(dibTotalSizeOf(h), 40 + 16 + 24);
    int32_t w, ht;
    dibGetDims(h, &w, &ht);
    EXPECT_EQ(w, 5);
    EXPECT_EQ(ht, 3);
    PageRect r;
    dibGetRect(h, 0, &r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right, 5);
    EXPECT_EQ(r.bottom, 3);
    {
        GmLock<unsigned char> p(h);
        // Marks the first table byte and the last pixel byte, 40 + 16 + 23 = 79, so the 80-byte
        // comparison with the duplicate further down covers both ends of the block.
        p.get()[40] = 0x11;
        p.get()[40 + 16 + 23] = 0x99;
        EXPECT_EQ(dibBits(p.get()), p.get() + 56);
    }

    BITMAPINFOHEADER copy;
    GmHandle zeroImage = blockOf(infoHeader(5, 3, 8, 0, 0));
    {
        GmLock<BITMAPINFOHEADER> p(zeroImage);
        // blockOf left 24 here through dibTotalSize. Clearing it forces dibCopyHeader to work the
        // size out again; the copy also gets colours used filled in, from 0 to 256.
        p->biSizeImage = 0;
    }
    ASSERT_EQ(dibCopyHeader(zeroImage, 0, &copy), 1);
    EXPECT_EQ(copy.biSizeImage, 24u);
    EXPECT_EQ(copy.biClrUsed, 256u);
    EXPECT_EQ(dibCopyHeader(nullptr, 0, &copy), 0);
    EXPECT_EQ(dibCopyHeader(h, 100, &copy), 0);   // beyond the block

    GmHandle dup;
    {
        GmLock<unsigned char> p(h);
        dup = dibDuplicate(p.get());
    }
    ASSERT_NE(dup, nullptr);
    {
        GmLock<unsigned char> a(h), b(dup);
        EXPECT_EQ(memcmp(a.get(), b.get(), 80), 0);
    }

    EXPECT_EQ(dibTotalSizeOf(nullptr), 0);
    // The copied header describes 40 + 1024 + 24 = 1088 bytes, but the new block is made from the
    // 40 header bytes alone.
    GmHandle cut = gmFromBytes(&copy, 40);   // header says more than the block holds
    EXPECT_EQ(dibTotalSizeOf(cut), 0);
    dibGetDims(nullptr, &w, &ht);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(ht, 0);
    gmFree(cut);
    gmFree(dup);
    gmFree(zeroImage);
    gmFree(h);
    EXPECT_EQ(leaks.delta(), 0);
}

// Headers that come from stored or pasted pictures are checked against the
// block before anything reads the table or the rows they describe.
TEST(DibSize, HeadersDescribingMoreThanTheBlockAreRefused)
{
    LeakCheck leaks;
    // Several values look small once 32-bit arithmetic has wrapped: 0x40000001 entries of 4 bytes
    // come to 4, and 0x80000000 entries come to 0. An image size of 1 would fit the block too, yet
    // the three rows need 24.
    struct Case {
        const char* what;
        BITMAPINFOHEADER head;
    } cases[] = {
        {"colours used beyond 32 bits of table", infoHeader(5, 3, 8, 0x40000001u, 24)},
        {"colours used negative as int32", infoHeader(5, 3, 8, 0x80000000u, 24)},
        {"image size below its rows", infoHeader(5, 3, 8, 4, 1)},
        {"rows that overflow the image size", infoHeader(70000, 70000, 32, 0, 0)},
        {"colour masks without their table", [] {
             BITMAPINFOHEADER b = infoHeader(2, 2, 32, 0, 16);
             // The 16 image bytes match two rows of 8, and the block has room for masks as well.
             // What is wrong is that masks are announced while colours used is 0.
             b.biCompression = BI_BITFIELDS;
             return b;
         }()},
        {"header size beyond the block", [] {
             BITMAPINFOHEADER b = infoHeader(5, 3, 8, 4, 24);
             // Adding 16 + 24 to 0x7FFFFFF0 passes the int32 limit, so a signed sum of the parts
             // would not show that the header is too large.
             b.biSize = 0x7FFFFFF0;
             return b;
         }()},
        {"negative header size", [] {
             BITMAPINFOHEADER b = infoHeader(5, 3, 8, 4, 24);
             // As a signed number the total would be -100 + 16 + 24 = -60, which a bare "not
             // larger than the block" comparison would accept.
             b.biSize = static_cast<DWORD>(-100);
             return b;
         }()},
    };
    for (const Case& c : cases) {
        // Room for the header, a 4-entry table and the 24 bytes of 5 x 3
        // pixels at 8 bits, and some to spare.
        GmHandle h = gmReAlloc(nullptr, 40 + 16 + 24 + 64);
        {
            GmLock<BITMAPINFOHEADER> p(h);
            *p.get() = c.head;
        }
        EXPECT_EQ(dibTotalSizeOf(h), 0) << c.what;
        // The calls below get the block directly, so each has to refuse the header itself and not
        // count on its caller having asked for the total first.
        DibCanvasProbe probe;
        EXPECT_EQ(dibDrawBlockInRect(probe.dc, h, PageRect{0, 0, 5, 3}, SRCCOPY), 0) << c.what;
        EXPECT_EQ(dibDrawAt(probe.dc, h, 0, 0, 0, SRCCOPY), 0) << c.what;
        EXPECT_EQ(dibToBitmap(probe.dc, h), nullptr) << c.what;
        EXPECT_EQ(palFromDibBlock(h), nullptr) << c.what;
        gmFree(h);
    }
    // A 256-colour header alone: its table lies beyond the block.
    BITMAPINFOHEADER bare = infoHeader(5, 3, 8, 0, 24);
    GmHandle h = gmFromBytes(&bare, sizeof bare);
    EXPECT_EQ(palFromDibBlock(h), nullptr);
    gmFree(h);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(DibPalette, ColourCubeForTwentyFourBits)
{
    BITMAPINFOHEADER b = infoHeader(2, 2, 24);
    GmHandle log = palLogFromDib(&b);
    ASSERT_NE(log, nullptr);
    // 1032 is the 8-byte LOGPALETTE, which already includes one entry, plus 256 entries of 4
    // bytes.
    EXPECT_GE(gmSize(log), 1032u);
    GmLock<LOGPALETTE> p(log);
    EXPECT_EQ(p->palVersion, 0x300);
    EXPECT_EQ(p->palNumEntries, 256);
    // The index packs the colour: the low three bits are red and the next three green, in steps of
    // 32, and the top two are blue in steps of 64. Index 9 is binary 00 001 001, giving red 32,
    // green 32, blue 0.
    struct Entry {
        int i, r, g, b;
    } entries[] = {{0, 0, 0, 0}, {9, 32, 32, 0}, {255, 224, 224, 192}, {64, 0, 0, 64}, {7, 224, 0, 0}};
    for (const Entry& e : entries) {
        const PALETTEENTRY& pe = p->palPalEntry[e.i];
        EXPECT_EQ(pe.peRed, e.r) << e.i;
        EXPECT_EQ(pe.peGreen, e.g) << e.i;
        EXPECT_EQ(pe.peBlue, e.b) << e.i;
        EXPECT_EQ(pe.peFlags, 0);
    }
    gmFree(log);
}

TEST(DibPalette, TableEntriesAndRefusals)
{
    GmHandle h = blockOf(infoHeader(5, 3, 8, 3));
    {
        GmLock<unsigned char> p(h);
        const unsigned char table[12] = {1, 2, 3, 0, 40, 50, 60, 0, 200, 100, 0, 0};   // b, g, r, 0
        memcpy(p.get() + 40, table, sizeof table);
    }
    HPALETTE pal = palFromDibBlock(h);
    ASSERT_NE(pal, nullptr);
    PALETTEENTRY e[3];
    ASSERT_EQ(GetPaletteEntries(pal, 0, 3, e), 3u);
    // Table entries are stored blue first while palette entries start with red, so the bytes 1, 2,
    // 3 must come out as red 3, green 2, blue 1.
    EXPECT_EQ(e[0].peRed, 3);
    EXPECT_EQ(e[0].peBlue, 1);
    EXPECT_EQ(e[1].peGreen, 50);
    EXPECT_EQ(e[2].peRed, 0);
    EXPECT_EQ(e[2].peBlue, 200);
    HPALETTE copy = palCopy(pal);
    ASSERT_NE(copy, nullptr);
    PALETTEENTRY c[4];
    // Asks for four entries and gets three, which shows that the copy has the source's entry count
    // and no padding.
    EXPECT_EQ(GetPaletteEntries(copy, 0, 4, c), 3u);
    EXPECT_EQ(memcmp(c, e, sizeof e), 0);
    DeleteObject(copy);
    DeleteObject(pal);
    gmFree(h);

    BITMAPCOREHEADER core = {12, 2, 2, 1, 8};
    // Sixteen bits has neither a colour table nor the 24-bit colour cube to build from, so both
    // the logical palette and the GDI palette are refused.
    BITMAPINFOHEADER sixteen = infoHeader(2, 2, 16);
    EXPECT_EQ(palLogFromDib(&core), nullptr);
    EXPECT_EQ(palLogFromDib(&sixteen), nullptr);
    EXPECT_EQ(palFromDib(&sixteen), nullptr);
    EXPECT_EQ(palCopy(nullptr), nullptr);
    EXPECT_EQ(palFromDibBlock(nullptr), nullptr);
}

namespace {
// A DIB section of the given depth, its pixels set through a 24-bit view.
HBITMAP section(int bits, int w, int h, const COLORREF* colours)
{
    // Paletted depths get black, white, red and blue first in the table.
    struct {
        // The header must be followed directly by the table, as in BITMAPINFO. With 256 entries
        // there is room for the largest paletted depth; those after the first four stay black.
        BITMAPINFOHEADER head;
        RGBQUAD table[256];
    } bi = {infoHeader(w, h, bits), {{0, 0, 0, 0}, {255, 255, 255, 0}, {0, 0, 255, 0}, {255, 0, 0, 0}}};
    void* p = nullptr;
    HBITMAP bmp = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS, &p,
                                   nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bmp);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) SetPixel(dc, x, y, colours[y * w + x]);
    // The bitmap has to leave the context before it is returned, since GetDIBits requires a bitmap
    // that is not selected. The caller deletes it.
    SelectObject(dc, old);
    DeleteDC(dc);
    return bmp;
}

COLORREF pixelOf(GmHandle dib, int x, int y)
{
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO bi = {};
    int32_t w, h;
    dibGetDims(dib, &w, &h);
    // Rendering to 32 bits lets GDI resolve the table or masks of the DIB, so one reader serves
    // all the depths tested here.
    bi.bmiHeader = infoHeader(w, h, 32);
    void* bits = nullptr;
    HBITMAP canvas = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, canvas);
    {
        GmLock<unsigned char> p(dib);
        SetDIBitsToDevice(dc, 0, 0, w, h, 0, 0, 0, h, dibBits(p.get()),
                          reinterpret_cast<BITMAPINFO*>(p.get()), DIB_RGB_COLORS);
    }
    COLORREF c = GetPixel(dc, x, y);
    SelectObject(dc, old);
    DeleteObject(canvas);
    DeleteDC(dc);
    return c;
}
}  // namespace

TEST(DibConvert, BitCountsAndPixelsFromBitmaps)
{
    const COLORREF colours[4] = {RGB(255, 0, 0), RGB(0, 0, 255), RGB(255, 255, 255), RGB(0, 0, 0)};
    struct Case {
        int bits, expected;
    } cases[] = {{16, 24}, {32, 24}, {24, 24}, {8, 8}, {4, 4}, {1, 1}};
    for (const Case& c : cases) {
        HBITMAP bmp = section(c.bits, 2, 2, colours);
        ASSERT_NE(bmp, nullptr);
        GmHandle dib = dibFromBitmap(bmp, nullptr);
        ASSERT_NE(dib, nullptr) << c.bits;
        {
            GmLock<BITMAPINFOHEADER> p(dib);
            EXPECT_EQ(p->biBitCount, c.expected) << c.bits;
            EXPECT_EQ(p->biWidth, 2);
            EXPECT_GT(p->biSizeImage, 0u);
        }
        EXPECT_GE(static_cast<int32_t>(gmSize(dib)), dibTotalSizeOf(dib));
        // The four test colours are in the table for 4 and 8 bits, so they survive exactly. A
        // 1-bit table holds just black and white, which leaves the bottom row to check.
        if (c.bits >= 4) {
            EXPECT_EQ(pixelOf(dib, 0, 0), colours[0]) << c.bits;
            EXPECT_EQ(pixelOf(dib, 1, 0), colours[1]) << c.bits;
            EXPECT_EQ(pixelOf(dib, 0, 1), colours[2]) << c.bits;
        } else {
            EXPECT_EQ(pixelOf(dib, 0, 1), RGB(255, 255, 255));
            EXPECT_EQ(pixelOf(dib, 1, 1), RGB(0, 0, 0));
        }
        gmFree(dib);
        DeleteObject(bmp);
    }
    EXPECT_EQ(dibFromBitmap(nullptr, nullptr), nullptr);
    EXPECT_EQ(dibFromBitmapFree(nullptr), nullptr);
}

TEST(DibConvert, PrefixOwnBitCountAndBackToABitmap)
{
    LeakCheck leaks;
    const COLORREF colours[4] = {RGB(10, 20, 30), RGB(40, 50, 60), RGB(70, 80, 90), RGB(1, 2, 3)};
    HBITMAP bmp = section(32, 2, 2, colours);
    // Bit count 0 keeps the bitmap's own 32 bits, where dibFromBitmap would give 24. The last
    // argument reserves 102 bytes ahead of the header, hence the offset passed to dibCopyHeader.
    GmHandle dib = dibFromBitmapEx(bmp, BI_RGB, 0, nullptr, 102);
    ASSERT_NE(dib, nullptr);
    BITMAPINFOHEADER head;
    ASSERT_EQ(dibCopyHeader(dib, 102, &head), 1);
    EXPECT_EQ(head.biBitCount, 32);
    EXPECT_GE(gmSize(dib), 102u + 40 + 16);
    gmFree(dib);

    GmHandle again = dibFromBitmapFree(bmp);   // deletes the bitmap
    ASSERT_NE(again, nullptr);
    BITMAP bm;
    // GetObjectA returns 0 for a handle that no longer exists, which proves the deletion. For the
    // same reason bmp is not deleted at the end.
    EXPECT_EQ(GetObjectA(bmp, sizeof bm, &bm), 0);
    HDC screen = GetDC(nullptr);
    HBITMAP ddb = dibToBitmap(screen, again);
    ReleaseDC(nullptr, screen);
    ASSERT_NE(ddb, nullptr);
    GmHandle back = dibFromBitmap(ddb, nullptr);
    EXPECT_EQ(pixelOf(back, 1, 0), colours[1]);
    EXPECT_EQ(pixelOf(back, 1, 1), colours[3]);
    EXPECT_EQ(dibToBitmap(nullptr, nullptr), nullptr);
    DeleteObject(ddb);
    gmFree(back);
    gmFree(again);
    EXPECT_EQ(leaks.delta(), 0);
}

// With colour masks asked for, the platform writes three masks after the
// header: they are kept as the DIB's three-entry table, inside the block.
TEST(DibConvert, ColourMasksAreKeptAsTheTable)
{
    LeakCheck leaks;
    const COLORREF colours[4] = {RGB(10, 20, 30), RGB(40, 50, 60), RGB(70, 80, 90), RGB(1, 2, 3)};
    const struct {
        int bits;
        uint32_t red;
    } rows[] = {{32, 0xFF0000u}, {16, 0x7C00u}};
    for (const auto& r : rows) {
        HBITMAP bmp = section(r.bits, 2, 2, colours);
        GmHandle dib = dibFromBitmapEx(bmp, BI_BITFIELDS, static_cast<int16_t>(r.bits), nullptr, 0);
        // Masks written past the end of an undersized block would damage the heap without failing
        // the call, so the heap is validated before the result is used.
        EXPECT_TRUE(HeapValidate(GetProcessHeap(), 0, nullptr)) << r.bits;
        ASSERT_NE(dib, nullptr) << r.bits;
        {
            GmLock<BITMAPINFOHEADER> p(dib);
            EXPECT_EQ(p->biCompression, static_cast<DWORD>(BI_BITFIELDS));
            EXPECT_EQ(dibColorTableBytes(p.get()), 12);
            uint32_t red;
            memcpy(&red, reinterpret_cast<unsigned char*>(p.get()) + 40, 4);
            EXPECT_EQ(red, r.red) << r.bits;
        }
        EXPECT_GE(static_cast<int32_t>(gmSize(dib)), dibTotalSizeOf(dib));
        EXPECT_GT(dibTotalSizeOf(dib), 0);
        // Sixteen bits keeps five bits a channel, so a value such as 50 cannot come back exactly.
        // The pixel is compared at 32 bits alone.
        if (r.bits == 32) EXPECT_EQ(pixelOf(dib, 1, 0), colours[1]);
        gmFree(dib);
        DeleteObject(bmp);
    }
    EXPECT_EQ(leaks.delta(), 0);
}
