// The point-list arithmetic of the node commands and the conversions
// between the line kinds, without a window: fixed point lists in, fixed
// records out; refusals past 32,000 points; failed allocations and damaged
// records leave the object as it was.
#include <gtest/gtest.h>
#include <vector>
#include "editing/epnodes.h"
#include "editing/eppoints.h"
#include "editing/lnconv.h"
#include "foundation/gm.h"
#include "graphics/grpline.h"
#include "model/obdraw.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "tests/graphics/grtest_util.h"
#include "tests/support/damage.h"
#include "tests/support/msgrecorder.h"

namespace {
// The tests come in two layers: the ep functions work on bare point arrays or vectors, the ln
// functions on whole object records. A conversion keeps the object's handle and reports through
// its bool whether it changed anything, so the tests read the record again through the same handle
// with pagePts, head and convBytesOf. The later tests inject failed allocations and damaged
// headers, with LeakCheck around the call. The last one compares pixels drawn before and after a
// conversion.
typedef std::vector<PagePoint> Pts;

// Stored points are relative to the record's centre, so cx and cy are added to get page positions
// that can be compared before and after a conversion. A record without a readable point list gives
// an empty vector.
Pts pagePts(GmHandle h)
{
    Pts v;
    GmLock<ObjRec> r(h);
    int16_t n = 0;
    const PagePoint* p = r ? obPointList(r.get(), &n) : nullptr;
    for (int i = 0; p && i < n; ++i) v.push_back(PagePoint{p[i].x + r->cx, p[i].y + r->cy});
    return v;
}

// Takes all r->length bytes, header included, so comparing two copies shows a change anywhere in
// the record. The handle must lock, since r is read without a check.
std::vector<unsigned char> convBytesOf(GmHandle h)
{
    GmLock<ObjRec> r(h);
    const unsigned char* b = reinterpret_cast<const unsigned char*>(r.get());
    return std::vector<unsigned char>(b, b + r->length);
}

// Returns a copy of the header, which stays usable after the lock is gone and after the object is
// converted again.
ObjRec head(GmHandle h)
{
    GmLock<ObjRec> r(h);
    return *r.get();
}

// n must be the count the call gave back for this block, since exactly that many points are read.
// The block stays the caller's to free.
Pts fromBlock(GmHandle h, int16_t n)
{
    GmLock<PagePoint> p(h);
    return Pts(p.get(), p.get() + n);
}

const Pts kZigzag = {{1500, 1500}, {1800, 1950}, {2550, 1500}, {2700, 2100}};
}  // namespace

TEST(EpPoints, StraightBezierPutsControlsAtThirdsTruncated)
{
    const Pts in = {{0, 0}, {30, 60}, {100, 0}, {100, -7}};
    int16_t n = 4;
    // n is both input and output: 4 points have 3 segments, giving 3 * 3 + 1 = 10. Thirds are cut
    // towards zero: from x 30 to 100 the controls fall at 53 and 76, and from y 0 to -7 at -2 and
    // -4.
    GmHandle h = epStraightBezier(in.data(), &n);
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(n, 10);
    const Pts want = {{0, 0}, {10, 20}, {20, 40}, {30, 60}, {53, 40}, {76, 20}, {100, 0}, {100, -2}, {100, -4}, {100, -7}};
    EXPECT_EQ(fromBlock(h, n), want);
    gmFree(h);
    // 10,668 points would make 32,002: refused, the count left alone.
    Pts many(10668, PagePoint{5, 5});
    n = 10668;
    EXPECT_EQ(epStraightBezier(many.data(), &n), nullptr);
    EXPECT_EQ(n, 10668);
    // 10,667 points make 3 * 10,666 + 1 = 31,999, the largest result under the limit, as one point
    // more adds three.
    n = 10667;
    h = epStraightBezier(many.data(), &n);
    EXPECT_EQ(n, 31999);
    gmFree(h);
}

TEST(EpPoints, ThinByAverageReplacesRunsByTheirAverage)
{
    struct Row {
        Pts in;
        int32_t tol;
        Pts out;
    };
    // In the first row the last point counts in the average and is also kept itself: x is (10 + 20
    // + 30 + 40) / 4 = 25 and y is 15 / 4, cut to 3. In the second row the last point is too far
    // away, so only 10, 20 and 30 are averaged. In the fourth row 520 is near 500 and 560 is near
    // 520, so these two become 540.
    const Row rows[] = {
        // Every point near the first: first, the average of the others, last.
        {{{0, 0}, {10, 0}, {20, 10}, {30, 0}, {40, 5}}, 100, {{0, 0}, {25, 3}, {40, 5}}},
        {{{0, 0}, {10, 0}, {20, 0}, {30, 0}, {1000, 0}}, 100, {{0, 0}, {20, 0}, {1000, 0}}},
        {{{0, 0}, {500, 0}, {1000, 0}}, 100, {{0, 0}, {500, 0}, {1000, 0}}},
        // Runs close to the point before them, one after another.
        {{{0, 0}, {50, 0}, {500, 0}, {520, 0}, {560, 0}, {2000, 0}, {2000, 90}},
         100,
         {{0, 0}, {50, 0}, {500, 0}, {540, 0}, {2000, 0}, {2000, 90}}},
        {{{7, 7}, {8, 8}}, 100, {{7, 7}, {8, 8}}},
    };
    for (const Row& r : rows) {
        Pts v = r.in;
        // The points are thinned in place and the new count is returned; what lies behind it is
        // stale, so the vector is cut before comparing.
        const int16_t n = epThinByAverage(v.data(), static_cast<int16_t>(v.size()), r.tol);
        v.resize(static_cast<size_t>(n));
        EXPECT_EQ(v, r.out);
    }
}

TEST(EpPoints, DecimateAndSmoothPoint)
{
    Pts v = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}};
    // Every second point is kept, and the last one as well: 0, 2, 4 and 5 make four points. With
    // five points the last is already in the pattern, so it is not added twice and three remain.
    EXPECT_EQ(epDecimate(v.data(), 6, 2, true), 4);
    EXPECT_EQ(v[3].x, 5);
    Pts w = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}};
    EXPECT_EQ(epDecimate(w.data(), 5, 2, true), 3);
    EXPECT_EQ(w[2].x, 4);

    PagePoint a = {30, 40};
    // The point moves onto the line between its neighbours, dividing it in the ratio of its
    // distances to them. These are 50 and about 80.6, so x is 100 * 50 / 130.6, cut to 38. Where
    // both neighbours coincide the point lands on them, and a point lying on its first neighbour
    // stays there.
    epSmoothPoint({0, 0}, &a, {100, 0});
    EXPECT_EQ(a, (PagePoint{38, 0}));
    a = {30, 40};
    epSmoothPoint({60, 60}, &a, {60, 60});
    EXPECT_EQ(a, (PagePoint{60, 60}));
    a = {0, 0};
    epSmoothPoint({0, 0}, &a, {100, 0});
    EXPECT_EQ(a, (PagePoint{0, 0}));
}

TEST(EpPoints, CurveDeletionRemovesAnchorsWithTheirControls)
{
    const Pts seven = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}};
    struct Row {
        Pts in;
        std::vector<int> sel;
        bool closed;
        int removed;
        Pts out;
    };
    const Pts ten = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {0, 0}};
    // Anchors sit at indices 0, 3 and 6. Deleting 3 takes points 2 to 4, deleting an end anchor
    // takes it and the two controls next to it, and chosen controls alone (1, 2, 5) remove
    // nothing. For the closed curve, the control (2,2) that led to anchor 3 moves to the end, just
    // before the new closing copy of (3,3).
    const Row rows[] = {
        {seven, {3}, false, 3, {{0, 0}, {1, 1}, {5, 5}, {6, 6}}},
        {seven, {0}, false, 3, {{3, 3}, {4, 4}, {5, 5}, {6, 6}}},
        {seven, {6}, false, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {seven, {1, 2, 5}, false, 0, seven},
        // A curve keeps one segment: the second anchor stays.
        {seven, {0, 3}, false, 3, {{3, 3}, {4, 4}, {5, 5}, {6, 6}}},
        // Anchor 0 of a closed curve: closed again at the old anchor 3.
        {ten, {0}, true, 3, {{3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {2, 2}, {3, 3}}},
        // The closing copy of node 0 stops the processing.
        {ten, {9}, true, 0, ten},
    };
    for (const Row& r : rows) {
        Pts v = r.in;
        EXPECT_EQ(epDeleteCurveNodes(v, r.sel, r.closed), r.removed);
        EXPECT_EQ(v, r.out);
    }
    Pts s = {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
    // Shape points have no controls, so each chosen index removes one point. The indices are given
    // here in descending order.
    EXPECT_EQ(epDeleteShapeNodes(s, {3, 0}), 2);
    EXPECT_EQ(s, (Pts{{1, 1}, {2, 2}}));
}

TEST(EpPoints, StepBoxesScalingAndAlignment)
{
    struct Row {
        int cmd;
        PageRect in;
        bool ok;
        PageRect out;
    };
    // The step of 15 applies to each side, so a width of 200 grows to 230 or shrinks to 170. In
    // the last row a width of 20 cannot lose 30, so the call returns false and the box stays as it
    // was.
    const Row rows[] = {
        {751, {100, 100, 300, 200}, true, {85, 100, 315, 200}},
        {752, {100, 100, 300, 200}, true, {100, 85, 300, 215}},
        {753, {100, 100, 300, 200}, true, {115, 100, 285, 200}},
        {754, {100, 100, 300, 200}, true, {100, 115, 300, 185}},
        {755, {100, 100, 300, 200}, true, {85, 85, 315, 215}},
        {756, {100, 100, 300, 200}, true, {115, 115, 285, 185}},
        // Nodes on one vertical line: only the height changes.
        {755, {100, 0, 100, 500}, true, {100, -15, 100, 515}},
        {755, {0, 100, 500, 100}, true, {-15, 100, 515, 100}},
        {753, {100, 100, 120, 200}, false, {100, 100, 120, 200}},
    };
    for (const Row& r : rows) {
        PageRect b = r.in;
        EXPECT_EQ(epStepBox(r.cmd, 15, 15, &b), r.ok) << r.cmd;
        EXPECT_EQ(b, r.out) << r.cmd;
    }
    // The source box has no width, so x must come through unscaled. For y, 100 of 500 maps to -15
    // + 100 * 530 / 500 = 91.
    const PageRect from = {100, 0, 100, 500}, to = {100, -15, 100, 515};
    EXPECT_EQ(epScaleInBox({100, 500}, from, to), (PagePoint{100, 515}));
    EXPECT_EQ(epScaleInBox({100, 100}, from, to), (PagePoint{100, 91}));
    // The odd sides test the rounding of the centre: (100 + 301) / 2 gives 200 and (200 + 401) / 2
    // gives 300.
    const PageRect b = {100, 200, 301, 401};
    const PagePoint p = {150, 250};
    EXPECT_EQ(epAlignPoint(420, p, b), (PagePoint{100, 250}));
    EXPECT_EQ(epAlignPoint(421, p, b), (PagePoint{301, 250}));
    EXPECT_EQ(epAlignPoint(422, p, b), (PagePoint{150, 200}));
    EXPECT_EQ(epAlignPoint(423, p, b), (PagePoint{150, 401}));
    EXPECT_EQ(epAlignPoint(424, p, b), (PagePoint{200, 250}));
    EXPECT_EQ(epAlignPoint(425, p, b), (PagePoint{150, 300}));
    EXPECT_EQ(epAlignPoint(426, p, b), (PagePoint{200, 300}));
}

TEST(LnConv, ClosingAPolylineDropsItsLineEndsAndOpeningGivesItBack)
{
    GmHandle o = pointObj(kObtPolyline, kZigzag, kObfLineEndAtStart | kObfLineEndAtEnd | kObfJoinPairs, 0);
    {
        // An open line can carry a fill kind; setting one here shows that closing clears it, so
        // the new polygon does not suddenly appear filled.
        GmLock<ObjRec> r(o);
        r->fillKind = kFillSolid;
        // The data starts with a 2-byte point count, followed by four points of 8 bytes; the line
        // ends come behind them.
        obDataSetI32(r.get(), 2 + 8 * 4, 0x01020304);   // the start's line end
    }
    bool done = false;
    EXPECT_EQ(lnCloseLine(o, &done), o);
    EXPECT_TRUE(done);
    ObjRec h = head(o);
    EXPECT_EQ(h.type, kObtPolygon);
    EXPECT_EQ(h.fillKind, 0);
    EXPECT_EQ(h.flags, static_cast<uint32_t>(kObfJoinPairs));
    // Header, count and four points only: the bytes of both line ends are gone. The centre is the
    // middle of the points' bounds, (1500 + 2700) / 2 = 2100 across and (1500 + 2100) / 2 = 1800
    // down.
    EXPECT_EQ(h.length, 86 + 2 + 32);
    EXPECT_EQ(h.cx, 2100);
    EXPECT_EQ(h.cy, 1800);
    EXPECT_EQ(h.width, 1200);
    EXPECT_EQ(h.height, 600);
    EXPECT_EQ(pagePts(o), kZigzag);

    EXPECT_EQ(lnPolygonToPolyline(o, &done), o);
    EXPECT_TRUE(done);
    EXPECT_EQ(head(o).type, kObtPolyline);
    // The length does not grow again: the line ends dropped on closing are not restored by
    // opening.
    EXPECT_EQ(head(o).length, 86 + 2 + 32);
    EXPECT_EQ(pagePts(o), kZigzag);
    // Another kind is left alone.
    EXPECT_EQ(lnOpenCurve(o, &done), o);
    EXPECT_FALSE(done);
    obFreeTree(o);
}

TEST(LnConv, BezierFormsOfPolylinesAndPolygonsAndBack)
{
    GmHandle o = pointObj(kObtPolyline, kZigzag, kObfLineEndAtEnd, 0);
    bool done = false;
    lnPolylineToCurve(o, false, 0, &done);
    ASSERT_TRUE(done);
    EXPECT_EQ(head(o).type, kObtBezier);
    const Pts curve = {{1500, 1500}, {1600, 1650}, {1700, 1800}, {1800, 1950}, {2050, 1800}, {2300, 1650},
                       {2550, 1500}, {2600, 1700}, {2650, 1900}, {2700, 2100}};
    EXPECT_EQ(pagePts(o), curve);
    // The line end at the last point came along.
    EXPECT_EQ(head(o).flags, static_cast<uint32_t>(kObfLineEndAtEnd));
    // Ten points take 80 bytes, and the 6 behind them are the one line end that moved along.
    EXPECT_EQ(head(o).length, 86 + 2 + 80 + 6);

    // Going back keeps only the anchors, every third point. The conversion never moved them, so
    // the zigzag returns exactly.
    lnCurveToPolyline(o, &done);
    ASSERT_TRUE(done);
    EXPECT_EQ(head(o).type, kObtPolyline);
    EXPECT_EQ(pagePts(o), kZigzag);

    // Closed: the first point comes again at the end; the fill stays.
    GmHandle g = pointObj(kObtPolygon, {{0, 0}, {300, 0}, {300, 600}}, 0, kFillPattern, 24);
    {
        GmLock<ObjRec> r(g);
        obDataSetI32(r.get(), 2 + 24, 24);
        // A marker inside the pattern block. The block lies behind the points, so it must move
        // from offset 2 + 24 to 2 + 80 when three points become ten, and back again later.
        obDataSetI32(r.get(), 2 + 24 + 8, 0x55AA55AA);
    }
    lnPolygonToCurve(g, false, 0, &done);
    ASSERT_TRUE(done);
    EXPECT_EQ(head(g).type, kObtClosedCurve);
    EXPECT_EQ(head(g).fillKind, kFillPattern);
    const Pts closed = {{0, 0}, {100, 0}, {200, 0}, {300, 0}, {300, 200}, {300, 400}, {300, 600},
                        {200, 400}, {100, 200}, {0, 0}};
    EXPECT_EQ(pagePts(g), closed);
    EXPECT_EQ(head(g).length, 86 + 2 + 80 + 24);
    {
        GmLock<ObjRec> r(g);
        EXPECT_EQ(obDataI32(r.get(), 2 + 80 + 8), 0x55AA55AA);
    }
    // The closing copy of the first point is dropped along with the controls, so three points come
    // back and not four.
    lnClosedCurveToPolygon(g, &done);
    ASSERT_TRUE(done);
    EXPECT_EQ(head(g).type, kObtPolygon);
    EXPECT_EQ(pagePts(g), (Pts{{0, 0}, {300, 0}, {300, 600}}));
    {
        GmLock<ObjRec> r(g);
        EXPECT_EQ(obDataI32(r.get(), 2 + 24 + 8), 0x55AA55AA);
    }
    obFreeTree(o);
    obFreeTree(g);
}

TEST(LnConv, ClosingACurveAndOpeningItGivesBackTheCount)
{
    const Pts c = {{0, 0}, {100, -300}, {500, -300}, {600, 0}, {700, 300}, {1000, 300}, {1100, 10}};
    GmHandle o = pointObj(kObtBezier, c, kObfLineEndAtStart, 0);
    bool done = false;
    lnCloseCurve(o, &done);
    ASSERT_TRUE(done);
    ObjRec h = head(o);
    EXPECT_EQ(h.type, kObtClosedCurve);
    // The start's line end goes when the curve is closed, as a closed outline has no ends.
    EXPECT_EQ(h.flags, 0u);
    EXPECT_EQ(h.fillKind, 0);
    Pts want = c;
    want.push_back({734, 7});   // 1100 + (-1100) / 3, 10 + (-10) / 3
    want.push_back({367, 4});   // 1100 + 2 * (-1100) / 3, 10 + 2 * (-10) / 3
    want.push_back({0, 0});
    EXPECT_EQ(pagePts(o), want);
    // Opening takes away the last three points, two controls and the closing anchor, which are the
    // ones that closing added.
    lnOpenCurve(o, &done);
    ASSERT_TRUE(done);
    EXPECT_EQ(head(o).type, kObtBezier);
    EXPECT_EQ(pagePts(o), c);
    obFreeTree(o);
}

TEST(LnConv, SimplifyAveragesCloseRunsAndTooManyPointsAreRefused)
{
    GmHandle o = pointObj(kObtPolyline, {{0, 0}, {10, 0}, {10, 0}, {20, 10}, {30, 0}, {40, 5}});
    bool done = false;
    // The repeated (10,0) is dropped before averaging: counted twice it would give x = 110 / 5 =
    // 22, not 25.
    lnSimplify(o, 100, &done);
    ASSERT_TRUE(done);
    EXPECT_EQ(pagePts(o), (Pts{{0, 0}, {25, 3}, {40, 5}}));
    obFreeTree(o);

    MsgRecorder boxes;
    Pts many;
    for (int i = 0; i < 10668; ++i) many.push_back(PagePoint{i * 3, (i % 2) * 30});
    GmHandle big = pointObj(kObtPolyline, many);
    const std::vector<unsigned char> before = convBytesOf(big);
    // done is still true from lnSimplify above, so the check below also shows that a refusal
    // writes false.
    lnPolylineToCurve(big, false, 0, &done);
    EXPECT_FALSE(done);
    ASSERT_EQ(boxes.realBoxes(), 1u);
    EXPECT_EQ(boxes.last().text, kLnTooManyPoints);
    EXPECT_EQ(convBytesOf(big), before);
    obFreeTree(big);
}

TEST(LnConv, AFailedAllocationChangesNothingAndLeaksNothing)
{
    // The lambdas capture nothing, so they convert to this plain function type and conversions
    // with different parameters fit in one table.
    typedef GmHandle (*Conv)(GmHandle, bool*);
    struct Row {
        int16_t kind;
        Pts pts;
        Conv fn;
    };
    const Pts c = {{0, 0}, {100, -300}, {500, -300}, {600, 0}};
    const Row rows[] = {
        {kObtPolyline, kZigzag, [](GmHandle o, bool* d) { return lnPolylineToCurve(o, false, 0, d); }},
        {kObtPolyline, kZigzag, [](GmHandle o, bool* d) { return lnPolylineToCurve(o, true, 30, d); }},
        {kObtPolygon, kZigzag, [](GmHandle o, bool* d) { return lnPolygonToCurve(o, false, 0, d); }},
        {kObtBezier, c, [](GmHandle o, bool* d) { return lnCloseCurve(o, d); }},
        {kObtPolyline, kZigzag, [](GmHandle o, bool* d) { return lnCloseLine(o, d); }},
    };
    MsgRecorder boxes;
    for (const Row& r : rows) {
        // A conversion may need fewer than n allocations and then succeed, which is why the bytes
        // are compared only when done is false.
        for (int n = 1; n <= 3; ++n) {
            GmHandle o = pointObj(r.kind, r.pts);
            const std::vector<unsigned char> before = convBytesOf(o);
            // Created after the object, so the object's own block is not counted. A delta of 0
            // then covers both outcomes: a failed conversion frees its partial work, and a
            // successful one leaves no extra block.
            LeakCheck leaks;
            bool done = true;
            gmFailAfter(n);
            r.fn(o, &done);
            // The failure must be switched off before anything else allocates, or it could hit the
            // test's own clean-up or the next round.
            gmFailAfter(0);
            if (!done) EXPECT_EQ(convBytesOf(o), before) << r.kind << " " << n;
            EXPECT_EQ(leaks.delta(), 0) << r.kind << " " << n;
            obFreeTree(o);
        }
    }
}

TEST(LnConvFuzz, DamagedRecordsAreLeftOrConvertedWithinTheirBlocks)
{
    MsgRecorder boxes;
    typedef GmHandle (*Conv)(GmHandle, bool*);
    const Conv convs[] = {
        [](GmHandle o, bool* d) { return lnPolygonToPolyline(o, d); },
        [](GmHandle o, bool* d) { return lnCloseLine(o, d); },
        [](GmHandle o, bool* d) { return lnPolylineToCurve(o, false, 0, d); },
        [](GmHandle o, bool* d) { return lnCurveToPolyline(o, d); },
        [](GmHandle o, bool* d) { return lnPolygonToCurve(o, true, 45, d); },
        [](GmHandle o, bool* d) { return lnClosedCurveToPolygon(o, d); },
        [](GmHandle o, bool* d) { return lnCloseCurve(o, d); },
        [](GmHandle o, bool* d) { return lnOpenCurve(o, d); },
        [](GmHandle o, bool* d) { return lnSimplify(o, 200, d); },
    };
    const int16_t kinds[] = {kObtPolyline, kObtPolygon, kObtPolyHV, kObtBezier, kObtClosedCurve};
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        // The seed alone decides kind, damage and conversion, so a failing seed can be run again.
        // Adding or moving a call on rng changes the case behind every seed.
        Rng rng(seed);
        const int16_t kind = kinds[rng.below(5)];
        // Seven points are 3 * 2 + 1, a valid Bezier count, and the last repeats the first as a
        // closed curve needs. The same list therefore suits all five kinds before it is damaged.
        Pts pts = {{0, 0}, {900, 100}, {1200, 800}, {300, 900}, {0, 0}, {60, 30}, {0, 0}};
        GmHandle o = pointObj(kind, pts, 0, 0, static_cast<int32_t>(rng.below(4)) * 8);
        {
            GmLock<ObjRec> r(o);
            for (int d = 0; d < 1 + static_cast<int>(rng.below(3)); ++d) {
                switch (rng.below(5)) {
                case 0: obDataSetI16(r.get(), 0, static_cast<int16_t>(rng.next())); break;
                case 1: r->flags ^= (rng.below(2) ? 0x10000u : 0x20000u); break;
                case 2: r->fillKind = static_cast<uint8_t>(rng.below(5)); break;
                // The length is only ever made smaller, down to the bare header. It never claims
                // more than the block holds, so any overrun would come from the conversion.
                case 3: r->length = kObHeaderSize + static_cast<int32_t>(rng.below(static_cast<uint32_t>(r->length - kObHeaderSize + 1))); break;
                default: r->nameLen = static_cast<uint8_t>(rng.below(40)); break;
                }
            }
            // A name longer than the record would put the start of the data beyond its end; such
            // names are reset so that the damage stays in the ranges the test is about.
            if (kObHeaderSize + r->nameLen > r->length) r->nameLen = 0;
        }
        LeakCheck leaks;
        bool done = false;
        // The conversion is drawn independently of the kind, so many rounds pass a kind the
        // function does not handle, which must leave done false or a valid record.
        convs[rng.below(9)](o, &done);
        {
            GmLock<ObjRec> r(o);
            ASSERT_NE(r.get(), nullptr);
            EXPECT_LE(r->length, static_cast<int32_t>(gmSize(o))) << "seed " << seed;
            // A converted record must have a data need that can be worked out and that fits, with
            // header and name, inside its own length. A record left alone may keep its damage, so
            // these two checks wait for done.
            if (done) EXPECT_GE(plnDataNeed(r.get()), 0) << "seed " << seed;
            if (done) EXPECT_LE(kObHeaderSize + r->nameLen + plnDataNeed(r.get()), r->length) << "seed " << seed;
        }
        EXPECT_EQ(leaks.delta(), 0) << "seed " << seed;
        obFreeTree(o);
    }
}

TEST_F(GrDraw, ToBezierDrawsTheSameLineAsThePolyline)
{
    // Level, upright and diagonal legs: every point of a straight segment
    // lies on a pixel of the leg.
    const Pts pts = {{150, 150}, {1500, 150}, {1500, 1500}, {2400, 2400}, {450, 2400}, {450, 1050}};
    GmHandle o = pointObj(kObtPolyline, pts);
    {
        GmLock<ObjRec> r(o);
        r->lineWidth = 0;
    }
    obDraw(dc, o);
    std::vector<uint32_t> line;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) line.push_back(canvas.at(x, y));
    bool done = false;
    lnPolylineToCurve(o, false, 0, &done);
    ASSERT_TRUE(done);
    // Six points have five segments, so 3 * 5 + 1 = 16 points show that the curve form is what
    // gets drawn next.
    ASSERT_EQ(pagePts(o).size(), 16u);
    // Without this the first drawing would still be on the canvas and could hide pixels the curve
    // misses.
    canvas.clear();
    obDraw(dc, o);
    int differ = 0, inked = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            differ += canvas.at(x, y) != line[static_cast<size_t>(y * 200 + x)];
            inked += line[static_cast<size_t>(y * 200 + x)] != 0xFFFFFF;
        }
    // Guards the comparison below: two blank canvases would also show no difference.
    EXPECT_GT(inked, 300);
    EXPECT_EQ(differ, 0);
    obFreeTree(o);
}
