/*
 * Scales, turns, resizes, fits and mirrors page objects and checks the resulting rectangles,
 * angles and type data against hand-worked numbers. Angles are in tenths of a degree, so 900 is a
 * quarter turn, and y grows down the page. Most tests make a box, transform it through a tree
 * function and read its rectangle back. Others call the arc, arrow and gradient functions directly
 * and look at single fields, some at fixed offsets in the type data.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <limits>
#include "model/obxform.h"
#include "model/obdata.h"
#include "model/obdisp.h"
#include "model/obgeo.h"
#include "graphics/grfill.h"
#include "graphics/grshape.h"
#include "foundation/map.h"
#include "tests/graphics/grtest_util.h"
#include "tests/model/objtest_util.h"

namespace {
GmHandle xformRectAt(int32_t l, int32_t t, int32_t r, int32_t b, int16_t type = kObtRectangle)
{
    GmHandle h = newObj(type, 8);
    PageRect rect = {l, t, r, b};
    obSetRect(h, &rect);
    // Box shapes keep their unrotated size in their type data as well.
    if (obGetType(h) >= kObtSquare && obGetType(h) <= kObtDiamond) {
        // The size is copied after the rectangle was set, because that call is what fills in width
        // and height. The two values need the 8 bytes of type data requested above.
        GmLock<ObjRec> w(h);
        obDataSetI32(w.get(), 0, w->width);
        obDataSetI32(w.get(), 4, w->height);
    }
    return h;
}

PageRect xformRectOf(GmHandle h)
{
    PageRect r;
    obGetRect(h, &r);
    return r;
}


// A polygon whose points are given relative to its centre at c.
GmHandle polygon(PagePoint c, std::initializer_list<PagePoint> pts)
{
    int16_t n = static_cast<int16_t>(pts.size());
    GmHandle h = newObj(kObtPolygon, 2 + 8 * n);
    GmLock<ObjRec> r(h);
    // The centre is stored directly instead of being derived from a rectangle, so the points keep
    // exactly the offsets the caller gave.
    r->cx = c.x;
    r->cy = c.y;
    obDataSetI16(r.get(), 0, n);
    int32_t at = 2;
    for (PagePoint p : pts) {
        obDataSetI32(r.get(), at, p.x);
        obDataSetI32(r.get(), at + 4, p.y);
        at += 8;
    }
    return h;
}
}  // namespace

TEST(ObAngles, NormaliseFoldAndMirror)
{
    struct { int32_t in; int16_t out; } norm[] = {{-10, 3590}, {7200, 0}, {3599, 3599}, {3600, 0}};
    for (auto c : norm) EXPECT_EQ(obNormAngle(c.in), c.out) << c.in;
    // The horizontal mirror is 1800 minus the angle and the vertical one is the negated angle,
    // both brought back into 0 to 3599. For 3000 that gives -1200, hence 2400, and -3000, hence
    // 600.
    struct { int16_t in, h, v; } mirror[] = {
        {0, 1800, 0}, {900, 900, 2700}, {2700, 2700, 900}, {3000, 2400, 600}};
    for (auto c : mirror) {
        EXPECT_EQ(obMirrorAngleH(c.in), c.h) << c.in;
        EXPECT_EQ(obMirrorAngleV(c.in), c.v) << c.in;
    }
    // Folding treats angles half a turn apart as equal, so the 1800 that comes from mirroring 0
    // goes back to 0.
    EXPECT_EQ(obFoldSymAngle(obMirrorAngleH(0)), 0);
    EXPECT_EQ(obFoldSymAngle(3600), 0);
    EXPECT_EQ(obFoldSymAngle(450), 450);
}

TEST(ObScale, FactorsOfOneMoveAndZeroOrNotANumberDoNothing)
{
    GmHandle h = xformRectAt(0, 0, 400, 200);
    // The point (0, 0) is carried to (100, 0). With both factors at one, what remains is a plain
    // move by 100.
    obScaleTree(h, 1.0, 1.0, 0, 0, 100, 0);
    EXPECT_EQ(xformRectOf(h), (PageRect{100, 0, 500, 200}));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // A bad factor cancels the whole call, including the move by (50, 50) that it also asks for.
    // One NaN or infinity is enough, even beside a usable factor.
    const double bad[][2] = {{0, 0}, {nan, 1.0}, {1.0, nan}, {inf, 2.0}, {2.0, -inf}};
    for (auto f : bad) {
        obScaleTree(h, f[0], f[1], 0, 0, 50, 50);
        EXPECT_EQ(xformRectOf(h), (PageRect{100, 0, 500, 200})) << f[0] << " " << f[1];
    }
    // The fixed point is (100, 0): centre x goes from 300 to 100 + 200 * 2 = 500 and the width
    // from 400 to 800, giving 100 to 900.
    obScaleTree(h, 2.0, 0.5, 100, 0, 100, 0);
    EXPECT_EQ(xformRectOf(h), (PageRect{100, 0, 900, 100}));   // centre y: (100 - 0) * 0.5
    gmFree(h);
}

TEST(ObScale, GroupScalesItsMembersAndAttachedObject)
{
    GmHandle m1 = xformRectAt(0, 0, 100, 100), m2 = xformRectAt(300, 0, 400, 100);
    GmHandle g = obMakeGroup(kObtGroup, m1, m2, nullptr);
    // The group's rectangle is worked out from its members first, since the scaling below is
    // centred on it.
    obRecalcRectTree(nullptr, g);
    GmHandle att = xformRectAt(0, 200, 100, 300);
    obSetAttached(g, att);
    // The group's centre is (200, 50), and members and attached object alike are scaled about it.
    // The attached top goes from 200 to 50 + 150 * 2 = 350.
    obScaleAbout(g, 2.0);
    EXPECT_EQ(xformRectOf(m1), (PageRect{-200, -50, 0, 150}));
    EXPECT_EQ(xformRectOf(m2), (PageRect{400, -50, 600, 150}));
    EXPECT_EQ(xformRectOf(g), (PageRect{-200, -50, 600, 150}));
    EXPECT_EQ(xformRectOf(att), (PageRect{-200, 350, 0, 550}));
    obFreeTree(g);
}

TEST(ObRotate, GroupTurnsItsMembersNotTheAttachedObject)
{
    GmHandle m1 = xformRectAt(0, 0, 200, 100), m2 = xformRectAt(400, 0, 600, 100);
    GmHandle g = obMakeGroup(kObtGroup, m1, m2, nullptr);
    obRecalcRectTree(nullptr, g);
    GmHandle att = xformRectAt(1000, 1000, 1200, 1100);
    obSetAttached(g, att);
    PagePoint pivot;
    obGetCenter(g, &pivot);   // (300, 50)
    obRotateTree(g, pivot, 900);
    // A quarter turn counter-clockwise on the page: right of the pivot
    // goes up, and the sides swap.
    EXPECT_EQ(xformRectOf(m1), (PageRect{250, 150, 350, 350}));
    EXPECT_EQ(xformRectOf(m2), (PageRect{250, -250, 350, -50}));
    // A quarter turn is expressed fully by the swapped sides, so no rotation is left in the
    // record.
    EXPECT_EQ(header(m1).rotation, 0);
    EXPECT_EQ(xformRectOf(g), (PageRect{250, -250, 350, 350}));
    EXPECT_EQ(xformRectOf(att), (PageRect{1000, 1000, 1200, 1100}));
    obRotateTree(g, pivot, 0);   // nothing
    EXPECT_EQ(xformRectOf(g), (PageRect{250, -250, 350, 350}));
    obFreeTree(g);
}

TEST(ObRotate, RectangleKeepsARotationOutsideQuarterTurns)
{
    GmHandle h = xformRectAt(0, 0, 200, 100);
    obRotateTree(h, PagePoint{100, 50}, 300);
    EXPECT_EQ(header(h).rotation, 300);
    // The turn adds to the 300 already stored. The sum of 1800 leaves a rectangle looking the
    // same, so it is folded to 0 and the original edges return.
    obRotateTree(h, PagePoint{100, 50}, 1500);   // 1800: folded
    EXPECT_EQ(header(h).rotation, 0);
    EXPECT_EQ(xformRectOf(h), (PageRect{0, 0, 200, 100}));
    int16_t n = 0;
    obRotateTree(h, PagePoint{100, 50}, 450);
    GmHandle corners = obGetOutline(h, &n);
    ASSERT_EQ(n, 4);
    {
        GmLock<PagePoint> p(corners);
        // Outline points are relative to the object's centre. The corner (-100, -50) turned by 45
        // degrees has x = -150 * 0.7071, about -106; the tolerance of 1 allows for rounding.
        EXPECT_NEAR(p.get()[0].x, geoRound(-100 * std::cos(kGeoPi / 4) - 50 * std::sin(kGeoPi / 4)), 1);
    }
    gmFree(corners);
    gmFree(h);
}

TEST(ObRotate, TurnedHorizontalLineBecomesALine)
{
    GmHandle h = newObj(kObtHLine, 2 + 16);
    {
        GmLock<ObjRec> r(h);
        r->cx = 500;
        r->cy = 500;
        r->width = 200;
        obDataSetI16(r.get(), 0, 2);
        obDataSetI32(r.get(), 2, -100);
        obDataSetI32(r.get(), 10, 100);
    }
    obRotateTree(h, PagePoint{500, 500}, 900);
    // The horizontal type cannot describe an upright line, so the object becomes the general line
    // type, even though this turn leaves it exactly vertical.
    EXPECT_EQ(obGetType(h), kObtLine);
    EXPECT_EQ(xformRectOf(h), (PageRect{500, 400, 500, 600}));
    gmFree(h);
}

TEST(ObResize, PercentTakesTheAbsoluteValue)
{
    // The smallest size allowed is one screen pixel in page units, which is why the mapping must
    // exist before resizing.
    dcInitMapping(nullptr);
    for (int16_t pct : {50, -50}) {
        GmHandle h = xformRectAt(0, 0, 1000, 600);
        EXPECT_EQ(obResizePercent(h, pct), h);
        EXPECT_EQ(obGetWidth(h), 500) << pct;
        EXPECT_EQ(obGetHeight(h), 300) << pct;
        PagePoint c;
        obGetCenter(h, &c);
        EXPECT_EQ(c.x, 500);
        EXPECT_EQ(c.y, 300);
        gmFree(h);
    }
    GmHandle h = xformRectAt(0, 0, 1000, 600);
    // Zero percent is ignored, so the box keeps its size instead of collapsing.
    obResizePercent(h, 0);
    EXPECT_EQ(obGetWidth(h), 1000);
    obResizePercent(h, 1);   // never below one screen pixel
    // One percent of 1000 would be 10, which is raised to a pixel. The size is built from two
    // truncated halves around the centre, so a pixel size of 15, for example, would give 14.
    EXPECT_EQ(obGetWidth(h), 2 * (dcPixelSize() / 2));   // halves truncated
    gmFree(h);
    dcExitMapping();
}

TEST(ObFit, KeepsTheSharedLeftEdgeExactly)
{
    // Both widths are odd, 103 and 333, so half a width is not a whole number. The left edge
    // shared with the target must still come out at exactly 101, while right and bottom may be one
    // unit off.
    GmHandle h = xformRectAt(101, 0, 204, 77);
    PageRect target = {101, 10, 434, 311};
    obFitToRect(h, &target);
    PageRect r = xformRectOf(h);
    EXPECT_EQ(r.left, 101);
    EXPECT_NEAR(r.right, 434, 1);
    EXPECT_NEAR(r.bottom, 311, 1);
    PageRect square = {0, 0, 100, 100};
    // The wider side sets the common factor: about 333 by 301 shrinks to roughly 100 by 90.
    obFitProportional(h, &square);
    EXPECT_NEAR(obGetWidth(h), 100, 1);
    EXPECT_LT(obGetHeight(h), 100);
    gmFree(h);
}

TEST(ObMirror, CentreAndRotationAndPoints)
{
    GmHandle h = xformRectAt(100, 0, 300, 100);
    // The temporary lock ends with this statement, so the object is unlocked again before it is
    // flipped.
    GmLock<ObjRec>(h)->rotation = 300;
    obFlipHTree(h, 0);
    EXPECT_EQ(xformRectOf(h), (PageRect{-300, 0, -100, 100}));
    EXPECT_EQ(header(h).rotation, 1500);
    // Mirrored about y = 200, the centre moves from 50 to 2 * 200 - 50 = 350, and the rotation of
    // 1500 becomes 3600 - 1500 = 2100.
    obFlipVTree(h, 200);
    EXPECT_EQ(header(h).rotation, 2100);
    PagePoint c;
    obGetCenter(h, &c);
    EXPECT_EQ(c.y, 350);
    gmFree(h);

    GmHandle p = polygon({1000, 1000}, {{-100, -50}, {200, 0}, {0, 70}});
    // The axis runs through the polygon's own centre, so the centre stays and just the signs of
    // the relative x values change.
    obFlipHTree(p, 1000);
    int16_t n = 0;
    GmHandle pts = obGetOutline(p, &n);
    ASSERT_EQ(n, 3);
    {
        GmLock<PagePoint> q(pts);
        EXPECT_EQ(q.get()[0].x, 100);
        EXPECT_EQ(q.get()[1].x, -200);
        EXPECT_EQ(q.get()[2].y, 70);
    }
    gmFree(pts);
    gmFree(p);
}

TEST(ObMirror, ArcAnglesAndOffset)
{
    GmHandle arc = newObj(kObtArc, 20);
    {
        GmLock<ObjRec> r(arc);
        obDataSetI32(r.get(), 8, 40);
        obDataSetI16(r.get(), 16, 300);
        obDataSetI16(r.get(), 18, 1200);
    }
    arcMirrorH(arc);
    {
        GmLock<ObjRec> r(arc);
        // Mirroring reverses the direction of the sweep, so start and end trade places: 1800 -
        // 1200 = 600 is the new start and 1800 - 300 = 1500 the new end.
        EXPECT_EQ(obDataI16(r.get(), 16), 600);    // mirror of the old end
        EXPECT_EQ(obDataI16(r.get(), 18), 1500);   // mirror of the old start
        EXPECT_EQ(obDataI32(r.get(), 8), -40);
        r->rotation = 900;
    }
    arcMirrorV(arc);
    GmLock<ObjRec> r(arc);
    EXPECT_EQ(r->rotation, 2700);
    EXPECT_EQ(obDataI16(r.get(), 16), 2100);   // -1500 normalised
    EXPECT_EQ(obDataI16(r.get(), 18), 3000);   // -600 normalised
}

TEST(ObGradient, FollowsScaleAndMirror)
{
    FillGradient g = {};
    g.kind = 2;
    g.vectorX = g.vectorY = 100;
    g.centreX = 10;
    // Unequal factors make the two equal vector parts differ, and kind 2 changes to kind 3. The
    // gradient's centre offset scales along, from 10 to 20.
    gradScale(&g, 2.0, 1.0);
    EXPECT_EQ(g.kind, 3);
    EXPECT_EQ(g.vectorX, 200);
    EXPECT_EQ(g.centreX, 20);
    g.kind = 4;
    g.angle = 300;
    gradMirrorH(&g);
    EXPECT_EQ(g.angle, 1500);
    g.kind = 1;
    gradMirrorV(&g);
    EXPECT_EQ(g.vectorY, -100);
    // The angle's tangent is scaled by the ratio of the factors: 45 degrees has tangent 1, doubled
    // to 2, which is about 63.4 degrees or 634.
    EXPECT_EQ(gradScaledAngle(450, 1.0, 2.0), geoRound(std::atan(2.0) * 1800 / kGeoPi));

    // Turning a gradient shape about its own centre turns the gradient centre.
    GmHandle h = newObj(kObtRectangle, 8 + 40);
    PageRect rect = {0, 0, 200, 200};
    obSetRect(h, &rect);
    {
        GmLock<ObjRec> r(h);
        r->fillKind = kFillGradient;
        FillGradient* f = shpGetGradFill(r.get());
        ASSERT_NE(f, nullptr);
        f->kind = 3;
        f->angle = 100;
        f->centreX = 50;
    }
    obRotateTree(h, PagePoint{100, 100}, 900);
    GmLock<ObjRec> r(h);
    FillGradient* f = shpGetGradFill(r.get());
    // The offset (50, 0) from the shape's centre turns counter-clockwise to (0, -50), and 900 is
    // added to the gradient's angle of 100.
    EXPECT_EQ(f->centreX, 0);
    EXPECT_EQ(f->centreY, -50);
    EXPECT_EQ(f->angle, 1000);
}

TEST(ObGradient, RotateByKind)
{
    // A quarter turn about the shape's own centre: kind 1 turns its vector
    // and drops the angle, kinds 2, 6 and 7 drop the angle, the others add
    // the turn to it without normalising.
    struct Row { int16_t kind; int16_t angle; int16_t wantAngle; int32_t wantVx, wantVy; };
    const Row rows[] = {{1, 250, 0, 0, -100}, {2, 250, 0, 100, 0}, {6, 250, 0, 100, 0},
                        {7, 250, 0, 100, 0},  {3, 3500, 4400, 100, 0}, {5, 100, 1000, 100, 0}};
    for (const Row& row : rows) {
        FillGradient g = {};
        g.kind = row.kind;
        g.angle = row.angle;
        g.centreX = 40;
        g.vectorX = 100;
        gradRotate(&g, PagePoint{1000, 1000}, PagePoint{1000, 1000}, PagePoint{1000, 1000}, 900);
        EXPECT_EQ(g.angle, row.wantAngle) << row.kind;
        EXPECT_EQ(g.vectorX, row.wantVx) << row.kind;
        EXPECT_EQ(g.vectorY, row.wantVy) << row.kind;
        EXPECT_EQ(g.centreX, 0) << row.kind;
        EXPECT_EQ(g.centreY, -40) << row.kind;
    }
    // Turned about another point, the offset is taken from the new centre.
    FillGradient g = {};
    g.kind = 3;
    g.centreX = 10;
    // The arguments are the shape's old centre, its new centre, the pivot and the turn. The
    // gradient centre at (110, 0) moves to (0, -110), which is (0, -10) from the new shape centre
    // (0, -100).
    gradRotate(&g, PagePoint{100, 0}, PagePoint{0, -100}, PagePoint{0, 0}, 900);
    EXPECT_EQ(g.centreX, 0);
    EXPECT_EQ(g.centreY, -10);
}

TEST(ObMirror, ArrowPointsWholeOrNotAtAll)
{
    // Type data: 2 end points at 6, 7 outline points at 38 (94 bytes in all).
    struct Row { int32_t dataBytes; bool mirrored; };
    // The last outline point ends at 38 + 7 * 8 = 94. With 93 bytes it is one byte short, and then
    // even the points that fit must stay unmirrored, or the arrow would be left half turned over.
    const Row rows[] = {{94, true}, {93, false}, {80, false}};
    for (const Row& row : rows) {
        GmHandle h = newObj(kObtArrow, row.dataBytes);
        {
            GmLock<ObjRec> r(h);
            for (int32_t i = 0; i < 9; ++i) {
                // The index runs over both point groups: 0 and 1 are the end points, 2 to 8 the
                // outline. Distinct x values from 10 to 18 show which point a checked value
                // belongs to.
                int32_t at = i < 2 ? 6 + 8 * i : 38 + 8 * (i - 2);
                obDataSetI32(r.get(), at, 10 + i);
                obDataSetI32(r.get(), at + 4, 20 + i);
            }
        }
        arwMirrorH(h);
        GmLock<ObjRec> r(h);
        int32_t want = row.mirrored ? -10 : 10;
        EXPECT_EQ(obDataI32(r.get(), 6), want) << row.dataBytes;
        EXPECT_EQ(obDataI32(r.get(), 10), 20) << row.dataBytes;
        // This is the last outline point, index 8, whose x was 18; it shows that mirroring reaches
        // the end of the data.
        if (row.mirrored) EXPECT_EQ(obDataI32(r.get(), 38 + 6 * 8), -18);
    }
}
