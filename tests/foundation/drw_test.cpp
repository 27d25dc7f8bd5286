/*
 * Checks the drawing functions that take page units by looking at the pixels they leave in a
 * bitmap. The fixture sets a scale of 15 page units to the pixel, so a coordinate of 150 lands on
 * pixel 10. Some tests draw the same figure in two ways on two canvases and compare them, others
 * check the inked box, the number of set pixels or single points. The mapping, the sheet shadow
 * and the dot settings are shared state outside the canvases, so the fixture sets up the first and
 * resets all of them after each test.
 */
#include <gtest/gtest.h>
#include "foundation/drw.h"
#include "foundation/map.h"
#include "tests/foundation/dibcanvas.h"

namespace {
// 96-dpi DIB sections prepared for page units at 100 %: 15 twips a pixel.
struct Drawing : testing::Test {
    DibCanvas canvas{80, 80};
    DibCanvas other{80, 80};
    void SetUp() override
    {
        dcSetScrollOrg(0, 0);
        dcInitMapping(nullptr);
        ASSERT_TRUE(canvas.ok());
        dcSetZoomOnDC(other.dc(), 100);
        dcSetZoomOnDC(canvas.dc(), 100);
        // The pixel size is asked for without a DC, so it is shared state. The coordinates in the
        // tests rely on it being 15.
        ASSERT_EQ(dcPixelWidth(), 15);
    }
    void TearDown() override
    {
        dcExitMapping();
        // The shadow, dot gap and dot colour outlive a test, so they are set to fixed values here,
        // or one test's settings would change the pixels of the next.
        drwSetSheetShadow(5, GRAY_BRUSH, 0);
        dotSetGap(1);
        dotSetColor(0);
    }
    HDC dc() const { return canvas.dc(); }
};

const uint32_t kBlack = 0x000000;
// The DIB keeps red in the high byte and a COLORREF keeps it in the low one, so pixels from
// canvas.at() must not be compared with RGB() values.
const uint32_t kRed = 0xFF0000;   // as the DIB stores RGB(255, 0, 0)
const uint32_t kBlue = 0x0000FF;  // RGB(0, 0, 255)
}  // namespace

TEST_F(Drawing, RectWithEqualLeftAndRightPaintsOneColumn)
{
    // 150 / 15 = 10 and 450 / 15 = 30. GDI leaves out the right and bottom edge, so a rectangle of
    // no width would vanish. drwRect widens it by a pixel, which leaves column 10, rows 10 to 30.
    EXPECT_TRUE(drwRect(dc(), 150, 150, 150, 450));
    RECT ink;
    ASSERT_TRUE(canvas.inkBox(&ink));
    EXPECT_EQ(ink.left, 10);
    EXPECT_EQ(ink.right, 10);
    EXPECT_EQ(ink.top, 10);
    EXPECT_EQ(ink.bottom, 30);

    canvas.clear();
    // The plain form keeps GDI's rule, so equal left and right draw nothing.
    drwRectPlain(dc(), 150, 150, 150, 450);
    EXPECT_EQ(canvas.countSet(), 0);

    // The widened right and bottom edges are drawn; plain ones are not.
    canvas.clear();
    drwRect(dc(), 150, 150, 450, 450);
    ASSERT_TRUE(canvas.inkBox(&ink));
    EXPECT_EQ(ink.right, 30);
    EXPECT_EQ(ink.bottom, 30);
    canvas.clear();
    drwRectPlain(dc(), 150, 150, 450, 450);
    ASSERT_TRUE(canvas.inkBox(&ink));
    EXPECT_EQ(ink.right, 29);
    EXPECT_EQ(ink.bottom, 29);
}

TEST_F(Drawing, BulletBoxAtAngleZeroIsTheRectangle)
{
    SelectObject(dc(), GetStockObject(BLACK_BRUSH));
    // The box is given by its centre and half its width and height: 600 - 150 = 450 and 600 + 150
    // = 750 across, 300 to 900 down. At angle 0 it must match drwRect exactly, widened edges
    // included.
    drwBulletBox(dc(), PagePoint{600, 600}, 150, 300, 0.0);
    SelectObject(other.dc(), GetStockObject(BLACK_BRUSH));
    drwRect(other.dc(), 450, 300, 750, 900);
    EXPECT_TRUE(canvas.samePixels(other));

    // Any other angle turns the corners: a quarter turn swaps the extents.
    canvas.clear();
    drwBulletBox(dc(), PagePoint{600, 600}, 150, 300, kGeoPi / 2);
    RECT ink;
    ASSERT_TRUE(canvas.inkBox(&ink));
    // The full height of 600 units, 40 pixels, now lies across, and the width of 300, 20 pixels,
    // runs down.
    EXPECT_EQ(ink.right - ink.left, 40);
    EXPECT_EQ(ink.bottom - ink.top, 20);
}

TEST_F(Drawing, MeshJoinsEveryPairThenFirstAndLastAgain)
{
    const PagePoint quad[4] = {{150, 150}, {900, 150}, {900, 900}, {150, 900}};
    EXPECT_EQ(drwMesh(dc(), quad, 4), 1);
    // Four points make six pairs. The mesh also draws first to last a second time, which changes
    // nothing when the pen simply overwrites.
    for (int i = 0; i < 3; ++i)
        for (int j = i + 1; j < 4; ++j) drwLinePts(other.dc(), quad[i], quad[j]);
    EXPECT_TRUE(canvas.samePixels(other));
    EXPECT_TRUE(canvas.set(35, 35));  // a diagonal crosses the middle

    // In an exclusive-or mix the repeated first-to-last line cancels out.
    canvas.clear();
    // In this mix a line drawn twice restores what was there. Two points have a single pair, so
    // that line and its repeat leave the canvas blank.
    SetROP2(dc(), R2_NOTXORPEN);
    const PagePoint pair[2] = {{150, 150}, {900, 600}};
    drwMesh(dc(), pair, 2);
    EXPECT_EQ(canvas.countSet(), 0);
    SetROP2(dc(), R2_COPYPEN);
}

TEST_F(Drawing, MeshOfFewerThanTwoPointsDrawsNothing)
{
    const PagePoint one[1] = {{150, 150}};
    EXPECT_EQ(drwMesh(dc(), one, 1), 1);
    EXPECT_EQ(drwMesh(dc(), nullptr, 0), 1);
    // Counts below two, negative ones included, return 1 as a normal mesh does, and for a count of
    // 0 the point array may be null.
    EXPECT_EQ(drwMesh(dc(), one, -3), 1);
    EXPECT_EQ(canvas.countSet(), 0);
}

TEST_F(Drawing, CrossFramesAndPolylines)
{
    drwCross(dc(), 150, 150, 450, 450);
    EXPECT_TRUE(canvas.set(10, 10));
    // This point is on the second diagonal, one step in from the top-right corner at (30, 10).
    EXPECT_TRUE(canvas.set(29, 11));
    EXPECT_TRUE(canvas.set(20, 20));

    canvas.clear();
    PageRect r = {150, 150, 450, 300};
    drwFrame(dc(), &r);
    // The same frame from two corner points must give the same pixels as the one from a PageRect.
    drwFramePts(other.dc(), PagePoint{150, 150}, PagePoint{450, 300});
    EXPECT_TRUE(canvas.samePixels(other));
    EXPECT_TRUE(canvas.set(30, 15));
    EXPECT_FALSE(canvas.set(20, 15));  // outline only

    canvas.clear();
    EXPECT_FALSE(drwPolyline(dc(), nullptr, 0));
    EXPECT_EQ(canvas.countSet(), 0);
}

TEST_F(Drawing, SheetShadowStartsOnePixelOutsideTheSheet)
{
    // With index 0 the shadow is painted in the given colour; other indexes choose a stock brush.
    drwSetSheetShadowBrush(0, RGB(255, 0, 0));
    PageRect sheet = {150, 150, 600, 600};  // pixels 10 to 40
    drwFrame(dc(), &sheet);
    drwSheetShadow(dc(), &sheet);
    EXPECT_EQ(canvas.at(40, 25), kBlack);  // the sheet's own right edge
    EXPECT_EQ(canvas.at(41, 25), kRed);    // the right strip
    EXPECT_EQ(canvas.at(25, 40), kBlack);
    EXPECT_EQ(canvas.at(25, 41), kRed);    // the bottom strip
    // Offset by its own width (100 twips, about 7 pixels) down and right.
    EXPECT_FALSE(canvas.set(41, 12));
    EXPECT_FALSE(canvas.set(12, 41));
    EXPECT_EQ(canvas.at(47, 47), kRed);    // the strips meet in the corner
    EXPECT_FALSE(canvas.set(49, 25));

    // A non-zero index uses the stock brush.
    canvas.clear();
    drwSetSheetShadow(5, GRAY_BRUSH, RGB(255, 0, 0));
    drwSheetShadow(dc(), &sheet);
    // The grey of the stock brush appears and the red passed along with it is ignored.
    EXPECT_EQ(canvas.at(41, 25), 0x808080u);
}

TEST_F(Drawing, FillRectWidensByOnePageUnit)
{
    // At 100 % one page unit is a fifteenth of a pixel and the widening could not be seen. At this
    // zoom it is a whole pixel, so the fill reaches 20 where a plain fill would stop at 19.
    dcSetZoomOnDC(dc(), 1500);  // one page unit per pixel
    PageRect r = {10, 10, 20, 20};
    drwFillRect(dc(), &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    RECT ink;
    ASSERT_TRUE(canvas.inkBox(&ink));
    EXPECT_EQ(ink.left, 10);
    EXPECT_EQ(ink.right, 20);
    EXPECT_EQ(ink.bottom, 20);
}

TEST_F(Drawing, DotLineWithEqualEndsSetsNothing)
{
    dotLine(dc(), 300, 300, 300, 300);
    EXPECT_EQ(canvas.countSet(), 0);
    dotSetColor(RGB(0, 0, 255));
    // A gap of 1 sets one pixel in three, and the end point is left out.
    dotLine(dc(), 150, 150, 300, 150);  // pixels 10 to 19: 10, 13, 16, 19
    EXPECT_EQ(canvas.countSet(), 4);
    EXPECT_EQ(canvas.at(13, 10), kBlue);
    EXPECT_FALSE(canvas.set(20, 10));
}

TEST_F(Drawing, DotFrameCarriesThePatternAcrossCorners)
{
    dcSetScrollOrg(3, 5);
    // 45 and 75 units are 3 and 5 pixels, and the scroll origin takes off the same again: 150 / 15
    // - 3 - 3 = 4 across and 225 / 15 - 5 - 5 = 5 down.
    dcPrepareOrg(dc(), 45, 75);
    POINT vo0, wo0;
    SIZE ve0, we0;
    GetViewportOrgEx(dc(), &vo0);
    GetViewportExtEx(dc(), &ve0);
    GetWindowOrgEx(dc(), &wo0);
    GetWindowExtEx(dc(), &we0);

    PageRect frame = {150, 225, 210, 285};  // 4 x 4 pixels at (4, 5)
    PageRect dev;
    rcPageToDev(&frame, &dev);
    ASSERT_EQ(dev.left, 4);
    ASSERT_EQ(dev.right, 8);
    ASSERT_EQ(dev.top, 5);
    ASSERT_EQ(dev.bottom, 9);
    dotFrame(dc(), &frame);
    // Positions relative to the frame's corner. Going clockwise there are 16 steps and each third
    // one is set: 0, 3, 6, 9, 12 and 15. Step 6 is two pixels down the right side, because the
    // count runs on and does not start again at a corner.
    const POINT expected[] = {{0, 0}, {3, 0}, {4, 2}, {3, 4}, {0, 4}, {0, 1}};
    EXPECT_EQ(canvas.countSet(), 6);
    for (const POINT& p : expected) EXPECT_TRUE(canvas.set(4 + p.x, 5 + p.y)) << p.x << "," << p.y;
    // The corner is step 4 and falls between the dots at 3 and 6.
    EXPECT_FALSE(canvas.set(8, 5));  // the top-right corner is not set

    // Drawn twice it looks the same: pixels are set, not inverted.
    dotFrame(dc(), &frame);
    EXPECT_EQ(canvas.countSet(), 6);

    POINT vo1, wo1;
    SIZE ve1, we1;
    GetViewportOrgEx(dc(), &vo1);
    GetViewportExtEx(dc(), &ve1);
    GetWindowOrgEx(dc(), &wo1);
    GetWindowExtEx(dc(), &we1);
    // All four mapping values must be as before, since later drawing on the same DC depends on
    // them.
    EXPECT_EQ(vo1.x, vo0.x);
    EXPECT_EQ(vo1.y, vo0.y);
    EXPECT_EQ(ve1.cx, ve0.cx);
    EXPECT_EQ(ve1.cy, ve0.cy);
    EXPECT_EQ(wo1.x, wo0.x);
    EXPECT_EQ(wo1.y, wo0.y);
    EXPECT_EQ(we1.cx, we0.cx);
    EXPECT_EQ(we1.cy, we0.cy);
    dcSetScrollOrg(0, 0);
}

TEST_F(Drawing, DotGapWidensTheSpacing)
{
    dotSetGap(3);  // one pixel in five
    dotLine(dc(), 150, 150, 450, 150);
    EXPECT_EQ(canvas.countSet(), 4);  // 10, 15, 20, 25
    EXPECT_TRUE(canvas.set(15, 10));
    EXPECT_FALSE(canvas.set(13, 10));
}

TEST_F(Drawing, RoundRectIsWidenedByOnePixelLikeRect)
{
    RECT ink;
    drwRoundRect(dc(), 150, 150, 450, 450, 60, 60);
    ASSERT_TRUE(canvas.inkBox(&ink));
    // The corner rounding is 60 / 15 = 4 pixels, so the straight parts of the sides still reach
    // the full extent of the box.
    EXPECT_EQ(ink.left, 10);
    EXPECT_EQ(ink.right, 30);
    EXPECT_EQ(ink.bottom, 30);
    canvas.clear();
    drwRoundRectPlain(dc(), 150, 150, 450, 450, 60, 60);
    ASSERT_TRUE(canvas.inkBox(&ink));
    EXPECT_EQ(ink.right, 29);
    EXPECT_EQ(ink.bottom, 29);
}

TEST_F(Drawing, FrameInAMixPutsPenAndModeBack)
{
    HGDIOBJ pen = GetCurrentObject(dc(), OBJ_PEN);
    SetROP2(dc(), R2_COPYPEN);
    PageRect r = {150, 150, 450, 450};
    drwFrameRop(dc(), &r, RGB(255, 0, 0), R2_COPYPEN);
    EXPECT_EQ(canvas.at(30, 20), kRed);
    EXPECT_EQ(canvas.at(10, 10), kRed);
    EXPECT_FALSE(canvas.set(20, 20));
    // The DC must have its old pen back. GDI does not delete a pen that is still selected, and
    // later drawing would use it.
    EXPECT_EQ(GetCurrentObject(dc(), OBJ_PEN), pen);
    EXPECT_EQ(GetROP2(dc()), R2_COPYPEN);

    // The rubber-band line in its grey, mix mode put back.
    canvas.clear();
    dcXorLine(dc(), 150, 300, 450, 300);
    // This grey is what the mix gives on a cleared canvas; over other ink the pixel would differ.
    EXPECT_EQ(canvas.at(20, 20), 0xC4C4C4u);
    EXPECT_EQ(GetROP2(dc()), R2_COPYPEN);
    EXPECT_EQ(GetCurrentObject(dc(), OBJ_PEN), pen);
}
