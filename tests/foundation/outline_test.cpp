/*
 * Checks how arcs, pies, rounded rectangles, polygons and Bezier chains become lists of page
 * points, and how the drawing calls put them on a bitmap. Most builders return a memory block and
 * set a count, and takePoints turns the two into a vector and frees the block. Point counts and
 * pixels depend on the mapping, so the Outlines fixture sets it up first; there 15 page units make
 * one pixel. List builders take angles in tenths of a degree, counter-clockwise from the right,
 * while y grows down the page.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "foundation/drw.h"
#include "foundation/map.h"
#include "foundation/outline.h"
#include "tests/foundation/dibcanvas.h"
#include "tests/support/msgrecorder.h"

namespace {
// Takes a built list into a vector and frees the block. The count is read
// by reference, after the builder in the same call has set it.
std::vector<PagePoint> takePoints(GmHandle h, const int16_t& n)
{
    std::vector<PagePoint> v;
    // A failed builder gives an empty vector, which the tests check before they use front or back.
    if (!h) return v;
    {
        // The lock lives in an inner scope so that it is released before the block is freed.
        GmLock<PagePoint> p(h);
        v.assign(p.get(), p.get() + n);
    }
    gmFree(h);
    return v;
}

bool eq(PagePoint a, PagePoint b) { return a.x == b.x && a.y == b.y; }

// Outline point counts follow the device size: a 96-dpi context at 100 %.
struct Outlines : testing::Test {
    // 80 pixels at 15 page units each cover 1200 page units either way.
    DibCanvas canvas{80, 80};
    void SetUp() override
    {
        dcSetScrollOrg(0, 0);
        dcInitMapping(nullptr);
        dcSetZoomOnDC(canvas.dc(), 100);
    }
    void TearDown() override { dcExitMapping(); }
};
}  // namespace

TEST_F(Outlines, EllipsePointCountFollowsTheDeviceDiagonal)
{
    // The expected counts fit twice the diagonal in pixels: 30 x 40 has a diagonal of 50 and gives
    // 100 points. Tiny sizes stay at 8, huge ones at 3600, and the sign of a size does not matter.
    struct Case {
        int32_t w, h;
        int16_t n;
    } cases[] = {{15, 15, 8},          {0, 0, 8},       {450, 600, 100},  // 30 x 40 px
                 {45000, 60000, 3600}, {-450, 600, 100}};
    for (const Case& c : cases) EXPECT_EQ(geoEllipsePtCount(c.w, c.h), c.n) << c.w;
}

TEST_F(Outlines, QuarterArcOfACircleRunsFromRightToTop)
{
    LeakCheck leaks;
    PageRect r = {1000, 2000, 4000, 5000};  // a = b = 1500, centre (2500, 3500)
    int16_t n;
    std::vector<PagePoint> arc = takePoints(geoArcPts(&r, 0, 900, 0, &n), n);
    ASSERT_GT(arc.size(), 2u);
    EXPECT_TRUE(eq(arc.front(), PagePoint{4000, 3500}));
    EXPECT_TRUE(eq(arc.back(), PagePoint{2500, 2000}));
    for (const PagePoint& p : arc) {
        // Right of the centre and above it, since a smaller y lies higher on the page.
        EXPECT_GE(p.x, 2500);
        EXPECT_LE(p.y, 3500);
    }
    EXPECT_EQ(leaks.delta(), 0);
}

TEST_F(Outlines, ArcAcrossZeroTakesTheRightHalf)
{
    PageRect r = {0, 0, 3000, 2000};  // an ellipse: angles go through parameters
    int16_t n;
    // The start angle is larger than the end angle, so the arc runs from the bottom through 0 at
    // the right and on to the top.
    std::vector<PagePoint> arc = takePoints(geoArcPts(&r, 2700, 900, 0, &n), n);
    ASSERT_GT(arc.size(), 2u);
    EXPECT_TRUE(eq(arc.front(), PagePoint{1500, 2000}));
    EXPECT_TRUE(eq(arc.back(), PagePoint{1500, 0}));
    int32_t maxX = 0;
    for (const PagePoint& p : arc) {
        EXPECT_GE(p.x, 1500);
        maxX = std::max(maxX, p.x);
    }
    // The samples need not hit the rightmost point exactly, so one unit of slack is allowed.
    EXPECT_GE(maxX, 2999);
}

TEST_F(Outlines, FullTurnPieHasNoCentrePoint)
{
    PageRect r = {0, 0, 3000, 3000};
    int16_t full, whole;
    std::vector<PagePoint> a = takePoints(geoPiePts(&r, 0, 3600, 0, &full), full);
    std::vector<PagePoint> b = takePoints(geoPiePts(&r, 0, 0, 0, &whole), whole);
    ASSERT_FALSE(a.empty());
    // Equal angles also mean a whole turn, but that pie gets the centre added as its last point,
    // one more than the pie from 0 to 3600. Its ring closes at the point before, index whole - 2.
    EXPECT_EQ(whole, full + 1);
    EXPECT_TRUE(eq(a.front(), a.back()));  // closed, no centre
    EXPECT_TRUE(eq(b.back(), PagePoint{1500, 1500}));
    EXPECT_TRUE(eq(b[whole - 2], b.front()));

    int16_t n;
    std::vector<PagePoint> q = takePoints(geoPiePts(&r, 0, 900, 0, &n), n);
    EXPECT_TRUE(eq(q.back(), PagePoint{1500, 1500}));
    PageRect bound;
    // The box covers the centre as well as the arc, so it is the whole upper-right quarter.
    ASSERT_TRUE(geoPieBound(&r, 0, 900, 0, &bound));
    EXPECT_EQ(bound.left, 1500);
    EXPECT_EQ(bound.top, 0);
    EXPECT_EQ(bound.right, 3000);
    EXPECT_EQ(bound.bottom, 1500);

    // Angles from two points: right of the centre, then above it.
    std::vector<PagePoint> p = takePoints(geoPiePtsFromPts(0, 0, 3000, 3000, 2900, 1500, 1500, 10, 0, &n), n);
    ASSERT_FALSE(p.empty());
    // Only the direction of the two points counts. Both lie inside the ellipse, yet the arc starts
    // and ends on its edge; the centre comes last, so the end of the arc is at n - 2.
    EXPECT_TRUE(eq(p.front(), PagePoint{3000, 1500}));
    EXPECT_TRUE(eq(p[n - 2], PagePoint{1500, 0}));
}

TEST_F(Outlines, RotationTurnsCounterClockwise)
{
    PageRect r = {0, 0, 200, 100};
    int16_t n;
    // The turn is about the centre (100, 50). The top-left corner is offset by (-100, -50), which
    // a quarter turn makes (-50, 100), giving (50, 150).
    std::vector<PagePoint> c = takePoints(geoRotatedRectPts(&r, 900, &n), n);
    ASSERT_EQ(n, 4);
    EXPECT_TRUE(eq(c[0], PagePoint{50, 150}));  // top-left swings down to the left
    EXPECT_TRUE(eq(c[2], PagePoint{150, -50}));

    std::vector<PagePoint> e = takePoints(geoEllipsePtsRotated(0, 0, 3000, 1500, 900, &n), n);
    PageRect b;
    rcBoundPts(e.data(), n, &b);
    // Width and height trade places; the tolerance covers sampling and rounding.
    EXPECT_NEAR(b.right - b.left, 1500, 2);
    EXPECT_NEAR(b.bottom - b.top, 3000, 2);
}

TEST_F(Outlines, PointsOnTheEllipse)
{
    PageRect r = {0, 0, 400, 200};
    int32_t x = 200, y = 100;
    // The centre gives no direction to follow, so the call returns 0 and leaves the point alone.
    EXPECT_EQ(geoEllipseEdgePt(&r, &x, &y), 0);
    EXPECT_EQ(x, 200);
    x = 200, y = 50;
    EXPECT_EQ(geoEllipseEdgePt(&r, &x, &y), 1);
    EXPECT_EQ(y, 0);
    // The offset from the centre is (10, 10). With half axes 200 and 100 the ray meets the ellipse
    // at about 89.4 in both directions, which rounds to (289, 189).
    x = 210, y = 110;  // along the diagonal ray
    geoEllipseEdgePt(&r, &x, &y);
    EXPECT_EQ(x, 289);
    EXPECT_EQ(y, 189);
    PagePoint p;
    EXPECT_EQ(geoEllipsePtAtAngle(&r, 1800, &p), 1);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 100);
    x = 300, y = 100;
    // The upright ellipse reaches 100 to each side of x = 200, so the point is already on it and
    // comes back unchanged.
    EXPECT_EQ(geoEllipseEdgePtRotated(&r, 900, &x, &y), 1);  // stood on end: a = 100
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 100);
    // This result is in whole degrees, not tenths.
    EXPECT_NEAR(geoAngleFromCentre(&r, 200, 0), 90.0, 1e-6);
}

TEST_F(Outlines, RoundRectWithoutCornersIsItsFourCorners)
{
    int16_t n;
    // A corner width of 0 is enough to give square corners, although the height is 40. The points
    // run down the left side first and do not repeat the start.
    std::vector<PagePoint> p = takePoints(geoRoundRectPts(0, 0, 300, 200, 0, 40, 0, &n), n);
    ASSERT_EQ(n, 4);
    EXPECT_TRUE(eq(p[0], PagePoint{0, 0}));
    EXPECT_TRUE(eq(p[1], PagePoint{0, 200}));
    EXPECT_TRUE(eq(p[2], PagePoint{300, 200}));
    EXPECT_TRUE(eq(p[3], PagePoint{300, 0}));

    p = takePoints(geoRoundRectPts(0, 0, 3000, 2000, 600, 400, 0, &n), n);
    ASSERT_GT(n, 12);
    // Corner sizes are full widths and heights, so a height of 400 bends the last 200 units. The
    // list starts where the right side meets the upper corner and ends where it meets the lower
    // one; the right side itself closes the figure.
    EXPECT_TRUE(eq(p.front(), PagePoint{3000, 200}));
    EXPECT_TRUE(eq(p.back(), PagePoint{3000, 1800}));
    PageRect b;
    rcBoundPts(p.data(), n, &b);
    EXPECT_EQ(b.left, 0);
    EXPECT_EQ(b.top, 0);
    EXPECT_EQ(b.right, 3000);
    EXPECT_EQ(b.bottom, 2000);
}

TEST_F(Outlines, RegularPolygonsAndStars)
{
    int16_t n;
    std::vector<PagePoint> sq = takePoints(geoPolygonPts(4, 100, &n), n);
    ASSERT_EQ(n, 4);
    // For four sides the size is half the side length, so the corners lie at 100 both ways and not
    // at a distance of 100 from the centre, as those of the triangle do.
    const PagePoint square[4] = {{-100, -100}, {-100, 100}, {100, 100}, {100, -100}};
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(eq(sq[i], square[i]));
    std::vector<PagePoint> tri = takePoints(geoPolygonPts(3, 100, &n), n);
    ASSERT_EQ(n, 3);
    EXPECT_TRUE(eq(tri[0], PagePoint{0, -100}));
    // The corner lies at 100 * cos 30 = 86.6 to the right, rounded to 87, and 100 * sin 30 = 50
    // down.
    EXPECT_TRUE(eq(tri[1], PagePoint{87, 50}));
    EXPECT_TRUE(eq(tri[2], PagePoint{-87, 50}));
    std::vector<PagePoint> hex = takePoints(geoPolygonPts(6, 100, &n), n);
    ASSERT_EQ(n, 6);
    EXPECT_TRUE(eq(hex[0], PagePoint{-100, 0}));
    EXPECT_TRUE(eq(hex[3], PagePoint{100, 0}));

    std::vector<PagePoint> star = takePoints(geoStarPts(5, 100, 40, &n), n);
    ASSERT_EQ(n, 10);
    EXPECT_TRUE(eq(star[0], PagePoint{0, -100}));
    // Outer and inner points alternate, 36 degrees apart. The first inner one is at 40 * sin 36 =
    // 23.5 and -40 * cos 36 = -32.4, rounded to (24, -32).
    EXPECT_TRUE(eq(star[1], PagePoint{24, -32}));

    // Fewer than three corners give no list. The count starts at 99 to show that it is set to 0
    // and not left alone.
    for (int16_t bad : {2, 0, -4}) {
        n = 99;
        EXPECT_EQ(geoPolygonPts(bad, 100, &n), nullptr);
        EXPECT_EQ(n, 0);
        EXPECT_EQ(geoStarPts(bad, 100, 40, &n), nullptr);
    }
    SelectObject(canvas.dc(), GetStockObject(BLACK_BRUSH));
    drwPolygonShape(canvas.dc(), 150, 150, 900, 900, 2);
    drwStarShape(canvas.dc(), 150, 150, 900, 900, 1, 50);
    EXPECT_EQ(canvas.countSet(), 0);
    drwPolygonShape(canvas.dc(), 150, 150, 900, 900, 4);
    // The square covers pixels 10 to 60, so its middle is at 35.
    EXPECT_TRUE(canvas.set(35, 35));
}

TEST_F(Outlines, RandomPointsStayInTheRectangle)
{
    PageRect r = {100, 200, 400, 300};
    // This builder reports no count, so the number asked for is passed on.
    std::vector<PagePoint> p = takePoints(geoRandomPts(&r, 50), 50);
    ASSERT_EQ(p.size(), 50u);
    for (const PagePoint& q : p) {
        EXPECT_TRUE(q.x >= 100 && q.x <= 400);
        EXPECT_TRUE(q.y >= 200 && q.y <= 300);
    }
    EXPECT_EQ(geoRandomPts(&r, 0), nullptr);
    for (int i = 0; i < 100; ++i) {
        int16_t v = rndRange(1, 6);
        EXPECT_TRUE(v >= 1 && v <= 7);
        int32_t w = rndRange32(100000, 200000);
        EXPECT_TRUE(w >= 100000 && w <= 200001);
    }
}

TEST_F(Outlines, FlatteningAStraightSegment)
{
    // Control points that coincide with the ends make a straight segment. It yields two samples,
    // its start and its end, after the first point of the chain, hence three points with the start
    // twice.
    const PagePoint line[4] = {{0, 0}, {0, 0}, {900, 300}, {900, 300}};
    int16_t n;
    std::vector<PagePoint> p = takePoints(geoFlattenBezier(line, 4, &n, 15), n);
    ASSERT_EQ(n, 3);
    EXPECT_TRUE(eq(p[0], line[0]));
    EXPECT_TRUE(eq(p[1], line[0]));
    EXPECT_TRUE(eq(p[2], line[3]));
    // Half of 900 + 300, the horizontal and vertical steps added together; half the straight
    // distance would be about 474.
    EXPECT_EQ(geoPolyLenHalf(line, 4), 600);
}

TEST_F(Outlines, FlatteningACurveIgnoresTrailingPointsAndBadTolerances)
{
    // The first four points are one whole segment. Each further segment needs three more, so the
    // last two points belong to none and must not change the result.
    const PagePoint chain[6] = {{0, 0}, {0, 3000}, {3000, 3000}, {3000, 0}, {7, 7}, {9, 9}};
    int16_t n4, n6, n;
    std::vector<PagePoint> a = takePoints(geoFlattenBezier(chain, 4, &n4, 15), n4);
    std::vector<PagePoint> b = takePoints(geoFlattenBezier(chain, 6, &n6, 15), n6);
    ASSERT_GT(n4, 10);
    ASSERT_EQ(n4, n6);
    for (int i = 0; i < n4; ++i) EXPECT_TRUE(eq(a[i], b[i]));
    EXPECT_TRUE(eq(a.front(), chain[0]));
    EXPECT_TRUE(eq(a.back(), chain[3]));
    PageRect bound;
    rcBoundPts(a.data(), n4, &bound);
    EXPECT_EQ(bound.left, 0);
    EXPECT_EQ(bound.right, 3000);
    EXPECT_GE(bound.bottom, 2200);  // the curve reaches three quarters of the way
    // At the middle of the curve y is 3/4 * 3000 = 2250, and samples on the curve cannot go beyond
    // that.
    EXPECT_LE(bound.bottom, 2250);

    // A tolerance of 0 or less acts as one page unit.
    std::vector<PagePoint> z = takePoints(geoFlattenBezier(chain, 4, &n, 0), n);
    std::vector<PagePoint> one = takePoints(geoFlattenBezier(chain, 4, &n4, 1), n4);
    EXPECT_EQ(n, n4);
    EXPECT_FALSE(takePoints(geoFlattenBezier(chain, 4, &n, -5), n).empty());

    // Fewer than a whole segment: only the first point.
    std::vector<PagePoint> lone = takePoints(geoFlattenBezier(chain, 3, &n, 15), n);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(geoFlattenBezier(chain, 0, &n, 15), nullptr);

    std::vector<PagePoint> byLen = takePoints(geoFlattenBezierLen(chain, 4, &n), n);
    ASSERT_GT(n, 10);
    EXPECT_TRUE(eq(byLen.back(), chain[3]));
}

TEST_F(Outlines, VeryLongChainsAreCapped)
{
    LeakCheck leaks;
    const int16_t count = 9001;  // 3000 straight segments
    std::vector<PagePoint> chain(count);
    // The integer division puts each control point on the nearer end: the points run 0, 0, 100,
    // 100, 100, 200 and so on.
    for (int i = 0; i < count; ++i) chain[i] = {100 * ((i + 1) / 3), 0};
    int16_t n;
    std::vector<PagePoint> p = takePoints(geoFlattenBezier(chain.data(), count, &n, 15), n);
    ASSERT_FALSE(p.empty());
    EXPECT_LE(n, kBezierMaxPoints);
    // Each segment adds two points to the first one, so 3000 segments would need 6001. The list
    // ends after 2666 whole segments with 5333 points.
    EXPECT_EQ(n, 1 + 2 * 2666);

    // Long curved chains stay within the limit too.
    for (int i = 0; i < count; ++i) chain[i] = {i * 50, (i % 2) * 40000};
    p = takePoints(geoFlattenBezier(chain.data(), count, &n, 1), n);
    ASSERT_FALSE(p.empty());
    EXPECT_LE(n, kBezierMaxPoints);
    p = takePoints(geoFlattenBezierLen(chain.data(), count, &n), n);
    EXPECT_LE(n, kBezierMaxPoints);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST_F(Outlines, FlatteningRetriesWithFewerPointsWhenMemoryFails)
{
    MsgRecorder rec;
    const PagePoint chain[4] = {{0, 0}, {0, 30000}, {30000, 30000}, {30000, 0}};
    int16_t full, fewer;
    std::vector<PagePoint> a = takePoints(geoFlattenBezier(chain, 4, &full, 1), full);
    // Fails the first allocation only. The builder then tries again with fewer points, so there is
    // one report and still a list that reaches the end of the chain.
    gmFailAfter(1);
    std::vector<PagePoint> b = takePoints(geoFlattenBezier(chain, 4, &fewer, 1), fewer);
    gmFailAfter(0);
    EXPECT_EQ(rec.count(), 1u);
    ASSERT_FALSE(b.empty());
    EXPECT_LT(fewer, full);
    EXPECT_TRUE(eq(b.back(), chain[3]));

    // Nothing left to shrink: no list after one report.
    const PagePoint line[4] = {{0, 0}, {0, 0}, {10, 0}, {10, 0}};
    rec.clear();
    gmFailAfter(1);
    EXPECT_EQ(geoFlattenBezier(line, 4, &fewer, 15), nullptr);
    gmFailAfter(0);
    EXPECT_EQ(rec.count(), 1u);
    EXPECT_EQ(fewer, 0);
}

TEST_F(Outlines, BezierArcsAndFigures)
{
    PageRect r = {0, 0, 2000, 2000};
    int16_t n;
    std::vector<PagePoint> full = takePoints(geoArcBezier(&r, 0, 3600, 0, &n), n);
    // One start point and three more for each of the four quarter segments.
    ASSERT_EQ(n, 13);
    EXPECT_TRUE(eq(full.front(), full.back()));
    EXPECT_TRUE(eq(full.front(), PagePoint{2000, 1000}));
    EXPECT_TRUE(eq(full[3], PagePoint{1000, 0}));   // a quarter turn up the page
    EXPECT_TRUE(eq(full[6], PagePoint{0, 1000}));

    std::vector<PagePoint> q = takePoints(geoArcBezier(&r, 0, 900, 0, &n), n);
    ASSERT_EQ(n, 4);
    EXPECT_TRUE(eq(q[3], PagePoint{1000, 0}));
    // 100 degrees is more than one segment covers, so two are used: 1 + 2 * 3 = 7 points.
    std::vector<PagePoint> wide = takePoints(geoArcBezier(&r, 0, 1000, 0, &n), n);
    EXPECT_EQ(n, 7);

    // Three segments: a straight one from the centre to the arc, the quarter arc, and a straight
    // one back. The straight ones have their control points on their ends, which is why neighbours
    // coincide.
    std::vector<PagePoint> pie = takePoints(geoPieBezier(&r, 0, 900, 0, &n), n);
    ASSERT_EQ(n, 10);
    EXPECT_TRUE(eq(pie[0], PagePoint{1000, 1000}));
    EXPECT_TRUE(eq(pie[1], pie[0]));
    EXPECT_TRUE(eq(pie[2], pie[3]));
    EXPECT_TRUE(eq(pie[9], pie[0]));

    std::vector<PagePoint> e = takePoints(geoEllipseBezier(&r, &n), n);
    ASSERT_EQ(n, 13);
    EXPECT_TRUE(eq(e[0], PagePoint{2000, 1000}));
    // The control point lies sin(90 * 0.36833 degrees) = 0.547 of the radius from the end, so 1000
    // - 547 = 453.
    EXPECT_TRUE(eq(e[1], PagePoint{2000, 453}));
    EXPECT_TRUE(eq(e[12], e[0]));
    std::vector<PagePoint> rr = takePoints(geoRoundRectBezier(&r, 400, 200, &n), n);
    // Four corners and four sides are eight segments, so 1 + 8 * 3 = 25 points. The first is half
    // a corner height below the top.
    ASSERT_EQ(n, 25);
    EXPECT_TRUE(eq(rr[0], PagePoint{2000, 100}));
    EXPECT_TRUE(eq(rr[24], rr[0]));

    // Flattening the ellipse chain stays on the ellipse's box.
    PageRect b;
    ASSERT_EQ(geoBezierBound(e.data(), 13, &b), 1);
    EXPECT_EQ(b.left, 0);
    EXPECT_EQ(b.top, 0);
    EXPECT_EQ(b.right, 2000);
    EXPECT_EQ(b.bottom, 2000);
}

TEST_F(Outlines, DrawingWrappers)
{
    DibCanvas other{80, 80};
    dcSetZoomOnDC(other.dc(), 100);
    HDC dc = canvas.dc();
    // A rotation of 0 must give the same pixels as the plain ellipse.
    EXPECT_EQ(drwEllipseRotated(dc, 150, 150, 900, 600, 0), 1);
    drwEllipse(other.dc(), 150, 150, 900, 600);
    EXPECT_TRUE(canvas.samePixels(other));

    canvas.clear();
    PageRect box = {150, 150, 900, 900};
    EXPECT_EQ(drwArc(dc, &box, 0, 1800, 0), 1);
    RECT ink;
    ASSERT_TRUE(canvas.inkBox(&ink));
    // The box has its centre at 525 / 15 = pixel 35, and the bottom of the ink box is compared
    // with the row after it.
    EXPECT_LE(ink.bottom, 36);  // the upper half only

    canvas.clear();
    // The control points near the corner are there to be ignored. The expected picture holds a
    // single line, between the first two anchors.
    const PagePoint chain[7] = {{150, 150}, {1, 1}, {2, 2}, {900, 150}, {3, 3}, {4, 4}, {900, 900}};
    drwBezierAnchorLines(dc, chain, 7);
    other.clear();
    drwLinePts(other.dc(), chain[0], chain[3]);
    EXPECT_TRUE(canvas.samePixels(other));

    canvas.clear();
    EXPECT_EQ(drwRoundRectRotated(dc, 150, 150, 900, 600, 150, 150, 900), 1);
    ASSERT_TRUE(canvas.inkBox(&ink));
    // The box is 50 x 30 pixels, and the quarter turn swaps the two.
    EXPECT_NEAR(ink.bottom - ink.top, 50, 1);  // turned on end
    EXPECT_NEAR(ink.right - ink.left, 30, 1);
}

TEST(OutlineAngles, VisualToParameterAngles)
{
    // atan(1) is 45 degrees, so 45 * r2 is atan(2) in degrees, about 63.43. The other quadrants
    // mirror this value, whole quarter turns stay as they are, and 400 degrees gives 0.
    const double r2 = std::atan(2.0) / std::atan(1.0);  // k = 2 at 45 degrees
    struct Case {
        double theta, k, expected;
    } cases[] = {
        {0, 2, 0},      {90, 2, 90},   {180, 2, 180},  {270, 2, 270},  {-30, 2, -30},
        {400, 2, 0},    {45, 1, 45},   {45, 2, 45 * r2}, {135, 2, 180 - 45 * r2},
        {225, 2, 180 + 45 * r2},       {315, 2, 360 - 45 * r2},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(geoEllipseParamAngle(c.theta, c.k), c.expected, 1e-6) << c.theta;

    // Here the stretch comes from the two half axes, a / b, and the angle is changed in place.
    // Equal axes leave it alone.
    struct Bz {
        double a, b, theta, expected;
    } bz[] = {{2, 1, 0, 0}, {2, 1, 90, 90}, {2, 1, 45, 45 * r2}, {2, 1, 135, 180 - 45 * r2},
              {1, 1, 200, 200}};
    for (const Bz& c : bz) {
        double t = c.theta;
        geoParamAngleBz(c.a, c.b, &t);
        EXPECT_NEAR(t, c.expected, 1e-6) << c.theta;
    }
}

TEST(OutlineAngles, UnitArcSegmentsEndOnTheCircle)
{
    for (double sweep : {90.0, 45.0, 30.0}) {
        DblPoint p[4];
        geoUnitArcBezier(sweep, p);
        // Distance of a control point from its end on a unit circle, about 0.547 for a quarter
        // turn.
        double k = std::sin(sweep * kGeoPi / 180 * 0.36833);
        double t = sweep * kGeoPi / 180;
        EXPECT_NEAR(p[0].x, 1, 1e-12);
        EXPECT_NEAR(p[0].y, 0, 1e-12);
        EXPECT_NEAR(p[1].x, 1, 1e-12);
        EXPECT_NEAR(p[1].y, -k, 1e-12);
        // Counter-clockwise on the page: the end lies up the page.
        EXPECT_NEAR(p[3].x, std::cos(t), 1e-9) << sweep;
        EXPECT_NEAR(p[3].y, -std::sin(t), 1e-9) << sweep;
        // The second control point is the first one mirrored about the
        // bisector of the arc.
        EXPECT_NEAR(std::hypot(p[2].x - p[3].x, p[2].y - p[3].y), k, 1e-9) << sweep;
    }
    DblPoint q[4];
    // The second angle is where the arc ends, not how far it sweeps: from the top at 90 degrees to
    // the left at 180.
    geoArcSegBezier(90, 180, q);
    EXPECT_NEAR(q[0].x, 0, 1e-9);
    EXPECT_NEAR(q[0].y, -1, 1e-9);
    EXPECT_NEAR(q[3].x, -1, 1e-9);
    EXPECT_NEAR(q[3].y, 0, 1e-9);
}

TEST(OutlineSamples, WholeEllipseClosesAndRepeatsAreDropped)
{
    PagePoint pts[9];
    // The count goes in as the number of samples wanted and comes back as the number kept. Nine
    // samples make eight steps, and equal start and end angles mean a whole turn.
    int16_t n = 9;
    geoEllipseArcPts(pts, &n, 0, 100, 50, 0, 0);  // a step of 45 degrees
    ASSERT_EQ(n, 9);
    EXPECT_TRUE(eq(pts[0], PagePoint{100, 0}));
    EXPECT_TRUE(eq(pts[2], PagePoint{0, -50}));  // 90 degrees: up the page
    EXPECT_TRUE(eq(pts[4], PagePoint{-100, 0}));
    EXPECT_TRUE(eq(pts[6], PagePoint{0, 50}));
    EXPECT_TRUE(eq(pts[8], pts[0]));  // closed: the last sample is kept

    n = 9;
    geoEllipseArcPts(pts, &n, 900, 100, 50, 0, 0);  // turned counter-clockwise
    EXPECT_TRUE(eq(pts[0], PagePoint{0, -100}));
    EXPECT_TRUE(eq(pts[2], PagePoint{-50, 0}));

    n = 9;
    geoEllipseArcPts(pts, &n, 0, 0, 0, 0, 900);  // every sample the same point
    // Neighbours that coincide are dropped, so nine equal samples shrink to one.
    EXPECT_EQ(n, 1);
    EXPECT_TRUE(eq(pts[0], PagePoint{0, 0}));
}

TEST_F(Outlines, PieIsFilledFromTheCentre)
{
    HDC dc = canvas.dc();
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    PageRect box = {150, 150, 1050, 1050};  // pixels 10 to 70, centre 40
    EXPECT_EQ(drwPie(dc, &box, 0, 900, 0), 1);
    EXPECT_TRUE(canvas.set(50, 30));    // inside the upper-right quarter
    EXPECT_FALSE(canvas.set(30, 30));   // upper-left
    EXPECT_FALSE(canvas.set(50, 50));   // lower-right

    canvas.clear();
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    // In pixels the arch runs from (10, 40) to (70, 40) with its control points at height 10. Its
    // peak is at 40 / 4 + 10 * 3 / 4 = 17.5, so (40, 25) lies inside and (40, 15) outside.
    const PagePoint chain[4] = {{150, 600}, {150, 150}, {1050, 150}, {1050, 600}};
    geoFillCurve(dc, chain, 4);
    EXPECT_TRUE(canvas.set(40, 25));    // under the arch
    EXPECT_FALSE(canvas.set(40, 15));   // above the curve's peak (about 17)
    canvas.clear();
    // The black brush is still selected, so an empty inside shows that this call does not fill.
    geoDrawCurve(dc, chain, 4);
    EXPECT_FALSE(canvas.set(40, 25));   // outline only
    EXPECT_TRUE(canvas.set(10, 39));
}
