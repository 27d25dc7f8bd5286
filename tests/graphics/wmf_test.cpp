// Metafile objects: making them from files, clipboard pictures and enhanced
// metafiles, their sizes, playing them, and damaged metafile bytes.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include "graphics/wmfobj.h"
#include "model/obdraw.h"
#include "tests/graphics/grtest_util.h"
#include "tests/graphics/imgtest_util.h"
#include "tests/support/msgrecorder.h"

namespace {
// A standard metafile of a 100 x 100 window filled with red.
Bytes redMetafile()
{
    HDC mdc = CreateMetaFileA(nullptr);
    SetWindowOrgEx(mdc, 0, 0, nullptr);
    // The window extent makes the drawing scalable: a player that sets its own viewport maps these
    // 100 units onto whatever size it wants.
    SetWindowExtEx(mdc, 100, 100, nullptr);
    HBRUSH b = CreateSolidBrush(RGB(255, 0, 0));
    SelectObject(mdc, b);
    SelectObject(mdc, GetStockObject(NULL_PEN));
    // With the null pen GDI draws a rectangle one unit smaller at the right and bottom, so 101 is
    // needed to fill all 100 units.
    Rectangle(mdc, 0, 0, 101, 101);
    HMETAFILE mf = CloseMetaFile(mdc);
    DeleteObject(b);
    // The first call has no buffer and only returns the size; the second one copies the bits.
    UINT n = GetMetaFileBitsEx(mf, 0, nullptr);
    Bytes out(n);
    GetMetaFileBitsEx(mf, n, out.data());
    DeleteMetaFile(mf);
    return out;
}

// Puts a 22-byte placeable header before the metafile: magic at 0, handle at 4, the box at 6 to 13
// and units per inch at 14. The reserved field and the checksum behind them stay zero.
Bytes placeable(const Bytes& mf, int16_t l, int16_t t, int16_t r, int16_t b, uint16_t upi, uint16_t handle = 0)
{
    Bytes p(22 + mf.size(), 0);
    // Without this test an empty metafile would index p[22], one past the end of a 22-byte vector.
    if (!mf.empty()) memcpy(&p[22], mf.data(), mf.size());
    put32(p, 0, static_cast<int32_t>(kWmfPlaceableMagic));
    put16(p, 4, handle);
    put16(p, 6, l);
    put16(p, 8, t);
    put16(p, 10, r);
    put16(p, 12, b);
    put16(p, 14, upi);
    return p;
}

PageRect wmfRectOf(GmHandle h)
{
    PageRect rc;
    obGetRect(h, &rc);
    return rc;
}

struct WmfDraw : GrDraw {};
}  // namespace

TEST_F(WmfDraw, ImportedFilesTakeTheirSize)
{
    MsgRecorder rec;
    std::string dir = tempDir();
    // 21 bytes are one fewer than a placeable header takes.
    putFile(dir + "short.wmf", Bytes(21, 1));
    EXPECT_EQ(wmfImportFile(nullptr, (dir + "short.wmf").c_str()), nullptr);
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, "Incorrect file type");
    putFile(dir + "plain.wmf", redMetafile());
    GmHandle h = wmfImportFile(nullptr, (dir + "plain.wmf").c_str());
    ASSERT_NE(h, nullptr);
    // A file without a placeable header states no physical size, and its 100 x 100 window is not
    // taken for one: the object becomes 2880 square, two inches at 1440 to the inch.
    EXPECT_EQ(wmfRectOf(h), (PageRect{0, 0, 2880, 2880}));
    obFreeTree(h);
    putFile(dir + "box.wmf", placeable(redMetafile(), 0, 0, 2000, 1000, 1000));
    h = wmfImportFile(nullptr, (dir + "box.wmf").c_str());
    ASSERT_NE(h, nullptr);
    // The box is divided by its units per inch and multiplied by 1440: 2000 / 1000 gives 2880, and
    // 1000 / 1000 gives 1440.
    EXPECT_EQ(wmfRectOf(h), (PageRect{0, 0, 2880, 1440}));
    int32_t size = obGetRecSize(h, 0);
    // The 22 header bytes are part of the sum, so the object stores the file with its placeable
    // header and not just the metafile behind it.
    EXPECT_EQ(size, 102 + 22 + static_cast<int32_t>(redMetafile().size()));
    obFreeTree(h);
    putFile(dir + "units.wmf", placeable(redMetafile(), 10, 20, 510, 220, 0));
    h = wmfImportFile(nullptr, (dir + "units.wmf").c_str());
    ASSERT_NE(h, nullptr);
    // With 0 units per inch there is nothing to divide by, and the box counts as page units: 510 -
    // 10 = 500 and 220 - 20 = 200. The box's own corner is dropped, so the object starts at 0, 0.
    EXPECT_EQ(wmfRectOf(h), (PageRect{0, 0, 500, 200}));
    obFreeTree(h);
    // The text expected next is the same as that of the short file's message, so the old entry has
    // to go or it could satisfy the check.
    rec.clear();
    // This header differs from an acceptable one by its handle field, which is 3 instead of 0.
    putFile(dir + "handle.wmf", placeable(redMetafile(), 0, 0, 100, 100, 1000, 3));
    EXPECT_EQ(wmfImportFile(nullptr, (dir + "handle.wmf").c_str()), nullptr);
    EXPECT_EQ(rec.last().text, "Incorrect file type");
    EXPECT_EQ(wmfImportFile(nullptr, (dir + "none.wmf").c_str()), nullptr);
    EXPECT_EQ(rec.last().text, dir + "none.wmf\r\n  does not exist");
}

TEST(Wmf, ClipboardPictureSizes)
{
    // Anisotropic extents have three meanings here: negative ones give only a ratio (-4 to -3
    // becomes 1440 x 1080), a zero gives the 1440 square, and positive ones are hundredths of a
    // millimetre, 2540 to the inch. The fixed modes convert from their own unit, so 100 in
    // MM_LOENGLISH and 254 in MM_LOMETRIC are both one inch. A zero falls back to the square in
    // MM_TWIPS too.
    const struct { LONG mm, x, y; int32_t w, h; } rows[] = {
        {MM_ANISOTROPIC, -4, -3, 1440, 1080}, {MM_ANISOTROPIC, 0, 5, 1440, 1440},
        {MM_ANISOTROPIC, 2540, 1270, 1440, 720}, {MM_HIMETRIC, 2540, 5080, 1440, 2880},
        {MM_LOENGLISH, 100, 50, 1440, 720}, {MM_HIENGLISH, 1000, 500, 1440, 720},
        {MM_LOMETRIC, 254, 127, 1440, 720}, {MM_TWIPS, 300, 200, 300, 200}, {MM_TWIPS, 0, 200, 1440, 1440},
    };
    for (const auto& r : rows) {
        METAFILEPICT p = {r.mm, r.x, r.y, nullptr};
        int32_t s = wmfPictSize(&p);
        // The size comes back packed, with the width in the low word and the height in the high
        // word.
        EXPECT_EQ(static_cast<int16_t>(s & 0xFFFF), r.w) << r.mm << " " << r.x;
        EXPECT_EQ(static_cast<int16_t>(s >> 16), r.h) << r.mm << " " << r.x;
    }
}

TEST(Wmf, ClipboardPicturesRoundTrip)
{
    Bytes mf = redMetafile();
    METAFILEPICT p = {MM_ANISOTROPIC, -4, -3, SetMetaFileBitsEx(static_cast<UINT>(mf.size()), mf.data())};
    GmHandle h = wmfNewObjFromPict(&p);
    // The source metafile is deleted before the object is looked at, so everything below has to
    // come from the object's own copy of the bits.
    DeleteMetaFile(p.hMF);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(wmfRectOf(h), (PageRect{0, 0, 1440, 1080}));
    // Eight bytes of data stand between the 94 bytes and the metafile's bits. Together they make
    // the 102 used for the imported file.
    EXPECT_EQ(obGetRecSize(h, 0), 94 + 8 + static_cast<int32_t>(mf.size()));
    GmHandle pict = wmfPictFromObj(h);
    ASSERT_NE(pict, nullptr);
    {
        GmLock<METAFILEPICT> q(pict);
        EXPECT_EQ(q->mm, MM_ANISOTROPIC);
        EXPECT_EQ(q->xExt, -4);
        ASSERT_NE(q->hMF, nullptr);
        // The metafile is a GDI object of its own that freeing the memory block would not release,
        // so it is deleted while the block is still locked and its handle can be read.
        DeleteMetaFile(q->hMF);
    }
    gmFree(pict);
    int32_t w = 0, hh = 0;
    wmfObjHimetric(h, &w, &hh);
    // One inch is 1440 page units or 2540 hundredths of a millimetre: 1440 gives 2540, and 1080 *
    // 2540 / 1440 gives 1905.
    EXPECT_EQ(w, 2540);
    EXPECT_EQ(hh, 1905);
    obFreeTree(h);
}

TEST_F(WmfDraw, MetafilesPlayIntoTheirRectangle)
{
    int status = 0;
    Bytes mf = redMetafile();
    GmHandle h = wmfNewObjFromBytes(mf.data(), static_cast<uint32_t>(mf.size()), &status);
    ASSERT_NE(h, nullptr);
    // The probes fit 15 page units to a pixel: the rectangle then covers pixels 20 to 100 across
    // and 20 to 60 down. 25, 25 and 95, 55 lie just inside it, 15, 15 and 105, 65 just outside.
    PageRect rc = {300, 300, 1500, 900};
    wmfScale(h, &rc);
    obDraw(dc, h);
    EXPECT_EQ(canvas.at(25, 25), 0xFF0000u);
    EXPECT_EQ(canvas.at(95, 55), 0xFF0000u);
    EXPECT_EQ(canvas.at(15, 15), 0xFFFFFFu);
    EXPECT_EQ(canvas.at(105, 65), 0xFFFFFFu);
    obFreeTree(h);
    // The second object is drawn in the same colour at the same place, so the red of the first
    // must be wiped or it would pass for the new drawing.
    canvas.clear();
    Bytes pl = placeable(mf, 0, 0, 100, 100, 1440);
    h = wmfNewObjFromBytes(pl.data(), static_cast<uint32_t>(pl.size()), &status);
    ASSERT_NE(h, nullptr);
    wmfScale(h, &rc);
    obDraw(dc, h);
    EXPECT_EQ(canvas.at(25, 25), 0xFF0000u);
    EXPECT_EQ(canvas.at(95, 55), 0xFF0000u);
    EXPECT_EQ(canvas.at(105, 65), 0xFFFFFFu);
    obFreeTree(h);
}

TEST_F(WmfDraw, EnhancedMetafilesPlayIntoTheirRectangle)
{
    HDC edc = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    HBRUSH b = CreateSolidBrush(RGB(0, 0, 255));
    SelectObject(edc, b);
    SelectObject(edc, GetStockObject(NULL_PEN));
    Rectangle(edc, 0, 0, 41, 21);
    HENHMETAFILE emf = CloseEnhMetaFile(edc);
    DeleteObject(b);
    GmHandle h = emfNewObj(emf);
    // The object must hold its own copy of the enhanced metafile, since the handle is gone before
    // scaling and drawing.
    DeleteEnhMetaFile(emf);
    ASSERT_NE(h, nullptr);
    PageRect rc = {300, 300, 1500, 900};
    emfScale(h, &rc);
    {
        GmLock<ObjRec> r(h);
        // Scaling writes the target size into the first two fields of the object's data: 1500 -
        // 300 = 1200 wide and 900 - 300 = 600 high.
        EXPECT_EQ(obDataI32(r.get(), 0), 1200);
        EXPECT_EQ(obDataI32(r.get(), 4), 600);
    }
    obDraw(dc, h);
    EXPECT_EQ(canvas.at(30, 30), 0x0000FFu);
    EXPECT_EQ(canvas.at(95, 55), 0x0000FFu);
    EXPECT_EQ(canvas.at(15, 15), 0xFFFFFFu);
    // A stored byte count beyond the record plays nothing.
    {
        GmLock<ObjRec> r(h);
        unsigned char* p = obDataAt(r.get(), 8 + 48, 4);
        int32_t big = 1 << 24;
        memcpy(p, &big, 4);
    }
    canvas.clear();
    obDraw(dc, h);
    EXPECT_EQ(canvas.countSet(), 0);
    obFreeTree(h);
}

TEST_F(WmfDraw, DamagedMetafileBytesMakeAnObjectOrNone)
{
    LeakCheck leaks;
    Rng rng(777);
    // The base has a placeable header, so damage can fall on the box and the units as well as on
    // the metafile's records.
    Bytes base = placeable(redMetafile(), 0, 0, 100, 100, 1440);
    PageRect rc = {0, 0, 1500, 1500};
    for (int i = 0; i < 400; ++i) {
        Bytes b = base;
        // Every third copy is cut to a random shorter length, which may be 0. The others keep
        // their length and get one to three random bytes.
        if (i % 3 == 0) b.resize(rng.below(static_cast<uint32_t>(b.size())));
        else
            for (int k = 0, n = 1 + rng.below(3); k < n; ++k) b[rng.below(static_cast<uint32_t>(b.size()))] = static_cast<uint8_t>(rng.next());
        GuardedBytes g(4096);
        const unsigned char* p = g.place(b.data(), b.size());
        int status = 0;
        GmHandle h = wmfNewObjFromBytes(p, static_cast<uint32_t>(b.size()), &status);
        // The trace is written before the object is scaled and drawn, so if that step crashes, the
        // last line on stderr holds the bytes that caused it.
        if (getenv("FUZZ_TRACE")) fprintf(stderr, "%d %s\n", i, hexOf(b).c_str());
        if (h) {
            wmfScale(h, &rc);
            obDraw(dc, h);
            obFreeTree(h);
        } else {
            // Damage may also leave a usable object, so both outcomes pass. A refusal must leave
            // the status at 0 or set it to 1.
            EXPECT_TRUE(status == 1 || status == 0);
        }
    }
    EXPECT_EQ(leaks.delta(), 0);
}
