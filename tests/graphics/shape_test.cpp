/*
 * Tests box shapes, arcs, arrows and outlines by building single records in memory, changing them
 * through the shape calls or the by-type calls, and reading back header, type data or pixels. A
 * resize, turn or conversion may change a record's type, length and rotation in place, so the
 * tests look at these after the call. Outline points are relative to the record's centre, angles
 * are tenths of a degree counter-clockwise, and y grows downwards. The drawing test at the end
 * samples colours inside and outside the shapes.
 */
#include "tests/graphics/grtest_util.h"
#include "graphics/grarrow.h"
#include "graphics/grfill.h"
#include "graphics/grpline.h"
#include "graphics/grshape.h"
#include "model/obdisp.h"
#include "model/obdraw.h"
#include "model/obxform.h"
#include "tests/support/msgrecorder.h"
#include <cmath>

namespace {
PageRect shapeRectOf(GmHandle h)
{
    PageRect r;
    obGetRect(h, &r);
    return r;
}

// Copies the points out and frees the block, which the caller owns. The lock sits in the inner
// block, as it must be gone before gmFree; no outline gives an empty vector.
std::vector<PagePoint> outlineOf(GmHandle h)
{
    int16_t n = 0;
    GmHandle b = obGetOutline(h, &n);
    std::vector<PagePoint> v;
    if (b) {
        GmLock<PagePoint> p(b);
        v.assign(p.get(), p.get() + n);
    }
    gmFree(b);
    return v;
}

// The data hold the ellipse's own width and height at 0 and 4, the start angle at 16 and the end
// angle at 18.
GmHandle arcObj(int16_t type, int32_t w, int32_t h, int16_t start, int16_t end)
{
    GmHandle o = boxObj(type, 5000, 5000, w, h, 0, 0, 20);
    GmLock<ObjRec> r(o);
    obDataSetI16(r.get(), 16, start);
    obDataSetI16(r.get(), 18, end);
    return o;
}
}  // namespace

TEST(BoxShape, ResizingChangesSquareAndRectangleCircleAndEllipse)
{
    const struct {
        int16_t from;
        int32_t w, h;
        int16_t to;
    } cases[] = {{kObtRectangle, 600, 600, kObtSquare}, {kObtSquare, 600, 300, kObtRectangle},
                 {kObtEllipse, 900, 900, kObtCircle},   {kObtCircle, 900, 450, kObtEllipse}};
    for (const auto& c : cases) {
        GmHandle h = boxObj(c.from, 1000, 1000, 400, 400 + (c.from == kObtRectangle || c.from == kObtEllipse ? 100 : 0));
        PageRect r = {0, 0, c.w, c.h};
        // Relies on the type numbers of square and rectangle lying below those of circle and
        // ellipse.
        if (c.from <= kObtRectangle)
            rctScale(h, &r);
        else
            ellScale(h, &r);
        EXPECT_EQ(obGetType(h), c.to) << c.from;
        {
            GmLock<ObjRec> rec(h);
            EXPECT_EQ(obDataI32(rec.get(), 0), c.w);
            EXPECT_EQ(obDataI32(rec.get(), 4), c.h);
            EXPECT_EQ(rec->cx, c.w / 2);
        }
        gmFree(h);
    }
}

TEST(BoxShape, Rotations)
{
    GmHandle h = boxObj(kObtRectangle, 1000, 1000, 800, 400);
    // A quarter turn swaps the sides and leaves rotation 0; a half turn changes nothing a
    // rectangle could show.
    obRotateByType(h, PagePoint{1000, 1000}, 900);
    EXPECT_EQ(header(h).rotation, 0);
    EXPECT_EQ(header(h).width, 400);
    EXPECT_EQ(header(h).height, 800);
    obRotateByType(h, PagePoint{1000, 1000}, 1800);
    EXPECT_EQ(header(h).rotation, 0);
    EXPECT_EQ(shapeRectOf(h), (PageRect{800, 600, 1200, 1400}));
    gmFree(h);

    GmHandle c = boxObj(kObtCircle, 1000, 1000, 600, 600);
    obRotateByType(c, PagePoint{0, 1000}, 900);
    EXPECT_EQ(header(c).rotation, 0);
    EXPECT_EQ(header(c).cx, 0);
    EXPECT_EQ(header(c).cy, 0);
    gmFree(c);

    GmHandle d = boxObj(kObtDiamond, 1000, 1000, 800, 400);
    obRotateByType(d, PagePoint{1000, 1000}, 1800);
    EXPECT_EQ(header(d).rotation, 1800);
    // Not a mere query: it also clears the half turn, which makes no difference to a diamond, so
    // the check for 1800 has to come before it. 94 is 86 of header and 8 of data.
    EXPECT_EQ(obGetRecSize(d, 0), 94);
    EXPECT_EQ(header(d).rotation, 0);
    gmFree(d);
}

TEST(BoxShape, ResizingATurnedRectangleMakesAPolygon)
{
    GmHandle h = boxObj(kObtRectangle, 1000, 1000, 800, 400, 300);
    rctCalcRect(nullptr, h);
    // Stretched along one axis, a rectangle at 30 degrees loses its right angles, so it becomes a
    // polygon: 86 bytes of header, 2 of count and 4 x 8 of points.
    obScaleByType(h, 2.0, 1.0, 1000, 1000, 1000, 1000);
    EXPECT_EQ(obGetType(h), kObtPolygon);
    EXPECT_EQ(storedPoints(h).size(), 4u);
    EXPECT_EQ(header(h).rotation, 0);
    EXPECT_EQ(header(h).length, 86 + 2 + 32);
    gmFree(h);
}

TEST(BoxShape, ArcsMirrorAndFit)
{
    GmHandle a = arcObj(kObtArc, 2000, 1000, 0, 900);
    // Mirroring sideways takes an angle v to 1800 - v, upside down to 3600 - v, and the two ends
    // change places so the arc keeps its direction: 0 to 900 becomes 900 to 1800, or 2700 to 0.
    obFlipHByType(a, 5000);
    {
        GmLock<ObjRec> r(a);
        EXPECT_EQ(obDataI16(r.get(), 16), 900);
        EXPECT_EQ(obDataI16(r.get(), 18), 1800);
    }
    gmFree(a);
    a = arcObj(kObtArc, 2000, 1000, 0, 900);
    obFlipVByType(a, 5000);
    {
        GmLock<ObjRec> r(a);
        EXPECT_EQ(obDataI16(r.get(), 16), 2700);
        EXPECT_EQ(obDataI16(r.get(), 18), 0);
    }
    gmFree(a);

    // A quarter arc shrinks to about a quarter of its ellipse; the ellipse
    // stays where it was.
    GmHandle q = arcObj(kObtArc, 2000, 1000, 0, 900);
    PageRect fit;
    // Fitting shrinks the record's rectangle to the upper right quarter; the ellipse is then found
    // again from the size kept in the data.
    arcFitRect(&fit, q);
    EXPECT_NEAR(fit.left, 5000, 2);
    EXPECT_NEAR(fit.right, 6000, 2);
    EXPECT_NEAR(fit.top, 4500, 2);
    EXPECT_NEAR(fit.bottom, 5000, 2);
    PageRect full;
    PagePoint centre;
    {
        GmLock<ObjRec> r(q);
        ASSERT_TRUE(arcGetEllipseRect(r.get(), &full, &centre));
    }
    EXPECT_EQ(centre, (PagePoint{5000, 5000}));
    EXPECT_EQ(full, (PageRect{4000, 4500, 6000, 5500}));
    gmFree(q);
}

TEST(BoxShape, ArcOfNoSizeScalesByOne)
{
    GmHandle q = arcObj(kObtPie, 2000, 1000, 0, 900);
    {
        GmLock<ObjRec> r(q);
        r->width = 0;
        r->height = 0;
    }
    PageRect to = {4000, 4000, 6000, 6000};
    // With width and height 0 there is nothing to divide by, so the factor is one and the ellipse
    // keeps 2000 x 1000 although the target is 2000 x 2000.
    pieScale(q, &to);
    {
        GmLock<ObjRec> r(q);
        EXPECT_EQ(obDataI32(r.get(), 0), 2000);
        EXPECT_EQ(obDataI32(r.get(), 4), 1000);
    }
    gmFree(q);
}

TEST(Arrow, DefaultOutline)
{
    arwSetDefaults();
    PagePoint out[7];
    ASSERT_TRUE(arwBuildOutline({-500, 0}, {500, 0}, 240, 80, 30, 60, out));
    EXPECT_EQ(out[0], (PagePoint{500, 0}));
    // The barbs lie 240 / tan 30 = 415.7 behind the tip, so 500 - 415.7 = 84.3 gives 84.
    EXPECT_EQ(out[1], (PagePoint{84, -240}));
    EXPECT_EQ(out[6], (PagePoint{84, 240}));
    EXPECT_EQ(out[3], (PagePoint{-500, -80}));
    // A barb angle below the head angle becomes twice the head angle.
    PagePoint twenty[7], sixty[7];
    arwBuildOutline({-500, 0}, {500, 0}, 240, 80, 30, 20, twenty);
    arwBuildOutline({-500, 0}, {500, 0}, 240, 80, 30, 60, sixty);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(twenty[i], sixty[i]) << i;
    PagePoint kept[7] = {};
    // A head of width 0 gives no outline, and the output array must be left untouched.
    EXPECT_FALSE(arwBuildOutline({-500, 0}, {500, 0}, 0, 80, 30, 60, kept));
    EXPECT_EQ(kept[0], (PagePoint{0, 0}));

    GmHandle h = newObj(kObtArrow, 0);
    PageRect drag = {1000, 2000, 3000, 2000};
    ASSERT_EQ(arwInit(h, &drag), h);
    EXPECT_EQ(obGetRecSize(h, 0), 86 + 94);
    EXPECT_EQ(shapeRectOf(h), (PageRect{1000, 2000, 3000, 2000}));
    std::vector<PagePoint> o = outlineOf(h);
    ASSERT_EQ(o.size(), 7u);
    EXPECT_EQ(o[0], (PagePoint{1000, 0}));
    ASSERT_EQ(arwToPolygon(h), h);
    EXPECT_EQ(obGetType(h), kObtPolygon);
    EXPECT_EQ(storedPoints(h).size(), 7u);
    gmFree(h);
}

TEST(Outline, ByShape)
{
    GmHandle r = boxObj(kObtRectangle, 0, 0, 1000, 1000, 450);
    std::vector<PagePoint> o = outlineOf(r);
    ASSERT_EQ(o.size(), 4u);
    for (const PagePoint& p : o) EXPECT_NEAR(std::hypot(p.x, p.y), 707.1, 1.5);
    // The top left corner (-500, -500) comes first; 45 degrees counter-clockwise takes it to
    // (-707, 0).
    EXPECT_EQ(o[0], (PagePoint{-707, 0}));
    gmFree(r);

    GmHandle c = boxObj(kObtCircle, 0, 0, 1280, 1280);
    o = outlineOf(c);
    // Four Bezier pieces of three points each after the start point.
    ASSERT_EQ(o.size(), 13u);
    EXPECT_EQ(o[0], (PagePoint{640, 0}));
    EXPECT_EQ(o[1], (PagePoint{640, -350}));
    gmFree(c);

    for (int32_t corner : {0, 1}) {
        GmHandle rr = boxObj(kObtRoundRect, 0, 0, 1000, 600, 0, 0, 16);
        {
            GmLock<ObjRec> w(rr);
            obDataSetI32(w.get(), 8, corner);
            obDataSetI32(w.get(), 12, corner);
        }
        EXPECT_EQ(outlineOf(rr).size(), 4u) << corner;
        gmFree(rr);
    }

    // A type without an outline of its own answers its rectangle's corners.
    GmHandle g = newObj(kObtGroup, 0);
    PageRect gr = {100, 200, 500, 400};
    obSetRect(g, &gr);
    {
        GmLock<ObjRec> w(g);
        w->rotation = 450;
    }
    EXPECT_EQ(outlineOf(g), (std::vector<PagePoint>{{-200, -100}, {200, -100}, {200, 100}, {-200, 100}}));
    gmFree(g);
}

TEST(Outline, ConversionsKeepTheFillRecord)
{
    GmHandle h = boxObj(kObtRectangle, 1000, 1000, 800, 400, 300, kFillGradient);
    unsigned char grad[40];
    // No value comes twice (1, 4, up to 118), so bytes moved out of place would show.
    for (int i = 0; i < 40; ++i) grad[i] = static_cast<unsigned char>(i * 3 + 1);
    {
        GmLock<ObjRec> w(h);
        memcpy(obGetFillRec(w.get()), grad, 40);
    }
    ASSERT_EQ(rctToPolygon(h), h);
    {
        GmLock<ObjRec> w(h);
        EXPECT_EQ(w->type, kObtPolygon);
        EXPECT_EQ(w->length, 86 + 2 + 32 + 40);
        // The fill record follows the points: 2 + 4 x 8 = 34.
        EXPECT_EQ(memcmp(obDataAt(w.get(), 34, 40), grad, 40), 0);
    }
    gmFree(h);

    GmHandle e = boxObj(kObtEllipse, 1000, 1000, 800, 400, 300);
    ASSERT_EQ(ellToCurve(e), e);
    EXPECT_EQ(obGetType(e), kObtClosedCurve);
    EXPECT_EQ(header(e).rotation, 0);
    EXPECT_EQ(storedPoints(e).size(), 13u);
    EXPECT_EQ(header(e).length, 86 + 2 + 13 * 8);
    gmFree(e);

    // A resize that cannot get its memory leaves the record as it was.
    GmHandle f = boxObj(kObtEllipse, 1000, 1000, 800, 400, 300);
    MsgRecorder boxes;
    // Type and rotation are both checked after the failure, since a rotation cleared without the
    // turned points stored would straighten the ellipse.
    gmFailAfter(2);
    EXPECT_EQ(ellToCurve(f), nullptr);
    gmFailAfter(0);
    EXPECT_EQ(obGetType(f), kObtEllipse);
    EXPECT_EQ(header(f).rotation, 300);
    gmFree(f);
}

struct ShapeDraw : GrDraw {};

TEST_F(ShapeDraw, FilledShapes)
{
    const struct {
        int16_t type;
        int32_t bytes;
    } cases[] = {{kObtRectangle, 8}, {kObtEllipse, 8}, {kObtDiamond, 8}, {kObtRoundRect, 16}};
    for (const auto& c : cases) {
        canvas.clear();
        GmHandle h = boxObj(c.type, 1500, 1500, 1200, 900, 0, kFillSolid, c.bytes);
        obDraw(dc, h);
        EXPECT_EQ(at(1500, 1500), 0xFF0000u) << c.type;
        EXPECT_EQ(at(2400, 2400), 0xFFFFFFu) << c.type;
        gmFree(h);
    }
    canvas.clear();
    GmHandle p = arcObj(kObtPie, 1800, 1800, 0, 900);
    {
        GmLock<ObjRec> w(p);
        w->fillKind = kFillSolid;
        w->cx = w->cy = 1500;
    }
    obDraw(dc, p);
    EXPECT_EQ(at(1800, 1200), 0xFF0000u);   // the upper right quarter
    // Inside the full circle but in the opposite quarter, so a whole ellipse drawn in place of the
    // pie would fail here.
    EXPECT_EQ(at(1200, 1800), 0xFFFFFFu);
    gmFree(p);
}
