/*
 * Builds point-list records, from a two-point line to a cube, runs the model calls on them and
 * compares the header, the stored points or the drawn pixels with values worked out by hand.
 * Points go into pointObj as page positions and come back from storedPoints as offsets from the
 * record's centre, which is why the expected lists differ from the input. The plain tests look at
 * the record alone, while the fixture tests draw through dc and read the canvas. Each GmLock sits
 * in an inner scope, so the block is unlocked again before its handle is freed.
 */
#include "tests/graphics/grtest_util.h"
#include "graphics/grfill.h"
#include "graphics/grpline.h"
#include "model/obdisp.h"
#include "model/obdraw.h"
#include "model/obxform.h"
#include "tests/support/msgrecorder.h"

TEST(PointList, FullTurnsLeavePointsAndType)
{
    // Angles are tenths of a degree. Stored and added angles come to a full turn or to zero in
    // each row: 900 + 2700 = 3600, 1800 - 1800 = 0, 3000 + 600 = 3600. The points must then stay
    // exact, with no rounding drift, although the pivot lies far from the shape.
    const struct {
        int16_t type, stored, angle;
    } cases[] = {{kObtLine, 0, 3600}, {kObtPolyline, 900, 2700}, {kObtPolygon, 1800, -1800},
                 {kObtHLine, 0, 3600}, {kObtPolyHV, 3000, 600}};
    for (const auto& c : cases) {
        GmHandle h = pointObj(c.type, {{100, 200}, {700, 200}, {700, 900}});
        {
            GmLock<ObjRec> r(h);
            r->rotation = c.stored;
        }
        std::vector<PagePoint> before = storedPoints(h);
        plnRotate(h, PagePoint{5000, 5000}, c.angle);
        EXPECT_EQ(storedPoints(h), before) << c.type;
        EXPECT_EQ(header(h).type, c.type);
        EXPECT_EQ(header(h).rotation, 0);
        gmFree(h);
    }
}

TEST(PointList, TurnedHLineBecomesALine)
{
    GmHandle h = pointObj(kObtHLine, {{1000, 1000}, {3000, 1000}});
    // A quarter turn about the line's own centre takes the left end's offset (-1000, 0) to (0,
    // 1000) and the right end's (1000, 0) to (0, -1000). The line is then upright, so the
    // horizontal type no longer fits it.
    obRotateByType(h, PagePoint{2000, 1000}, 900);
    EXPECT_EQ(header(h).type, kObtLine);
    PageRect r;
    obGetRect(h, &r);
    EXPECT_EQ(r, (PageRect{2000, 0, 2000, 2000}));
    EXPECT_EQ(storedPoints(h), (std::vector<PagePoint>{{0, 1000}, {0, -1000}}));
    gmFree(h);
    GmHandle hv = pointObj(kObtPolyHV, {{0, 0}, {1000, 0}, {1000, 1000}});
    // At 45 degrees the legs are neither horizontal nor vertical, so the type must widen to a
    // plain polyline.
    plnRotate(hv, PagePoint{0, 0}, 450);
    EXPECT_EQ(header(hv).type, kObtPolyline);
    gmFree(hv);
}

TEST(PointList, ScalingAVerticalLineKeepsItsX)
{
    GmHandle h = pointObj(kObtLine, {{500, 0}, {500, 1000}});
    PageRect to = {0, 0, 2000, 3000};
    // The line is 0 wide, so there is no horizontal ratio to apply and the x offsets stay 0.
    // Vertically 3000 / 1000 triples the offsets -500 and 500.
    plnScaleToRect(h, &to);
    std::vector<PagePoint> p = storedPoints(h);
    EXPECT_EQ(p[0].x, 0);
    EXPECT_EQ(p[1].x, 0);
    EXPECT_EQ(p[0].y, -1500);
    EXPECT_EQ(p[1].y, 1500);
    // Truncated toward zero.
    GmHandle t = pointObj(kObtPolyline, {{0, 0}, {3, 3}, {-1, 0}});
    // The bounds are -1 to 3 and 0 to 3, and the centre (1, 1.5) is cut to (1, 1). Scaled, the
    // last point is (-1, -0.67), which gives (-1, 0); rounding would give (-1, -1).
    PageRect by2 = {0, 0, 2, 2};
    plnScaleToRect(t, &by2);
    // Relative (-1, -1), (2, 2), (-2, -1) times 0.5 and 2 / 3.
    EXPECT_EQ(storedPoints(t), (std::vector<PagePoint>{{0, 0}, {1, 1}, {-1, 0}}));
    gmFree(h);
    gmFree(t);
}

TEST(PointList, RecordSizes)
{
    GmHandle h = pointObj(kObtPolyline, {{0, 0}, {100, 0}, {100, 100}}, kObfLineEndAtStart | kObfLineEndAtEnd);
    {
        GmLock<ObjRec> r(h);
        // The header takes 86 bytes, the point count 2, three points 8 each and two line ends 6
        // each. The last line end so begins 6 bytes before the end of the record.
        EXPECT_EQ(plnCalcSize(r.get()), 86 + 2 + 24 + 12);
        EXPECT_EQ(reinterpret_cast<unsigned char*>(plnGetLastLineEnd(r.get())) - reinterpret_cast<unsigned char*>(r.get()),
                  86 + 2 + 24 + 6);
    }
    gmFree(h);
    GmHandle g = pointObj(kObtPolygon, {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, 0, kFillGradient, 40);
    {
        GmLock<ObjRec> r(g);
        EXPECT_EQ(polyCalcSize(r.get()), 86 + 2 + 32 + 40);
        EXPECT_EQ(obGetFillRec(r.get()) - reinterpret_cast<unsigned char*>(r.get()), 86 + 2 + 32);
        // One point fewer: the record follows the points.
        obDataSetI16(r.get(), 0, 3);
        // The offset drops from 120 to 112 because it is derived from the count. Code that changes
        // the count must therefore move the fill record too.
        EXPECT_EQ(obGetFillRec(r.get()) - reinterpret_cast<unsigned char*>(r.get()), 86 + 2 + 24);
        EXPECT_EQ(polyCalcSize(r.get()), 86 + 2 + 24 + 40);
        r->type = kObtCube;
        EXPECT_EQ(cubeCalcSize(r.get()), 86 + 2 + 24 + 40);
        // Sizing a cube must not leave another type in the record.
        EXPECT_EQ(r->type, kObtCube);
    }
    gmFree(g);
}

TEST(PointList, BezierWidthFollowsTheScaleWord)
{
    GmHandle h = pointObj(kObtBezier, {{0, 0}, {0, 0}, {2000, 1000}, {2000, 1000}});
    {
        GmLock<ObjRec> r(h);
        // 0x7FFF is about half of 0xFFFF: 2000 * 32767 / 65535 = 999.98, hence the tolerance of 1
        // on the width. The rectangle and the centre still come from the unscaled points.
        r->xScale = 0x7FFF;
    }
    PageRect b;
    bzCalcRect(&b, h);
    EXPECT_EQ(b, (PageRect{0, 0, 2000, 1000}));
    ObjRec r = header(h);
    EXPECT_NEAR(r.width, 1000, 1);
    EXPECT_EQ(r.height, 1000);
    EXPECT_EQ(r.cx, 1000);
    EXPECT_EQ(r.cy, 500);
    gmFree(h);
}

TEST(PointList, InertLineRecord)
{
    GmHandle h = pointObj(kObtInternalLine, {{0, 0}, {900, 900}});
    PageRect to = {0, 0, 3000, 3000};
    // Neither scaling call may touch the points, which stay 450 either side of the centre, yet the
    // header's width follows the target rectangle.
    obScaleByType(h, 2.0, 2.0, 0, 0, 0, 0);
    plnScaleToRect(h, &to);
    EXPECT_EQ(storedPoints(h), (std::vector<PagePoint>{{-450, -450}, {450, 450}}));
    EXPECT_EQ(header(h).width, 3000);
    gmFree(h);
}

struct PointListDraw : GrDraw {};

TEST_F(PointListDraw, InertLineIsNeverDrawn)
{
    GmHandle h = pointObj(kObtInternalLine, {{0, 0}, {2000, 2000}});
    obDraw(dc, h);
    EXPECT_EQ(canvas.countSet(), 0);
    gmFree(h);
}

TEST_F(PointListDraw, PolygonFillsAndCubeShowsItsInnerEdges)
{
    GmHandle h = pointObj(kObtPolygon, {{300, 300}, {1500, 300}, {1500, 1500}, {300, 1500}}, 0, kFillSolid);
    obDraw(dc, h);
    EXPECT_EQ(at(900, 900), 0xFF0000u);   // fill colour 0x0000FF as COLORREF is red
    EXPECT_EQ(at(300, 900), 0u);
    gmFree(h);
    // The cube overlaps the polygon's area, so old pixels would spoil the samples.
    canvas.clear();
    GmHandle c = pointObj(kObtCube, {{300, 600}, {600, 300}, {1800, 300}, {1800, 1500}, {1500, 1800}, {300, 1800}});
    obDraw(dc, c);
    // Inner corner = p0 + p2 - p1 = (1500, 600); an edge runs to (300, 600).
    EXPECT_EQ(at(900, 600), 0u);
    // On the second inner edge, which runs from (1500, 600) down to (1500, 1800).
    EXPECT_EQ(at(1500, 1200), 0u);
    gmFree(c);
}

TEST_F(PointListDraw, AttachedObjectAtEveryVertexThenBackHome)
{
    GmHandle line = pointObj(kObtPolyline, {{300, 300}, {1500, 300}, {1500, 1500}});
    GmHandle mark = boxObj(kObtRectangle, 6000, 6000, 150, 150, 0, kFillSolid);
    obSetAttached(line, mark);
    obDraw(dc, line);
    // The mark reaches 75 units each way from its centre, so a sample 30 units off the vertex lies
    // in its fill and clear of the polyline.
    for (PagePoint p : {PagePoint{300, 300}, PagePoint{1500, 300}, PagePoint{1500, 1500}})
        EXPECT_EQ(at(p.x + 30, p.y + 30), 0xFF0000u) << p;
    ObjRec m = header(mark);
    EXPECT_EQ(m.cx, 6000);
    EXPECT_EQ(m.cy, 6000);
    obFreeTree(line);
}

TEST_F(PointListDraw, RotatedCopyThatCannotBeMadeDrawsNothing)
{
    GmHandle h = pointObj(kObtPolyline, {{300, 300}, {1500, 300}, {1500, 1500}});
    {
        GmLock<ObjRec> r(h);
        r->rotation = 300;
    }
    MsgRecorder boxes;
    LeakCheck leaks;
    // The 30 degree rotation makes obDraw work on a turned copy, whose allocation is made to fail
    // here. The leak count starts after h exists, so it shows what drawing left behind; passing 0
    // ends the forced failure.
    gmFailAfter(1);
    obDraw(dc, h);
    gmFailAfter(0);
    EXPECT_EQ(canvas.countSet(), 0);
    EXPECT_EQ(leaks.delta(), 0);
    gmFree(h);
}

TEST(PointList, OutlinesAndPagePoints)
{
    GmHandle h = pointObj(kObtPolyline, {{100, 100}, {300, 100}, {300, 500}});
    int16_t n = 0;
    GmHandle o = plnGetOutlineH(h, &n);
    ASSERT_EQ(n, 3);
    {
        GmLock<PagePoint> p(o);
        // The centre is (200, 300), so (100, 100) is held as (-100, -200). plnGetPagePoints below
        // adds the centre back.
        EXPECT_EQ(p.get()[0], (PagePoint{-100, -200}));
    }
    gmFree(o);
    GmHandle pg = plnGetPagePoints(h, &n);
    {
        GmLock<PagePoint> p(pg);
        EXPECT_EQ(p.get()[2], (PagePoint{300, 500}));
    }
    gmFree(pg);
    PagePoint* locked = plnLockPoints(h);
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(locked[1], (PagePoint{100, -200}));
    // plnLockPoints leaves the block locked, and the caller has to balance it with one gmUnlock.
    gmUnlock(h);
    EXPECT_EQ(gmLockCount(h), 0);
    GmHandle pts = gmFromBytes(std::vector<PagePoint>{{1, 2}, {3, 4}}.data(), 16);
    GmHandle poly = plnNewPolyline(pts, 2);
    ASSERT_NE(poly, nullptr);
    EXPECT_EQ(header(poly).type, kObtPolyline);
    EXPECT_EQ(header(poly).length, 88 + 16);
    // The points are taken as given, without centring. The source block stays with the caller,
    // which frees it separately.
    EXPECT_EQ(storedPoints(poly), (std::vector<PagePoint>{{1, 2}, {3, 4}}));
    gmFree(poly);
    gmFree(pts);
    gmFree(h);
}
