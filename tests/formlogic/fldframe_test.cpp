// Frame widths, corners, arrows, outlines, backgrounds, cell dividers,
// bevels and rules, drawn on 32-bpp DIB sections at 10 page units to the
// pixel.
#include <gtest/gtest.h>
#include <windows.h>
#include "graphics/fldbevel.h"
#include "graphics/fldframe.h"
#include "foundation/rgb.h"
#include "tests/formlogic/fldpix.h"

namespace {
// The third entry is the background colour the bevels take their tints from; the lines are drawn
// black.
const int32_t kBlackOnWhite[3] = {0, 0, 0xFFFFFF};
}

TEST(FieldFrames, WidthOfEachStyle)
{
    // The high byte picks the width: 0 to 3 give 5, 15, 20 and 40, and 4 to 7 give 0. A zero low
    // byte means no frame, so 0x0300 is 0 wide despite its high byte.
    const struct {
        int16_t style;
        int32_t width;
    } cases[] = {{0x0001, 5}, {0x0101, 15}, {0x0201, 20}, {0x0301, 40}, {0x0300, 0}, {0x0401, 0},
                 {0x0501, 0}, {0x0601, 0},  {0x0701, 0},  {0x0003, 5}, {0x0000, 0}, {0x0F0C, 0}};
    for (const auto& c : cases) EXPECT_EQ(fldFrameWidth(c.style), c.width) << std::hex << c.style;
    // 768 to 1023 is 0x0300 to 0x03FF, so the gap goes by the high byte alone, unlike the width.
    EXPECT_EQ(fldDoubleGap(768), 40);
    EXPECT_EQ(fldDoubleGap(1023), 40);
    EXPECT_EQ(fldDoubleGap(1024), 0);
    EXPECT_EQ(fldDoubleGap(0x0101), 0);
    PageRect r = {0, 0, 1000, 400};
    fldFrameInset(&r, 0x0301);
    EXPECT_EQ(r.left, 40);
    EXPECT_EQ(r.bottom, 360);
}

TEST(FieldFrames, CornerAutomaticOrPacked)
{
    const PageRect r = {0, 0, 600, 1200};
    int32_t cx = -1, cy = -1;
    // A packed value of 0 lets the function choose the corner, equal both ways even though the
    // rectangle is twice as high as wide. Otherwise the low word is x and the high word y.
    fldFrameCorner(&r, 0, &cx, &cy);
    EXPECT_EQ(cx, 100);
    EXPECT_EQ(cy, 100);
    fldFrameCorner(&r, (70 << 16) | 30, &cx, &cy);
    EXPECT_EQ(cx, 30);
    EXPECT_EQ(cy, 70);
}

TEST(FieldFrames, ArrowCorners)
{
    const PageRect r = {0, 0, 1000, 400};
    PagePoint p[7];
    ASSERT_TRUE(fldArrowPts(&r, 32, p));
    // Points run from the tip round the outline. The head takes 40 percent of the length, from 600
    // to 1000, and the shaft the middle half of the breadth, 100 to 300. Kind 35 does the same
    // downwards: 400 * 0.6 = 240, shaft 250 to 750.
    const PagePoint right[7] = {{1000, 200}, {600, 0}, {600, 100}, {0, 100}, {0, 300}, {600, 300}, {600, 400}};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(p[i].x, right[i].x) << i;
        EXPECT_EQ(p[i].y, right[i].y) << i;
    }
    ASSERT_TRUE(fldArrowPts(&r, 34, p));
    EXPECT_EQ(p[1].x, 750);
    EXPECT_EQ(p[2].y, 140);
    ASSERT_TRUE(fldArrowPts(&r, 35, p));
    const PagePoint down[7] = {{500, 400}, {1000, 240}, {750, 240}, {750, 0}, {250, 0}, {250, 240}, {0, 240}};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(p[i].x, down[i].x) << i;
        EXPECT_EQ(p[i].y, down[i].y) << i;
    }
    // Kinds just outside 32 to 37 are no arrows and are refused.
    EXPECT_FALSE(fldArrowPts(&r, 31, p));
    EXPECT_FALSE(fldArrowPts(&r, 38, p));
}

TEST(FieldFrames, CellFrameDividers)
{
    PageCanvas c(160, 80);
    ASSERT_TRUE(c.mapped());
    const PageRect r = {100, 100, 1100, 500};
    // Five cells of 200 fill the 1000 units, so only the four inner dividers are drawn, 20 pixels
    // apart starting from pixel 10.
    fldDrawFrame(c.dc(), &r, 0x0008, 200 | (5 << 16), kBlackOnWhite);
    for (int x : {30, 50, 70, 90}) EXPECT_TRUE(c.set(x, 30)) << x;
    for (int x : {20, 40, 60, 80, 100}) EXPECT_FALSE(c.set(x, 30)) << x;
    EXPECT_TRUE(c.set(10, 30));    // the rectangle
    EXPECT_TRUE(c.set(110, 30));
    EXPECT_TRUE(c.set(60, 10));
    EXPECT_TRUE(c.set(60, 50));
}

TEST(FieldFrames, BaseLineCellsIgnoreTheWidth)
{
    PageCanvas c(240, 80);
    ASSERT_TRUE(c.mapped());
    const PageRect r = {100, 100, 2100, 500};
    // The cells keep their packed width of 200 instead of stretching to 2000 / 5 = 400. Six
    // dividers, both ends included, stop at pixel 110, while the base line runs on.
    fldDrawFrame(c.dc(), &r, 0x0009, 200 | (5 << 16), kBlackOnWhite);
    for (int x : {10, 30, 50, 70, 90, 110}) EXPECT_TRUE(c.set(x, 20)) << x;
    for (int x : {20, 120, 130, 210}) EXPECT_FALSE(c.set(x, 20)) << x;
    EXPECT_TRUE(c.set(200, 50));   // base line to the right edge
    EXPECT_FALSE(c.set(150, 10));  // no top line
    // Half and quarter heights start lower.
    c.clear();
    // The field spans pixels 10 to 50. Half-height dividers start at 30 and quarter-height ones at
    // 40, which the samples at 25, 35 and 45 tell apart.
    fldDrawFrame(c.dc(), &r, 0x000A, 200 | (5 << 16), kBlackOnWhite);
    EXPECT_FALSE(c.set(30, 25));
    EXPECT_TRUE(c.set(30, 35));
    c.clear();
    fldDrawFrame(c.dc(), &r, 0x000B, 200 | (5 << 16), kBlackOnWhite);
    EXPECT_FALSE(c.set(30, 35));
    EXPECT_TRUE(c.set(30, 45));
}

TEST(FieldFrames, CellDividersNeverWrap)
{
    PageCanvas c(160, 80);
    ASSERT_TRUE(c.mapped());
    const PageRect r = {100, 100, 1100, 500};
    // Width and count are both 65535, and their product does not fit 32 signed bits; a wrapped
    // position could land back inside the field. The second divider already belongs at 100 +
    // 65535, far off the canvas.
    fldDrawFrame(c.dc(), &r, 0x0009, static_cast<int32_t>(0xFFFFFFFFu), kBlackOnWhite);
    fldDrawFrame(c.dc(), &r, 0x0008, static_cast<int32_t>(0xFFFFFFFFu), kBlackOnWhite);
    // Only the first divider, the base line and kind 8's rectangle land.
    for (int y = 12; y < 48; ++y)
        for (int x = 12; x < 108; ++x) ASSERT_FALSE(c.set(x, y)) << x << "," << y;
}

TEST(FieldFrames, BackgroundByKind)
{
    PageCanvas c(160, 80);
    ASSERT_TRUE(c.mapped());
    const PageRect r = {100, 100, 1100, 500};
    const COLORREF red = RGB(255, 0, 0);
    const struct {
        int16_t style;
        bool filled;
    } cases[] = {{0x0008, false}, {0x0009, true}, {0x0001, true}, {0x0007, false},
                 {0x000C, false}, {0x0014, false}, {0x0003, true}, {0x0000, true}};
    for (const auto& k : cases) {
        c.clear();
        fldDrawFrameBk(c.dc(), &r, k.style, 0, red);
        EXPECT_EQ(c.at(60, 30) == 0xFF0000u, k.filled) << k.style;
    }
    // The ellipse leaves its corners.
    c.clear();
    fldDrawFrameBk(c.dc(), &r, 0x0004, 0, red);
    EXPECT_EQ(c.at(60, 30), 0xFF0000u);
    EXPECT_FALSE(c.set(12, 12));
}

TEST(FieldFrames, ArrowFilledWithoutOutline)
{
    PageCanvas c(120, 60);
    ASSERT_TRUE(c.mapped());
    const PageRect r = {0, 0, 1000, 400};
    // For arrow kinds the frame call draws nothing; only the background call leaves pixels. The
    // shaft covers rows 10 to 30. At column 95 the head is 5 pixels from its tip and reaches just
    // 20 * 5 / 40 = 2.5 pixels either side of row 20, so row 5 is clear.
    fldDrawFrame(c.dc(), &r, 0x0020, 0, kBlackOnWhite);
    EXPECT_EQ(c.countSet(), 0);
    fldDrawFrameBk(c.dc(), &r, 0x0020, 0, RGB(0, 0, 255));
    EXPECT_EQ(c.at(30, 20), 0x0000FFu);   // shaft
    EXPECT_EQ(c.at(80, 20), 0x0000FFu);   // head
    EXPECT_FALSE(c.set(30, 5));           // above the shaft
    EXPECT_FALSE(c.set(30, 35));
    EXPECT_FALSE(c.set(95, 5));           // beside the tip
}

TEST(FieldFrames, DoubleLineAddsAnInnerOutline)
{
    PageCanvas c(160, 80);
    ASSERT_TRUE(c.mapped());
    const PageRect r = {100, 100, 1100, 500};
    fldDrawFrame(c.dc(), &r, 0x0001, 0, kBlackOnWhite);
    EXPECT_TRUE(c.set(10, 30));
    EXPECT_FALSE(c.set(14, 30));
    c.clear();
    // The inner outline lies 40 units, or 4 pixels, inside the outer one: 10 + 4 = 14, 110 - 4 =
    // 106 and 50 - 4 = 46, with pixel 12 clear between them.
    fldDrawFrame(c.dc(), &r, kFrmDoubleLine | 1, 0, kBlackOnWhite);
    EXPECT_TRUE(c.set(10, 30));
    EXPECT_TRUE(c.set(14, 30));
    EXPECT_FALSE(c.set(12, 30));
    EXPECT_TRUE(c.set(106, 30));
    EXPECT_TRUE(c.set(60, 46));
    // Underline: two lines along the bottom, the inner over the full width.
    c.clear();
    fldDrawFrame(c.dc(), &r, kFrmDoubleLine | 2, 0, kBlackOnWhite);
    EXPECT_TRUE(c.set(11, 50));
    EXPECT_TRUE(c.set(11, 46));
    EXPECT_FALSE(c.set(11, 30));
    // Sides: left and right edges only.
    c.clear();
    fldDrawFrame(c.dc(), &r, 0x000C, 0, kBlackOnWhite);
    EXPECT_TRUE(c.set(10, 30));
    EXPECT_TRUE(c.set(110, 30));
    EXPECT_FALSE(c.set(60, 10));
    EXPECT_FALSE(c.set(60, 50));
}

TEST(FieldFrames, RaisedAndRecessedBevelTints)
{
    PageCanvas c(160, 80);
    ASSERT_TRUE(c.mapped());
    const PageRect r = {100, 100, 1100, 500};
    // Three different channel values make a swapped byte order visible; dibOf turns each tint into
    // the pixel form that at() returns.
    const COLORREF bg = RGB(120, 60, 30);
    const int32_t colours[3] = {0, 0, static_cast<int32_t>(bg)};
    fldDrawFrame(c.dc(), &r, 0x0005, 0, colours);
    EXPECT_EQ(c.at(60, 13), dibOf(rgbLighter(bg)));
    EXPECT_EQ(c.at(13, 30), dibOf(rgbLighter(bg)));
    EXPECT_EQ(c.at(60, 47), dibOf(rgbDarker(bg)));
    EXPECT_EQ(c.at(107, 30), dibOf(rgbDarker(bg)));
    EXPECT_EQ(c.at(10, 30), 0u);          // the outline
    EXPECT_FALSE(c.set(60, 30));          // the inside is left alone
    c.clear();
    fldDrawFrame(c.dc(), &r, 0x0006, 0, colours);
    EXPECT_EQ(c.at(60, 13), dibOf(rgbDarker(bg)));
    EXPECT_EQ(c.at(60, 47), dibOf(rgbLighter(bg)));
    // For kind 6 the outline is tinted as well, each edge by taking its band's colour one step
    // back the other way.
    EXPECT_EQ(c.at(30, 10), dibOf(rgbLighter(rgbDarker(bg))));
    EXPECT_EQ(c.at(30, 50), dibOf(rgbDarker(rgbLighter(bg))));
}

TEST(FieldFrames, BevelBandPoints)
{
    const PageRect r = {0, 0, 1000, 400};
    PagePoint tl[6], br[6];
    // The last argument narrows only the lower right band: its inner edges lie at 1000 - 40 + 10 =
    // 970 and 400 - 40 + 10 = 370, while its ends still meet the other band's outer corners.
    bvlTopLeftPts(&r, 40, 40, tl);
    bvlBottomRightPts(&r, 40, 40, 10, br);
    const PagePoint t[6] = {{0, 0}, {1000, 0}, {960, 40}, {40, 40}, {40, 360}, {0, 400}};
    const PagePoint b[6] = {{0, 400}, {40, 370}, {970, 370}, {970, 40}, {1000, 0}, {1000, 400}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(tl[i].x, t[i].x) << i;
        EXPECT_EQ(tl[i].y, t[i].y) << i;
        EXPECT_EQ(br[i].x, b[i].x) << i;
        EXPECT_EQ(br[i].y, b[i].y) << i;
    }
}

TEST(FieldFrames, RulesAtEveryPitch)
{
    PageCanvas c(120, 120);
    ASSERT_TRUE(c.mapped());
    const PageRect r = {0, 0, 1000, 1000};
    // The first rule is one pitch below the top, not on it. 320, 640 and 960 fit; 1280 is past the
    // bottom at 1000.
    fldDrawRules(c.dc(), &r, 320, PS_SOLID, RGB(0, 0, 0));
    for (int y : {32, 64, 96}) EXPECT_TRUE(c.set(50, y)) << y;
    for (int y : {0, 31, 33, 65, 99, 100}) EXPECT_FALSE(c.set(50, y)) << y;
    c.clear();
    // A pitch of zero or less would never step down the rectangle, so nothing is drawn for it.
    fldDrawRules(c.dc(), &r, 0, PS_SOLID, 0);
    fldDrawRules(c.dc(), &r, -320, PS_SOLID, 0);
    for (int s = 7; s < 16; ++s) fldDrawRules(c.dc(), &r, 320, geoLineStyleToPenStyle(s << 8), 0);
    EXPECT_EQ(c.countSet(), 0);
}

TEST(FieldFrames, RulePitch)
{
    LOGFONTA lf = {};
    // The pitch is four thirds of the font height, whatever its sign, plus twice the extra
    // spacing: 300 * 4 / 3 + 2 * 5 = 410. A negative extra such as -50 is ignored and leaves 320.
    const struct {
        int32_t height, extra, pitch;
    } cases[] = {{-240, 0, 320}, {-240, -50, 320}, {-240, 10, 340}, {300, 5, 410}, {0, 0, 0}};
    for (const auto& k : cases) {
        lf.lfHeight = k.height;
        EXPECT_EQ(fldLineRule(&lf, k.extra), k.pitch) << k.height << " " << k.extra;
    }
    EXPECT_EQ(fldLineRule(nullptr, 10), 0);
}

TEST(FieldFrames, NoDrawingWithoutContextOrRectangle)
{
    const PageRect r = {0, 0, 100, 100};
    // The calls with a null context only have to return. The two on the canvas lack a rectangle or
    // colours and must leave every pixel untouched.
    fldDrawFrame(nullptr, &r, 1, 0, kBlackOnWhite);
    fldDrawFrameBk(nullptr, &r, 1, 0, 0);
    fldFillFrame(nullptr, &r, 1, 0);
    fldDrawCells(nullptr, &r, 8, 0);
    PageCanvas c(20, 20);
    fldDrawFrame(c.dc(), nullptr, 1, 0, kBlackOnWhite);
    fldDrawFrame(c.dc(), &r, 1, 0, nullptr);
    EXPECT_EQ(c.countSet(), 0);
}
