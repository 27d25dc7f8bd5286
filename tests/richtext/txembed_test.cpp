// Bullets and image codes: sizes, shapes, pens, the image code layout, its
// building from a picture file and its drawing.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "richtext/txbullet.h"
#include "richtext/txcode.h"
#include "richtext/tximage.h"
#include "richtext/txlayout.h"
#include "foundation/bmp.h"
#include "foundation/gm.h"
#include "tests/foundation/dibcanvas.h"
#include "tests/richtext/emfrec.h"
#include "tests/richtext/rtbuild.h"
#include "tests/support/msgrecorder.h"
#include "tests/support/testbmp.h"

namespace {

// Reads a 32-bit value at any offset; the fields of an image code are not aligned, so a copy is
// used in place of a cast.
int32_t rd32(const char* p)
{
    int32_t v;
    memcpy(&v, p, 4);
    return v;
}

TEST(TxBullet, HalfSizesFollowTheSizeClass)
{
    // Three size classes are covered, given here as a share of 100: 33, 66 and 87. Kinds with
    // different shapes can share a class, such as 2, 12 and 42.
    struct { int kind; int32_t t; } rows[] = {{1, 33}, {2, 66}, {60, 87}, {3, 33}, {12, 66}, {61, 87}, {42, 66}};
    for (const auto& row : rows) EXPECT_EQ(row.t, txBulletHalfSize(row.kind, 100)) << row.kind;
    // 17 is a gap inside the range, while 0 and 62 lie just outside it; 61 is the last kind.
    EXPECT_FALSE(txIsBulletKind(17));
    EXPECT_FALSE(txIsBulletKind(0));
    EXPECT_FALSE(txIsBulletKind(62));
    EXPECT_TRUE(txIsBulletKind(61));
}

TEST(TxBullet, KindsWithoutAGlyphDrawNothingAndSucceed)
{
    DibCanvas c(320, 220);
    RECT r = {0, 0, 300, 200};
    // The list mixes gaps within 1 to 61 (17, 25, 55) with numbers outside the range, negative and
    // large ones included. Each must report success and leave the canvas untouched.
    for (int kind : {17, 0, 62, 25, 55, -3, 1000}) {
        EXPECT_EQ(1, txDrawBullet(c.dc(), &r, 0, kind, RGB(0, 0, 0))) << kind;
        EXPECT_EQ(0, c.countSet()) << kind;
    }
}

TEST(TxBullet, CircleOfKindOneIsCentredOnePixelLow)
{
    DibCanvas c(320, 220);
    RECT r = {0, 0, 300, 200};
    // The device mode is shared state that outlives the call, so each test that sets it puts it
    // back to false for the next.
    txSetBulletDevMode(true);
    EXPECT_EQ(1, txDrawBullet(c.dc(), &r, 0, 1, RGB(0, 0, 0)));
    txSetBulletDevMode(false);
    RECT ink;
    ASSERT_TRUE(c.inkBox(&ink));
    // R = 100, half-size 33 about (150, 101).
    EXPECT_EQ(117, ink.left);
    EXPECT_EQ(68, ink.top);
    EXPECT_EQ(182, ink.right);
    EXPECT_EQ(133, ink.bottom);
    EXPECT_EQ(0xFFFFFFu, c.at(150, 101));   // hollow
}

TEST(TxBullet, TurnedSquareIsAPolygonAboutTheTurnedCentre)
{
    {
        EmfRecording rec;
        RECT r = {300, 200, 600, 400};
        // The angle is in tenths of a degree, so 900 is a quarter turn. GDI's Rectangle cannot be
        // turned, so a turned square has to be drawn as a polygon; at angle 0 the plain call is
        // used.
        txDrawBullet(rec.dc(), &r, 900, 8, RGB(0, 0, 0));
        rec.finish();
        EXPECT_EQ(0, rec.count(EMR_RECTANGLE));
        EXPECT_EQ(1, rec.polygons());
    }
    {
        EmfRecording rec;
        RECT r = {300, 200, 600, 400};
        txDrawBullet(rec.dc(), &r, 0, 8, RGB(0, 0, 0));
        rec.finish();
        EXPECT_EQ(1, rec.count(EMR_RECTANGLE));
    }
    DibCanvas c(700, 500);
    RECT r = {300, 200, 600, 400};
    txSetBulletDevMode(true);
    txDrawBullet(c.dc(), &r, 900, 8, RGB(0, 0, 0));
    txSetBulletDevMode(false);
    RECT ink;
    ASSERT_TRUE(c.inkBox(&ink));
    // The centre (450, 300) turns a quarter left about (300, 400) to
    // (200, 250) and sits one pixel low; the square keeps half-size 66.
    EXPECT_NEAR(134, ink.left, 1);
    EXPECT_NEAR(266, ink.right, 1);
    EXPECT_NEAR(185, ink.top, 1);
    EXPECT_NEAR(317, ink.bottom, 1);
    // The middle is inked, so this kind is filled, unlike the hollow circle of kind 1.
    EXPECT_EQ(0x000000u, c.at(200, 251));
}

TEST(TxBullet, PenIsOnePixelInDeviceModeElseThirteenUnits)
{
    RECT r = {0, 0, 300, 200};
    for (bool dev : {true, false}) {
        EmfRecording rec;
        txSetBulletDevMode(dev);
        txDrawBullet(rec.dc(), &r, 0, 4, RGB(255, 0, 0));
        txSetBulletDevMode(false);
        rec.finish();
        std::vector<int32_t> pens = rec.penWidths();
        ASSERT_EQ(1u, pens.size());
        // The recorded width is in the DC's own units, so the pen stays at 1 where units are
        // pixels and is 13 otherwise.
        EXPECT_EQ(dev ? 1 : 13, pens[0]);
        EXPECT_EQ(1, rec.count(EMR_ELLIPSE));
        EXPECT_EQ(1, rec.count(EMR_CREATEBRUSHINDIRECT));
    }
    // Guards the later tests against a mode left switched on by the loop.
    EXPECT_FALSE(txGetBulletDevMode());
}

TEST(TxBullet, EveryGlyphKindDrawsInkInsideItsRectangle)
{
    for (int kind = 1; kind <= 61; ++kind) {
        // Gaps are passed over, since they draw nothing and would fail the ink check.
        if (!txIsBulletKind(kind)) continue;
        DibCanvas c(320, 220);
        RECT r = {10, 10, 310, 210};
        txSetBulletDevMode(true);
        txDrawBullet(c.dc(), &r, 0, kind, RGB(0, 0, 0));
        txSetBulletDevMode(false);
        RECT ink;
        ASSERT_TRUE(c.inkBox(&ink)) << kind;
        // Only the sides are checked, at the rectangle's own edges of 10 and 310.
        EXPECT_GE(ink.left, 10) << kind;
        EXPECT_LE(ink.right, 310) << kind;
    }
}

TEST(TxImageCode, LayoutOfTheCode)
{
    char buf[300];
    // 31 bytes come before the name, the name takes 5 and its zero byte 1, and the repeated length
    // and the end byte add 2: 39.
    EXPECT_EQ(39, txImageCodeLen("a.bmp"));
    EXPECT_EQ(39, txPutImageCode(buf, "a.bmp", 40, 40, 1200, 900));
    EXPECT_EQ(29, static_cast<unsigned char>(buf[0]));
    // The length byte is the full length less 2, and it is stored again at offset 37, just before
    // the end byte, so that the code can also be stepped over from behind.
    EXPECT_EQ(37, buf[1]);
    EXPECT_EQ(3, buf[2]);
    // The payload length leaves out the 5 framing bytes: 39 - 5 = 34.
    EXPECT_EQ(34, rd32(buf + 3));
    EXPECT_EQ(0, rd32(buf + 7));
    EXPECT_EQ(40, rd32(buf + 11));
    EXPECT_EQ(40, rd32(buf + 15));
    EXPECT_EQ(1200, rd32(buf + 19));
    EXPECT_EQ(900, rd32(buf + 23));
    EXPECT_EQ(0, rd32(buf + 27));
    EXPECT_STREQ("a.bmp", buf + 31);
    EXPECT_EQ(37, buf[37]);
    EXPECT_EQ(30, buf[38]);
    char name[260];
    EXPECT_TRUE(txImageName(buf, name));
    EXPECT_STREQ("a.bmp", name);
    // With another kind byte the code is no longer an image, so the name is refused and the output
    // is cleared rather than left with the old name.
    buf[2] = 1;
    EXPECT_FALSE(txImageName(buf, name));
    EXPECT_STREQ("", name);
    // A name that does not end inside the code is not read.
    txPutImageCode(buf, "a.bmp", 40, 40, 1, 1);
    // Offset 36 held the zero that ends the name. Without it the name would run on into the length
    // and end bytes.
    buf[36] = 'x';
    EXPECT_FALSE(txImageName(buf, name));
}

TEST(TxImageCode, SymbolReplacedByACharacterShortensTheTextBySix)
{
    char sym[8];
    ASSERT_EQ(7, txPutSymbolCode(sym, 12));
    std::string s = std::string("a") + std::string(sym, 7) + "b" + Rt().code(1).s() + "c";
    // Spare zero bytes after the text keep an end mark in reach while the replacement moves the
    // tail to the left.
    std::string buf = s + std::string(8, '\0');
    txReplaceSymbol(&buf[1], 'x');
    // A symbol code of 7 bytes becomes one character, hence 6 fewer. The length is taken with
    // txstrlen, which steps over codes; a plain strlen could stop at a zero inside one.
    EXPECT_EQ(static_cast<int32_t>(s.size()) - 6, txstrlen(buf.c_str()));
    EXPECT_EQ(std::string("axb") + Rt().code(1).s() + "c", rt(buf));

    std::string two = s + std::string(8, '\0');
    txReplaceSymbol2(&two[1], '\x82', '\xA0');
    // The character put in here takes two bytes, so only 5 are saved.
    EXPECT_EQ(static_cast<int32_t>(s.size()) - 5, txstrlen(two.c_str()));

    char img[64];
    txPutImageCode(img, "a.bmp", 40, 40, 10, 10);
    std::string i = std::string("a") + std::string(img, 39) + "b";
    std::string ib = i + std::string(8, '\0');
    // The position holds an image code, not a symbol, so the text must stay as it was.
    txReplaceSymbol(&ib[1], 'x');
    EXPECT_EQ(i, rt(ib));
}

TEST(TxImageCode, SymbolObjectAndImageCountAsOneCharacterEach)
{
    char sym[8], img[64];
    txPutSymbolCode(sym, 3);
    txPutImageCode(img, "pic.bmp", 40, 40, 10, 10);
    // The name is 7 letters long, two more than a.bmp, so the image code is 41 bytes. With the two
    // letters, the symbol, the object and the image, the count is 5.
    std::string s = std::string("a") + std::string(sym, 7) + Rt().obj(2).s() + std::string(img, 41) + "b";
    EXPECT_EQ(5, txCharCountAll(s.c_str()));
}

TEST(TxImageCode, WidePictureIsNarrowedToTheMaximumWidth)
{
    MsgRecorder rec;
    LeakCheck leaks;
    // At 96 pixels to the inch, 1000 pixels are 15000 units, far over the limit of 2880.
    std::string path = writeTestBmp("txwide.bmp", 1000, 64, 0x00FF0000);
    GmHandle code = txMakeImageCode(nullptr, path.c_str(), 2880, true);
    ASSERT_NE(nullptr, code);
    {
        GmLock<char> c(code);
        EXPECT_EQ(path, std::string(c.get() + 31));
        // The code is the path plus 34 bytes, and the length byte leaves out 2. It is read
        // unsigned because a long path takes it past 127.
        EXPECT_EQ(static_cast<int>(path.size()) + 32, static_cast<unsigned char>(c.get()[1]));
        EXPECT_EQ(40, rd32(c.get() + 11));
        EXPECT_EQ(40, rd32(c.get() + 15));
        EXPECT_EQ(2880, rd32(c.get() + 19));
        // Only the width is cut to the limit; the height keeps its natural 64 * 15 = 960, so the
        // picture is not scaled in proportion.
        EXPECT_EQ(960, rd32(c.get() + 23));   // 64 pixels at 96 per inch
    }
    gmFree(code);
    EXPECT_EQ(0u, rec.count());
    EXPECT_EQ(0, leaks.delta());
    DeleteFileA(path.c_str());
}

TEST(TxImageCode, BadNamesAndFilesBuildNoCode)
{
    MsgRecorder rec;
    LeakCheck leaks;
    std::string longName(221, 'n');
    EXPECT_EQ(nullptr, txMakeImageCode(nullptr, longName.c_str(), 2880, true));
    ASSERT_EQ(1u, rec.count());
    EXPECT_EQ("Image file name too long.  Can not insert.", rec.last().text);
    EXPECT_NE(0u, rec.last().type & MB_ICONINFORMATION);
    // The last argument decides whether a failure is shown: with false the call fails in silence
    // and the count stays at 1.
    EXPECT_EQ(nullptr, txMakeImageCode(nullptr, longName.c_str(), 2880, false));
    EXPECT_EQ(1u, rec.count());
    // An empty name builds nothing and shows no box, even with messages switched on.
    EXPECT_EQ(nullptr, txMakeImageCode(nullptr, "", 2880, true));
    EXPECT_EQ(1u, rec.count());

    rec.clear();
    char dir[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    std::string missing = std::string(dir) + "txnosuch.bmp";
    EXPECT_EQ(nullptr, txMakeImageCode(nullptr, missing.c_str(), 2880, true));
    ASSERT_EQ(1u, rec.count());
    EXPECT_EQ("Image File Error\nImaging error (2)\n" + missing + "\nFile does not exist", rec.last().text);
    EXPECT_EQ(0, leaks.delta());
}

TEST(TxImageCode, DrawnWithItsBottomOnTheBaseline)
{
    MsgRecorder rec;
    std::string path = writeTestBmp("txred.bmp", 4, 4, 0x00FF0000);
    std::string code(path.size() + 34, '\0');
    // Margins of 40 and 5 around a picture of 20 by 10.
    txPutImageCode(&code[0], path.c_str(), 40, 5, 20, 10);
    DibCanvas c(200, 100);
    int32_t w = 0, h = 0;
    txDrawImage(c.dc(), code.c_str(), 10, 80, &w, &h);
    // The side margin counts twice, 40 + 20 + 40 = 100, but the upper one only once, 5 + 10 = 15,
    // because the picture stands on the baseline.
    EXPECT_EQ(100, w);
    EXPECT_EQ(15, h);
    // The picture covers x 50 to 69 and y 70 to 79, with the baseline at 80. The first two points
    // are its opposite corners; the other three lie just left of it, below it and above it.
    EXPECT_EQ(0xFF0000u, c.at(50, 70));
    EXPECT_EQ(0xFF0000u, c.at(69, 79));
    EXPECT_EQ(0xFFFFFFu, c.at(49, 75));
    EXPECT_EQ(0xFFFFFFu, c.at(60, 80));
    EXPECT_EQ(0xFFFFFFu, c.at(60, 69));
    EXPECT_EQ(0u, rec.count());
    DeleteFileA(path.c_str());
}

TEST(TxImageCode, UnreadablePictureIsReportedOnceAndKeepsItsRoom)
{
    MsgRecorder rec;
    LeakCheck leaks;
    char dir[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    std::string missing = std::string(dir) + "txgone.bmp";
    std::string code(missing.size() + 34, '\0');
    txPutImageCode(&code[0], missing.c_str(), 40, 40, 300, 200);
    DibCanvas c(100, 100);
    // Drawing again stands for repeated painting. Each pass has to give the same room, 40 + 300 +
    // 40 by 40 + 200, so the layout holds without the picture, but only the first may show a box.
    for (int i = 0; i < 3; ++i) {
        int32_t w = 0, h = 0;
        txDrawImage(c.dc(), code.c_str(), 0, 50, &w, &h);
        EXPECT_EQ(380, w);
        EXPECT_EQ(240, h);
    }
    EXPECT_EQ(0, c.countSet());
    ASSERT_EQ(1u, rec.count());
    EXPECT_EQ("Import Image File Error\nImaging error (2)\n" + missing + "\nFile does not exist", rec.last().text);
    // Width or height 0 draws nothing and divides by nothing.
    std::string flat(missing.size() + 34, '\0');
    txPutImageCode(&flat[0], (missing + "x").substr(0, missing.size()).c_str(), 40, 40, 0, 0);
    // Values other than the results show that the sizes are written even when nothing is drawn;
    // only the margins remain, 80 and 40.
    int32_t w = 1, h = 1;
    txDrawImage(c.dc(), flat.c_str(), 0, 50, &w, &h);
    EXPECT_EQ(80, w);
    EXPECT_EQ(40, h);
    EXPECT_EQ(0, leaks.delta());
}

} // namespace
