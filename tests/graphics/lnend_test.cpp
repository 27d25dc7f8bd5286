/*
 * Checks the symbols at line ends, the width profiles along a stroke and the drawing of both. The
 * plain tests compare points, extents and widths as numbers. The tests on LineEndDraw paint in
 * black on a canvas and probe pixels, where 0 is ink and 0xFFFFFF is untouched background. Records
 * live in movable blocks: they are locked in an inner scope while they are changed and drawn, and
 * freed only after that scope has released the lock. Arrowhead numbers follow from a half-angle of
 * 22.5 degrees, with the size measured along the slanted side.
 */
#include "tests/graphics/grtest_util.h"
#include "graphics/grlnend.h"
#include "graphics/grpline.h"
#include "graphics/grprofile.h"

TEST(LineEnd, FilledArrowheadOfSize200)
{
    PagePoint pts[5];
    // The barbs lie 200 * cos 22.5 = 184.8 behind the tip and 200 * sin 22.5 = 76.5 to either
    // side, which rounds to x 815 and y 77 and -77. The fourth point repeats the first and closes
    // the outline.
    ASSERT_EQ(lneBuildPoints({0, 0}, {1000, 0}, 3, 200, pts), 4);
    EXPECT_EQ(pts[0], (PagePoint{815, 77}));
    EXPECT_EQ(pts[1], (PagePoint{1000, 0}));
    EXPECT_EQ(pts[2], (PagePoint{815, -77}));
    EXPECT_EQ(pts[3], pts[0]);
    // Twice the unrounded half width, 2 * 76.54 = 153.07, gives 153. Doubling the rounded 77 would
    // give 154. Kind 257 is kind 1 with the bar bit 256 added, and the bar does not change the
    // width.
    EXPECT_EQ(lneHeadWidth(257, 200), 153);
    PageRect e;
    ASSERT_EQ(lneEndExtents({0, 0}, {1000, 0}, 257, 200, &e), 1);
    EXPECT_EQ(e, (PageRect{815, -77, 1000, 77}));
    // Kind 0 and size 0 both mean that there is no symbol, and the answer 0 tells the caller that
    // there are no extents to use.
    EXPECT_EQ(lneEndExtents({0, 0}, {1000, 0}, 0, 200, &e), 0);
    EXPECT_EQ(lneEndExtents({0, 0}, {1000, 0}, 3, 0, &e), 0);
}

TEST(LineEnd, PointCountsByKind)
{
    // The point count shows which outline a kind uses: 3 for an open head, 4 or 5 for closed
    // shapes, 0 for kinds without points. 265 is 256 + 9 and so counts like kind 9.
    const struct {
        int16_t kind;
        int16_t count;
    } cases[] = {{1, 3}, {7, 3}, {2, 4}, {9, 4}, {4, 5}, {5, 5}, {21, 4}, {22, 4}, {40, 5}, {47, 5},
                 {50, 0}, {6, 0}, {10, 0}, {43, 0}, {265, 4}};
    for (const auto& c : cases) {
        PagePoint pts[5];
        EXPECT_EQ(lneBuildPoints({0, 0}, {1000, 0}, c.kind, 300, pts), c.count) << c.kind;
    }
    EXPECT_EQ(lneIsArrowhead(9), 1);
    EXPECT_EQ(lneIsArrowhead(6), 0);
    // 0x105 is kind 5 with the bar bit, which has to be masked off before the kind is judged.
    EXPECT_EQ(lneIsArrowhead(0x105), 1);
    EXPECT_EQ(lneOfferedKind(0), 0);
    // Offered kinds are looked up by list position, not by kind: position 9 holds 263, which is
    // 256 + 7. Position 25 is the last, and 26 answers 0 instead of reading past the list.
    EXPECT_EQ(lneOfferedKind(9), 263);
    EXPECT_EQ(lneOfferedKind(25), 51);
    EXPECT_EQ(lneOfferedKind(26), 0);
}

struct LineEndDraw : GrDraw {};

TEST_F(LineEndDraw, BarAcrossTheLineOnlyWithTheBarBit)
{
    // The bar of kind 257 runs from (1005, 524) to (1005, 676); at (1005,
    // 540) nothing else of the symbol lies.
    lneDrawEnd(dc, {0, 600}, {1005, 600}, 257, 200, RGB(0, 0, 0));
    EXPECT_EQ(at(1005, 540), 0u);
    // The canvas must be cleared, or the bar from the first drawing would still cover the probed
    // point.
    canvas.clear();
    lneDrawEnd(dc, {0, 600}, {1005, 600}, 1, 200, RGB(0, 0, 0));
    EXPECT_EQ(at(1005, 540), 0xFFFFFFu);
    // The tip is painted, so the white pixel above it means that the bar is absent and not that
    // the whole symbol failed to draw.
    EXPECT_EQ(at(1005, 600), 0u);
}

TEST_F(LineEndDraw, KindsThatLookAlike)
{
    const struct {
        int16_t kind, like;
    } pairs[] = {{45, 40}, {46, 40}, {47, 42}};
    for (const auto& p : pairs) {
        DibCanvas other{200, 200};
        // The second canvas needs the same zoom as the fixture's, otherwise equal symbols would
        // land on different pixels.
        dcSetZoomOnDC(other.dc(), 100);
        canvas.clear();
        lneDrawEnd(dc, {300, 1500}, {1500, 1500}, p.kind, 600, RGB(0, 0, 0));
        lneDrawEnd(other.dc(), {300, 1500}, {1500, 1500}, p.like, 600, RGB(0, 0, 0));
        // Two empty canvases would compare as equal, so at least some ink is required first.
        EXPECT_GT(canvas.countSet(), 0) << p.kind;
        EXPECT_TRUE(canvas.samePixels(other)) << p.kind;
    }
}

TEST_F(LineEndDraw, StartSymbolOnTheFirstSegmentWithLength)
{
    // The first three points coincide and give no direction. The start symbol has to take its
    // direction from the segment between (0, 600) and (1500, 600).
    GmHandle h = pointObj(kObtPolyline, {{0, 600}, {0, 600}, {0, 600}, {1500, 600}, {2400, 600}},
                          kObfLineEndAtStart | kObfLineEndAtEnd);
    {
        GmLock<ObjRec> r(h);
        LineEndRec* s = plnGetStartLineEnd(r.get());
        LineEndRec* e = plnGetLastLineEnd(r.get());
        ASSERT_TRUE(s && e);
        // The two line-end records lie next to each other, 6 bytes apart, with the start record
        // first.
        EXPECT_EQ(reinterpret_cast<unsigned char*>(e) - reinterpret_cast<unsigned char*>(s), 6);
        s->kind = 3;
        s->size = 300;
        plnDraw(dc, r.get());
    }
    // Inside the filled head at the start: the tip at (0, 600), barbs at x 277.
    EXPECT_EQ(at(225, 660), 0u);
    // At 225 behind the tip the head reaches 225 * tan 22.5 = 93 to either side, so both probes,
    // 60 off the axis, are inside the fill.
    EXPECT_EQ(at(225, 540), 0u);
    gmFree(h);
}

// With no segment of any length there is no direction for a symbol, so both ends are skipped even
// though kinds and sizes are set, and the extents call answers 0 as well.
TEST_F(LineEndDraw, CoincidentPointsDrawNothingNotEvenTheEnds)
{
    GmHandle h = pointObj(kObtPolyline, {{900, 900}, {900, 900}, {900, 900}}, kObfLineEndAtStart | kObfLineEndAtEnd);
    {
        GmLock<ObjRec> r(h);
        plnGetStartLineEnd(r.get())->kind = 51;
        plnGetStartLineEnd(r.get())->size = 300;
        plnGetLastLineEnd(r.get())->kind = 3;
        plnGetLastLineEnd(r.get())->size = 300;
        plnDraw(dc, r.get());
        PageRect e;
        EXPECT_EQ(plnLineEndExtents(r.get(), &e), 0);
    }
    EXPECT_EQ(canvas.countSet(), 0);
    gmFree(h);
}

TEST_F(LineEndDraw, ARecordForOneEndOnlyStillDrawsEverySegment)
{
    GmHandle h = pointObj(kObtPolyline, {{150, 300}, {1500, 300}, {1500, 2400}}, kObfLineEndAtEnd);
    {
        GmLock<ObjRec> r(h);
        plnGetLastLineEnd(r.get())->kind = 3;
        plnGetLastLineEnd(r.get())->size = 300;
        // With only the end flag set there is no start record, so the getter answers null and
        // drawing has to cope with that.
        EXPECT_EQ(plnGetStartLineEnd(r.get()), nullptr);
        plnDraw(dc, r.get());
    }
    EXPECT_EQ(at(750, 300), 0u);     // the first segment
    EXPECT_EQ(at(1500, 1200), 0u);   // the last one
    // The probe is 150 before the tip, where the head is 150 * tan 22.5 = 62 wide on each side. At
    // 30 off the axis it hits the fill and not just the line.
    EXPECT_EQ(at(1470, 2250), 0u);   // inside its arrowhead
    gmFree(h);
}

TEST(LineEnd, ProfileWidths)
{
    const WidthProfilePt tiny[2] = {{0, 0.0001, 0}, {1, 0.0001, 0}};
    int32_t w = 0;
    // A factor of 0.0001 on a width of 100 comes to 0.01, but the result is held at 1 so that the
    // stroke does not vanish.
    EXPECT_EQ(lneProfileWidth(tiny, 2, 0, 0.5, 100, &w), 1);
    EXPECT_EQ(w, 1);
    EXPECT_EQ(lneProfileWidth(tiny, 2, 0, 0.7, 100, &w), 0);
    // Both samples sit at the same position, so interpolating between them would divide by zero.
    // The first factor is used: 0.25 * 100 = 25.
    const WidthProfilePt same[2] = {{0.5, 0.25, 0}, {0.5, 2.0, 0}};
    EXPECT_EQ(lneProfileWidth(same, 2, 0, 0.5, 100, &w), 1);
    EXPECT_EQ(w, 25);
    const WidthProfilePt ramp[3] = {{0, 1, 0}, {0.5, 2, 0}, {1, 0, 0}};
    // Position 0.25 is halfway between factors 1 and 2, so 1.5 * 100 = 150. Position 0.75 is
    // halfway between 2 and 0, so the width is 100.
    lneProfileWidth(ramp, 3, 0, 0.25, 100, &w);
    EXPECT_EQ(w, 150);
    lneProfileWidth(ramp, 3, 0, 0.75, 100, &w);
    EXPECT_EQ(w, 100);
    // Without a profile the full width is still stored, and the answer is 0.
    EXPECT_EQ(lneProfileWidth(nullptr, 0, 0, 0.5, 80, &w), 0);
    EXPECT_EQ(w, 80);
    const PagePoint path[3] = {{0, 0}, {300, 400}, {300, 1000}};
    // The first leg is 500 long (300 and 400 at a right angle) and the second 600.
    EXPECT_DOUBLE_EQ(lnePathLength(path, 3), 1100.0);
    PageRect b = {1, 2, 3, 4};
    // Half the width, 50, is added on each side of the box from (0, 0) to (300, 1000).
    lneVarWidthBounds(path, 3, 100, nullptr, 0, &b);
    EXPECT_EQ(b, (PageRect{-50, -50, 350, 1050}));
}

TEST_F(LineEndDraw, VariableWidthStrokeFollowsTheProfile)
{
    GmHandle prof = prfBuild(2, 17);   // falls from 1 to 0
    ASSERT_NE(prof, nullptr);
    const PagePoint path[3] = {{300, 1500}, {1500, 1500}, {2700, 1500}};
    {
        GmLock<WidthProfilePt> p(prof);
        lneDrawVarWidth(dc, path, 3, 600, RGB(0, 0, 0), p.get(), 17);
    }
    // First segment at full width (600), the second at half (300).
    EXPECT_EQ(at(900, 1500 - 270), 0u);
    EXPECT_EQ(at(2100, 1500 - 270), 0xFFFFFFu);
    EXPECT_EQ(at(2100, 1500 - 120), 0u);
    gmFree(prof);
}

// Kinds are not numbered without gaps: 21 of them run up to 31, and 6 is left out, so kind 7 is
// found at index 6. Positions outside the list answer 0.
TEST(Profile, KindList)
{
    EXPECT_EQ(prfKindCount(), 21);
    EXPECT_EQ(prfKindAt(0), 0);
    EXPECT_EQ(prfKindAt(20), 31);
    EXPECT_EQ(prfKindAt(21), 0);
    EXPECT_EQ(prfKindAt(-1), 0);
    EXPECT_EQ(prfIndexOfKind(6), -1);
    EXPECT_EQ(prfIndexOfKind(7), 6);
    // Kind 0 is in the list, yet like the unknown kinds it has no factors.
    for (int16_t k : {0, 100, 6, 18, 99}) EXPECT_EQ(prfFactors(k, 17), nullptr) << k;
}

TEST(Profile, Generators)
{
    // Copies the samples out and frees the block, so the checks below hold no handle. The lock
    // ends with the inner scope, ahead of gmFree, and a kind without factors gives an empty
    // vector.
    auto factors = [](int16_t kind, int32_t c) {
        std::vector<double> v;
        GmHandle h = prfFactors(kind, c);
        if (!h) return v;
        {
            GmLock<double> p(h);
            v.assign(p.get(), p.get() + prfSampleCount(c));
        }
        gmFree(h);
        return v;
    };
    std::vector<double> taper = factors(7, 17);
    ASSERT_EQ(taper.size(), 17u);
    for (int i = 0; i < 8; ++i) EXPECT_DOUBLE_EQ(taper[i], 1.0) << i;
    // Full width up to the middle, then a straight fall: sample 12 is 1 - 4 / 8 = 0.5 and sample
    // 16 is 0.
    for (int i = 8; i < 17; ++i) EXPECT_DOUBLE_EQ(taper[i], 1.0 - (i - 8) / 8.0) << i;

    std::vector<double> beads = factors(30, 17);
    ASSERT_EQ(beads.size(), 17u);
    // One bead takes 8 samples and repeats from sample 8 on. The 17th sample would start a third
    // bead at 0.5, but the profile ends at 0.
    const double bead[8] = {0.5, 0.625, 0.875, 1.0, 0.875, 0.625, 0.5, 0.625};
    for (int i = 0; i < 8; ++i) {
        EXPECT_NEAR(beads[i], bead[i], 1e-9) << i;
        EXPECT_NEAR(beads[8 + i], bead[i], 1e-9) << i;
    }
    EXPECT_DOUBLE_EQ(beads[16], 0.0);

    std::vector<double> peak = factors(3, 17);
    // Rises to 1 at the middle sample, 8 of 0 to 16, and falls back to 0 at the end.
    EXPECT_DOUBLE_EQ(peak[8], 1.0);
    EXPECT_DOUBLE_EQ(peak[4], 0.5);
    EXPECT_DOUBLE_EQ(peak[16], 0.0);

    // Counts of 2 or 3 would make ramps of no length: 17 samples instead.
    for (int32_t c : {0, 2, 3}) {
        std::vector<double> v = factors(3, c);
        EXPECT_EQ(v.size(), 17u) << c;
        for (double f : v) EXPECT_TRUE(f >= 0 && f <= 1) << c;
    }
    GmHandle built = prfBuild(1, 5);
    ASSERT_NE(built, nullptr);
    {
        GmLock<WidthProfilePt> p(built);
        // Five samples split the path into four equal steps, so sample 1 lies at 1 / 4. Kind 1
        // rises evenly, which makes the factor the same number.
        EXPECT_DOUBLE_EQ(p.get()[1].t, 0.25);
        EXPECT_DOUBLE_EQ(p.get()[1].factor, 0.25);
        EXPECT_EQ(p.get()[4].spare, 0);
    }
    gmFree(built);
}

TEST_F(LineEndDraw, AWideLineIsCutToTheAngleOfItsArrowhead)
{
    // A line 300 wide from (300, 1500) to (2400, 1500), an open arrowhead of
    // size 600 at its end. Near the tip the line narrows with the head's
    // half-angle of 22.5 degrees: 100 before the tip only 41 either side of
    // the axis are left, and nothing of the pen's round end passes the tip;
    // the start, without a head, is left whole.
    const LineEndRec head = {1, 600};
    // The null pointer stands for the start symbol, so only the end at (2400, 1500) is cut. The
    // probes at y 1620 and 1380 are 120 off the axis: within the half width of 150, but beyond the
    // 41 left near the tip.
    lneStrokeSegment(dc, {300, 1500}, {2400, 1500}, 0, 300, nullptr, &head, RGB(0, 0, 0));
    const struct {
        int32_t x, y;
        uint32_t rgb;
    } probes[] = {
        {1200, 1500, 0u},        {1200, 1620, 0u},        // the full width far from the head
        {1200, 1680, 0xFFFFFFu},                          // beyond the width
        {2300, 1500, 0u},                                 // on the axis near the tip
        {2300, 1620, 0xFFFFFFu}, {2300, 1380, 0xFFFFFFu}, // cut away beside the tip
        {2490, 1500, 0xFFFFFFu},                          // beyond the tip
        {180, 1500, 0u},                                  // the start keeps its round end
    };
    for (const auto& p : probes) EXPECT_EQ(at(p.x, p.y), p.rgb) << p.x << ", " << p.y;
}

TEST_F(LineEndDraw, AWideLineWithoutArrowheadsKeepsItsWidthToTheEnd)
{
    // The same line with a square at its end is not cut.
    const LineEndRec square = {40, 300};
    lneStrokeSegment(dc, {300, 1500}, {2400, 1500}, 0, 300, nullptr, &square, RGB(0, 0, 0));
    // The same two probes that are white beside an arrowhead are black here, so the cut depends on
    // the kind of symbol and not on there being one.
    EXPECT_EQ(at(2300, 1620), 0u);
    EXPECT_EQ(at(2300, 1380), 0u);
}
