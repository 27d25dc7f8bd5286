/*
 * Draws a filled square through the object model and probes single pixels to check patterns,
 * gradients, hatches and clipping. The helpers build the polygon and its fill record, obDraw
 * paints it on the fixture's dc, and the tests read the canvas back, clearing it before a picture
 * that must not mix with the last. Probes with at() take page units, those with canvas.at() pixels
 * of 15 units, so the square covers pixels 20 to 180. Colours go in as COLORREF with red in the
 * low byte and come back with red in the high byte, so kF reads as 0xFF0000. The last test checks
 * default values without drawing.
 */
#include "tests/graphics/grtest_util.h"
#include "graphics/grfill.h"
#include "graphics/grpline.h"
#include "model/obdisp.h"
#include "model/obdraw.h"

namespace {
const int32_t kF = 0x0000FF;   // red as a COLORREF
const int32_t kB = 0xFF0000;   // blue

// A square polygon (300, 300)-(2700, 2700) with the fill kind and record.
GmHandle filledSquare(uint8_t kind, const void* rec = nullptr, int32_t recBytes = 0)
{
    // The room for the fill record is made here, so recBytes must be the full size of what rec
    // points to; the copy below relies on it.
    GmHandle h = pointObj(kObtPolygon, {{300, 300}, {2700, 300}, {2700, 2700}, {300, 2700}}, 0, kind, recBytes);
    GmLock<ObjRec> r(h);
    r->fillColor = kF;
    r->backColor = kB;
    r->lineColor = 0x000000;
    if (rec) memcpy(obGetFillRec(r.get()), rec, static_cast<size_t>(recBytes));
    return h;
}

// Fields not named here stay zero, among them the angle and the centre. The vector of 1200 is half
// the side of the square.
FillGradient gradient(int16_t kind, int16_t steps)
{
    FillGradient g = {};
    g.kind = kind;
    g.steps = steps;
    g.vectorX = 1200;
    g.vectorY = 1200;
    return g;
}
}  // namespace

struct Fill : GrDraw {};

TEST_F(Fill, PatternsOfAllBackgroundOrAllFill)
{
    FillPattern p;
    ptnInitFill(&p);
    EXPECT_EQ(p.size, 24);
    EXPECT_EQ(p.width, 8);
    EXPECT_EQ(p.height, 8);
    EXPECT_TRUE(ptnIsEmpty(&p));
    GmHandle h = filledSquare(kFillPattern, &p, 24);
    obDraw(dc, h);
    // The probes are 135 units or 9 pixels apart, one more than the pattern's width of 8, so they
    // do not keep hitting the same column of it.
    for (int32_t x = 600; x < 2400; x += 135) EXPECT_EQ(at(x, 1500), 0x0000FFu) << x;   // plain blue B
    gmFree(h);
    canvas.clear();
    // Zero bits show the fill colour, the reverse of the empty pattern above, which shows only
    // background.
    memset(p.rows, 0, sizeof p.rows);
    EXPECT_FALSE(ptnIsEmpty(&p));
    h = filledSquare(kFillPattern, &p, 24);
    obDraw(dc, h);
    for (int32_t x = 600; x < 2400; x += 135) EXPECT_EQ(at(x, 1500), 0xFF0000u) << x;   // plain red F
    gmFree(h);
    // Rows are padded to 2 bytes by the W functions and to 4 by the D function: 8 bits need one
    // byte and take 2 or 4, and 17 bits need three and take 4.
    EXPECT_EQ(ptnRowBytesW(8, 1), 2);
    EXPECT_EQ(ptnBitsSizeW(8, 1, 8), 16);
    EXPECT_EQ(ptnRowBytesD(8, 1), 4);
    EXPECT_EQ(ptnRowBytesW(17, 1), 4);
}

TEST_F(Fill, StepsOfZeroOrLessPaintSixteen)
{
    FillGradient g16 = gradient(2, 16);
    GmHandle ref = filledSquare(kFillGradient, &g16, 40);
    obDraw(dc, ref);
    // Holds the reference picture row by row, so that pixel (x, y) is found at y * 200 + x below.
    std::vector<uint32_t> first;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) first.push_back(canvas.at(x, y));
    for (int16_t steps : {0, -5}) {
        canvas.clear();
        FillGradient g = gradient(2, steps);
        GmHandle h = filledSquare(kFillGradient, &g, 40);
        obDraw(dc, h);
        int diff = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x) diff += canvas.at(x, y) != first[y * 200 + x];
        EXPECT_EQ(diff, 0) << steps;
        gmFree(h);
    }
    // The innermost ring is exactly F, the outer area B.
    EXPECT_EQ(at(1500, 1500), 0xFF0000u);
    EXPECT_EQ(at(450, 450), 0x0000FFu);
    gmFree(ref);
}

TEST_F(Fill, LinearWithoutAVectorShowsOnlyBackgroundAndOutline)
{
    FillGradient g = gradient(1, 8);
    // With both parts zero the gradient has no direction: the angle is given as 0 and no strip
    // covers the background.
    g.vectorX = g.vectorY = 0;
    EXPECT_EQ(shpGradAngle(&g), 0);
    GmHandle h = filledSquare(kFillGradient, &g, 40);
    obDraw(dc, h);
    for (int32_t x = 450; x < 2600; x += 150) EXPECT_EQ(at(x, 1500), 0x0000FFu) << x;
    EXPECT_EQ(at(300, 1500), 0u);
    gmFree(h);
}

TEST_F(Fill, OneSlicedFanIsAFullPie)
{
    FillGradient g = gradient(8, 1);
    GmHandle h = filledSquare(kFillGradient, &g, 40);
    obDraw(dc, h);
    for (PagePoint p : {PagePoint{450, 450}, PagePoint{2550, 2550}, PagePoint{1500, 1500}, PagePoint{2550, 450}})
        EXPECT_EQ(at(p.x, p.y), 0xFF0000u) << p;
    gmFree(h);
}

TEST_F(Fill, NoOutlineWhenLineColourIsBothFillColours)
{
    FillGradient g = gradient(2, 4);
    GmHandle h = filledSquare(kFillGradient, &g, 40);
    {
        GmLock<ObjRec> r(h);
        // With all three colours equal the outline is left out, even at this width. Half of 300
        // would lie outside the edge at 300 and reach 150.
        r->lineColor = r->fillColor = r->backColor = 0x00FF00;
        r->lineWidth = 300;
    }
    obDraw(dc, h);
    EXPECT_EQ(at(150, 1500), 0xFFFFFFu);   // a wide outline would reach here
    EXPECT_EQ(at(1500, 1500), 0x00FF00u);
    canvas.clear();
    {
        GmLock<ObjRec> r(h);
        // Only the line colour changes, and the outline is back: 195 lies 105 outside the edge,
        // within the outer half of 150.
        r->lineColor = 0x000000;
    }
    obDraw(dc, h);
    EXPECT_EQ(at(195, 1500), 0u);
    gmFree(h);
}

TEST_F(Fill, HatchLinesEverySixPoints)
{
    GmHandle h = filledSquare(kFillHatch);
    {
        GmLock<ObjRec> r(h);
        r->hatch = 0x00;
        // The low four bits of the byte are the kind and the high four the spacing in points. A
        // spacing of 0 means 6 points, which is 120 units at 20 to the point.
        EXPECT_EQ(shpHatchSpacing(r->hatch), 120);
    }
    obDraw(dc, h);
    // Lines at y = 300 + 120k: every 8th pixel row inside the square.
    int lines = 0;
    for (int y = 21; y < 180; ++y) {
        bool on = canvas.at(100, y) == 0xFF0000u;
        EXPECT_EQ(on, (y - 20) % 8 == 0) << y;
        lines += on;
    }
    EXPECT_EQ(lines, 19);
    EXPECT_EQ(canvas.at(100, 25), 0x0000FFu);   // background between them
    gmFree(h);
    EXPECT_EQ(shpHatchSpacingPt(0x35), 3);
    EXPECT_EQ(shpHatchSpacingPt(0x05), 6);
    EXPECT_EQ(shpMakeHatchByte(2, 12), 0xC2);
}

TEST_F(Fill, HatchKindsAboveFiveDrawNoLines)
{
    GmHandle h = filledSquare(kFillHatch);
    {
        GmLock<ObjRec> r(h);
        r->hatch = 0x06;
    }
    obDraw(dc, h);
    // Steps of 3 against a line distance of 8 reach each possible line offset, so hatch lines
    // could not slip between the probes.
    for (int y = 21; y < 180; y += 3) EXPECT_EQ(canvas.at(100, y), 0x0000FFu) << y;
    gmFree(h);
}

TEST_F(Fill, FillsKeepTheCallersClip)
{
    // The band ends at pixel row 60 while the square runs from 20 to 180, so row 50 is in both and
    // row 100 only in the square.
    HRGN band = CreateRectRgn(0, 0, 200, 60);
    SelectClipRgn(dc, band);
    for (uint8_t kind : {kFillGradient, kFillHatch}) {
        canvas.clear();
        FillGradient g = gradient(2, 4);
        GmHandle h = kind == kFillGradient ? filledSquare(kind, &g, 40) : filledSquare(kind);
        obDraw(dc, h);
        EXPECT_NE(canvas.at(100, 50), 0xFFFFFFu) << int(kind);   // inside the band
        EXPECT_EQ(canvas.at(100, 100), 0xFFFFFFu) << int(kind);   // outside the band
        // GetClipRgn copies into a region that must already exist, and returns 1 only if the dc
        // has a clip region, so a fill that dropped the clip fails here.
        HRGN now = CreateRectRgn(0, 0, 0, 0);
        ASSERT_EQ(GetClipRgn(dc, now), 1) << int(kind);
        EXPECT_TRUE(EqualRgn(now, band)) << int(kind);
        DeleteObject(now);
        gmFree(h);
    }
    SelectClipRgn(dc, nullptr);
    DeleteObject(band);
}

TEST(FillRecord, PageBackgroundDefaults)
{
    FillGradient g;
    // The filler byte tells fields that are set from fields that are left alone. Kind 0 makes the
    // defaults apply; the record of kind 5 further down must stay the same byte for byte.
    memset(&g, 0x11, sizeof g);
    g.kind = 0;
    shpInitGradFill(&g);
    EXPECT_EQ(g.kind, 2);
    EXPECT_EQ(g.steps, 16);
    EXPECT_EQ(g.angle, 0);
    EXPECT_EQ(g.centreX, 0);
    EXPECT_EQ(g.centreY, 0);
    EXPECT_EQ(g.vectorX, 0);
    EXPECT_EQ(g.reserved32[0], 0x11111111);   // kept as read
    FillGradient set = gradient(5, 3);
    FillGradient before = set;
    shpInitGradFill(&set);
    EXPECT_EQ(memcmp(&set, &before, sizeof set), 0);
}
