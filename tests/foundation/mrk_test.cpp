/*
 * Draws marker shapes on a bitmap and checks which pixels carry ink, then tests hits on Bezier
 * curves by pure arithmetic. The fixture uses two bitmaps: one ties the shared mapping to 96 dpi
 * at zoom 100, the other takes the drawing. The marker functions widen shapes by one pixel length,
 * which mrkSetDeviceRes switches between 15 units and 1. Most expected edges follow from that
 * added length and from strokes and fills leaving out their end.
 */
#include <gtest/gtest.h>
#include "foundation/map.h"
#include "foundation/mrk.h"
#include "tests/foundation/pixels.h"

namespace {
// The mapping of a 96-dpi screen at zoom 100 (a pixel is 15 page units),
// drawn on a context left in pixels so page units can be read off directly.
struct Markers : testing::Test {
    // Receives the zoom in SetUp and no drawing. Passing canvas there instead would scale it, and
    // page units would no longer equal pixels.
    DibCanvas mapped{8, 8};
    DibCanvas canvas{220, 220};
    void SetUp() override
    {
        ASSERT_TRUE(canvas.ok());
        dcSetScrollOrg(0, 0);
        dcInitMapping(nullptr);
        dcSetZoomOnDC(mapped.dc(), 100);
        ASSERT_EQ(dcPixelWidth(), 15);
        // The flag is shared by the process, so it is cleared before and after each test.
        mrkSetDeviceRes(0);
    }
    void TearDown() override
    {
        mrkSetDeviceRes(0);
        dcExitMapping();
    }
    // Searches a rectangle whose four bounds are inclusive. The box is inclusive as well, so its
    // right and bottom name the last inked pixel, one less than the edge of a filled shape.
    bool inkIn(int left, int top, int right, int bottom, RECT* box)
    {
        // Inverted on purpose: the first inked pixel replaces all four values. If there is none,
        // the box stays inverted and the result is false.
        RECT r = {220, 220, -1, -1};
        bool any = false;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                if (canvas.set(x, y)) {
                    any = true;
                    r.left = std::min<LONG>(r.left, x);
                    r.top = std::min<LONG>(r.top, y);
                    r.right = std::max<LONG>(r.right, x);
                    r.bottom = std::max<LONG>(r.bottom, y);
                }
        *box = r;
        return any;
    }
};
}  // namespace

TEST_F(Markers, PixelSizePairFollowsTheFlag)
{
    // Width is in the low word and height in the high word.
    EXPECT_EQ(mrkPixelSize(nullptr), 15u | (15u << 16));
    mrkSetDeviceRes(1);
    EXPECT_EQ(mrkPixelSize(nullptr), 1u | (1u << 16));
}

TEST_F(Markers, DashAtDeviceResolutionEndsOnePixelFurther)
{
    mrkSetDeviceRes(1);
    mrkDash(canvas.dc(), {10, 10}, 5, 0.0);   // (-5, 0) to (6, 0) about (10, 10)
    // The line runs from 5 to 16 and leaves out its end point, so columns 5 to 15 are inked, 11
    // pixels.
    for (int x = 5; x <= 15; ++x) EXPECT_TRUE(canvas.set(x, 10)) << x;
    EXPECT_FALSE(canvas.set(4, 10));
    EXPECT_FALSE(canvas.set(16, 10));
    EXPECT_EQ(canvas.countSet(), 11);
}

TEST_F(Markers, DivideDotsSitFortyFiveAboveAndBelow)
{
    // Size 60 reaches 60 to the left and 60 plus one pixel length of 15 to the right, hence 40 to
    // 175.
    mrkDivide(canvas.dc(), {100, 100}, 60, 0.0);
    RECT box;
    // Stroke from 40 to 175 (exclusive) on row 100.
    ASSERT_TRUE(inkIn(0, 100, 219, 100, &box));
    EXPECT_EQ(box.left, 40);
    EXPECT_EQ(box.right, 174);
    // Dots of radius 15 about y 55 and 145, one pixel length wider at the
    // right and bottom: ellipses (85, 40)-(130, 85) and (85, 130)-(130, 175).
    ASSERT_TRUE(inkIn(0, 0, 219, 99, &box));
    EXPECT_EQ(box.left, 85);
    EXPECT_EQ(box.top, 40);
    EXPECT_EQ(box.right, 129);
    EXPECT_EQ(box.bottom, 84);
    ASSERT_TRUE(inkIn(0, 101, 219, 219, &box));
    EXPECT_EQ(box.top, 130);
    EXPECT_EQ(box.bottom, 174);
}

TEST_F(Markers, TriangleCornersByKind)
{
    // An equilateral triangle of side 100 around its centroid: the apex is 100 / 1.732 = 57.7,
    // rounded to 58, away, the base half of that, 29, and the corners 50 to either side. Kinds 46
    // and 47 point up, 44 left, 48 down and 0 right.
    struct Case {
        int16_t kind;
        PagePoint p[3];
    } cases[] = {{46, {{0, -58}, {-50, 29}, {50, 29}}},
                 {47, {{0, -58}, {-50, 29}, {50, 29}}},
                 {44, {{-58, 0}, {29, 50}, {29, -50}}},
                 {48, {{0, 58}, {50, -29}, {-50, -29}}},
                 {0, {{58, 0}, {-29, -50}, {-29, 50}}}};
    for (const Case& c : cases) {
        PagePoint out[3];
        mrkTrianglePts(out, 100, c.kind);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(out[i].x, c.p[i].x) << c.kind << " corner " << i;
            EXPECT_EQ(out[i].y, c.p[i].y) << c.kind << " corner " << i;
        }
    }
    mrkTriangle(canvas.dc(), {100, 100}, 100, 0.0, 46);
    RECT box;
    ASSERT_TRUE(canvas.inkBox(&box));
    // The corners moved to (100, 100): 100 - 50, 100 - 58, 100 + 50 and 100 + 29.
    EXPECT_EQ(box.left, 50);
    EXPECT_EQ(box.top, 42);
    EXPECT_EQ(box.right, 150);
    EXPECT_EQ(box.bottom, 129);
}

TEST_F(Markers, GreaterEqualWithFlagZeroPointsLeft)
{
    mrkSetDeviceRes(1);
    mrkGreaterEqual(canvas.dc(), {50, 50}, 11, 11, 0);   // a = 10, v = 10
    RECT box;
    // Rows 45 to 55 hold the angle, so the stroke below it does not affect this box.
    ASSERT_TRUE(inkIn(0, 45, 219, 55, &box));
    EXPECT_EQ(box.left, 40);        // apex at x - a
    EXPECT_TRUE(canvas.set(40, 50));
    EXPECT_TRUE(canvas.set(60, 45));
    EXPECT_FALSE(canvas.set(61, 50));
    ASSERT_TRUE(inkIn(0, 56, 219, 219, &box));
    EXPECT_EQ(box.top, 61);         // the stroke under it
    EXPECT_EQ(box.bottom, 61);
    // The first drawing has to go, or its apex at 40 would mix with the one of the other
    // direction.
    canvas.clear();
    mrkGreaterEqual(canvas.dc(), {50, 50}, 11, 11, 1);
    EXPECT_TRUE(canvas.set(59, 50));   // apex at x + a (the last point is not painted)
    ASSERT_TRUE(inkIn(0, 45, 219, 55, &box));
    EXPECT_EQ(box.left, 40);
}

TEST_F(Markers, SizesOfZeroOrLessDrawNothing)
{
    mrkSetDeviceRes(1);
    HDC dc = canvas.dc();
    // For cross, diamond and check one bad measure is paired with a good one, since either alone
    // has to stop the drawing.
    for (int s : {0, -1, -40}) {
        mrkDot(dc, {100, 100}, s);
        mrkCross(dc, {100, 100}, s, 10, 0.0);
        mrkCross(dc, {100, 100}, 10, s, 0.5);
        mrkPlus(dc, {100, 100}, s, s, 0.0);
        mrkDash(dc, {100, 100}, s, 0.0);
        mrkDivide(dc, {100, 100}, s, 0.0);
        mrkTriangle(dc, {100, 100}, s, 0.0, 46);
        mrkDiamond(dc, {100, 100}, s, 10, 0.0);
        mrkDiamond(dc, {100, 100}, 10, s, 0.3);
        mrkCheck(dc, {100, 100}, s, 10, 0.0);
        mrkGreaterEqual(dc, {100, 100}, s, s, 1);
    }
    EXPECT_EQ(canvas.countSet(), 0);
}

TEST_F(Markers, FarCoordinatesAreDrawnWhereTheyAre)
{
    // Page positions beyond 32767 used to wrap to 16 bits.
    SetWindowOrgEx(canvas.dc(), 40000, 40000, nullptr);
    // With the origin at 40000, page position 40040 falls on pixel 40: 40050 less the radius 10.
    mrkDot(canvas.dc(), {40050, 40050}, 10);
    RECT box;
    ASSERT_TRUE(canvas.inkBox(&box));
    EXPECT_EQ(box.left, 40);
    EXPECT_EQ(box.top, 40);
    EXPECT_EQ(box.right, 74);   // to x + r + pw = 40075, exclusive
    canvas.clear();
    drwDiamondRect(canvas.dc(), 40040, 40040, 40060, 40080);
    ASSERT_TRUE(canvas.inkBox(&box));
    EXPECT_EQ(box.left, 40);
    EXPECT_EQ(box.top, 40);
    // The outline includes its far corners, unlike the dot above, so 60 and 80 themselves are
    // inked.
    EXPECT_EQ(box.right, 60);
    EXPECT_EQ(box.bottom, 80);
    EXPECT_TRUE(canvas.set(50, 40));   // top corner at the centre x
    EXPECT_TRUE(canvas.set(40, 60));   // left corner at the centre y
}

TEST_F(Markers, PlusCrossCheckAndHandles)
{
    mrkSetDeviceRes(1);
    mrkPlus(canvas.dc(), {50, 50}, 5, 7, 0.0);
    RECT box;
    ASSERT_TRUE(canvas.inkBox(&box));
    // Half lengths 5 and 7 reach equally far both ways, because the added pixel makes up for the
    // end point that is not drawn.
    EXPECT_EQ(box.left, 45);
    EXPECT_EQ(box.right, 55);
    EXPECT_EQ(box.top, 43);
    EXPECT_EQ(box.bottom, 57);
    canvas.clear();
    mrkCross(canvas.dc(), {50, 50}, 5, 5, 0.0);
    EXPECT_TRUE(canvas.set(45, 45));
    EXPECT_TRUE(canvas.set(55, 55));
    EXPECT_TRUE(canvas.set(45, 55));
    canvas.clear();
    mrkCheck(canvas.dc(), {100, 100}, 20, 20, 0.0);   // (90, 90), (100, 110), (120, 80) moved (-5, 5)
    EXPECT_TRUE(canvas.set(85, 95));
    EXPECT_TRUE(canvas.set(95, 115));
    canvas.clear();
    mrkSetDeviceRes(0);
    // Mode 2 draws no handle, while mode 0 draws one of half size 46, the size dcHandleSize gives
    // at zoom 100.
    drwHandle(canvas.dc(), {100, 100}, 2);
    EXPECT_EQ(canvas.countSet(), 0);
    drwHandle(canvas.dc(), {100, 100}, 0);   // half sizes 46: (54, 54)-(146, 146)
    ASSERT_TRUE(canvas.inkBox(&box));
    EXPECT_EQ(box.left, 54);
    EXPECT_EQ(box.top, 54);
}

TEST(BezierHits, ToleranceOneNeverHits)
{
    // The point lies exactly on the curve, so the tolerance alone decides that there is no hit.
    PagePoint p = {150, 0};
    EXPECT_FALSE(geoHitBezierSeg(&p, 1, {0, 0}, {100, 0}, {200, 0}, {300, 0}));
    EXPECT_FALSE(geoHitBezierSeg(&p, 0, {0, 0}, {100, 0}, {200, 0}, {300, 0}));
    EXPECT_FALSE(geoHitBezierSeg(&p, 5, {7, 7}, {7, 7}, {7, 7}, {7, 7}));   // no length
}

TEST(BezierHits, HitMovesThePointOntoTheCurve)
{
    PagePoint p = {150, 3};
    // Evenly spaced control points on a line: the curve runs at 300u.
    ASSERT_TRUE(geoHitBezierSeg(&p, 5, {0, 0}, {100, 0}, {200, 0}, {300, 0}));
    // The point is replaced by one on the curve within the tolerance, not necessarily the nearest:
    // (150, 0) is on the curve too.
    EXPECT_EQ(p.x, 145);
    EXPECT_EQ(p.y, 0);
    PagePoint away = {150, 30};
    EXPECT_FALSE(geoHitBezierSeg(&away, 5, {0, 0}, {100, 0}, {200, 0}, {300, 0}));
}

TEST(BezierHits, ChainAnswersTheFirstSegmentHit)
{
    // Neighbouring segments share an end point, so seven points make two segments, starting at
    // indexes 0 and 3.
    const PagePoint chain[7] = {{0, 0}, {100, 0}, {200, 0}, {300, 0},
                                {300, 100}, {300, 200}, {300, 300}};
    PagePoint p = {298, 150};
    // The answer is the index of the segment's first point, not the number of the segment.
    EXPECT_EQ(geoHitBezierChain(&p, 5, chain, 7), 3);
    EXPECT_EQ(p.x, 300);
    PagePoint q = {150, 0};
    // Three points make no complete segment; with six, the first is complete and the two left over
    // are ignored.
    EXPECT_EQ(geoHitBezierChain(&q, 5, chain, 3), -1);
    EXPECT_EQ(geoHitBezierChain(&q, 5, chain, 6), 0);
    PagePoint r = {1000, 1000};
    EXPECT_EQ(geoHitBezierChain(&r, 5, chain, 7), -1);
}

TEST_F(Markers, DiamondsOnThePixelGridAndTurned)
{
    // The last two arguments are half sizes: 50 - 10 to 50 + 10 across, 50 - 12 to 50 + 12 down.
    drwDiamond(canvas.dc(), 50, 50, 10, 12);
    RECT box;
    ASSERT_TRUE(canvas.inkBox(&box));
    EXPECT_EQ(box.left, 40);
    EXPECT_EQ(box.right, 60);
    EXPECT_EQ(box.top, 38);
    EXPECT_EQ(box.bottom, 62);
    canvas.clear();
    // A quarter turn swaps the half width and height.
    mrkDiamond(canvas.dc(), {100, 100}, 10, 20, kGeoPi / 2);
    ASSERT_TRUE(canvas.inkBox(&box));
    EXPECT_EQ(box.left, 80);
    EXPECT_EQ(box.right, 120);
    EXPECT_EQ(box.top, 90);
    EXPECT_EQ(box.bottom, 110);
    canvas.clear();
    mrkTriangle(canvas.dc(), {100, 100}, 100, kGeoPi, 46);   // turned half way: points down
    ASSERT_TRUE(canvas.inkBox(&box));
    // The base is now 29 above the centre and the apex 58 below it, the earlier 42 and 129
    // mirrored about 100.
    EXPECT_EQ(box.top, 71);
    EXPECT_EQ(box.bottom, 158);
}
