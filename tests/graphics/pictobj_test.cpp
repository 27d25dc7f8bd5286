// Bitmap, image-file and image objects drawn on a 32-bit DIB section at
// zoom 100 (15 page units to a pixel).
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include "graphics/grpict.h"
#include "graphics/bmpmake.h"
#include "foundation/bmp.h"
#include "model/obdata.h"
#include "model/shadow.h"
#include "model/obdraw.h"
#include "tests/graphics/grtest_util.h"
#include "tests/graphics/imgtest_util.h"
#include "tests/support/msgrecorder.h"

namespace {
// A bitmap object of the fixture (6 x 4 pixels) over the page rectangle.
GmHandle bitmapObj(const PageRect& rc, uint32_t flags = kBmpNewFlags, GmHandle dib = nullptr)
{
    // Takes over a DIB that is passed in: it is freed below just like the fixture's own, so the
    // caller must not use or free it again.
    GmHandle d = dib ? dib : fixtureDib();
    GmHandle h = bmpNewFromDibH(d, PagePoint{0, 0}, 1);
    gmFree(d);
    obSetRect(h, &rc);
    GmLock<ObjRec> r(h);
    // The flags are replaced as a whole, not combined with those the object was created with.
    r->flags = flags;
    return h;
}

// Fills in device pixels whatever mapping is active. The mapping is saved and restored, because
// the drawing that follows depends on the fixture's page units.
void fill(DibCanvas& c, COLORREF colour)
{
    RECT all = {0, 0, 4000, 4000};
    HBRUSH b = CreateSolidBrush(colour);
    SaveDC(c.dc());
    SetMapMode(c.dc(), MM_TEXT);
    SetViewportOrgEx(c.dc(), 0, 0, nullptr);
    SetWindowOrgEx(c.dc(), 0, 0, nullptr);
    FillRect(c.dc(), &all, b);
    RestoreDC(c.dc(), -1);
    DeleteObject(b);
}

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
struct PictDraw : GrDraw {};
}  // namespace

// The operation code sits above the low 16 bits: 0x20000 is code 2, AND, and 0x30000 is code 3,
// OR. Code 15 whitens, and codes 16 and 18 fall back to a copy. Bit 0x10 turns a copying code into
// AND.
TEST(BmpRop, FlagsChooseTheRasterOperation)
{
    const struct { uint32_t flags; DWORD rop; } rows[] = {
        {0x00000, SRCCOPY}, {0x10000, SRCCOPY}, {0x20000, SRCAND}, {0x30000, SRCPAINT},
        {0xF0000, WHITENESS}, {0x100000, SRCCOPY}, {0x120000, SRCCOPY}, {0x20010, SRCAND},
        {0x10010, SRCAND}, {0x100010, SRCAND},
    };
    for (const auto& r : rows) EXPECT_EQ(bmpRopFromFlags(r.flags), r.rop) << std::hex << r.flags;
}

// The rectangle covers 60 by 40 pixels from pixel 10, so each of the 6 by 4 source pixels becomes
// a 10-pixel square. Pixel (55, 35) thus shows source column 4, row 2.
TEST_F(PictDraw, BitmapPaintsItsPixelsOverItsRectangle)
{
    GmHandle h = bitmapObj(PageRect{150, 150, 1050, 750});
    // The 40 is the size of a BITMAPINFOHEADER. A row is 6 * 3 = 18 bytes, and DIB rows are padded
    // to a multiple of 4.
    EXPECT_EQ(bmpCalcSizeH(h), 102 + 40 + 4 * 20);   // rows of 18 bytes padded to 20
    obDraw(dc, h);
    EXPECT_EQ(canvas.at(15, 15), 0xFF0000u);
    EXPECT_EQ(canvas.at(25, 15), 0x00FF00u);
    EXPECT_EQ(canvas.at(35, 15), 0x0000FFu);
    EXPECT_EQ(canvas.at(45, 15), 0xFFFF00u);
    EXPECT_EQ(canvas.at(55, 35), 0xFF00FFu);
    EXPECT_EQ(canvas.at(5, 5), 0xFFFFFFu);
    EXPECT_EQ(canvas.at(75, 15), 0xFFFFFFu);
    obFreeTree(h);
}

TEST_F(PictDraw, RasterOperationAndShadowByFlags)
{
    // The offset of 150 units is 10 pixels. The object covers pixels 10 to 50 and its shadow 20 to
    // 60, so (55, 55) lies in the shadow alone. COLORREF 0x000080 is dark red and reads back from
    // the DIB as 0x800000.
    ShadowSpec spec = {150, 150, 0x000080};
    ShadowSpec old = shdSetCurrent(&spec);
    const struct { uint32_t flags; uint32_t inside; uint32_t shadow; } rows[] = {
        {0x10000, 0xFF0000, 0x00FF00},                      // copy, no shadow flag
        {0x10000 | kObfShadow, 0xFF0000, 0x800000},          // copy with its shadow
        {0x20000 | kObfShadow, 0x000000, 0x00FF00},          // and: no shadow
        {0x100000, 0xFF0000, 0x00FF00},                      // code 16: copy
        {0x10000 | kObfTransparent | kObfShadow, 0x000000, 0x00FF00},
    };
    for (const auto& row : rows) {
        // The ground is painted green again for each row, since the raster operations and the
        // shadow samples depend on what lies beneath.
        fill(canvas, RGB(0, 255, 0));
        GmHandle red = makeDib24(2, 2, [](int, int) { return 0xFF0000u; });
        GmHandle h = bitmapObj(PageRect{150, 150, 750, 750}, row.flags, red);
        obDraw(dc, h);
        EXPECT_EQ(canvas.at(20, 20), row.inside) << std::hex << row.flags;
        EXPECT_EQ(canvas.at(55, 55), row.shadow) << std::hex << row.flags;
        obFreeTree(h);
    }
    // The current shadow is shared state, so the previous one is put back.
    shdSetCurrent(&old);
}

TEST_F(PictDraw, TransparentColourLeavesThePageUntouched)
{
    fill(canvas, RGB(0, 255, 0));
    GmHandle dib = makeDib24(2, 1, [](int x, int) { return x == 0 ? 0xFF0000u : 0x0000FFu; });
    GmHandle h = bitmapObj(PageRect{150, 150, 750, 450}, kBmpNewFlags, dib);
    // Answers true when the setting changes and false when the same colour is set again. The
    // detour over (255, 0, 1) shows that a difference of one counts, and the last call returns to
    // the exact red of the picture.
    EXPECT_TRUE(bmpSetTransparent(h, RGB(255, 0, 0), true));
    EXPECT_FALSE(bmpSetTransparent(h, RGB(255, 0, 0), true));
    EXPECT_TRUE(bmpSetTransparent(h, RGB(255, 0, 1), true));
    EXPECT_TRUE(bmpSetTransparent(h, RGB(255, 0, 0), true));
    obDraw(dc, h);
    EXPECT_EQ(canvas.at(20, 20), 0x00FF00u);   // red left out
    EXPECT_EQ(canvas.at(40, 20), 0x0000FFu);
    COLORREF c = 0;
    {
        GmLock<ObjRec> r(h);
        // Reads from the locked record and not from the handle, hence the scope around it.
        EXPECT_EQ(bmpGetTransparent(r.get(), &c), 1);
    }
    EXPECT_EQ(c, RGB(255, 0, 0));
    obFreeTree(h);
}

// Sets the storage mode at offset 0 of the type data to 2, which the drawing code does not know.
// It must answer 0, report once and leave the canvas blank.
TEST_F(PictDraw, UnknownStorageModeIsReported)
{
    MsgRecorder rec;
    GmHandle h = bitmapObj(PageRect{150, 150, 750, 750});
    {
        GmLock<ObjRec> r(h);
        obDataSetI16(r.get(), 0, 2);
        EXPECT_EQ(bmpDraw(dc, r.get()), 0);
    }
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, "Incorrect Bitmap Data Type");
    EXPECT_EQ(canvas.countSet(), 0);
    obFreeTree(h);
}

// The object is 60 by 40 pixels, 10 for each source pixel. An area smaller than that must cut the
// picture, not squeeze it.
TEST_F(PictDraw, TiledAreaNarrowerOrShorterThanTheObjectCutsOneTile)
{
    GmHandle h = bitmapObj(PageRect{0, 0, 900, 600});
    // 450 units are 30 pixels, three source columns: pixel 25 shows the third and pixel 35 lies
    // outside.
    PageRect narrow = {0, 0, 450, 600};
    EXPECT_EQ(bmpDrawTiled(dc, h, &narrow), 1);
    EXPECT_EQ(canvas.at(5, 5), 0xFF0000u);
    EXPECT_EQ(canvas.at(25, 5), 0x0000FFu);    // the third source column
    EXPECT_EQ(canvas.at(35, 5), 0xFFFFFFu);    // nothing past the area
    canvas.clear();
    // 300 units are 20 pixels, so the upper two source rows stay and the lower two are cut off.
    PageRect shorter = {0, 0, 900, 300};
    EXPECT_EQ(bmpDrawTiled(dc, h, &shorter), 1);
    EXPECT_EQ(canvas.at(5, 5), 0xFF0000u);     // top row of the picture
    EXPECT_EQ(canvas.at(15, 15), fixtureColour(1, 1));
    EXPECT_EQ(canvas.at(5, 25), 0xFFFFFFu);
    canvas.clear();
    // 1800 units hold two tiles, the second starting at pixel 60. The area is just 10 pixels high,
    // but a row is not cut in height, so source row 3 still appears at pixel 35.
    PageRect wide = {0, 0, 1800, 150};
    EXPECT_EQ(bmpDrawTiledRow(dc, h, &wide), 1);
    EXPECT_EQ(canvas.at(5, 5), 0xFF0000u);
    EXPECT_EQ(canvas.at(65, 5), 0xFF0000u);   // second tile
    EXPECT_EQ(canvas.at(5, 35), fixtureColour(0, 3));   // the row keeps the object's height
    obFreeTree(h);
}

// Going from 6 to 12 source columns doubles the width from 900 to 1800. The centre stays at 1450,
// so 450 is added on each side, and the height stays since both pictures have 4 rows.
TEST(BmpObj, ReplacingTheDibScalesTheObjectAboutItsCentre)
{
    LeakCheck leaks;
    GmHandle h = bitmapObj(PageRect{1000, 1000, 1900, 1600});
    GmHandle wide = makeDib24(12, 4, fixtureColour);
    EXPECT_EQ(bmpReplaceDib(h, wide), h);
    PageRect rc;
    obGetRect(h, &rc);
    EXPECT_EQ(rc.left, 1000 - 450);
    EXPECT_EQ(rc.right, 1900 + 450);
    EXPECT_EQ(rc.top, 1000);
    EXPECT_EQ(rc.bottom, 1600);
    int32_t w = 0, hh = 0;
    EXPECT_TRUE(bmpGetSrcSize(h, &w, &hh));
    EXPECT_EQ(w, 12);
    EXPECT_EQ(bmpCalcSizeH(h), 102 + 40 + 36 * 4);   // rows of 36 bytes
    // An old picture that cannot be read keeps the object's size.
    {
        GmLock<ObjRec> r(h);
        // Spoils a field of the old picture, so there is no old size to scale from. With a
        // readable one, going from 12 columns to 3 would have cut the width to 450.
        obDataSetI16(r.get(), 2, 7);
    }
    GmHandle small = makeDib24(3, 2, fixtureColour);
    EXPECT_EQ(bmpReplaceDib(h, small), h);
    obGetRect(h, &rc);
    EXPECT_EQ(rc.right - rc.left, 1800);
    // Replacing does not take over the DIBs that were passed in, so both are freed here.
    gmFree(wide);
    gmFree(small);
    obFreeTree(h);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(BmpObj, NaturalSizeAndTheDescriptorExchange)
{
    GmHandle h = bitmapObj(PageRect{0, 0, 100, 100});
    EXPECT_EQ(bmpSetNaturalSize(h, 1), 1);
    // The second call changes nothing and therefore answers 0.
    EXPECT_EQ(bmpSetNaturalSize(h, 1), 0);
    EXPECT_EQ(bmpIsScreenSize(h), 1);
    EXPECT_EQ(bmpGetSizeMode(h), 1);
    ImgBitmapDesc d;
    ASSERT_EQ(imgBmpToDesc(&d, h), 1);
    EXPECT_EQ(d.width, 6);
    // Starts at a value other than 0, so the check below proves that the call wrote the status.
    int status = 5;
    EXPECT_EQ(imgDescToBmp(h, &d, &status), h);
    EXPECT_EQ(status, 0);
    obFreeTree(h);
}

// Records whose counts and header fields are changed never reach GDI with
// bytes they do not hold: drawn, or the placeholder, and nothing leaks.
TEST_F(PictDraw, DamagedBitmapRecordsDrawOrShowThePlaceholder)
{
    MsgRecorder rec;
    LeakCheck leaks;
    Rng rng(99);
    GmHandle good = bitmapObj(PageRect{0, 0, 900, 600});
    // The bytes of a good record are copied out first, so each round starts from the same
    // undamaged base.
    Bytes base = blockBytes(good);
    obFreeTree(good);
    for (int i = 0; i < 400; ++i) {
        Bytes b = base;
        for (int k = 0, n = 1 + rng.below(3); k < n; ++k) {
            // Hits the 16 bytes of bitmap data and the 40-byte DIB header behind them. The pixels
            // are left alone, since damage there would change colours and not sizes.
            size_t at = kObHeaderSize + rng.below(16 + 40);
            b[at] = static_cast<uint8_t>(rng.next());
        }
        GmHandle h = gmFromBytes(b.data(), static_cast<int32_t>(b.size()));
        obDraw(dc, h);
        // The copy runs over the damaged header as well, by a way other than drawing.
        GmHandle copy = bmpGetDibCopy(h);
        gmFree(copy);
        gmFree(h);
    }
    EXPECT_EQ(leaks.delta(), 0);
}

// An extension counts from the last dot of the last path part and without regard to case. A folder
// called d.dwg does not make its file a drawing, and "dwg" without a dot is no extension.
TEST(ImgFileObj, NamesExtensionsAndPrefixes)
{
    const struct { const char* name; bool dwg; } rows[] = {
        {"a.dwg", true}, {"C:\\x\\A.DWG", true}, {"a.dwgx", false}, {"a.dxf", false}, {"dwg", false},
        {"c:\\d.dwg\\a", false},
    };
    for (const auto& r : rows) EXPECT_EQ(imgIsDwgFile(r.name), r.dwg) << r.name;
    PageRect rc = {0, 0, 1000, 1000};
    GmHandle h = imgNewFileObj(&rc, "c:\\pics\\a.jpeg");
    ASSERT_NE(h, nullptr);
    char ext[8];
    // Four letters are not taken as an extension here: the answer is 0 and the text is emptied.
    // With .jpg the same call gives the three letters without the dot.
    EXPECT_EQ(imgGetFileExt(h, ext), 0);
    EXPECT_STREQ(ext, "");
    ASSERT_EQ(imgSetFileName(h, "c:\\pics\\a.jpg"), h);
    EXPECT_EQ(imgGetFileExt(h, ext), 1);
    EXPECT_STREQ(ext, "jpg");
    // 86 bytes of header, 34 of type data and the 13 characters of "c:\pics\a.jpg", with no
    // terminator counted.
    EXPECT_EQ(obGetRecSize(h, 0), 86 + 34 + 13);
    ASSERT_EQ(imgSetFileName(h, "c:\\OLD\\a.bmp"), h);
    // The prefix matches whatever the case of its letters, and the number of changed names comes
    // back. A second run finds the new prefix and changes nothing.
    EXPECT_EQ(imgReplacePathPrefix(nullptr, h, "C:\\old", "D:\\new", false), 1);
    char name[MAX_PATH];
    imgGetFileName(h, name);
    EXPECT_STREQ(name, "D:\\new\\a.bmp");
    EXPECT_EQ(imgReplacePathPrefix(nullptr, h, "C:\\old", "D:\\new", false), 0);
    EXPECT_FALSE(imgIsDwgObj(h));
    imgSetFileName(h, "b.DWG");
    EXPECT_TRUE(imgIsDwgObj(h));
    EXPECT_EQ(imgNewFileObj(&rc, ""), nullptr);
    obFreeTree(h);
}

// Four linked objects are carried from folder to folder. A relative name is rewritten so that it
// still means the same file, and an absolute one is left alone.
TEST(ImgFileObj, RelativeNamesMoveWithTheFormToAnotherFolder)
{
    LeakCheck leaks;
    const char* names[] = {"pics\\a.png", "..\\shared\\b.png", "C:\\abs\\c.png", "d.png"};
    PageRect rc = {0, 0, 1000, 1000};
    GmHandle first = nullptr, last = nullptr;
    for (const char* n : names) {
        GmHandle h = imgNewFileObj(&rc, n);
        ASSERT_NE(h, nullptr);
        if (last) obLink(last, h);
        else first = h;
        last = h;
    }
    // Joins the names in list order, so one comparison checks both the texts and the order.
    auto namesNow = [&] {
        std::string all;
        for (GmHandle h = first; h; h = obGetNext(h)) {
            char name[MAX_PATH] = "";
            imgGetFileName(h, name);
            all += std::string(name) + ";";
        }
        return all;
    };
    // Each step works on the names left by the one before, so the order of the rows matters. The
    // second step must undo the first exactly.
    const struct {
        const char *from, *to;
        int changed;
        const char* names;
    } steps[] = {
        // A sibling folder: the shared folder above both reads the same.
        {"C:\\forms\\old\\", "C:\\forms\\new\\", 2,
         "..\\old\\pics\\a.png;..\\shared\\b.png;C:\\abs\\c.png;..\\old\\d.png;"},
        // And back: the names as they were.
        {"C:\\forms\\new\\", "C:\\forms\\old\\", 2,
         "pics\\a.png;..\\shared\\b.png;C:\\abs\\c.png;d.png;"},
        // Another drive: nothing relative reaches the pictures.
        {"C:\\forms\\old\\", "D:\\copy\\", 3,
         "C:\\forms\\old\\pics\\a.png;C:\\forms\\shared\\b.png;C:\\abs\\c.png;C:\\forms\\old\\d.png;"},
    };
    for (const auto& s : steps) {
        EXPECT_EQ(s.changed, imgRebaseNames(first, s.from, s.to)) << s.to;
        EXPECT_EQ(s.names, namesNow()) << s.to;
    }
    // Nothing changes when both folders are the same or the list is empty.
    EXPECT_EQ(0, imgRebaseNames(first, "C:\\x\\", "C:\\x\\"));
    EXPECT_EQ(0, imgRebaseNames(nullptr, "C:\\x\\", "C:\\y\\"));
    // The next object is found through the current one, so the handles are gathered before the
    // first is freed.
    std::vector<GmHandle> all;
    for (GmHandle h = first; h; h = obGetNext(h)) all.push_back(h);
    for (GmHandle h : all) obFreeTree(h);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST_F(PictDraw, ImageFileObjectsDrawTheirFile)
{
    MsgRecorder rec;
    // Failed files are remembered beyond one test, which would spoil the count of messages below.
    imgForgetAllFailures();
    std::string dir = tempDir();
    std::string png = dir + "link.png", bad = dir + "bad.png";
    putFile(png, wicEncode(GUID_ContainerFormatPng, false));
    putFile(bad, Bytes{'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'});
    PageRect rc = {150, 150, 1050, 750};
    GmHandle h = imgNewFileObj(&rc, png.c_str());
    ASSERT_NE(h, nullptr);
    {
        // Insets beyond half the size: the whole rectangle is used.
        GmLock<ObjRec> r(h);
        // An inset of 1000 on both sides does not fit into a width of 900.
        obDataSetI16(r.get(), kImfOffInsetX, 1000);
    }
    obDraw(dc, h);
    EXPECT_EQ(canvas.at(15, 15), 0xFF0000u);
    EXPECT_EQ(canvas.at(55, 35), 0xFF00FFu);
    {
        GmLock<ObjRec> r(h);
        // 150 units are 10 pixels, so the picture now starts at pixel 20: pixel 15 is bare and
        // pixel 25 shows the first column.
        obDataSetI16(r.get(), kImfOffInsetX, 150);
    }
    canvas.clear();
    obDraw(dc, h);
    EXPECT_EQ(canvas.at(15, 15), 0xFFFFFFu);
    EXPECT_EQ(canvas.at(25, 15), 0xFF0000u);
    // The crop rectangle picks picture pixels 1..3 of the top row.
    {
        GmLock<ObjRec> r(h);
        obDataSetI16(r.get(), kImfOffInsetX, 0);
        // Right and bottom are exclusive: columns 1 to 3 of one row are stretched over 60 by 40
        // pixels, 20 for each column. Pixel 15 shows column 1 and pixel 65 column 3.
        obDataSetI16(r.get(), kImfOffFlags, kImfFlagCrop);
        obDataSetI16(r.get(), kImfOffCrop, 1);       // left
        obDataSetI16(r.get(), kImfOffCrop + 2, 4);   // right
        obDataSetI16(r.get(), kImfOffCrop + 4, 0);   // top
        obDataSetI16(r.get(), kImfOffCrop + 6, 1);   // bottom
    }
    canvas.clear();
    obDraw(dc, h);
    EXPECT_EQ(canvas.at(15, 15), 0x00FF00u);
    EXPECT_EQ(canvas.at(65, 45), 0xFFFF00u);
    EXPECT_EQ(rec.count(), 0u);
    // A missing file: the placeholder, no box.
    imgSetFileName(h, (dir + "gone.png").c_str());
    canvas.clear();
    obDraw(dc, h);
    EXPECT_GT(canvas.countSet(), 0);
    EXPECT_EQ(rec.count(), 0u);
    // An unreadable file: reported once, not at every paint.
    {
        GmLock<ObjRec> r(h);
        // Takes the crop off again, so the next file is not read through the old rectangle.
        obDataSetI16(r.get(), kImfOffFlags, 0);
    }
    imgSetFileName(h, bad.c_str());
    obDraw(dc, h);
    // The second drawing finds the failure remembered and stays silent, which keeps the count at
    // 1.
    obDraw(dc, h);
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, "Import Image File Error\nImaging error (-9)\n" + bad + "\nIncorrect file type");
    // A length field beyond the record draws nothing and keeps the size.
    {
        GmLock<ObjRec> r(h);
        // The length at offset 0 now claims 5000 bytes. The size calculation must not believe it
        // and answers with the length in the record header.
        obDataSetI32(r.get(), 0, 5000);
        int32_t len = r->length;
        EXPECT_EQ(imgFileCalcSize(r.get()), len);
    }
    obFreeTree(h);
}

// The part before the line feed is the file to open. What follows it is no part of the path, so
// the picture still loads and no message appears.
TEST_F(PictDraw, PictureReferencesSplitAtTheLineFeed)
{
    MsgRecorder rec;
    std::string png = tempDir() + "ref.png";
    putFile(png, wicEncode(GUID_ContainerFormatPng, false));
    PageRect rc = {150, 150, 1050, 750};
    EXPECT_EQ(imgPaintFile(dc, (png + "\nentry.olb").c_str(), &rc, SRCCOPY, 0, 0, false, 0), 1);
    EXPECT_EQ(canvas.at(15, 15), 0xFF0000u);
    EXPECT_EQ(rec.count(), 0u);
}

TEST_F(PictDraw, ImageObjectsPaintFromTheirBytes)
{
    Bytes png = wicEncode(GUID_ContainerFormatPng, false);
    PageRect rc = {150, 150, 1050, 750};
    GmHandle h = imgObjNew(png.data(), static_cast<uint32_t>(png.size()), &rc);
    ASSERT_NE(h, nullptr);
    // A fixed part of 122 bytes comes before the picture's own bytes.
    EXPECT_EQ(obGetRecSize(h, 0), 122 + static_cast<int32_t>(png.size()));
    {
        GmLock<ObjRec> r(h);
        // The caller names no format, so the kind is worked out from the bytes.
        EXPECT_EQ(obDataI32(r.get(), 12), kImgKindPng);
    }
    obDraw(dc, h);
    EXPECT_EQ(canvas.at(15, 15), 0xFF0000u);
    EXPECT_EQ(canvas.at(55, 35), 0xFF00FFu);
    int32_t w = 0, hh = 0;
    EXPECT_EQ(imgObjGetPixelSize(h, &w, &hh), 1);
    EXPECT_EQ(w, 6);
    // Transparency is honoured.
    EXPECT_TRUE(imgObjSetTransparent(h, RGB(255, 0, 0), true));
    canvas.clear();
    obDraw(dc, h);
    EXPECT_EQ(canvas.at(15, 15), 0xFFFFFFu);
    EXPECT_EQ(canvas.at(25, 15), 0x00FF00u);
    // A byte count beyond the record draws nothing.
    {
        GmLock<ObjRec> r(h);
        // The byte count at offset 16 becomes 1,048,576, far more than the record holds.
        obDataSetI32(r.get(), 16, 1 << 20);
    }
    canvas.clear();
    obDraw(dc, h);
    EXPECT_EQ(canvas.countSet(), 0);
    obFreeTree(h);
}

// Image-file and image records with changed lengths, counts and fields draw
// or draw nothing; none reads past its record.
TEST_F(PictDraw, DamagedImageRecordsStayWithinTheirBytes)
{
    MsgRecorder rec;
    LeakCheck leaks;
    Rng rng(2024);
    std::string png = tempDir() + "fz.png";
    putFile(png, wicEncode(GUID_ContainerFormatPng, false));
    PageRect rc = {150, 150, 1050, 750};
    GmHandle file = imgNewFileObj(&rc, png.c_str());
    Bytes pngBytes = fileBytes(png);
    GmHandle image = imgObjNew(pngBytes.data(), static_cast<uint32_t>(pngBytes.size()), &rc);
    // Both records are copied out while the objects exist; the rounds below work on the copies.
    const Bytes bases[2] = {blockBytes(file), blockBytes(image)};
    obFreeTree(file);
    obFreeTree(image);
    for (const Bytes& base : bases) {
        for (int i = 0; i < 150; ++i) {
            Bytes b = base;
            for (int k = 0, n = 1 + rng.below(3); k < n; ++k) {
                // The damage falls on the first 40 bytes of type data, where the lengths, counts
                // and fields lie. The check below skips a position past the end of a short record.
                size_t at = kObHeaderSize + rng.below(40);
                if (at < b.size()) b[at] = static_cast<uint8_t>(rng.next());
            }
            GmHandle h = gmFromBytes(b.data(), static_cast<int32_t>(b.size()));
            obDraw(dc, h);
            // The size calculation reads the same damaged fields as the drawing, so it is run on
            // them too.
            obGetRecSize(h, 0);
            gmFree(h);
        }
    }
    EXPECT_EQ(leaks.delta(), 0);
}

TEST_F(PictDraw, PartsOfFilesAndPicturesInMemory)
{
    MsgRecorder rec;
    std::string png = tempDir() + "part.png";
    Bytes bytes = wicEncode(GUID_ContainerFormatPng, false);
    putFile(png, bytes);
    // From picture pixel (2, 1) to the right and bottom edges, unscaled, at
    // device pixel (10, 10).
    EXPECT_EQ(imgPaintFilePart(dc, png.c_str(), 2, 1, -1, -1, 10, 10, SRCCOPY, true), 1);
    EXPECT_EQ(canvas.at(10, 10), fixtureColour(2, 1));
    EXPECT_EQ(canvas.at(13, 12), fixtureColour(5, 3));
    EXPECT_EQ(canvas.at(14, 10), 0xFFFFFFu);
    EXPECT_EQ(canvas.at(10, 13), 0xFFFFFFu);
    EXPECT_EQ(imgPaintFilePart(dc, (png + "x").c_str(), 0, 0, -1, -1, 0, 0, SRCCOPY, true), 0);
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, "Import Image File Error\nImaging error (2)\n" + png + "x\nFile does not exist");
    canvas.clear();
    // Position and size are in page units here: 900 by 600 is 60 by 40 pixels from pixel 10.
    EXPECT_EQ(imgPaintMemory(dc, bytes.data(), static_cast<uint32_t>(bytes.size()), 150, 150, 900, 600), 1);
    EXPECT_EQ(canvas.at(15, 15), 0xFF0000u);
    EXPECT_EQ(canvas.at(55, 35), 0xFF00FFu);
    EXPECT_EQ(canvas.at(75, 15), 0xFFFFFFu);
    int32_t w = 0, h = 0;
    EXPECT_EQ(imgGetMemorySize(bytes.data(), static_cast<uint32_t>(bytes.size()), &w, &h), 1);
    EXPECT_EQ(w, 6);
    EXPECT_EQ(h, 4);
    // Ten bytes are too few for the picture's size to be read. The width is reset to 0, not left
    // at the 6 of the call before.
    EXPECT_EQ(imgGetMemorySize(bytes.data(), 10, &w, &h), 0);
    EXPECT_EQ(w, 0);
    PageRect rc = {0, 0, 90, 60};
    GmHandle image = imgObjNew(bytes.data(), static_cast<uint32_t>(bytes.size()), &rc);
    // The DIB is a block of its own, freed apart from the image object.
    GmHandle dib = imgMemoryToDib(image);
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(dibPixel(dib, 4, 2), 0xFF00FFu);
    gmFree(dib);
    obFreeTree(image);
    // The single message is the one for the missing file; the cut-off picture in memory fails
    // without a box.
    EXPECT_EQ(rec.count(), 1u);
}
