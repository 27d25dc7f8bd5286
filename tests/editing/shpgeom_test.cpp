// The geometry of the shape handle modes without a window: round-rect
// corner handles, pie and arc angles, the cube's front point, the dimension
// span's handles and the gradient's axes and storing rules.
#include <gtest/gtest.h>
#include <cstring>
#include "editing/arcmode.h"
#include "editing/cubemode.h"
#include "editing/dimmode.h"
#include "editing/gptmode.h"
#include "editing/rrmode.h"
#include "graphics/grshape.h"
#include "model/objtree.h"
#include "tests/graphics/grtest_util.h"
#include "tests/support/msgrecorder.h"

namespace {
bool same(PagePoint a, PagePoint b) { return a.x == b.x && a.y == b.y; }
}  // namespace

TEST(ShpGeom, RoundRectHandlesAndTheirDragRule)
{
    // 2000 x 1000 with a 400 x 200 corner.
    RrHandles hs = rrHandlesFor(2000, 1000, 400, 200, 0);
    EXPECT_TRUE(same(hs.c, {1000, -500}));
    EXPECT_TRUE(same(hs.h0, {800, -500}));
    EXPECT_TRUE(same(hs.h1, {1000, -400}));
    int32_t cw = 0, ch = 0;
    rrCornerOf(hs, 0, &cw, &ch);
    EXPECT_EQ(cw, 400);
    EXPECT_EQ(ch, 200);

    const struct {
        int which;
        PagePoint p;
        int32_t cw, ch;
    } cases[] = {
        {0, {1000, -500}, 0, 200},     // to the corner: no rounding across
        {0, {0, -500}, 2000, 200},     // to the middle of the top side: full width
        {0, {-300, -900}, 2000, 200},  // beyond the middle: held there
        {0, {1400, -500}, 0, 200},     // beyond the corner: held there
        {1, {0, 0}, 400, 1000},        // H1 to the middle of the right side
        {1, {0, -700}, 400, 0},        // above the corner
    };
    for (const auto& c : cases) {
        RrHandles moved = hs;
        rrMoveHandle(&moved, c.which, c.p, 2000, 1000, 0);
        rrCornerOf(moved, 0, &cw, &ch);
        EXPECT_EQ(cw, c.cw) << c.which << " " << c.p.x << "," << c.p.y;
        EXPECT_EQ(ch, c.ch) << c.which << " " << c.p.x << "," << c.p.y;
    }

    // Turned a quarter: the top side stands on the left, running down.
    hs = rrHandlesFor(2000, 1000, 400, 200, 900);
    EXPECT_TRUE(same(hs.c, {-500, -1000}));
    EXPECT_TRUE(same(hs.h0, {-500, -800}));
    EXPECT_TRUE(same(hs.far0, {-500, 1000}));
    rrCornerOf(hs, 900, &cw, &ch);
    EXPECT_EQ(cw, 400);
    EXPECT_EQ(ch, 200);
    const struct {
        PagePoint p;
        int32_t cw;
    } turned[] = {{{-500, 0}, 2000}, {{-300, 600}, 2000}, {{-700, -1000}, 0}, {{-900, -700}, 600}};
    for (const auto& c : turned) {
        RrHandles moved = hs;
        rrMoveHandle(&moved, 0, c.p, 2000, 1000, 900);
        rrCornerOf(moved, 900, &cw, &ch);
        EXPECT_EQ(cw, c.cw) << c.p.x << "," << c.p.y;
        EXPECT_EQ(ch, 200);
    }
}

TEST(ShpGeom, ArcHandlesSitOnTheEllipseAtTheirAngles)
{
    const PageRect e = {0, 0, 2000, 1000};
    EXPECT_TRUE(same(arcHandleAt(e, 0, 0), {2000, 500}));
    EXPECT_TRUE(same(arcHandleAt(e, 0, 900), {1000, 0}));
    EXPECT_TRUE(same(arcHandleAt(e, 0, 1800), {0, 500}));
    // A quarter turn takes the 0 handle to the top.
    EXPECT_TRUE(same(arcHandleAt(e, 900, 0), {1000, -500}));

    EXPECT_TRUE(same(arcOnEllipse(e, 0, {1500, 500}), {2000, 500}));
    EXPECT_TRUE(same(arcOnEllipse(e, 0, {1000, 100}), {1000, 0}));
    EXPECT_TRUE(same(arcOnEllipse(e, 900, {1000, -100}), {1000, -500}));

    const struct {
        int16_t rotation;
        PagePoint h;
        int16_t angle;
    } cases[] = {{0, {1000, 0}, 900},  {0, {0, 500}, 1800},     {0, {1000, 1000}, 2700},
                 {0, {2000, 500}, 0},  {900, {1000, -500}, 0},  {300, {1000, 0}, 600},
                 {900, {2000, 500}, 2700}};
    for (const auto& c : cases) EXPECT_EQ(arcAngleOf(e, c.rotation, c.h), c.angle) << c.h.x << "," << c.h.y;
}

TEST(ShpGeom, AWholePieBecomesAnEllipseAndAnOpenOneStays)
{
    LeakCheck leaks;
    GmHandle pie = boxObj(kObtPie, 3000, 2250, 3000, 1500);
    ASSERT_NE(arcInitData(pie), nullptr);
    ASSERT_TRUE(arcToEllipse(pie));
    EXPECT_EQ(obGetType(pie), kObtEllipse);
    {
        GmLock<ObjRec> r(pie);
        EXPECT_EQ(r->length, kObHeaderSize + 8);
        EXPECT_EQ(obDataI32(r.get(), 0), 3000);
        EXPECT_EQ(obDataI32(r.get(), 4), 1500);
        EXPECT_EQ(r->cx, 3000);
        EXPECT_EQ(r->cy, 2250);
    }
    obFreeRecord(pie);

    GmHandle open = boxObj(kObtArc, 3000, 2250, 3000, 1500);
    ASSERT_NE(arcInitData(open), nullptr);
    {
        GmLock<ObjRec> r(open);
        obDataSetI16(r.get(), 18, 900);
    }
    EXPECT_FALSE(arcToEllipse(open));
    EXPECT_EQ(obGetType(open), kObtArc);
    obFreeRecord(open);
}

TEST(ShpGeom, TheCubesFrontPointSlidesAlongItsEdgeAndTheBackCornerTheOtherWay)
{
    const PagePoint start[6] = {{-1050, -450}, {-750, -750}, {1050, -750}, {1050, 450}, {750, 750}, {-1050, 750}};
    PagePoint out[6];
    // Left: along P0-P5 (upright).
    cubeMoveFront(start, {-900, -150}, false, out);
    EXPECT_TRUE(same(out[0], {-1050, -150}));
    EXPECT_TRUE(same(out[3], {1050, 150}));
    for (int i : {1, 2, 4, 5}) EXPECT_TRUE(same(out[i], start[i])) << i;
    // Right: along P0-P1 (the receding top edge).
    cubeMoveFront(start, {-900, -450}, true, out);
    EXPECT_TRUE(same(out[0], {-975, -525}));
    EXPECT_TRUE(same(out[3], {975, 525}));
    for (int i : {1, 2, 4, 5}) EXPECT_TRUE(same(out[i], start[i])) << i;
}

TEST(ShpGeom, DimensionSpanHandlesAndWhatEachSets)
{
    DimSpanData d = {2, {-1000, 0}, {1000, 0}, 300, 200, 0, 0};
    PagePoint h[kDimHandles];
    dimHandlesFor(d, h);
    const PagePoint want[kDimHandles] = {{-1000, 0}, {-1000, 300}, {1000, 300}, {1000, 0}, {1000, -200}, {-1000, -200}};
    for (int i = 0; i < kDimHandles; ++i) EXPECT_TRUE(same(h[i], want[i])) << i << ": " << h[i].x << "," << h[i].y;
    const int partners[kDimHandles] = {3, 5, 4, 0, 2, 1};
    for (int i = 0; i < kDimHandles; ++i) EXPECT_EQ(dimPartner(i), partners[i]);

    const struct {
        int handle;
        PagePoint p;
        int32_t e1, e2;
        PagePoint p0, p1;
    } cases[] = {
        {1, {-1000, 500}, 500, 200, {-1000, 0}, {1000, 0}},
        {2, {1000, 500}, 500, 200, {-1000, 0}, {1000, 0}},   // h2 changes e1 as h1 does
        {4, {1000, -400}, 300, 400, {-1000, 0}, {1000, 0}},
        {5, {-1000, -400}, 300, 400, {-1000, 0}, {1000, 0}},
        {0, {-1500, 0}, 300, 200, {-1500, 0}, {1000, 0}},
        {3, {1200, 0}, 300, 200, {-1000, 0}, {1200, 0}},
    };
    for (const auto& c : cases) {
        DimSpanData m = d;
        dimApply(&m, c.handle, c.p);
        EXPECT_EQ(m.extA, c.e1) << c.handle;
        EXPECT_EQ(m.extB, c.e2) << c.handle;
        EXPECT_TRUE(same(m.p0, c.p0)) << c.handle;
        EXPECT_TRUE(same(m.p1, c.p1)) << c.handle;
    }
}

TEST(ShpGeom, GradientAxesHandlesTurnsAndStoringRules)
{
    const PagePoint g = {3000, 2000};
    FillGradient rec = {};
    rec.kind = 3;
    rec.vectorX = 600;
    rec.vectorY = 450;
    rec.angle = 900;
    GptAxes ax = gptAxesFor(rec, g);
    EXPECT_EQ(ax.b, 600);
    EXPECT_EQ(ax.a, 450);
    EXPECT_TRUE(same(ax.h[kGptA], {3000, 2600}));
    EXPECT_TRUE(same(ax.h[kGptB], {3000, 1400}));
    EXPECT_TRUE(same(ax.h[kGptC], {2550, 2000}));
    EXPECT_TRUE(same(ax.h[kGptD], {3450, 2000}));

    // D dragged out to 600: both radii equal, so "Circular" with no turn.
    FillGradient m = rec;
    gptApplyHandle(&m, ax, kGptD, {3600, 2100});
    EXPECT_EQ(m.vectorY, 600);
    gptNormalise(&m, g, {3000, 2000});
    EXPECT_EQ(m.kind, 2);
    EXPECT_EQ(m.angle, 0);
    // Unequal again: "Elliptical".
    gptApplyHandle(&m, gptAxesFor(m, g), kGptA, {2500, 2000});
    EXPECT_EQ(m.vectorX, 500);
    gptNormalise(&m, {3100, 1950}, {3000, 2000});
    EXPECT_EQ(m.kind, 3);
    EXPECT_EQ(m.centreX, 100);
    EXPECT_EQ(m.centreY, -50);
    // A radius dragged to nothing is kept as 1.
    m = rec;
    gptApplyHandle(&m, ax, kGptA, g);
    EXPECT_EQ(m.vectorX, 1);

    // "Linear": D at the end of the vector; dragged out, the vector grows;
    // a turn turns the vector and keeps the rotation 0.
    FillGradient lin = {};
    lin.kind = 1;
    lin.vectorY = 500;
    ax = gptAxesFor(lin, g);
    EXPECT_EQ(ax.rotation, 0);
    EXPECT_TRUE(same(ax.h[kGptD], {3000, 2500}));
    EXPECT_FALSE(gptHandleActive(1, kGptA));
    EXPECT_TRUE(gptHandleActive(1, kGptD));
    gptApplyHandle(&lin, ax, kGptD, {3050, 2800});
    EXPECT_EQ(lin.vectorX, 0);
    EXPECT_EQ(lin.vectorY, 800);
    gptApplyTurn(&lin, 900);
    EXPECT_EQ(lin.vectorX, 800);
    EXPECT_EQ(lin.vectorY, 0);
    EXPECT_EQ(lin.angle, 0);
    ax = gptAxesFor(lin, g);
    EXPECT_EQ(ax.rotation, 900);
    EXPECT_TRUE(same(ax.h[kGptD], {3800, 2000}));

    // Other kinds add the turn.
    m = rec;
    gptApplyTurn(&m, 3000);
    EXPECT_EQ(m.angle, 300);

    PagePoint presets[kGptPresets];
    gptPresetPoints({0, 0, 1000, 600}, presets);
    EXPECT_TRUE(same(presets[4], {500, 300}));
    EXPECT_TRUE(same(presets[0], {0, 0}));
    EXPECT_TRUE(same(presets[8], {1000, 600}));
    EXPECT_FALSE(gptHasAxes(7));
    EXPECT_TRUE(gptHasAxes(11));
    EXPECT_FALSE(gptHandleDrawn(11, kGptD));
    EXPECT_TRUE(gptHandleActive(11, kGptD));
}
