// Rating stars, ratings, field placeholders and dimension spans: fixed
// layout numbers, pixels on a memory canvas and records read back.
#include <gtest/gtest.h>
#include "graphics/grratspan.h"
#include "graphics/grratspandata.h"
#include "graphics/grstar.h"
#include "foundation/app.h"
#include "model/obdisp.h"
#include "model/obdraw.h"
#include "model/shadow.h"
#include "tests/graphics/grtest_util.h"
#include "tests/support/msgrecorder.h"

namespace {
const uint32_t kCanvasWhite = 0xFFFFFF;
const uint32_t kCanvasRed = 0xFF0000;      // 0x00RRGGBB as the canvas reads it
const uint32_t kCanvasBlue = 0x0000FF;
// Line, fill and back colour as COLORREF, with red in the low byte: 0x0000FF here is the red that
// the canvas reads as 0xFF0000.
const int32_t kRedBlack[3] = {0x000000, 0x0000FF, 0xFFFFFF};

std::vector<PagePoint> starPoints(const PageRect& square)
{
    GmHandle h = starPolygon(&square);
    std::vector<PagePoint> out;
    {
        GmLock<PagePoint> p(h);
        if (p) out.assign(p.get(), p.get() + 10);
    }
    gmFree(h);
    return out;
}
}  // namespace

TEST(Stars, PolygonStartsAtTheTopThenTheInnerCorner)
{
    // Corners go clockwise in steps of 36 degrees, outer and inner by turns; y grows downwards, so
    // the top has y 0.
    std::vector<PagePoint> p = starPoints(PageRect{0, 0, 1000, 1000});
    ASSERT_EQ(p.size(), 10u);
    // Outer radius 500, inner 190: the inner corner at 36 degrees is
    // (190 sin 36, -190 cos 36) = (111.7, -153.7) from the centre.
    EXPECT_EQ(p[0], (PagePoint{500, 0}));
    EXPECT_EQ(p[1], (PagePoint{612, 346}));
    EXPECT_EQ(p[2], (PagePoint{976, 345}));   // 500 sin 72 = 475.5, -500 cos 72 = -154.5
    EXPECT_EQ(p[5], (PagePoint{500, 690}));   // inner corner straight below
    EXPECT_EQ(p[9], (PagePoint{388, 346}));
}

TEST(Stars, RowLayoutOfTheStyles)
{
    // The expected numbers for five stars: a cell is 1450 / 6 = 241, a star four fifths of it,
    // 192, and the pitch a quarter more than the star, 240. For ten they are 118, 94 and 117.
    // Fractions are dropped. The height caps the star, not the cell, so 100 gives a pitch of 125.
    struct Case {
        PageRect rect;
        int16_t style;
        bool drawn;
        int32_t cell, size, pitch;
    } cases[] = {
        {{0, 0, 1450, 400}, 0, true, 241, 192, 240},
        {{0, 0, 1450, 400}, 40, true, 241, 192, 240},
        {{0, 0, 1450, 100}, 10, true, 241, 100, 125},    // capped by the height
        {{0, 0, 1450, 400}, 1, true, 118, 94, 117},      // ten slots: 1450 / 12.25
        {{0, 0, 1450, 400}, 41, true, 118, 94, 117},
        {{0, 0, 1450, 400}, 7, false, 0, 0, 0},
        {{0, 0, 1450, 400}, 2, false, 0, 0, 0},
        {{0, 0, 1450, 400}, 50, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        StarRowLayout lay{};
        EXPECT_EQ(starRowLayout(&c.rect, c.style, &lay), c.drawn) << c.style;
        if (!c.drawn) continue;
        EXPECT_EQ(lay.cell, c.cell) << c.style;
        EXPECT_EQ(lay.size, c.size) << c.style;
        EXPECT_EQ(lay.pitch, c.pitch) << c.style;
    }
}

struct StarRow : GrDraw {
    // The colour at the centre of each of the five slots of a 1450 x 400 row
    // at the origin (stars of 192 every 240, centred at 96 + 240 i, 200).
    std::vector<uint32_t> slots()
    {
        std::vector<uint32_t> out;
        for (int i = 0; i < 5; ++i) out.push_back(at(96 + 240 * i, 200));
        return out;
    }
};

TEST_F(StarRow, AlignmentsPlaceTheValueStars)
{
    const PageRect row{0, 0, 1450, 400};
    // Right alignment fills the last of the five slots, not the right edge of the rectangle: the
    // fifth star ends at 4 x 240 + 192 = 1152, well short of 1450.
    struct Case {
        int16_t value;
        uint16_t align;
        std::vector<uint32_t> expect;
    } cases[] = {
        {3, 0, {kCanvasRed, kCanvasRed, kCanvasRed, kCanvasWhite, kCanvasWhite}},
        {2, kStarAlignRight, {kCanvasWhite, kCanvasWhite, kCanvasWhite, kCanvasRed, kCanvasRed}},
        {5, kStarAlignRight, {kCanvasRed, kCanvasRed, kCanvasRed, kCanvasRed, kCanvasRed}},
        {0, 0, {kCanvasWhite, kCanvasWhite, kCanvasWhite, kCanvasWhite, kCanvasWhite}},
        {1, 0x100, {kCanvasRed, kCanvasWhite, kCanvasWhite, kCanvasWhite, kCanvasWhite}},   // only 0x103 counts: left
    };
    for (const Case& c : cases) {
        canvas.clear();
        starDrawRow(dc, &row, 0, c.value, kRedBlack, c.align);
        EXPECT_EQ(slots(), c.expect) << c.value << " align " << c.align;
    }
}

TEST_F(StarRow, CentredStarsShareTheSpareRoom)
{
    const PageRect row{0, 0, 1450, 400};
    starDrawRow(dc, &row, 0, 2, kRedBlack, kStarAlignCentre);
    // Two stars take 2 x 192 + 48 = 432 of 1200: they begin at 384.
    EXPECT_EQ(at(480, 200), kCanvasRed);
    // The first centre is 384 + 96 = 480 and the next is one pitch on. These lie between the slot
    // centres 336, 576 and 816, so slots() would not do here.
    EXPECT_EQ(at(720, 200), kCanvasRed);
    EXPECT_EQ(at(96, 200), kCanvasWhite);
    EXPECT_EQ(at(960, 200), kCanvasWhite);
}

TEST_F(StarRow, StyleSevenDrawsNothingAndOutlinesUseTheLineColour)
{
    const PageRect row{0, 0, 1450, 400};
    starDrawRatingRow(dc, &row, 7, 5, kRedBlack);
    EXPECT_EQ(slots(), std::vector<uint32_t>(5, kCanvasWhite));
    // The top corner of the first star is outlined: (96, 104) in black.
    const int32_t blueLine[3] = {0xFF0000, 0x0000FF, 0xFFFFFF};
    // 0xFF0000 as a COLORREF is blue, unlike the canvas constant of the same digits, so outline
    // and red fill can be told apart.
    starDrawRatingRow(dc, &row, 0, 1, blueLine);
    EXPECT_EQ(at(96, 200), kCanvasRed);
    // Six units under the tip at 200 - 96 = 104 the star is so narrow that its outline covers the
    // middle.
    EXPECT_EQ(at(96, 110), kCanvasBlue);
}

// ---- ratings

TEST(Rating, NewObjectIs120BytesWithItsData)
{
    LeakCheck leaks;
    const PageRect rect{100, 200, 1550, 600};
    const int32_t colours[3] = {0x112233, 0x445566, 0x778899};
    GmHandle h = ratNewObj(&rect, 4, 0, colours);
    ASSERT_NE(h, nullptr);
    // 86 bytes of header and 34 of rating data.
    EXPECT_EQ(gmSize(h), 120u);
    {
        GmLock<ObjRec> r(h);
        EXPECT_EQ(r->length, 120);
        EXPECT_EQ(r->type, kObtRating);
        EXPECT_EQ(r->cx, 825);
        EXPECT_EQ(r->cy, 400);
        EXPECT_EQ(r->width, 1450);
        EXPECT_EQ(r->height, 400);
        EXPECT_EQ(r->lineColor, 0x112233);
        EXPECT_EQ(r->fillColor, 0x445566);
        EXPECT_EQ(r->backColor, 0x778899);
        // The data open with their own size; the style is at 4 and the value at 12.
        EXPECT_EQ(obDataI32(r.get(), 0), 34);
        EXPECT_EQ(obDataI16(r.get(), 4), 0);
        EXPECT_EQ(obDataI16(r.get(), 12), 4);
        EXPECT_EQ(ratCalcSize(r.get()), 120);
    }
    gmFree(h);
    EXPECT_EQ(leaks.delta(), 0);
}

struct RatingDraw : GrDraw {
    GmHandle rating(int16_t value, int16_t style = 0)
    {
        const PageRect rect{0, 0, 1450, 400};
        const int32_t colours[3] = {0x000000, 0x0000FF, 0xFFFFFF};
        return ratNewObj(&rect, value, style, colours);
    }
    std::vector<uint32_t> slots()
    {
        std::vector<uint32_t> out;
        // Two places more than the row has: 1296 and 1536 must stay white even for a value far
        // above five.
        for (int i = 0; i < 7; ++i) out.push_back(at(96 + 240 * i, 200));
        return out;
    }
};

TEST_F(RatingDraw, DrawsItsValueInItsColoursAndHoldsValuesToTheRow)
{
    struct Case {
        int16_t value;
        std::vector<uint32_t> expect;
    } cases[] = {
        {3, {kCanvasRed, kCanvasRed, kCanvasRed, kCanvasWhite, kCanvasWhite, kCanvasWhite, kCanvasWhite}},
        {30000, {kCanvasRed, kCanvasRed, kCanvasRed, kCanvasRed, kCanvasRed, kCanvasWhite, kCanvasWhite}},   // held to five
        {-4, {kCanvasWhite, kCanvasWhite, kCanvasWhite, kCanvasWhite, kCanvasWhite, kCanvasWhite, kCanvasWhite}},
    };
    for (const Case& c : cases) {
        canvas.clear();
        GmHandle h = rating(c.value);
        obDraw(dc, h);
        EXPECT_EQ(slots(), c.expect) << c.value;
        gmFree(h);
    }
}

TEST_F(RatingDraw, ScaleStoresTheRectangle)
{
    GmHandle h = rating(2);
    const PageRect to{300, 300, 1300, 500};
    ratScale(h, &to);
    PageRect got;
    obGetRect(h, &got);
    EXPECT_EQ(got, to);
    gmFree(h);
}

// ---- field placeholders

struct Placeholder : GrDraw {
    void TearDown() override
    {
        // The runtime switch is global; left at 1 it would change what later tests draw.
        appSetRuntime(0);
        GrDraw::TearDown();
    }
    // Makes a record whose two size fields, the one at 0 and the word at 62, add up to the 64 data
    // bytes it holds. The box is red with a black line, and the caller frees it.
    GmHandle make(uint32_t flags)
    {
        GmHandle h = newObj(kObtMarkRect, 64);
        GmLock<ObjRec> r(h);
        obDataSetI32(r.get(), 0, 64);
        obDataSetI16(r.get(), 62, 0);
        r->flags = flags;
        r->lineColor = 0x000000;
        r->fillColor = 0x0000FF;
        r->backColor = 0xFFFFFF;
        r->lineWidth = 1;
        const PageRect rect{300, 300, 1500, 900};
        obSetRectLocked(r.get(), &rect);
        return h;
    }
};

TEST_F(Placeholder, TheRuntimeDrawsOnlyTheShadow)
{
    // Makes the default shadow the current one and reads offset and colour back, so the expected
    // pixels follow the shadow's settings instead of fixed numbers.
    ShadowSpec spec;
    shdSetDefault(&spec);
    shdSetCurrent(&spec);
    int32_t dx = 0, dy = 0;
    shdGetOffset(&dx, &dy);
    ASSERT_GT(dx, 30);
    ASSERT_GT(dy, 30);
    const uint32_t shadow = dibColour(static_cast<COLORREF>(shdGetColor()));
    // The shadow covers the box from the offset on; the design program
    // draws the box over it.
    struct Case {
        int runtime;
        uint32_t flags;
        uint32_t inside, leftStrip;
    } cases[] = {
        {0, kObfShadow, kCanvasRed, kCanvasRed},
        {1, kObfShadow, shadow, kCanvasWhite},
        {0, 0, kCanvasRed, kCanvasRed},
        {1, 0, kCanvasWhite, kCanvasWhite},
    };
    for (const Case& c : cases) {
        canvas.clear();
        appSetRuntime(c.runtime);
        GmHandle h = make(c.flags);
        {
            GmLock<ObjRec> r(h);
            fstDraw(dc, r.get());
        }
        EXPECT_EQ(at(900, 600), c.inside) << c.runtime << " " << c.flags;
        // This point is inside the box but left of the shadow, which begins at 300 + dx, so it
        // tells the box from its shadow.
        EXPECT_EQ(at(300 + dx / 2, 600), c.leftStrip) << c.runtime << " " << c.flags;
        gmFree(h);
    }
}

TEST(PlaceholderSize, TheTwoFieldsMakeTheSize)
{
    // The record holds 80 data bytes, more than the 64 + 10 the fields ask for, so the size must
    // come from the fields.
    GmHandle h = newObj(kObtMarkRect, 80);
    {
        GmLock<ObjRec> r(h);
        obDataSetI32(r.get(), 0, 64);
        obDataSetI16(r.get(), 62, 10);
        EXPECT_EQ(fstCalcSize(r.get()), 86 + 74);
        // Fields that reach past the record leave its length.
        obDataSetI32(r.get(), 0, 5000);
        // 5000 + 10 cannot fit, and the answer is still the 160 of the call before, so the two
        // checks depend on their order.
        EXPECT_EQ(fstCalcSize(r.get()), 86 + 74);
    }
    gmFree(h);
}

// ---- dimension spans

namespace {
// The points are given relative to the centre c. Width and height are not set here; dimCalcRect
// works them out from the points and extensions.
GmHandle span(PagePoint c, PagePoint p0, PagePoint p1, int32_t a, int32_t b, int16_t rotation = 0)
{
    GmHandle h = newObj(kObtDimensionSpan, 32);
    GmLock<ObjRec> r(h);
    r->cx = c.x;
    r->cy = c.y;
    r->rotation = rotation;
    r->lineColor = 0x000000;
    r->lineWidth = 1;
    DimSpanData d{};
    d.count = 2;
    d.p0 = p0;
    d.p1 = p1;
    d.extA = a;
    d.extB = b;
    d.endKind = 0;
    d.endSize = 0;
    memcpy(obDataAt(r.get(), 0, 32), &d, 32);
    return h;
}

DimSpanData spanData(GmHandle h)
{
    GmLock<ObjRec> r(h);
    DimSpanData d{};
    memcpy(&d, obDataAt(r.get(), 0, 32), 32);
    return d;
}
}  // namespace

TEST(DimSpan, ExtensionLines)
{
    // The reach is a - 0.5 along the normal n and b - 0.5 against it: 100 and 50 give 99.5 and
    // 49.5, rounded to 100 and 50. In the 3-4-5 case 300 - 79.6 = 220.4 becomes 220 and 400 + 59.7
    // = 459.7 becomes 460. Two equal points have no direction and get lines of no length.
    struct Case {
        PagePoint p, q;
        int32_t a, b;
        PagePoint end[2], start[2];
    } cases[] = {
        // (2a - 1) / 2 = 0.5 rounds away from zero to 1.
        {{0, 0}, {100, 0}, 1, 1, {{100, 1}, {100, -1}}, {{0, 1}, {0, -1}}},
        {{0, 0}, {100, 0}, 100, 50, {{100, 100}, {100, -50}}, {{0, 100}, {0, -50}}},
        {{0, 0}, {0, 200}, 100, 100, {{-100, 200}, {100, 200}}, {{-100, 0}, {100, 0}}},
        // 3-4-5 direction: n = (-0.8, 0.6), reach 99.5.
        {{0, 0}, {300, 400}, 100, 100, {{220, 460}, {380, 340}}, {{-80, 60}, {80, -60}}},
        {{5, 5}, {5, 5}, 100, 100, {{5, 5}, {5, 5}}, {{5, 5}, {5, 5}}},
    };
    for (const Case& c : cases) {
        // dimExtLine gives the line at the second point, dimExtLineStart the one at the first,
        // from the same pair.
        PagePoint pts[2] = {c.p, c.q}, out[2];
        dimExtLine(pts, c.a, c.b, out);
        EXPECT_EQ(out[0], c.end[0]);
        EXPECT_EQ(out[1], c.end[1]);
        dimExtLineStart(pts, c.a, c.b, out);
        EXPECT_EQ(out[0], c.start[0]);
        EXPECT_EQ(out[1], c.start[1]);
    }
}

TEST(DimSpan, RectangleTakesTheExtensionLines)
{
    GmHandle h = span({1000, 1000}, {-500, 0}, {500, 0}, 100, 100);
    PageRect got;
    dimCalcRect(&got, h);
    // The lower end of the extension lines, 1000 - 99.5, rounds to 901.
    EXPECT_EQ(got, (PageRect{500, 901, 1500, 1100}));
    ObjRec hdr = header(h);
    // The middle of 901 and 1100 is 1000.5, yet the centre stays at 1000 and the points relative
    // to it stay as they were.
    EXPECT_EQ(hdr.cx, 1000);
    EXPECT_EQ(hdr.cy, 1000);
    EXPECT_EQ(hdr.width, 1000);
    EXPECT_EQ(hdr.height, 199);
    EXPECT_EQ(spanData(h).p0, (PagePoint{-500, 0}));
    gmFree(h);
}

TEST_F(GrDraw, SpanFoldsItsRotationIntoThePointsAtTheFirstDraw)
{
    GmHandle h = span({1500, 1500}, {-600, 0}, {600, 0}, 60, 60, 900);
    obDraw(dc, h);
    DimSpanData d = spanData(h);
    EXPECT_EQ(header(h).rotation, 0);
    // Turned a quarter counter-clockwise on the page: the right end goes up.
    EXPECT_EQ(d.p0, (PagePoint{0, 600}));
    EXPECT_EQ(d.p1, (PagePoint{0, -600}));
    // Drawn upright now: the dimension line runs through the centre.
    EXPECT_EQ(at(1500, 1200), 0x000000u);
    EXPECT_EQ(at(1200, 1500), kCanvasWhite);
    // With the rotation back at 0, a second draw must not turn the points again.
    obDraw(dc, h);
    EXPECT_EQ(spanData(h).p1, (PagePoint{0, -600}));
    gmFree(h);
}

TEST(DimSpan, ScalingKeepsTheExtensionsOfAnObliqueSpan)
{
    // In the oblique case the reaches of 99.5 and 49.5 put the x ends at -380 and 340 and the y
    // ends at -430 and 460, hence 720 x 890. Twice the width doubles dx from 600 to 1200 and
    // leaves dy at 800.
    struct Case {
        PagePoint p0, p1;
        int32_t width, height;      // the new size about the same centre
        int32_t dx, dy, a, b;       // p1 - p0 and the extensions afterwards
    } cases[] = {
        // Oblique (rectangle 720 x 890 with its extension lines): stretched
        // twice as wide, the extensions kept.
        {{-300, -400}, {300, 400}, 1440, 890, 1200, 800, 100, 50},
        // Vertical (150 x 800) stretched across: its extension lines too.
        {{0, -400}, {0, 400}, 300, 800, 0, 800, 200, 100},
        // Horizontal (600 x 150) stretched along: extensions kept.
        {{-300, 0}, {300, 0}, 1200, 150, 1200, 0, 100, 50},
        // ... and stretched across: they follow.
        {{-300, 0}, {300, 0}, 600, 300, 600, 0, 200, 100},
    };
    for (const Case& c : cases) {
        GmHandle h = span({0, 0}, c.p0, c.p1, 100, 50);
        PageRect before;
        // Stores the size and centre that the target rectangle and the scaling start from; span()
        // sets no width or height.
        dimCalcRect(&before, h);
        ObjRec was = header(h);
        const PageRect to{was.cx - c.width / 2, was.cy - c.height / 2, was.cx + c.width / 2, was.cy + c.height / 2};
        dimScale(h, &to);
        DimSpanData d = spanData(h);
        // Differences are compared, not the points, as these are relative to a centre that may
        // move.
        EXPECT_EQ(d.p1.x - d.p0.x, c.dx) << c.p0;
        EXPECT_EQ(d.p1.y - d.p0.y, c.dy) << c.p0;
        EXPECT_EQ(d.extA, c.a) << c.p0;
        EXPECT_EQ(d.extB, c.b) << c.p0;
        gmFree(h);
    }
}

TEST(DimSpan, RotateTurnsAboutThePivot)
{
    GmHandle h = span({1000, 0}, {-100, 0}, {100, 0}, 0, 0);
    dimRotate(h, PagePoint{0, 0}, 900);
    DimSpanData d = spanData(h);
    ObjRec hdr = header(h);
    // The ends at 900 and 1100 on the x axis turn to 900 and 1100 above the pivot. Centre and
    // offset are added, since only their sum is the place on the page.
    EXPECT_EQ((PagePoint{d.p0.x + hdr.cx, d.p0.y + hdr.cy}), (PagePoint{0, -900}));
    EXPECT_EQ((PagePoint{d.p1.x + hdr.cx, d.p1.y + hdr.cy}), (PagePoint{0, -1100}));
    gmFree(h);
}

TEST(Rating, NoRecordWhenMemoryRunsOut)
{
    MsgRecorder boxes;
    LeakCheck leaks;
    const PageRect rect{0, 0, 1450, 400};
    // The failure is armed for this one call and switched off before the checks, so that nothing
    // else runs into it.
    gmFailAfter(1);
    GmHandle h = ratNewObj(&rect, 3, 0, kRedBlack);
    gmFailAfter(0);
    EXPECT_EQ(h, nullptr);
    EXPECT_EQ(boxes.count(), 1u);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST_F(StarRow, NoStarsWhenThePointsCannotBeAllocated)
{
    MsgRecorder boxes;
    LeakCheck leaks;
    const PageRect row{0, 0, 1450, 400};
    gmFailAfter(1);
    starDrawRow(dc, &row, 0, 3, kRedBlack, 0);
    gmFailAfter(0);
    // With no memory for the points nothing is drawn, not even in part.
    EXPECT_EQ(slots(), std::vector<uint32_t>(5, kCanvasWhite));
    EXPECT_EQ(leaks.delta(), 0);
}
