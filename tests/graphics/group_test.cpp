/*
 * Checks composites, which repeat a base object by steps, turns and scales, as well as two-member
 * groups and template shapes, against points worked out by hand. cmpData fills the parameter
 * record; copyOffsets runs it through cmpPlaceCopy without any composite object, while composite
 * stores it in a real one. The base is attached before the rectangle is calculated, because the
 * rectangle depends on the copies. The tests that draw or limit memory work on objects that were
 * complete beforehand.
 */
#include "tests/graphics/grtest_util.h"
#include "graphics/grgroup.h"
#include "graphics/grtmpl.h"
#include "graphics/grpline.h"
#include "model/obdisp.h"
#include "model/obdraw.h"
#include "model/obxform.h"
#include "tests/support/msgrecorder.h"
#include <cmath>

namespace {
// All other fields start at zero, so turning, scaling and colour change stay off until a test sets
// them.
CmpData cmpData(int16_t kind, int16_t count, int16_t rows, int32_t stepX, int32_t stepY)
{
    CmpData d = {};
    d.size = kCmpDataMade;
    d.kind = kind;
    d.count = count;
    d.rows = rows;
    d.stepX = stepX;
    d.stepY = stepY;
    return d;
}

// The centre offsets of every copy from the base.
std::vector<PagePoint> copyOffsets(const CmpData& d, GmHandle base)
{
    std::vector<PagePoint> out;
    // The work copy starts as the base itself, so the first offset is (0, 0). Each call of
    // cmpPlaceCopy then puts it at the next position, and false means there is no further copy.
    GmHandle work = obCopyTree(base, nullptr);
    PagePoint b = {0, 0};
    obGetCenter(base, &b);
    // The limit keeps a sequence that fails to end from hanging the test.
    for (int32_t k = 0; k < 100; ++k) {
        PagePoint c = {0, 0};
        obGetCenter(work, &c);
        out.push_back(PagePoint{c.x - b.x, c.y - b.y});
        if (!cmpPlaceCopy(base, work, &d, k + 1)) break;
    }
    obFreeTree(work);
    return out;
}

// Builds a composite around the base. From then on the base belongs to the tree, so tests free
// only the composite with obFreeTree.
GmHandle composite(const CmpData& d, GmHandle base)
{
    GmHandle h = newObj(kObtComposite, kCmpDataMade);
    {
        GmLock<ObjRec> r(h);
        memcpy(obDataAt(r.get(), 0, sizeof d), &d, sizeof d);
        r->cx = obGetWidth(base) ? 0 : 0;
    }
    obSetAttached(h, base);
    PagePoint c = {0, 0};
    obGetCenter(base, &c);
    {
        GmLock<ObjRec> r(h);
        // Starts at the centre of the base; cmpCalcRect then moves it to the middle of all copies.
        // A base at 1000 with three copies 1000 apart ends at 2000.
        r->cx = c.x;
        r->cy = c.y;
    }
    cmpCalcRect(nullptr, h);
    return h;
}
}  // namespace

TEST(Composite, CopyPositionsByKind)
{
    GmHandle base = boxObj(kObtRectangle, 1000, 1000, 200, 200);
    EXPECT_EQ(copyOffsets(cmpData(0, 1, 0, 500, 0), base), (std::vector<PagePoint>{{0, 0}}));
    // Kind 2 fills a table row by row, three copies across and two down.
    EXPECT_EQ(copyOffsets(cmpData(2, 3, 2, 1000, 500), base),
              (std::vector<PagePoint>{{0, 0}, {1000, 0}, {2000, 0}, {0, 500}, {1000, 500}, {2000, 500}}));
    // Kind 3 walks clockwise round the edge of the 3 x 3 table and leaves out the middle, hence 8
    // copies and not 9.
    EXPECT_EQ(copyOffsets(cmpData(3, 3, 3, 1000, 1000), base),
              (std::vector<PagePoint>{{0, 0}, {1000, 0}, {2000, 0}, {2000, 1000}, {2000, 2000}, {1000, 2000},
                                      {0, 2000}, {0, 1000}}));
    CmpData radial = cmpData(4, 12, 0, 0, 0);
    // Twelve turns of 30 degrees close the circle about a pivot 1000 to the right of the base.
    // Copy 6 is half way round, at 2000. The tolerance of 2 allows for rounding to whole units.
    radial.rotateStep = 300;
    radial.pivotX = 1000;
    std::vector<PagePoint> ring = copyOffsets(radial, base);
    ASSERT_EQ(ring.size(), 12u);
    for (const PagePoint& p : ring) EXPECT_NEAR(std::hypot(p.x - 1000, p.y), 1000, 2) << p;
    EXPECT_NEAR(ring[6].x, 2000, 2);
    EXPECT_NEAR(ring[6].y, 0, 2);
    CmpData halving = cmpData(0, 4, 0, 800, 0);
    // The scale already applies to the first step: 800 becomes 400, then 200 and 100, which add up
    // to 400, 600 and 700.
    halving.flags = 1;
    halving.scaleX = halving.scaleY = 0.5f;
    EXPECT_EQ(copyOffsets(halving, base), (std::vector<PagePoint>{{0, 0}, {400, 0}, {600, 0}, {700, 0}}));
    gmFree(base);
}

TEST(Composite, ColourIncrementWrapsPerChannel)
{
    GmHandle base = boxObj(kObtRectangle, 0, 0, 100, 100);
    {
        GmLock<ObjRec> r(base);
        r->lineColor = 0x0010F0;
    }
    CmpData d = cmpData(0, 3, 0, 10, 0);
    // Red is the low byte: F0 + 40 = 130 keeps only 30, and the carry must not reach the green
    // value 10.
    d.lineInc = 0x40;
    GmHandle work = obCopyTree(base, nullptr);
    ASSERT_TRUE(cmpPlaceCopy(base, work, &d, 1));
    EXPECT_EQ(header(work).lineColor, 0x001030);
    obFreeTree(work);
    gmFree(base);
}

TEST(Composite, CopiesLeavingTheRangeEndTheSequence)
{
    GmHandle base = boxObj(kObtRectangle, 30000, 0, 100, 100);
    // The copy at 31500 is still accepted, while the next would lie at 33000. So 2 of the 10
    // copies remain.
    EXPECT_EQ(copyOffsets(cmpData(0, 10, 0, 1500, 0), base).size(), 2u);
    gmFree(base);
}

TEST(Composite, TurningKeepsTheBaseAndMakesTheRectangleSymmetric)
{
    GmHandle base = boxObj(kObtRectangle, 1000, 1000, 400, 200);
    GmHandle h = composite(cmpData(0, 3, 0, 1000, 0), base);
    PagePoint c = {0, 0};
    obGetCenter(h, &c);
    EXPECT_EQ(c, (PagePoint{2000, 1000}));
    // The angle is stored in the composite and the base stays as it was. A row of copies that was
    // wide becomes taller than wide, and its rectangle must be centred exactly on the old centre.
    cmpRotate(h, c, 900);
    EXPECT_EQ(header(h).rotation, 900);
    EXPECT_EQ(header(base).cx, 1000);
    EXPECT_EQ(header(base).width, 400);
    PageRect r;
    obGetRect(h, &r);
    EXPECT_EQ(r.left + r.right, 2 * 2000);
    EXPECT_EQ(r.top + r.bottom, 2 * 1000);
    EXPECT_GT(r.bottom - r.top, r.right - r.left);
    obFreeTree(h);
}

TEST(Composite, ScalingANoSizeCompositeKeepsItsSteps)
{
    GmHandle base = boxObj(kObtRectangle, 1000, 1000, 400, 200);
    GmHandle h = composite(cmpData(0, 3, 0, 1000, 0), base);
    {
        GmLock<ObjRec> r(h);
        // A width of 0 leaves no ratio to scale by, so the step must stay 1000.
        r->width = 0;
    }
    PageRect to = {0, 0, 500, 500};
    cmpScale(h, &to);
    CmpData d;
    {
        GmLock<ObjRec> r(h);
        ASSERT_TRUE(cmpReadData(r.get(), &d));
    }
    EXPECT_EQ(d.stepX, 1000);
    obFreeTree(h);
}

struct CompositeDraw : GrDraw {};

TEST_F(CompositeDraw, DrawsEveryCopyAndNothingWhenItCannotCopy)
{
    GmHandle base = boxObj(kObtRectangle, 300, 300, 300, 300, 0, kFillSolid);
    GmHandle h = composite(cmpData(0, 3, 0, 900, 0), base);
    obDraw(dc, h);
    EXPECT_EQ(at(300, 300), 0xFF0000u);
    EXPECT_EQ(at(1200, 300), 0xFF0000u);
    EXPECT_EQ(at(2100, 300), 0xFF0000u);
    EXPECT_EQ(at(3000, 300), 0xFFFFFFu);
    canvas.clear();
    MsgRecorder boxes;
    // Started after the tree is built and drawn once, so it covers only the drawing that runs out
    // of memory.
    LeakCheck leaks;
    gmFailAfter(1);
    {
        GmLock<ObjRec> r(h);
        cmpDraw(dc, r.get());
    }
    gmFailAfter(0);
    EXPECT_EQ(canvas.countSet(), 0);
    EXPECT_EQ(leaks.delta(), 0);
    obFreeTree(h);
}

TEST(Group, RectangleAndSwap)
{
    GmHandle empty = newObj(kObtGroup, 0);
    PageRect stored = {10, 20, 30, 40};
    // A group without members has nothing to measure, so it reports the rectangle stored in it.
    obSetRect(empty, &stored);
    PageRect r;
    obGetGroupRect(&r, empty);
    EXPECT_EQ(r, stored);
    EXPECT_EQ(grpSwapPair(empty), 0);
    gmFree(empty);

    GmHandle a = boxObj(kObtRectangle, 100, 100, 200, 200);
    GmHandle b = boxObj(kObtRectangle, 1100, 600, 400, 400);
    GmHandle g = obMakeGroup(kObtGroup, a, b, nullptr);
    // The swap exchanges the upper left corners, not the centres: the first box goes to (900, 400)
    // and the second to (0, 0), and both keep their size.
    ASSERT_EQ(grpSwapPair(g), 1);
    PageRect ra, rb;
    obGetRect(a, &ra);
    obGetRect(b, &rb);
    EXPECT_EQ(ra.left, 900);
    EXPECT_EQ(ra.top, 400);
    EXPECT_EQ(rb.left, 0);
    EXPECT_EQ(rb.top, 0);
    GmHandle c = boxObj(kObtRectangle, 0, 0, 10, 10);
    // With a third member there is no pair any more. The call must return 0 and move nothing.
    obAppendChild(g, c);
    obGetRect(a, &ra);
    EXPECT_EQ(grpSwapPair(g), 0);
    PageRect after;
    obGetRect(a, &after);
    EXPECT_EQ(after, ra);
    obFreeTree(g);
}

TEST(Template, Points)
{
    PageRect r = {1000, 2000, 1100, 2080};
    PagePoint p[kShpTemplateMaxPts];
    int16_t n = 0;
    ASSERT_TRUE(shpTemplatePoints(&r, 400, p, &n));
    ASSERT_EQ(n, 7);
    EXPECT_EQ(p[1], (PagePoint{1060, 2000}));   // u = L + 60
    EXPECT_EQ(p[2], (PagePoint{1060, 2020}));   // v = 20
    EXPECT_EQ(p[3], (PagePoint{1000, 2020}));   // the shaft: 60 long
    EXPECT_EQ(p[4], (PagePoint{1000, 2060}));   // and 40 high
    EXPECT_FALSE(shpTemplateIsPolygon(13));
    EXPECT_TRUE(shpTemplateIsPolygon(400));
    ASSERT_TRUE(shpTemplatePoints(&r, 408, p, &n));
    EXPECT_EQ(n, 34);
    PagePoint untouched[kShpTemplateMaxPts] = {};
    // There is no template 402. The call returns false and leaves the count as the caller set it,
    // and no object is made from that number.
    n = 5;
    EXPECT_FALSE(shpTemplatePoints(&r, 402, untouched, &n));
    EXPECT_EQ(n, 5);
    EXPECT_EQ(shpTemplateMakeObj(nullptr, &r, 402), nullptr);
}

TEST(Template, MakesPolygonsAndCurves)
{
    PageRect r = {1000, 2000, 1100, 2080};
    GmHandle d = shpTemplateMakeObj(nullptr, &r, 13);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(obGetType(d), kObtPolygon);
    // Points are kept as offsets from the centre (1050, 2040), half of 100 and half of 80,
    // beginning at the bottom.
    EXPECT_EQ(storedPoints(d), (std::vector<PagePoint>{{0, 40}, {-50, 0}, {0, -40}, {50, 0}}));
    PageRect got;
    obGetRect(d, &got);
    EXPECT_EQ(got, r);
    // 86 bytes of header, 2 for the count and 4 * 8 for the points.
    EXPECT_EQ(obGetRecSize(d, 0), 86 + 2 + 32);
    gmFree(d);
    GmHandle c = shpTemplateMakeObj(nullptr, &r, 408);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(obGetType(c), kObtClosedCurve);
    EXPECT_EQ(storedPoints(c).size(), 34u);
    gmFree(c);
}
