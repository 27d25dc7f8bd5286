/*
 * Checks the integer geometry helpers: rounding, rectangles, angles, points, lines and flag words.
 * Most tests run a table of inputs against results worked out by hand, and many cases sit just
 * where a rule changes: a half, a touching edge, a zero length or a product beyond 32 bits. The y
 * axis grows downwards, so a positive rotation turns clockwise as seen on the page. The helpers
 * write through pointers and often in place, so several tests fill the outputs beforehand to show
 * whether a call stores anything.
 */
#include <gtest/gtest.h>
#include <climits>
#include <cmath>
#include <vector>
#include "foundation/geo.h"

namespace {
PageRect R(int32_t l, int32_t t, int32_t r, int32_t b) { return PageRect{l, t, r, b}; }
PagePoint P(int32_t x, int32_t y) { return PagePoint{x, y}; }

void expectRect(const PageRect& r, int32_t l, int32_t t, int32_t rt, int32_t b)
{
    EXPECT_EQ(r.left, l);
    EXPECT_EQ(r.top, t);
    EXPECT_EQ(r.right, rt);
    EXPECT_EQ(r.bottom, b);
}
}  // namespace

TEST(GeoRound, HalvesGoAwayFromZero)
{
    struct Case {
        double v;
        // Values beyond the int32 range stop at its ends instead of wrapping.
        int32_t expected;
    } cases[] = {{2.5, 3}, {-2.5, -3}, {2.4999, 2}, {-0.4, 0}, {0.5, 1}, {-0.5, -1},
                 {0.0, 0}, {1e12, INT32_MAX}, {-1e12, INT32_MIN}};
    for (const Case& c : cases) EXPECT_EQ(geoRound(c.v), c.expected) << c.v;
}

TEST(GeoMulDiv, RoundsHalvesAwayAndAnswersMinusOneForZeroOrOverflow)
{
    struct Case {
        // The result is a x b / c: 30 / 20 = 1.5 gives 2, and 3 x 1440 / 384 = 11.25 gives 11.
        // Overflow is judged on the quotient, so INT32_MAX x 3 / 3 is fine although the product
        // needs more than 32 bits. As -1 can also be a true quotient, it does not prove an error.
        int32_t a, b, c, expected;
    } cases[] = {
        {30, 1, 20, 2},     {-30, 1, 20, -2},   {29, 1, 20, 1},     {1, 1440, 96, 15},
        {3, 1440, 384, 11}, {1, 1, 0, -1},      {0, 5, 0, -1},      {INT32_MAX, 2, 1, -1},
        {INT32_MAX, 3, 3, INT32_MAX},           {100000, 100000, 100000, 100000},
        {7, 1, -2, -4},     {-7, -1, 2, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(geoMulDiv(c.a, c.b, c.c), c.expected) << c.a << " " << c.b << " " << c.c;
}

TEST(GeoRect, CentreShiftsTowardsMinusInfinity)
{
    // The edges add up to -3, and a shift by one gives -2 where a division would give -1. For 0
    // and 3 both ways give 1.
    PageRect r = R(-3, -3, 0, 0);
    PagePoint c;
    rcCenter(&r, &c);
    EXPECT_EQ(c.x, -2);
    EXPECT_EQ(c.y, -2);
    r = R(0, 0, 3, 5);
    rcCenter(&r, &c);
    EXPECT_EQ(c.x, 1);
    EXPECT_EQ(c.y, 2);
}

TEST(GeoRect, ScaleAboutCentreTruncatesAnOddWidth)
{
    // The width becomes 5 and half of it is cut to 2, so the result runs from 5 - 2 to 5 + 2 and
    // is only 4 wide.
    PageRect r = R(0, 0, 10, 10);
    rcScaleAboutCentre(&r, 0.5, 0.5);
    expectRect(r, 3, 3, 7, 7);
    r = R(0, 0, 10, 20);
    rcScaleAboutCentre(&r, 2, 0.5);
    expectRect(r, -5, 5, 15, 15);
}

TEST(GeoRect, EmptinessUnionOverlapAndContainment)
{
    // Empty means that two opposite edges are equal. An inverted rectangle has a width of -10,
    // which is not zero.
    PageRect inverted = R(10, 0, 0, 10);
    EXPECT_FALSE(rcIsEmpty(&inverted));
    PageRect flat = R(0, 5, 10, 5);
    EXPECT_TRUE(rcIsEmpty(&flat));

    // The union takes an all-zero rectangle as the point (0, 0) and stretches to include it; it is
    // not skipped as empty.
    PageRect zero = R(0, 0, 0, 0), other = R(10, 10, 20, 20), u;
    EXPECT_EQ(rcUnion(&u, &zero, &other), 1);
    expectRect(u, 0, 0, 20, 20);

    PageRect a = R(0, 0, 10, 10), b = R(10, 0, 20, 10), c = R(5, 5, 15, 15), out;
    // Sharing the edge x = 10 is no overlap, whereas the point test below counts the right edge as
    // inside.
    EXPECT_FALSE(rcOverlaps(&a, &b));
    EXPECT_TRUE(rcIntersect(&out, &a, &c));
    expectRect(out, 5, 5, 10, 10);
    // Filled beforehand to show that a failed intersection stores zeros instead of leaving the old
    // values.
    out = R(1, 2, 3, 4);
    EXPECT_FALSE(rcIntersect(&out, &a, &b));
    expectRect(out, 0, 0, 0, 0);
    // The output may be one of the inputs.
    EXPECT_TRUE(rcIntersect(&a, &a, &c));
    expectRect(a, 5, 5, 10, 10);

    PageRect box = R(0, 0, 10, 10);
    EXPECT_TRUE(rcContainsPt(&box, P(10, 5)));
    EXPECT_FALSE(rcContainsPt(&box, P(11, 5)));
    PageRect inner = R(0, 0, 10, 3);
    EXPECT_TRUE(rcInside(&inner, &box));
    PageRect poking = R(0, 0, 11, 3);
    EXPECT_FALSE(rcInside(&poking, &box));
}

TEST(GeoRect, HitEdgeReportsTopAndBottomBeforeTheSides)
{
    // The answers are 1 left, 2 top, 3 right, 4 bottom and 0 for none. The reach of 5 is
    // inclusive: y = 105 still hits the top and 106 does not. The corner (100, 100) lies on two
    // edges and answers 2.
    PageRect r = R(100, 100, 200, 300);
    struct Case {
        PagePoint p;
        int16_t expected;
    } cases[] = {{{100, 100}, 2}, {{200, 300}, 4}, {{95, 200}, 1}, {{205, 200}, 3},
                 {{150, 200}, 0}, {{150, 94}, 0},  {{150, 106}, 0}, {{150, 105}, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(rcHitEdge(&r, c.p, 5), c.expected) << c.p.x << "," << c.p.y;
}

TEST(GeoRect, AlignToByFlags)
{
    PageRect ref = R(0, 0, 100, 200);
    // Bit 1 centres across and bit 2 moves to the right edge; both together, or either with 0x100,
    // leave it at the left. Bits 8 and 16 do the same downwards. A 10 unit square in 100 x 200
    // gives (100 - 10) / 2 = 45, 100 - 10 = 90, (200 - 10) / 2 = 95 and 200 - 10 = 190.
    struct Case {
        int16_t flags;
        int32_t left, top;
    } cases[] = {{0, 0, 0},      {1, 45, 0},     {2, 90, 0},     {3, 0, 0},     {0x101, 0, 0},
                 {0x102, 0, 0},  {8, 0, 95},     {16, 0, 190},   {0x11, 45, 190}, {0x0A, 90, 95}};
    for (const Case& c : cases) {
        PageRect r = R(500, 500, 510, 510);
        rcAlignTo(&r, &ref, c.flags);
        expectRect(r, c.left, c.top, c.left + 10, c.top + 10);
    }
}

TEST(GeoRect, FitIntoKeepsSmallRectanglesUnlessAskedToGrow)
{
    PageRect frame = R(0, 0, 100, 100);
    PageRect small = R(0, 0, 10, 20);
    // It fits already and keeps its size; flags 0x09 centre it on both axes, at (100 - 10) / 2 =
    // 45 and (100 - 20) / 2 = 40.
    rcFitInto(&small, &frame, 0, 0x09);
    expectRect(small, 45, 40, 55, 60);

    PageRect grow = R(0, 0, 10, 20);
    // Mode 2 enlarges by the smaller of 100 / 10 and 100 / 20, so 5, and the proportions stay.
    rcFitInto(&grow, &frame, 2, 0);
    EXPECT_EQ(grow.bottom - grow.top, 100);
    EXPECT_EQ(grow.right - grow.left, 50);
    EXPECT_EQ(grow.top, 0);

    PageRect big = R(0, 0, 400, 200);
    // A rectangle that is too large shrinks in mode 0 as well: 100 / 400 is the smaller factor,
    // giving 100 x 50.
    rcFitInto(&big, &frame, 0, 0);
    EXPECT_EQ(big.right - big.left, 100);
    EXPECT_EQ(big.bottom - big.top, 50);

    PageRect stretch = R(5, 5, 6, 6);
    // Mode 4 takes the whole frame and does not keep proportions.
    rcFitInto(&stretch, &frame, 4, 0);
    expectRect(stretch, 0, 0, 100, 100);
}

TEST(GeoRect, MapBetweenScalesTheSizeAndFollowsTheCentre)
{
    PageRect oldFrame = R(0, 0, 100, 100), newFrame = R(0, 0, 200, 100);
    PageRect inner = R(40, 40, 60, 60), out;
    rcMapBetween(&oldFrame, &newFrame, &inner, &out);
    // Width doubles, the centre moves with the frame's centre (by 50, doubled).
    expectRect(out, 130, 40, 170, 60);
    // An old frame without a size gives no scale to work with; the inner rectangle then keeps its
    // width of 20.
    PageRect flat = R(0, 0, 0, 0);
    rcMapBetween(&flat, &newFrame, &inner, &out);
    EXPECT_EQ(out.right - out.left, 20);
}

TEST(GeoRect, EllipseContainsIsExactForLargeRectangles)
{
    PageRect small = R(-10, -10, 10, 10);
    EXPECT_TRUE(rcEllipseContains(&small, P(0, 0)));
    // With both half axes 10 the test is x² + y² < 100: 49 + 49 = 98 is inside, 64 + 64 = 128 is
    // not.
    EXPECT_TRUE(rcEllipseContains(&small, P(7, 7)));
    EXPECT_FALSE(rcEllipseContains(&small, P(10, 0)));  // on the ellipse: not inside
    EXPECT_FALSE(rcEllipseContains(&small, P(8, 8)));
    // Products far beyond 64 bits: a = b = 2e8, so a^2 b^2 is about 1.6e33.
    PageRect huge = R(-200000000, -200000000, 200000000, 200000000);
    EXPECT_TRUE(rcEllipseContains(&huge, P(199999999, 0)));
    EXPECT_FALSE(rcEllipseContains(&huge, P(200000000, 0)));
    // 2e8 divided by the root of 2 is about 141421356.24, so one unit decides between inside and
    // outside. Rounded arithmetic could get this wrong.
    EXPECT_TRUE(rcEllipseContains(&huge, P(141421356, 141421356)));
    EXPECT_FALSE(rcEllipseContains(&huge, P(141421357, 141421357)));
}

TEST(GeoRect, TwoPointsQuadKindAndRotatedBounds)
{
    PageRect r;
    // The corners may come in any order; the edges are sorted. The call below fails because the
    // points share y = 0 and leave no height.
    EXPECT_TRUE(rcFromTwoPts(P(10, 0), P(0, 5), &r));
    expectRect(r, 0, 0, 10, 5);
    EXPECT_FALSE(rcFromTwoPts(P(10, 0), P(0, 0), &r));

    PagePoint square[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    PagePoint oblong[4] = {{0, 0}, {0, 20}, {10, 20}, {10, 0}};
    // One corner is a single unit off the axis, which is enough for the answer 0.
    PagePoint skew[4] = {{0, 0}, {10, 1}, {10, 10}, {0, 10}};
    EXPECT_EQ(rcQuadKind(square), 1);
    EXPECT_EQ(rcQuadKind(oblong), 2);
    EXPECT_EQ(rcQuadKind(skew), 0);

    PageRect box = R(-10, -20, 10, 20);
    // A quarter turn swaps the half width 10 and the half height 20.
    rcRotateBound(&box, kGeoPi / 2);
    expectRect(box, -20, -10, 20, 10);
    PageRect corner = R(0, 0, 30, 40);
    EXPECT_DOUBLE_EQ(rcFarthestCorner(&corner, P(0, 0)), 50.0);
}

TEST(GeoAngle, NormalisingAndDirections)
{
    // Whole angles are in tenths of a degree, so a full turn is 3600 and the result lies in 0 to
    // 3599; geoNormDeg works in plain degrees.
    EXPECT_EQ(geoNormAngle(-1), 3599);
    EXPECT_EQ(geoNormAngle(7200), 0);
    EXPECT_EQ(geoNormAngle(-7201), 3599);
    EXPECT_EQ(geoNormAngle(3600), 0);
    EXPECT_DOUBLE_EQ(geoNormDeg(360.0), 0.0);
    EXPECT_DOUBLE_EQ(geoNormDeg(-90.0), 270.0);

    // Here 90 degrees points to larger y, which is down the page. geoPolarToPt below uses the
    // opposite sense, so an angle cannot go from one to the other without changing its sign.
    EXPECT_NEAR(geoAngleOfPts(P(0, 0), P(0, 10)), 90.0, 1e-6);
    EXPECT_EQ(geoAngleOfPts(P(0, 0), P(-5, 0)), 180.0);
    EXPECT_EQ(geoAngleOfPts(P(0, 0), P(5, 0)), 0.0);
    // Two equal points have no direction and answer 0.
    EXPECT_EQ(geoAngleOfPts(P(3, 3), P(3, 3)), 0.0);
    EXPECT_NEAR(geoAngleOfPts(P(0, 0), P(0, -10)), 270.0, 1e-6);

    PagePoint q;
    geoPolarToPt(100, 90, &q);
    EXPECT_EQ(q.x, 0);
    EXPECT_EQ(q.y, -100);  // y up: 90 degrees points up the page
}

TEST(GeoAngle, RotationTurnsClockwiseOnThePage)
{
    PagePoint p[2] = {{1000, 0}, {0, 1000}};
    // x' = x cos - y sin and y' = x sin + y cos, so (1000, 0) goes to (0, 1000).
    geoRotatePts(p, 2, kGeoPi / 2);
    EXPECT_EQ(p[0].x, 0);
    EXPECT_EQ(p[0].y, 1000);
    EXPECT_EQ(p[1].x, -1000);
    EXPECT_EQ(p[1].y, 0);

    PagePoint a[1] = {{110, 100}};
    geoRotatePtsAbout(a, 1, P(100, 100), kGeoPi);
    EXPECT_EQ(a[0].x, 90);
    EXPECT_EQ(a[0].y, 100);
}

TEST(GeoAngle, CosSinOfLongVectorsUseWideArithmetic)
{
    double c = 7, s = 7;
    // A vector without length gives no angle: the answer is 0 and both outputs keep their old
    // values.
    EXPECT_EQ(geoAngleCosSin(P(0, 0), P(1, 0), &c, &s), 0);
    EXPECT_EQ(c, 7);
    struct Case {
        PagePoint a, b;
        // The sine is (a.y b.x - a.x b.y) / (|a| |b|), so turning from the x axis towards positive
        // y gives -1. In the last case 16e12 + 9e12 over 25e12 gives 1.
        double c, s;
    } cases[] = {
        {{100, 0}, {100, 0}, 1, 0},
        {{100, 0}, {-100, 0}, -1, 0},
        {{100, 0}, {0, 100}, 0, -1},
        // Squares of 100000 overflow int32.
        {{100000, 0}, {0, 100000}, 0, -1},
        {{3000000, 4000000}, {4000000, -3000000}, 0, 1},
    };
    for (const Case& k : cases) {
        ASSERT_EQ(geoAngleCosSin(k.a, k.b, &c, &s), 1);
        EXPECT_NEAR(c, k.c, 1e-12);
        EXPECT_NEAR(s, k.s, 1e-12);
    }
}

TEST(GeoPoint, AlongBeyondProjectAndCrossStroke)
{
    PagePoint out;
    // The distance is 50, so 10 units are a fifth of the way: (6, 8). ptBeyond adds the same step
    // after the second point.
    ptAlong(P(0, 0), P(30, 40), 10, &out);
    EXPECT_EQ(out.x, 6);
    EXPECT_EQ(out.y, 8);
    ptBeyond(P(0, 0), P(30, 40), 10, &out);
    EXPECT_EQ(out.x, 36);
    EXPECT_EQ(out.y, 48);
    // Equal points give no direction, so the start point is returned.
    ptAlong(P(5, 5), P(5, 5), 10, &out);
    EXPECT_EQ(out.x, 5);
    ptProject(P(0, 0), P(100, 0), P(40, 77), &out);
    EXPECT_EQ(out.x, 40);
    EXPECT_EQ(out.y, 0);
    // A long segment whose dot product exceeds int32.
    ptProject(P(0, 0), P(2000000, 0), P(1500000, 9), &out);
    EXPECT_EQ(out.x, 1500000);
    EXPECT_EQ(geoHypot(3, 4), 5);
    EXPECT_EQ(geoHypot(0, 0), 0);

    PagePoint stroke[2];
    // Half of the width 11 is cut to 5. The stroke stands across the line at its second point.
    geoCrossStroke(P(0, 0), P(100, 0), 11, stroke);
    EXPECT_EQ(stroke[0].x, 100);
    EXPECT_EQ(stroke[0].y, 5);
    EXPECT_EQ(stroke[1].y, -5);
}

TEST(GeoPoint, InflateAndMapSegment)
{
    PagePoint sq[4] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    // Each side of the bounding box moves out by 10 across and 20 downwards, and the points follow
    // their side.
    ptsInflate(sq, 4, 10, 20);
    EXPECT_EQ(sq[0].x, -10);
    EXPECT_EQ(sq[0].y, -20);
    EXPECT_EQ(sq[2].x, 110);
    EXPECT_EQ(sq[2].y, 120);
    PagePoint flat[2] = {{0, 0}, {100, 0}};
    ptsInflate(flat, 2, 10, 10);  // no height: unchanged
    EXPECT_EQ(flat[1].x, 100);

    PagePoint fig[2] = {{50, 0}, {100, 0}};
    // Carries the figure along as one segment is laid onto another: here a quarter turn and a
    // doubling, so the point at 50 lands at 100 on the y axis.
    ptsMapSegment(fig, 2, P(0, 0), P(100, 0), P(0, 0), P(0, 200));
    EXPECT_EQ(fig[0].x, 0);
    EXPECT_EQ(fig[0].y, 100);
    EXPECT_EQ(fig[1].x, 0);
    EXPECT_EQ(fig[1].y, 200);
}

TEST(GeoLine, OrientationAndCrossingAtLargeCoordinates)
{
    struct Case {
        PagePoint p0, p1, p2;
        // Points on one line are told apart by place: -1 lies behind p0, 1 lies beyond p1 and 0
        // lies between them.
        int expected;
    } cases[] = {
        {{0, 0}, {10, 0}, {10, 10}, 1},
        {{0, 0}, {10, 0}, {10, -10}, -1},
        {{0, 0}, {10, 0}, {-5, 0}, -1},
        {{0, 0}, {10, 0}, {20, 0}, 1},
        {{0, 0}, {10, 0}, {5, 0}, 0},
        // Cross products near 4e18: wrong in 32 bits.
        {{0, 0}, {2000000000, 0}, {2000000000, 1000000000}, 1},
        {{-1000000000, 0}, {1000000000, 1}, {0, -1000000000}, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(geoCcw(c.p0, c.p1, c.p2), c.expected);
    EXPECT_TRUE(geoSegmentsCross(P(0, 0), P(10, 10), P(0, 10), P(10, 0)));
    EXPECT_TRUE(geoSegmentsCross(P(0, 0), P(10, 0), P(10, 0), P(20, 5)));  // touching
    EXPECT_FALSE(geoSegmentsCross(P(0, 0), P(10, 0), P(0, 1), P(10, 1)));
}

TEST(GeoLine, PointOnLine)
{
    struct Case {
        int32_t px, py, qx, qy, tx, ty;
        // 0 is off the line, 1 before the first point, 2 on the segment with its ends and 3 past
        // the second point. The order matters: with the ends exchanged 105 is before the start. If
        // both ends are equal the answer is 0, even for that same point.
        int expected;
    } cases[] = {
        {5, 5, 5, 5, 5, 5, 0},   {5, 5, 5, 5, 6, 5, 0},     {0, 0, 100, 0, 50, 0, 2},
        {0, 0, 100, 0, 0, 0, 2}, {0, 0, 100, 0, 100, 0, 2}, {0, 0, 100, 0, -5, 0, 1},
        {0, 0, 100, 0, 105, 0, 3}, {0, 0, 100, 0, 50, 1, 0}, {100, 0, 0, 0, 105, 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(geoPntOnLine(c.px, c.py, c.qx, c.qy, c.tx, c.ty), c.expected);
    // A point 30 units off is within the tolerance of 40; one 300 off is not.
    EXPECT_EQ(geoPntOnLineTol(0, 0, 1000, 0, 500, 30, 40), 2);
    EXPECT_EQ(geoPntOnLineTol(0, 0, 1000, 0, 500, 300, 40), 0);
    // A tolerance of 0 acts as one page unit instead of dividing by zero.
    EXPECT_EQ(geoPntOnLineTol(0, 0, 1000, 0, 500, 0, 0), 2);
}

TEST(GeoFlags, SetToggleAndLineStyles)
{
    EXPECT_EQ(geoSetFlag16(0x10, 0x03, 1), 0x13);
    EXPECT_EQ(geoSetFlag16(0x13, 0x03, 0), 0x10);
    EXPECT_EQ(geoSetFlag(0x10000, 0x1, 1), 0x10001);
    int16_t w = 0x5;
    // Toggling is an exclusive or: 0x5 ^ 0x6 = 0x3.
    geoToggleFlag16(&w, 0x6);
    EXPECT_EQ(w, 0x3);

    struct Case {
        int code;
        int32_t width;
        int16_t style;
    } cases[] = {{0, 10, 0}, {1, 30, 0}, {2, 40, 0}, {3, 10, 0}, {4, 1, 1},
                 {5, 1, 2},  {6, 1, 3},  {7, 1, 5},  {11, 1, 5}, {15, 1, 5}};
    for (const Case& c : cases) {
        // Neither output may keep this -1, which proves that both are stored for each code.
        int32_t width = -1;
        int16_t style = -1;
        // Other bits of the style word do not take part.
        geoLineStyleToPen((c.code << 8) | 0xF0FF, &width, &style);
        EXPECT_EQ(width, c.width) << c.code;
        EXPECT_EQ(style, c.style) << c.code;
        EXPECT_EQ(geoLineStyleToPenStyle(c.code << 8), c.style);
    }
    PagePoint pair[2] = {}, out = {7, 9};
    // Answers 1 and leaves the output point as it was.
    EXPECT_EQ(geoStubPoint(pair, pair, &out), 1);
    EXPECT_EQ(out.x, 7);
}

TEST(GeoRound, SaturatesWithoutLeavingTheInt32Range)
{
    // Just above INT32_MIN in magnitude: the negative side rounds away from
    // zero onto INT32_MIN rather than converting an out-of-range value.
    struct Case {
        double v;
        // The limits apply after rounding: -2147483647.5 goes away from zero to exactly INT32_MIN.
        int32_t expected;
    } cases[] = {{-2147483647.4, -2147483647}, {-2147483647.5, INT32_MIN},
                 {-2147483647.6, INT32_MIN},   {2147483646.5, INT32_MAX},
                 {2147483646.4, 2147483646}};
    for (const Case& c : cases) EXPECT_EQ(geoRound(c.v), c.expected) << c.v;
    // NaN fails both range comparisons, so it needs an answer of its own: 0.
    EXPECT_EQ(geoRound(std::nan("")), 0);
}

TEST(GeoRect, EdgeMovesMarginsAndCorners)
{
    struct Case {
        const char* what;
        // Holds a copy of the result, so r can be used again for the next case.
        PageRect got, want;
    };
    PageRect r;
    std::vector<Case> cases;
    r = R(0, 0, 10, 10);
    rcInflate(&r, 2, -3);
    cases.push_back({"inflate", r, R(-2, 3, 12, 7)});
    r = R(0, 0, 100, 100);
    PageRect m = R(1, 2, 3, 4);
    // The last argument chooses the direction: 1 moves each edge out by its own margin, 0 moves it
    // in, so the right edge goes to 103 or 97.
    rcApplyMargins(&r, &m, 1);
    cases.push_back({"margins grow", r, R(-1, -2, 103, 104)});
    r = R(0, 0, 100, 100);
    rcApplyMargins(&r, &m, 0);
    cases.push_back({"margins shrink", r, R(1, 2, 97, 96)});
    r = R(0, 0, 10, 20);
    rcCenterOn(&r, P(100, 100));
    cases.push_back({"centre on point", r, R(95, 90, 105, 110)});
    r = R(0, 0, 10, 20);
    PageRect ref = R(-3, -3, 0, 0);  // its centre is (-2, -2)
    rcCenterOnRect(&r, &ref);
    cases.push_back({"centre on rect", r, R(-7, -12, 3, 8)});
    rcAroundPoint(&r, P(5, 5), 2, 3);
    cases.push_back({"around point", r, R(3, 2, 7, 8)});
    r = R(1, 2, 3, 4);
    rcTranspose(&r);
    cases.push_back({"transpose", r, R(2, 1, 4, 3)});
    r = R(5, 5, 5, 40);
    PageRect frame = R(0, 0, 100, 100);
    rcScaleToFit(&r, &frame);  // no width: nothing to scale
    cases.push_back({"scale to fit, no width", r, R(5, 5, 5, 40)});
    r = R(0, 0, 10, 20);
    // The factor is the smaller of 100 / 10 and 100 / 20, so 5. The rectangle grows to 50 x 100
    // about its own centre (5, 10) and is not moved into the frame.
    rcScaleToFit(&r, &frame);
    cases.push_back({"scale to fit", r, R(-20, -40, 30, 60)});
    r = R(100, 100, 120, 140);
    // The pivot is the top left corner. The height of 40 turns to the left of it and the width of
    // 20 below it.
    rcRotateBoundAbout(&r, P(100, 100), kGeoPi / 2);
    cases.push_back({"rotate bound about", r, R(60, 100, 100, 120)});
    r = R(0, 0, 10, 10);
    rcOffset(&r, -5, 7);
    cases.push_back({"offset", r, R(-5, 7, 5, 17)});
    for (const Case& c : cases) {
        EXPECT_EQ(c.got.left, c.want.left) << c.what;
        EXPECT_EQ(c.got.top, c.want.top) << c.what;
        EXPECT_EQ(c.got.right, c.want.right) << c.what;
        EXPECT_EQ(c.got.bottom, c.want.bottom) << c.what;
    }

    PageRect box = R(1, 2, 30, 40);
    PagePoint c4[4], tl[3], br[3];
    rcToCorners(&box, c4);
    rcTopLeftEdgePts(&box, tl);
    rcBottomRightEdgePts(&box, br);
    const PagePoint corners[4] = {{1, 2}, {30, 2}, {30, 40}, {1, 40}};
    // Each triple is an open line of three points around one corner; the two lines meet at their
    // ends and so cover the whole outline.
    const PagePoint light[3] = {{1, 40}, {1, 2}, {30, 2}};
    const PagePoint dark[3] = {{30, 2}, {30, 40}, {1, 40}};
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(ptEqual(c4[i].x, c4[i].y, corners[i].x, corners[i].y));
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(ptEqual(tl[i].x, tl[i].y, light[i].x, light[i].y)) << i;
        EXPECT_TRUE(ptEqual(br[i].x, br[i].y, dark[i].x, dark[i].y)) << i;
    }
    int32_t w, h;
    PageRect inverted = R(10, 10, 4, 30);
    // Plain differences: an inverted rectangle gives 4 - 10 = -6, with no absolute value.
    rcSize(&inverted, &w, &h);
    EXPECT_EQ(w, -6);
    EXPECT_EQ(h, 20);
}

TEST(GeoPoint, LerpUnitVectorCentreAndScaleRoundHalvesAway)
{
    PagePoint out;
    ptLerp(P(0, 0), P(5, -5), 0.5, &out);
    EXPECT_EQ(out.x, 3);   // 2.5
    EXPECT_EQ(out.y, -3);  // -2.5
    ptLerp(P(7, 8), P(7, 8), 3.0, &out);
    EXPECT_EQ(out.x, 7);
    EXPECT_EQ(out.y, 8);

    double c = 9, s = 9;
    geoUnitVector(P(1, 1), P(4, -3), &c, &s);
    EXPECT_DOUBLE_EQ(c, 0.6);
    EXPECT_DOUBLE_EQ(s, -0.8);
    // Without a direction both outputs are set to 0, unlike geoAngleCosSin, which leaves them
    // alone.
    geoUnitVector(P(1, 1), P(1, 1), &c, &s);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(s, 0);

    PagePoint pts[3] = {{-3, 5}, {0, -1}, {-1, 2}};
    // The centre lies between the smallest and the largest coordinate: for y that is (-1 + 5) / 2
    // = 2.
    ptsCentre(pts, 3, &out);
    EXPECT_EQ(out.x, -2);  // (-3 + 0) shifted: towards minus infinity
    EXPECT_EQ(out.y, 2);
    PagePoint half[2] = {{5, -5}, {3, -3}};
    // The halves 2.5 and 1.5 become 3 and 2, and their negatives -3 and -2.
    ptsScale(half, 2, 0.5, 0.5);
    EXPECT_EQ(half[0].x, 3);
    EXPECT_EQ(half[0].y, -3);
    EXPECT_EQ(half[1].x, 2);
    EXPECT_EQ(half[1].y, -2);
    EXPECT_EQ(ptDot(P(3, -4), P(2, 5)), -14);
    EXPECT_EQ(ptLength(P(0, 0)), 0.0);
    EXPECT_DOUBLE_EQ(ptDistance(P(1, 1), P(4, 5)), 5.0);
}

TEST(GeoAngle, DegreesFromArcTangentAndRoundedTurns)
{
    struct Case {
        double y, x, deg;
    } cases[] = {{0, 1, 0}, {1, 1, 45}, {0, -1, 180}, {-1, 0, 270}, {-1, 1, 315}};
    // The y value comes first, as with atan2, and negative angles are lifted by 360: (-1, 0) gives
    // 270 rather than -90.
    for (const Case& c : cases) EXPECT_NEAR(geoAngleDeg(c.y, c.x), c.deg, 1e-6) << c.y << "," << c.x;

    // Halves of the rotated coordinates go away from zero on both axes.
    PagePoint p[2] = {{1, 0}, {-1, 0}};
    // The two factors are used as given and not normalised: (1, 0) becomes (0.5, 0.5), then (1,
    // 1).
    geoRotatePtsCS(p, 2, 0.5, 0.5);
    EXPECT_EQ(p[0].x, 1);
    EXPECT_EQ(p[0].y, 1);
    EXPECT_EQ(p[1].x, -1);
    EXPECT_EQ(p[1].y, -1);
    PagePoint q[1] = {{110, 100}};
    geoRotatePtsCSAbout(q, 1, P(100, 100), 0.0, 1.0);  // a quarter turn clockwise
    EXPECT_EQ(q[0].x, 100);
    EXPECT_EQ(q[0].y, 110);

    DblPoint d[2] = {{1, 0}, {0.5, -0.25}};
    geoRotateDblPts(d, 2, kGeoPi / 2);
    EXPECT_NEAR(d[0].x, 0, 1e-9);
    EXPECT_NEAR(d[0].y, 1, 1e-9);
    EXPECT_NEAR(d[1].x, 0.25, 1e-9);
    EXPECT_NEAR(d[1].y, 0.5, 1e-9);
    // Scales in place what the rotation left behind: 0.25 x 10 = 2.5.
    geoScaleDblPts(d, 2, 10);
    EXPECT_NEAR(d[1].x, 2.5, 1e-8);
    DblPoint halves[2] = {{2.5, -2.5}, {-0.4, 1.4999}};
    PagePoint ints[2];
    // Rounds like geoRound: 2.5 gives 3, -2.5 gives -3 and 1.4999 gives 1.
    geoDblPtsToInt(ints, halves, 2);
    EXPECT_EQ(ints[0].x, 3);
    EXPECT_EQ(ints[0].y, -3);
    EXPECT_EQ(ints[1].x, 0);
    EXPECT_EQ(ints[1].y, 1);
}
