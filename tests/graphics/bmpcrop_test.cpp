// Crops of bitmap objects: the pixels under a page rectangle, crops to a
// rectangle, an ellipse and a typed pixel range (the "Crop Image" dialog
// driven for real), copies of a part, the pixel work on DIBs of every bit
// count, and memory running out at every step.
#include <gtest/gtest.h>
#include <string>
#include "graphics/bmpcrop.h"
#include "graphics/bmpdibpart.h"
#include "graphics/bmpmake.h"
#include "graphics/bmpobj.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "tests/graphics/imgtest_util.h"
#include "tests/model/objtest_util.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

namespace {
// Every pixel its own colour: red from x, green from y.
uint32_t coded(int x, int y) { return (static_cast<uint32_t>(x) << 16) | (static_cast<uint32_t>(y) << 8) | 0x40; }

// A bitmap object of a w x h coded picture over the page rectangle.
GmHandle codedObj(int w, int h, const PageRect& rc)
{
    GmHandle d = makeDib24(w, h, coded);
    GmHandle o = bmpNewFromDibH(d, PagePoint{0, 0}, 1);
    // The object has its own copy of the picture by now, so the DIB is freed here.
    gmFree(d);
    // The rectangle sets only the size shown on the page, and the pixels stay. 100 pixels over
    // 1500 units make 15 units a pixel.
    obSetRect(o, &rc);
    return o;
}

std::string str(const PageRect& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}
PageRect rectOf(GmHandle h)
{
    PageRect r = {};
    obGetRect(h, &r);
    return r;
}
std::string pixSize(GmHandle h)
{
    int32_t w = 0, hh = 0;
    bmpGetSrcSize(h, &w, &hh);
    return std::to_string(w) + "x" + std::to_string(hh);
}
// The object's pixel (x, y) from the top, 0x00RRGGBB.
uint32_t objPixel(GmHandle h, int x, int y)
{
    GmHandle d = bmpGetDibCopy(h);
    // The value for a failed copy has a non-zero top byte, so it equals no colour of the form
    // 0x00RRGGBB.
    const uint32_t v = d ? dibPixel(d, x, y) : 0xDEADBEEF;
    gmFree(d);
    return v;
}
Bytes recordBytes(GmHandle h) { return blockBytes(h); }

// An indexed DIB (1, 4 or 8 bits) of w x h, pixel (x, y) from the top of
// index (x + 2y) mod the colour count, colour i gray i * 17.
GmHandle indexedDib(int bits, int w, int h)
{
    const int colours = 1 << bits;
    // Rows are padded to whole groups of 4 bytes: 37 pixels of 1 bit take 8 bytes, of 4 bits 20
    // bytes and of 8 bits 40 bytes.
    const int stride = ((w * bits + 31) / 32) * 4;
    GmHandle dib = gmReAlloc(nullptr, 40 + 4 * colours + stride * h);
    GmLock<unsigned char> p(dib);
    // Pixels are put in with OR below, so the block must start as zeros.
    memset(p.get(), 0, gmSize(dib));
    BITMAPINFOHEADER bi = {};
    bi.biSize = 40;
    bi.biWidth = w;
    bi.biHeight = h;
    bi.biPlanes = 1;
    bi.biBitCount = static_cast<WORD>(bits);
    bi.biClrUsed = static_cast<DWORD>(colours);
    memcpy(p.get(), &bi, 40);
    for (int i = 0; i < colours; ++i) {
        unsigned char* q = p.get() + 40 + 4 * i;
        // With 16 colours this reaches 15 * 17 = 255. With 256 colours the product wraps at the
        // byte, so there the index and not the gray tells pixels apart.
        q[0] = q[1] = q[2] = static_cast<unsigned char>(i * 17);
    }
    unsigned char* bits0 = p.get() + 40 + 4 * colours;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned v = static_cast<unsigned>((x + 2 * y) % colours);
            // The rows are stored from the bottom up, so y = 0 is the last row in memory.
            unsigned char* row = bits0 + (h - 1 - y) * stride;
            // The leftmost pixel takes the highest bits of its byte. With 4 bits pixel 0 has shift
            // 4 and pixel 1 has shift 0. With 1 bit pixel 10 lies in byte 1 at shift 5.
            const int bit = x * bits, shift = 8 - bits - bit % 8;
            row[bit / 8] = static_cast<unsigned char>(row[bit / 8] | (v << shift));
        }
    return dib;
}
// The index of pixel (x, y) from the top of an indexed bottom-up DIB.
unsigned indexOf(GmHandle dib, int x, int y)
{
    GmLock<unsigned char> p(dib);
    const BITMAPINFOHEADER* bi = reinterpret_cast<const BITMAPINFOHEADER*>(p.get());
    const int bits = bi->biBitCount, stride = ((bi->biWidth * bits + 31) / 32) * 4;
    // The start of the pixels is asked from dibBits, so this also works on blocks that were not
    // made by indexedDib.
    const unsigned char* row = dibBits(p.get()) + (bi->biHeight - 1 - y) * stride;
    const int bit = x * bits, shift = 8 - bits - bit % 8;
    // The mask drops the neighbours that share the byte, for example 15 for 4 bits.
    return (row[bit / 8] >> shift) & ((1u << bits) - 1);
}
}  // namespace

TEST(BmpPixelRect, ThePixelsUnderARectangleCutToTheObject)
{
    // 100 x 50 pixels shown 1500 x 750 units at (0, 0).
    GmHandle h = codedObj(100, 50, PageRect{0, 0, 1500, 750});
    const struct {
        const char* what;
        PageRect rect;
        int answer;
        BmpPixRect px;
        PagePoint centre;
    } rows[] = {
        {"the whole object", {0, 0, 1500, 750}, 1, {0, 0, 99, 49}, {750, 375}},
        {"a rectangle round it", {-300, -300, 3000, 3000}, 1, {0, 0, 99, 49}, {750, 375}},
        {"partly outside", {-300, -300, 750, 375}, 1, {0, 0, 50, 25}, {375, 187}},
        {"inside", {300, 150, 900, 600}, 1, {20, 10, 60, 40}, {600, 375}},
        {"wholly outside", {1600, 0, 2000, 750}, 0, {0, 0, 0, 0}, {0, 0}},
        {"touching the right edge", {1500, 0, 2000, 750}, 0, {0, 0, 0, 0}, {0, 0}},
    };
    for (const auto& r : rows) {
        BmpPixRect px = {};
        PagePoint c = {0, 0};
        // At 15 units a pixel the right edge 900 gives pixel 60, which is included. The edge 1500
        // would give 100 and is held at 99. The centre belongs to the rectangle after it was cut
        // to the object: (0 + 375) / 2 = 187, rounded down.
        ASSERT_EQ(bmpGetPixelRect(h, &r.rect, &px, &c), r.answer) << r.what;
        // The outputs are compared only when there are pixels to speak of.
        if (!r.answer) continue;
        EXPECT_EQ(px.left, r.px.left) << r.what;
        EXPECT_EQ(px.top, r.px.top) << r.what;
        EXPECT_EQ(px.right, r.px.right) << r.what;
        EXPECT_EQ(px.bottom, r.px.bottom) << r.what;
        EXPECT_EQ(c.x, r.centre.x) << r.what;
        EXPECT_EQ(c.y, r.centre.y) << r.what;
    }
    obFreeTree(h);
}

TEST(BmpPixelRect, AnObjectOfNoWidthOrHeightHasNoPixelsUnderAnything)
{
    const PageRect all = {-10000, -10000, 10000, 10000};
    // One object without width and one without height. The scale between units and pixels cannot
    // be worked out for them, so the answer must come before any division.
    for (PageRect rc : {PageRect{100, 100, 100, 400}, PageRect{100, 100, 400, 100}}) {
        GmHandle h = codedObj(10, 10, rc);
        BmpPixRect px;
        PagePoint c;
        EXPECT_EQ(bmpGetPixelRect(h, &all, &px, &c), 0) << str(rc);
        // The crop then hands back the object as it was, with its pixel size.
        EXPECT_EQ(bmpCropToRect(h, &all), h);
        EXPECT_EQ(pixSize(h), "10x10");
        obFreeTree(h);
    }
    GmHandle box = newObj(kObtRectangle);
    obSetRect(box, &all);
    BmpPixRect px;
    // An object of another type and a null handle are refused too. The centre may be null here, as
    // no answer is written.
    EXPECT_EQ(bmpGetPixelRect(box, &all, &px, nullptr), 0);
    EXPECT_EQ(bmpGetPixelRect(nullptr, &all, &px, nullptr), 0);
    obFreeTree(box);
}

TEST(BmpCrop, ARectangleCoveringTheObjectKeepsThePixelSize)
{
    GmHandle h = codedObj(100, 50, PageRect{1440, 1440, 2940, 2190});
    const Bytes before = recordBytes(h);
    const PageRect round = {0, 0, 5000, 5000};
    EXPECT_EQ(bmpCropToRect(h, &round), h);
    EXPECT_EQ(pixSize(h), "100x50");
    EXPECT_EQ(str(rectOf(h)), "1440,1440,2940,2190");
    // Comparing the whole record shows that nothing was rewritten, beyond size and rectangle being
    // equal.
    EXPECT_EQ(recordBytes(h), before);
    obFreeTree(h);
}

TEST(BmpCrop, ARectangleInsideKeepsItsPixelsAroundItsCentre)
{
    GmHandle h = codedObj(100, 50, PageRect{0, 0, 1500, 750});
    const PageRect part = {300, 150, 900, 600};
    EXPECT_EQ(bmpCropToRect(h, &part), h);
    // Pixels 20..60 by 10..40, right and bottom included.
    EXPECT_EQ(pixSize(h), "41x31");
    EXPECT_EQ(objPixel(h, 0, 0), coded(20, 10));
    EXPECT_EQ(objPixel(h, 40, 30), coded(60, 40));
    // 1500 x 41 / 100 = 615 and 750 x 31 / 50 = 465 around 600, 375.
    EXPECT_EQ(str(rectOf(h)), "293,143,908,608");
    obFreeTree(h);
}

TEST(BmpCrop, ARectangleOutsideLeavesTheObject)
{
    GmHandle h = codedObj(100, 50, PageRect{0, 0, 1500, 750});
    const Bytes before = recordBytes(h);
    const PageRect away = {2000, 2000, 3000, 3000};
    EXPECT_EQ(bmpCropToRect(h, &away), h);
    EXPECT_EQ(bmpCropToEllipse(h, &away, false), h);
    // Where no pixel lies under the rectangle the copy answers the object itself, so a caller must
    // compare the handles before it frees both.
    EXPECT_EQ(bmpCopyPart(h, &away, false), h);
    EXPECT_EQ(recordBytes(h), before);
    obFreeTree(h);
}

TEST(BmpCrop, TheEllipseCropOfAHundredByFiftyPartKeepsItsSizeWithWhiteCorners)
{
    for (bool black : {false, true}) {
        GmHandle h = codedObj(200, 100, PageRect{0, 0, 3000, 1500});
        // Pixels 50..149 by 25..74.
        const PageRect part = {750, 375, 2235, 1110};
        EXPECT_EQ(bmpCropToEllipse(h, &part, black), h);
        ASSERT_EQ(pixSize(h), "100x50");
        const uint32_t outside = black ? 0x000000 : 0xFFFFFF;
        // The four corners, and the point 10, 3, which lies inside the picture's frame but still
        // outside the curve.
        for (auto c : {std::make_pair(0, 0), std::make_pair(99, 0), std::make_pair(0, 49), std::make_pair(99, 49),
                       std::make_pair(10, 3)})
            EXPECT_EQ(objPixel(h, c.first, c.second), outside) << c.first << "," << c.second << " " << black;
        // Inside the ellipse the picture stays: the centre and the middles of
        // the four sides.
        EXPECT_EQ(objPixel(h, 50, 25), coded(100, 50));
        EXPECT_EQ(objPixel(h, 0, 25), coded(50, 50));
        EXPECT_EQ(objPixel(h, 99, 24), coded(149, 49));
        EXPECT_EQ(objPixel(h, 50, 0), coded(100, 25));
        EXPECT_EQ(objPixel(h, 49, 49), coded(99, 74));
        obFreeTree(h);
    }
}

TEST(BmpCrop, APictureOfOnePixel)
{
    GmHandle h = codedObj(1, 1, PageRect{0, 0, 15, 15});
    const PageRect all = {-100, -100, 100, 100};
    EXPECT_EQ(bmpCropToRect(h, &all), h);
    EXPECT_EQ(pixSize(h), "1x1");
    // The ellipse of a single pixel covers that pixel, so the white fill must leave it alone.
    EXPECT_EQ(bmpCropToEllipse(h, &all, false), h);
    EXPECT_EQ(pixSize(h), "1x1");
    EXPECT_EQ(objPixel(h, 0, 0), coded(0, 0));
    GmHandle copy = bmpCopyPart(h, &all, true);
    ASSERT_NE(copy, nullptr);
    // A part that covers everything still gives a new object. Only a rectangle that misses the
    // object gives the same handle.
    ASSERT_NE(copy, h);
    EXPECT_EQ(pixSize(copy), "1x1");
    EXPECT_EQ(objPixel(copy, 0, 0), coded(0, 0));
    obFreeTree(copy);
    // The whole picture in the dialog is nothing to crop.
    DialogDriver d({dlgPress(IDOK)});
    GmHandle same = h;
    // OK on the unchanged range answers 0 like Cancel, and the handle passed by address stays as
    // it is.
    EXPECT_EQ(bmpCropByPixels(nullptr, &same), 0);
    EXPECT_EQ(d.stepsRun(), 1u);
    EXPECT_EQ(same, h);
    obFreeTree(h);
}

TEST(BmpCrop, ACopyOfAPartIsANewObjectOverTheRectangle)
{
    GmHandle h = codedObj(100, 50, PageRect{0, 0, 1500, 750});
    const Bytes before = recordBytes(h);
    const PageRect part = {300, 150, 900, 600};
    GmHandle copy = bmpCopyPart(h, &part, false);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, h);
    EXPECT_EQ(obGetType(copy), kObtBitmap);
    // The copy is linked to no list, so the caller can insert it or free it alone.
    EXPECT_EQ(obGetNext(copy), nullptr);
    EXPECT_EQ(pixSize(copy), "41x31");
    EXPECT_EQ(objPixel(copy, 0, 0), coded(20, 10));
    EXPECT_EQ(objPixel(copy, 40, 30), coded(60, 40));
    EXPECT_EQ(recordBytes(h), before);
    // At the rectangle's corner, at its screen size (15 units a pixel) as the
    // object it came from.
    EXPECT_EQ(str(rectOf(copy)), "300,150,915,615");
    obFreeTree(copy);
    GmHandle round = bmpCopyPart(h, &part, true);
    ASSERT_NE(round, nullptr);
    EXPECT_EQ(objPixel(round, 0, 0), 0xFFFFFFu);
    // The middle of the 41 by 31 copy is pixel 20, 15, which was 40, 25 in the source and lies
    // well inside the ellipse.
    EXPECT_EQ(objPixel(round, 20, 15), coded(40, 25));
    obFreeTree(round);
    obFreeTree(h);
}

TEST(BmpDibPart, TrimKeepsTheBitCountAndThePixelsOfEveryKind)
{
    for (int bits : {1, 4, 8}) {
        GmHandle dib = indexedDib(bits, 37, 9);
        // With 1 and 4 bits the left edge 5 falls inside a byte, so the bits must be shifted and
        // whole bytes cannot simply be copied. The width 19 also ends inside a byte for these two.
        GmHandle part = bmpTrimDib(dib, 5, 2, 19, 6);
        ASSERT_NE(part, nullptr) << bits;
        {
            GmLock<BITMAPINFOHEADER> bi(part);
            EXPECT_EQ(bi->biBitCount, bits);
            EXPECT_EQ(bi->biWidth, 19);
            EXPECT_EQ(bi->biHeight, 6);
        }
        // The size worked out from the header equals the block size, so the new block has neither
        // missing nor spare bytes.
        EXPECT_EQ(dibTotalSizeOf(part), static_cast<int32_t>(gmSize(part))) << bits;
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 19; ++x)
                ASSERT_EQ(indexOf(part, x, y), static_cast<unsigned>((x + 5 + 2 * (y + 2)) % (1 << bits)))
                    << bits << " at " << x << "," << y;
        gmFree(part);
        gmFree(dib);
    }
    GmHandle dib = makeDib24(7, 5, coded);
    // The last pixel in the corner is still allowed: 6 + 1 = 7 and 4 + 1 = 5 just meet the
    // picture's size.
    GmHandle part = bmpTrimDib(dib, 6, 4, 1, 1);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(dibPixel(part, 0, 0), coded(6, 4));
    gmFree(part);
    const struct { int32_t l, t, w, h; } refused[] = {
        {-1, 0, 2, 2}, {0, -1, 2, 2}, {0, 0, 0, 2}, {0, 0, 2, 0}, {6, 0, 2, 1}, {0, 4, 1, 2}, {7, 0, 1, 1},
    };
    // Negative corners, empty sizes and ranges past the edge are refused and not cut to fit: 6 + 2
    // = 8 is over the width of 7.
    for (const auto& r : refused) EXPECT_EQ(bmpTrimDib(dib, r.l, r.t, r.w, r.h), nullptr) << r.l << "," << r.t;
    EXPECT_EQ(bmpTrimDib(nullptr, 0, 0, 1, 1), nullptr);
    gmFree(dib);
}

TEST(BmpDibPart, TheEllipseOfAnIndexedPictureWidensItToTwentyFourBits)
{
    GmHandle dib = indexedDib(4, 20, 10);
    // The handle goes in by address, because the widened picture takes the place of the indexed
    // one.
    ASSERT_TRUE(bmpFillOutsideEllipse(&dib, false));
    GmLock<BITMAPINFOHEADER> bi(dib);
    EXPECT_EQ(bi->biBitCount, 24);
    EXPECT_EQ(dibPixel(dib, 0, 0), 0xFFFFFFu);
    // Index (10 + 10) mod 16 = 4: gray 68.
    EXPECT_EQ(dibPixel(dib, 10, 5), 0x444444u);
    gmFree(dib);
    // The ellipse through the pixel centres of a 100 x 50 picture.
    const struct { int x, y; bool in; } rows[] = {
        {0, 0, false}, {0, 24, true}, {0, 20, false}, {50, 0, true}, {99, 25, true}, {14, 7, true},
        {13, 6, false},
    };
    // The rows agree with a centre of 49.5, 24.5 and half axes of 50 and 25: pixel 14, 7 gives
    // 0.504 + 0.490 = 0.994, inside, while 13, 6 gives 0.533 + 0.548 = 1.081, outside.
    for (const auto& r : rows) EXPECT_EQ(bmpInEllipse(r.x, r.y, 100, 50), r.in) << r.x << "," << r.y;
}

TEST(BmpCropByPixels, APixelRangeOfAPictureShownOneInchPerHundredPixels)
{
    // 100 x 100 pixels shown 1440 x 1440: pixels 10..29 make 288 units, the
    // corner 144 right and below.
    GmHandle h = codedObj(100, 100, PageRect{2880, 1440, 4320, 2880});
    // Fields 120 and 121 take the left and top pixel, 130 and 131 the width and height. The driver
    // must be ready before the call, as the dialog holds the call until it closes.
    DialogDriver d({DlgStep().set(120, "10").set(121, "10").set(130, "20").set(131, "20").press(IDOK)});
    GmHandle out = h;
    EXPECT_EQ(bmpCropByPixels(nullptr, &out), 1);
    ASSERT_EQ(d.stepsRun(), 1u);
    EXPECT_EQ(out, h);
    EXPECT_EQ(pixSize(h), "20x20");
    // One pixel is 14.4 units, so the corner moves by 144 and the size is 20 * 14.4 = 288. The
    // pixels kept stay where they were on the page, with no centring.
    EXPECT_EQ(str(rectOf(h)), "3024,1584,3312,1872");
    EXPECT_EQ(objPixel(h, 0, 0), coded(10, 10));
    EXPECT_EQ(objPixel(h, 19, 19), coded(29, 29));
    obFreeTree(h);
}

TEST(CropByPixelsDlg, StartsWithThePictureAndCutsTheWidthToIt)
{
    DialogDriver d({DlgStep().set(120, "30").press(IDOK)});
    // Width and height go in as the picture's size and come out as the range chosen. Left and top
    // are only written: they go in as -1 and the dialog shows 0.
    int32_t l = -1, t = -1, w = 100, h = 80;
    EXPECT_EQ(cropByPixelsDlg(nullptr, &l, &t, &w, &h), 1);
    ASSERT_EQ(d.stepsRun(), 1u);
    // The snapshot from before the step ran, so it shows the starting values and not the 30 typed
    // in.
    const DlgSnapshot& s = d.seen(0).before;
    EXPECT_EQ(s.caption, "Crop Image");
    EXPECT_EQ(s.text(110), "100");
    EXPECT_EQ(s.text(111), "80");
    EXPECT_EQ(s.text(121), "0");
    EXPECT_EQ(s.text(130), "100");
    EXPECT_EQ(s.text(131), "80");
    EXPECT_FALSE(d.seen(0).after.open);
    EXPECT_EQ(l, 30);
    EXPECT_EQ(t, 0);
    // The width field still said 100 when OK was pressed. From pixel 30 only 100 - 30 = 70 pixels
    // are left.
    EXPECT_EQ(w, 70);
    EXPECT_EQ(h, 80);
}

TEST(CropByPixelsDlg, UnchangedOkAndCancelAnswerNothing)
{
    for (int button : {IDOK, IDCANCEL}) {
        // For Cancel the first step ends the dialog with a changed height. For OK it presses
        // nothing, and the second step puts 80 back, so that OK meets the whole picture again.
        DialogDriver d({DlgStep().set(131, "10").press(button == IDOK ? 0 : IDCANCEL),
                        DlgStep().set(131, "80").press(button)});
        int32_t l = -1, t = -1, w = 100, h = 80;
        EXPECT_EQ(cropByPixelsDlg(nullptr, &l, &t, &w, &h), 0) << button;
        // The outputs are written only on success: left is still the -1 passed in.
        EXPECT_EQ(l, -1);
        EXPECT_EQ(w, 100);
        EXPECT_EQ(h, 80);
    }
}

TEST(CropByPixelsDlg, TheLeftSpinWrapsAtItsLimits)
{
    // A press of 0 leaves the dialog open for the next step. The spin controls 1200, 1210 and 1300
    // belong to the fields 120, 121 and 130.
    DialogDriver d({DlgStep().scroll(1200, SB_LINEDOWN).press(0), DlgStep().scroll(1200, SB_LINEUP).press(0),
                    DlgStep().scroll(1210, SB_LINEUP).press(0), DlgStep().scroll(1300, SB_LINEUP).press(0),
                    dlgPress(IDCANCEL)});
    int32_t l = 0, t = 0, w = 100, h = 80;
    EXPECT_EQ(cropByPixelsDlg(nullptr, &l, &t, &w, &h), 0);
    ASSERT_EQ(d.stepsRun(), 5u);
    // Left at 0 stepped down wraps to the picture width, and back.
    EXPECT_EQ(d.seen(0).after.text(120), "100");
    EXPECT_EQ(d.seen(1).after.text(120), "0");
    EXPECT_EQ(d.seen(2).after.text(121), "1");
    // Width at the picture width stepped up wraps to 0.
    EXPECT_EQ(d.seen(3).after.text(130), "0");
    EXPECT_FALSE(d.seen(4).after.open);
}

TEST(CropByPixelsDlg, ARangeOutsideThePictureIsRefusedAndTheDialogStays)
{
    const struct { int id; const char* value; } rows[] = {
        {120, "100"}, {120, "250"}, {121, "80"}, {130, "0"}, {131, "0"}, {130, "abc"},
    };
    for (const auto& r : rows) {
        MsgRecorder boxes;
        int focused = 0;
        // The second step can run only if the refusal left the dialog open. It notes which field
        // has the focus before it cancels.
        DialogDriver d({DlgStep().set(r.id, r.value).press(IDOK),
                        DlgStep().run([&](HWND) { focused = GetDlgCtrlID(GetFocus()); }).press(IDCANCEL)});
        int32_t l = 0, t = 0, w = 100, h = 80;
        EXPECT_EQ(cropByPixelsDlg(nullptr, &l, &t, &w, &h), 0) << r.id << " " << r.value;
        ASSERT_EQ(d.stepsRun(), 2u) << r.id;
        EXPECT_TRUE(d.seen(0).after.open) << r.id;
        ASSERT_EQ(boxes.realBoxes(), 1u) << r.id;
        EXPECT_EQ(boxes.last().text, "The range must lie inside the picture.");
        // The focus goes to the field at fault, also when its text is no number. The largest left
        // value allowed here is 99 and the largest top value 79.
        EXPECT_EQ(focused, r.id) << r.value;
    }
}

TEST(BmpCropFail, MemoryRunningOutLeavesTheObjectAndLeaksNothing)
{
    MsgRecorder boxes;
    const PageRect part = {300, 150, 900, 600};
    enum { kRect, kEllipse, kCopy };
    for (int op : {kRect, kEllipse, kCopy}) {
        bool done = false;
        // The failing allocation moves one further with each round, until a round gets through
        // with none failing. That visits each point at which memory can run out, up to 40.
        for (int n = 1; n <= 40 && !done; ++n) {
            // A fresh object for each round, made before the leak count starts, so only the
            // operation itself is measured.
            GmHandle h = codedObj(100, 50, PageRect{0, 0, 1500, 750});
            const Bytes before = recordBytes(h);
            {
                LeakCheck leaks;
                gmFailAfter(n);
                GmHandle out = op == kRect ? bmpCropToRect(h, &part)
                             : op == kEllipse ? bmpCropToEllipse(h, &part, false)
                                              : bmpCopyPart(h, &part, true);
                // Failing must end before the checks, since reading pixels makes a copy of the
                // picture and would fail as well.
                gmFailAfter(0);
                if (op == kCopy) {
                    // A failed copy answers null. It must not answer the object itself, which
                    // would mean that the rectangle missed it.
                    EXPECT_NE(out, h) << n;
                    done = out != nullptr;
                    if (out) obFreeTree(out);
                    EXPECT_EQ(recordBytes(h), before) << n;
                } else {
                    EXPECT_EQ(out, h) << op << " " << n;
                    // A crop answers the same handle either way, so success is read from the
                    // picture: the new size and, for the ellipse, a white corner.
                    done = pixSize(h) == "41x31" && (op == kRect || objPixel(h, 0, 0) == 0xFFFFFFu);
                    if (!done && op == kRect) {
                        // A rectangle crop that fails must leave every byte of the record. The
                        // ellipse has a second stage, so no such demand is made of it here.
                        EXPECT_EQ(recordBytes(h), before) << n;
                    }
                }
                EXPECT_EQ(leaks.delta(), 0) << op << " " << n;
                // The first allocation failing stops every one of them.
                if (n == 1) {
                    EXPECT_FALSE(done) << op;
                }
            }
            obFreeTree(h);
        }
        // Without this the test would also pass if the operation failed in all 40 rounds.
        EXPECT_TRUE(done) << op;
    }
}

TEST(BmpCropFail, APixelRangeCropWithoutMemoryLeavesTheObject)
{
    bool done = false;
    for (int n = 1; n <= 20 && !done; ++n) {
        GmHandle h = codedObj(100, 100, PageRect{0, 0, 1440, 1440});
        const Bytes before = recordBytes(h);
        {
            MsgRecorder boxes;
            LeakCheck leaks;
            DialogDriver d({DlgStep().set(120, "10").set(121, "10").set(130, "20").set(131, "20").press(IDOK)});
            GmHandle out = h;
            // Failing starts only after the object and the dialog driver are set up, so their
            // allocations are not hit.
            gmFailAfter(n);
            const int r = bmpCropByPixels(nullptr, &out);
            gmFailAfter(0);
            EXPECT_EQ(out, h);
            // Here the answer itself tells the outcome: 1 for a crop, while a failure looks to the
            // caller like a cancelled dialog.
            done = r == 1;
            if (done) {
                EXPECT_EQ(pixSize(h), "20x20");
            } else {
                // Whether the dialog or the crop after it ran short, the object must still have
                // its old bytes.
                EXPECT_EQ(recordBytes(h), before) << n;
            }
            EXPECT_EQ(leaks.delta(), 0) << n;
            if (n == 1) {
                EXPECT_FALSE(done);
            }
        }
        obFreeTree(h);
    }
    EXPECT_TRUE(done);
}
