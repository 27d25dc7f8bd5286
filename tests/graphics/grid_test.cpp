// Grids (35, 491, 492), etched rules (411, 412) and the rule record (414):
// sizes, snapping, turning, scaling, outlines and pixels on a memory DC.
#include <gtest/gtest.h>
#include <cstring>
#include "foundation/outline.h"
#include "graphics/grgrid.h"
#include "graphics/grfill.h"
#include "graphics/grpgref.h"
#include "graphics/grrule.h"
#include "model/obdisp.h"
#include "model/obdraw.h"
#include "tests/graphics/grtest_util.h"
#include "tests/support/msgrecorder.h"

namespace {
// Pixels are read as 0x00RRGGBB while the records hold COLORREF, 0x00BBGGRR. These greys read the
// same in both orders.
const uint32_t kGridWhite = 0xFFFFFF;
const uint32_t kGridBlack = 0x000000;
const uint32_t kDark = 0x404040;

// The size is stored twice: in the header, which holds the box on the page, and at offsets 0 and 4
// of the data, which hold the unrotated grid. Columns and rows follow at 8 and 10. The data is 20
// bytes plus whatever the fill kind needs.
GmHandle gridObj(int16_t type, int32_t w, int32_t h, int16_t cols, int16_t rows, uint8_t fillKind = 0,
                 int32_t cx = 1500, int32_t cy = 1500)
{
    int32_t fill = obFillExtraSize(fillKind);
    GmHandle o = newObj(type, 20 + fill);
    GmLock<ObjRec> r(o);
    r->cx = cx;
    r->cy = cy;
    r->width = w;
    r->height = h;
    r->fillKind = fillKind;
    r->lineWidth = 15;
    r->lineColor = 0x000000;
    r->fillColor = 0x00FF00;
    r->backColor = 0xFFFFFF;
    obDataSetI32(r.get(), 0, w);
    obDataSetI32(r.get(), 4, h);
    obDataSetI16(r.get(), 8, cols);
    obDataSetI16(r.get(), 10, rows);
    return o;
}

// Data of a two-point line: the point count at 0, then both ends as offsets from the centre, 18
// bytes in all. The centre is fixed at (1500, 1500), so callers pass lines that have their middle
// there. The look travels in fillKind.
GmHandle ruleObj(int16_t type, PagePoint a, PagePoint b, uint8_t look, int16_t width)
{
    GmHandle o = newObj(type, kRulDataSize);
    GmLock<ObjRec> r(o);
    r->cx = 1500;
    r->cy = 1500;
    r->fillKind = look;
    r->lineWidth = width;
    r->lineColor = 0x0000FF;   // never used by the etched look
    obDataSetI16(r.get(), 0, 2);
    obDataSetI32(r.get(), 2, a.x - 1500);
    obDataSetI32(r.get(), 6, a.y - 1500);
    obDataSetI32(r.get(), 10, b.x - 1500);
    obDataSetI32(r.get(), 14, b.y - 1500);
    return o;
}

// Reads the unrotated size from the data, which can differ from the width in the header.
int32_t dataW(GmHandle h) { GmLock<ObjRec> r(h); return obDataI32(r.get(), 0); }
int32_t dataH(GmHandle h) { GmLock<ObjRec> r(h); return obDataI32(r.get(), 4); }
}  // namespace

TEST(Grid, SnapsToWholeCells)
{
    // Each side shrinks to a multiple of its cell count: 1000 / 3 = 333, times 3 is 999, and with
    // 128 columns 7 * 128 = 896. The header can lose one more unit, because its box is the centre
    // plus and minus half the size: 999 / 2 = 499 on both sides gives 998.
    struct Case {
        int16_t cols, rows;
        int32_t w, h, wantW, wantH, headerW;
    } cases[] = {
        {3, 4, 1000, 600, 999, 600, 998},
        {7, 5, 1000, 1003, 994, 1000, 994},
        {0, 0, 1000, 600, 1000, 600, 1000},        // counts from a file below 1 snap as 1
        {-1, -1, 1000, 600, 1000, 600, 1000},
        {500, 500, 1000, 600, 896, 512, 896},      // ... and above 128 as 128
    };
    for (const Case& c : cases) {
        GmHandle g = gridObj(kObtGrid, c.w, c.h, c.cols, c.rows);
        PageRect out;
        grdSnapSize(&out, g);
        EXPECT_EQ(dataW(g), c.wantW) << c.cols;
        EXPECT_EQ(dataH(g), c.wantH) << c.rows;
        ObjRec hd = header(g);
        EXPECT_EQ(hd.width, c.headerW);
        {
            // The limits of 1 and 128 apply to the calculation only. The record keeps the counts
            // it came with.
            GmLock<ObjRec> r(g);
            EXPECT_EQ(obDataI16(r.get(), 8), c.cols) << "stored columns kept";
            EXPECT_EQ(obDataI16(r.get(), 10), c.rows) << "stored rows kept";
        }
        EXPECT_EQ(out.left, 1500 - c.wantW / 2);
        EXPECT_EQ(out.top, 1500 - c.wantH / 2);
        gmFree(g);
    }
}

TEST(Grid, SizeByFillKind)
{
    // 86 bytes of header and 20 of data make 106. Fill kind 2 adds 24 and kind 3 adds 40, while
    // the other kinds listed add nothing.
    struct Case {
        int16_t type;
        uint8_t fill;
        int32_t want;
    } cases[] = {{kObtGrid, 0, 106}, {kObtGrid, 1, 106}, {kObtGrid, 2, 130}, {kObtGrid, 3, 146},
                 {kObtGridPart1, 4, 106}, {kObtGridPart2, 2, 130}};
    for (const Case& c : cases) {
        GmHandle g = gridObj(c.type, 1000, 600, 2, 2, c.fill);
        {
            GmLock<ObjRec> r(g);
            EXPECT_EQ(obSizeByType(r.get(), 0), c.want) << c.type << " " << int(c.fill);
            EXPECT_EQ(r->length, c.want);
        }
        gmFree(g);
    }
}

TEST(Grid, ScaleKeepsCellsWhole)
{
    GmHandle g = gridObj(kObtGrid, 1000, 600, 3, 4);
    // The corners are given in reverse order, and the result must still be a box with positive
    // sizes about (1000, 600). The width of 2000 is snapped again for three columns: 666 * 3 =
    // 1998.
    PageRect to = {2000, 1200, 0, 0};
    grdSetRect(g, &to);
    EXPECT_EQ(dataW(g), 1998);
    EXPECT_EQ(dataH(g), 1200);
    ObjRec hd = header(g);
    EXPECT_EQ(hd.cx, 1000);
    EXPECT_EQ(hd.cy, 600);
    EXPECT_EQ(hd.width, 1998);
    EXPECT_EQ(hd.height, 1200);
    gmFree(g);
}

TEST(Grid, ScaleOfAHeaderWithoutSizeDividesByNothing)
{
    GmHandle g = gridObj(kObtGridPart1, 1000, 600, 1, 4);
    {
        // With a header size of 0 there is no ratio of new to old size to scale by. The data must
        // then take the size of the target, 900 x 400, which is whole for 1 x 4 cells.
        GmLock<ObjRec> r(g);
        r->width = 0;
        r->height = 0;
    }
    PageRect to = {0, 0, 900, 400};
    grdSetRect(g, &to);
    EXPECT_EQ(dataW(g), 900);
    EXPECT_EQ(dataH(g), 400);
    gmFree(g);
}

TEST(Grid, TurningStoresTheTurnedBox)
{
    // Angles are tenths of a degree and are stored within one turn, so -900 becomes 2700 and 3600
    // becomes 0. The header gets the box around the turned grid: a square of 1000 at 45 degrees
    // needs 1000 * 1.414 = 1414.
    struct Case {
        int16_t angle;
        int32_t w, h, wantW, wantH;
        int16_t wantRot;
    } cases[] = {{900, 1000, 600, 600, 1000, 900}, {450, 1000, 1000, 1414, 1414, 450},
                 {-900, 1000, 600, 600, 1000, 2700}, {3600, 1000, 600, 1000, 600, 0}};
    for (const Case& c : cases) {
        GmHandle g = gridObj(kObtGrid, c.w, c.h, 2, 2);
        grdRotate(g, PagePoint{1000, 1500}, c.angle);
        ObjRec hd = header(g);
        EXPECT_EQ(hd.rotation, c.wantRot) << c.angle;
        EXPECT_EQ(hd.width, c.wantW) << c.angle;
        EXPECT_EQ(hd.height, c.wantH) << c.angle;
        EXPECT_EQ(dataW(g), c.w) << "the unrotated size stays";
        gmFree(g);
    }
    // The centre turns about the pivot: a quarter turn counter-clockwise.
    GmHandle g = gridObj(kObtGrid, 1000, 600, 2, 2);
    // The centre starts 500 to the right of the pivot. As y grows downwards, the quarter turn puts
    // it 500 above, at (1000, 1000).
    grdRotate(g, PagePoint{1000, 1500}, 900);
    EXPECT_EQ(header(g).cx, 1000);
    EXPECT_EQ(header(g).cy, 1000);
    gmFree(g);
}

TEST(Grid, OutlineIsTheTurnedCorners)
{
    GmHandle g = gridObj(kObtGridPart2, 1000, 600, 4, 1);
    {
        GmLock<ObjRec> r(g);
        int16_t n = 0;
        GmHandle o = grdGetOutline(r.get(), &n);
        ASSERT_EQ(n, 4);
        {
            GmLock<PagePoint> p(o);
            // Corners are offsets from the centre, half of 1000 and half of 600, starting at the
            // upper left.
            const PagePoint want[4] = {{-500, -300}, {500, -300}, {500, 300}, {-500, 300}};
            for (int i = 0; i < 4; ++i) EXPECT_EQ(p.get()[i], want[i]) << i;
        }
        gmFree(o);
        // Only the angle is changed and the header box is left alone, so the corners must come
        // from the unrotated size in the data. A quarter turn takes (x, y) to (y, -x): (-500,
        // -300) becomes (-300, 500).
        r->rotation = 900;
        o = grdGetOutline(r.get(), &n);
        {
            GmLock<PagePoint> p(o);
            EXPECT_EQ(p.get()[0], (PagePoint{-300, 500}));
            EXPECT_EQ(p.get()[1], (PagePoint{-300, -500}));
        }
        gmFree(o);
    }
    gmFree(g);
}

using GridDraw = GrDraw;

// Grids of 1200 x 1200 about (1500, 1500): edges at pixels 60 and 140, a
// quarter at 80, 100 and 120.
TEST_F(GridDraw, LinesByType)
{
    // One part type draws only the horizontal lines and the other only the vertical ones, both
    // including the two outer edges. The full grid draws both families. With 2 x 2 cells the
    // quarter lines at 80 and 120 must stay blank.
    struct Case {
        int16_t type, cols, rows;
        bool vertical[5], horizontal[5];   // lines at 60, 80, 100, 120, 140
    } cases[] = {
        {kObtGridPart1, 1, 4, {false, false, false, false, false}, {true, true, true, true, true}},
        {kObtGridPart2, 4, 1, {true, true, true, true, true}, {false, false, false, false, false}},
        {kObtGrid, 4, 4, {true, true, true, true, true}, {true, true, true, true, true}},
        {kObtGrid, 2, 2, {true, false, true, false, true}, {true, false, true, false, true}},
    };
    for (const Case& c : cases) {
        canvas.clear();
        GmHandle g = gridObj(c.type, 1200, 1200, c.cols, c.rows);
        obDraw(dc, g);
        for (int i = 0; i < 5; ++i) {
            // Turns a pixel into page units at 15 to the pixel: 60 becomes 900, the left edge of
            // 1500 - 600.
            int32_t at15 = (60 + 20 * i) * 15;
            // Probe half-way between the quarter lines so only one family counts.
            EXPECT_EQ(at(at15, 70 * 15 + 7), c.vertical[i] ? kGridBlack : kGridWhite) << c.type << " vertical " << i;
            EXPECT_EQ(at(70 * 15 + 7, at15), c.horizontal[i] ? kGridBlack : kGridWhite) << c.type << " horizontal " << i;
        }
        gmFree(g);
    }
}

TEST_F(GridDraw, SolidFillOfLineGridsHasNoOutline)
{
    // With one column and no pen around the fill, neither the left edge nor the middle shows a
    // vertical line. Only the row lines are black over the green.
    GmHandle g = gridObj(kObtGridPart1, 1200, 1200, 1, 4, kFillSolid);
    obDraw(dc, g);
    EXPECT_EQ(at(60 * 15, 70 * 15 + 7), 0x00FF00u) << "left edge: fill, no pen";
    EXPECT_EQ(at(100 * 15, 70 * 15 + 7), 0x00FF00u);
    EXPECT_EQ(at(70 * 15 + 7, 80 * 15), kGridBlack);
    gmFree(g);
    canvas.clear();
    g = gridObj(kObtGrid, 1200, 1200, 2, 2, kFillSolid);
    obDraw(dc, g);
    EXPECT_EQ(at(60 * 15, 70 * 15 + 7), kGridBlack) << "the cell grid keeps its outline";
    EXPECT_EQ(at(70 * 15 + 7, 70 * 15 + 7), 0x00FF00u);
    gmFree(g);
}

TEST_F(GridDraw, HatchFillPaintsTheOutline)
{
    GmHandle g = gridObj(kObtGrid, 1200, 1200, 2, 2, kFillHatch);
    {
        GmLock<ObjRec> r(g);
        // A COLORREF of 0x0000FF is red, which the canvas reports as 0xFF0000.
        r->lineColor = 0x0000FF;
        r->hatch = 0;
    }
    obDraw(dc, g);
    EXPECT_EQ(at(60 * 15, 63 * 15 + 7), 0xFF0000u) << "outline in the line colour";
    EXPECT_EQ(at(100 * 15, 63 * 15 + 7), 0xFF0000u) << "cell lines too";
    gmFree(g);
}

TEST_F(GridDraw, TurnedGridDrawsTurnedLines)
{
    GmHandle g = gridObj(kObtGrid, 1200, 1200, 2, 2);
    grdRotate(g, PagePoint{1500, 1500}, 450);
    obDraw(dc, g);
    // The inner lines lie on the diagonals now.
    EXPECT_EQ(at(1500 + 300, 1500 - 300), kGridBlack);
    EXPECT_EQ(at(1500 - 300, 1500 - 300), kGridBlack);
    EXPECT_EQ(at(1500, 1500 - 400), kGridWhite) << "no upright line left";
    EXPECT_EQ(at(1500 - 400, 1500), kGridWhite);
    gmFree(g);
}

TEST_F(GridDraw, EtchedRules)
{
    // Look 11 puts black first and dark grey second; looks 0, 1 and 3 swap the two. The red line
    // colour of the record must show in neither stroke.
    struct Case {
        int16_t type;
        uint8_t look;
        uint32_t first, second;
    } cases[] = {{kObtRulerLine1, 11, kGridBlack, kDark}, {kObtRulerLine1, 0, kDark, kGridBlack},
                 {kObtRulerLine1, 3, kDark, kGridBlack}, {kObtRulerLine2, 11, kGridBlack, kDark},
                 {kObtRulerLine2, 1, kDark, kGridBlack}};
    for (const Case& c : cases) {
        canvas.clear();
        GmHandle h = c.type == kObtRulerLine1 ? ruleObj(c.type, {600, 1500}, {2400, 1500}, c.look, 30)
                                              : ruleObj(c.type, {1500, 600}, {1500, 2400}, c.look, 30);
        obDraw(dc, h);
        // The second stroke is expected 90 units below a horizontal rule but 30 to the right of an
        // upright one, so the two branches cannot share one set of probes.
        if (c.type == kObtRulerLine1) {
            EXPECT_EQ(at(1500, 1470), c.first) << "upper edge, look " << int(c.look);
            EXPECT_EQ(at(1500, 1590), c.second) << "lower edge";
            EXPECT_EQ(at(1500, 1530), kGridWhite);
        } else {
            EXPECT_EQ(at(1470, 1500), c.first) << "left edge, look " << int(c.look);
            EXPECT_EQ(at(1530, 1500), c.second) << "right edge";
            EXPECT_EQ(at(1500, 1500), kGridWhite);
        }
        gmFree(h);
    }
}

TEST_F(GridDraw, RuleRecordDrawsNothingAndIsSized)
{
    GmHandle h = ruleObj(kObtHorzRule, {600, 1500}, {2400, 1500}, 11, 30);
    obDraw(dc, h);
    // Probes the place where the etched rule with the same points has its upper stroke.
    EXPECT_EQ(at(1500, 1470), kGridWhite);
    {
        GmLock<ObjRec> r(h);
        // 86 bytes of header plus 18 of data: the count and two points.
        EXPECT_EQ(obSizeByType(r.get(), 0), 104);
    }
    gmFree(h);
}

TEST(RegularPolygon, FiveCornersFromTheTop)
{
    // The second radius adds a point between each two corners, so five corners give ten points.
    // They start at the top and go clockwise in steps of 36 degrees: the second is 190 * sin 36 =
    // 112 across and 190 * cos 36 = 154 up.
    int16_t n = 0;
    GmHandle s = geoRegularPolygon(5, 500, 190, &n);
    ASSERT_EQ(n, 10);
    {
        GmLock<PagePoint> p(s);
        EXPECT_EQ(p.get()[0], (PagePoint{0, -500}));
        EXPECT_EQ(p.get()[1], (PagePoint{112, -154}));
        EXPECT_EQ(p.get()[2], (PagePoint{476, -155}));
    }
    gmFree(s);
    // Two corners make no polygon, and the result is null.
    EXPECT_EQ(geoRegularPolygon(2, 500, 190), nullptr);
}

namespace {
// Shared between drawAskedPage and the test below, because the page drawer is a plain function
// without a context argument. The test resets them for each row.
int16_t g_askedPage = -1;
int g_pageCalls = 0;
GmHandle g_nested = nullptr;
// Stands in for the drawing of a page. It notes the page asked for and draws g_nested from inside
// the call, so a reference that followed other references would raise g_pageCalls above 1.
bool drawAskedPage(HWND, HDC dc, int16_t page)
{
    g_askedPage = page;
    ++g_pageCalls;
    if (g_nested) obDraw(dc, g_nested);   // a page reference on the page drawn
    return true;
}

// The size word and the real number of data bytes are separate arguments, so a test can make them
// disagree. The page number sits at offset 4, which makes 6 bytes the least that holds both.
GmHandle pageRef(int32_t size, int16_t page, int32_t dataBytes = 6)
{
    GmHandle o = newObj(kObtPagePicture, dataBytes);
    GmLock<ObjRec> r(o);
    obDataSetI32(r.get(), 0, size);
    obDataSetI16(r.get(), 4, page);
    return o;
}
}  // namespace

TEST_F(GridDraw, PageReferenceDrawsItsPageOnce)
{
    // A page is drawn only if the size word covers the page number and fits in the record, and the
    // page is not negative; page 0 counts. The record size follows the real data in all rows: 86 +
    // 6 = 92, 86 + 8 = 94.
    struct Case {
        int32_t size;
        int16_t page;
        int32_t bytes;
        int wantCalls;
        int16_t wantPage;
        int32_t wantSize;
    } cases[] = {
        {6, 3, 6, 1, 3, 92},
        {6, 0, 6, 1, 0, 92},
        {8, 2, 8, 1, 2, 94},
        {4, 2, 6, 0, -1, 92},      // size word too small: nothing drawn, length kept
        {60, 2, 6, 0, -1, 92},     // size word beyond the record
        {6, -1, 6, 0, -1, 92},
    };
    pgrSetPageDrawer(drawAskedPage);
    for (const Case& c : cases) {
        g_askedPage = -1;
        g_pageCalls = 0;
        GmHandle h = pageRef(c.size, c.page, c.bytes);
        // The inner reference names page 1, which no row expects, so following it would also show
        // in g_askedPage.
        g_nested = pageRef(6, 1);
        obDraw(dc, h);
        EXPECT_EQ(g_pageCalls, c.wantCalls) << c.size << " " << c.page;
        EXPECT_EQ(g_askedPage, c.wantPage);
        {
            GmLock<ObjRec> r(h);
            EXPECT_EQ(obSizeByType(r.get(), 0), c.wantSize);
        }
        gmFree(g_nested);
        g_nested = nullptr;
        gmFree(h);
    }
    // The drawer is set globally and would otherwise stay in place for later tests.
    pgrSetPageDrawer(nullptr);
}

TEST(Grid, OutlineWithoutMemoryIsNone)
{
    GmHandle g = gridObj(kObtGrid, 1000, 600, 2, 2);
    {
        GmLock<ObjRec> r(g);
        // Started after the grid exists, so only blocks left over from the outline call count.
        LeakCheck leaks;
        gmFailAfter(1);
        // Preset to 7 so that the 0 below proves the count is written on failure too.
        int16_t n = 7;
        EXPECT_EQ(grdGetOutline(r.get(), &n), nullptr);
        gmFailAfter(0);
        EXPECT_EQ(n, 0);
        EXPECT_EQ(leaks.delta(), 0);
    }
    gmFree(g);
}

TEST_F(GridDraw, DrawingWithoutMemoryLeaksNothing)
{
    GmHandle g = gridObj(kObtGrid, 1200, 1200, 4, 4, kFillGradient);
    {
        GmLock<ObjRec> r(g);
        // The gradient data behind the grid's own fields has to be filled in before the grid is
        // drawn.
        shpInitGradFill(reinterpret_cast<FillGradient*>(grdGetFillRec(r.get())));
    }
    LeakCheck leaks;
    // Moves the point of failure one allocation further on each pass, so that different steps of
    // the drawing are cut short. What gets painted is left open; only the balance of blocks
    // counts.
    for (int n = 1; n <= 6; ++n) {
        gmFailAfter(n);
        obDraw(dc, g);
        gmFailAfter(0);
    }
    EXPECT_EQ(leaks.delta(), 0);
    gmFree(g);
}
