/*
 * Checks how many subdivisions a grid shows and which pixels its lines and dots colour, by drawing
 * on a canvas and reading it back. The fixture fixes the mapping at 96 pixels to the inch, so
 * expected positions follow from the page area: 2880 units are 192 pixels, 15 to a pixel. Mapping
 * and unit are shared state, set before each test and put back after it.
 */
#include <gtest/gtest.h>
#include "foundation/grd.h"
#include "foundation/map.h"
#include "tests/foundation/pixels.h"

namespace {
const COLORREF kSub = RGB(0, 0, 200);
const COLORREF kUnit = RGB(0, 150, 0);

// 96 pixels to the inch at zoom 100; the page origin at the canvas corner.
struct Grid : testing::Test {
    DibCanvas canvas{200, 200};
    void SetUp() override
    {
        ASSERT_TRUE(canvas.ok());
        dcSetScrollOrg(0, 0);
        dcInitMapping(nullptr);
        unSetUnit(nullptr, kUnitInches);
        dcSetZoomOnDC(canvas.dc(), 100);
        ASSERT_EQ(unPixelsPerUnitX(), 96);
    }
    void TearDown() override
    {
        unSetUnit(nullptr, kUnitInches);
        dcExitMapping();
    }
};
}  // namespace

TEST(GridDivisor, LargestDivisorWithTenPixelCells)
{
    struct Case {
        int16_t n;
        int32_t p;
        int16_t d;
    } cases[] = {{8, 40, 4}, {8, 30, 2}, {5, 20, 1}, {14, 96, 7}, {12, 96, 6},
                 {12, 50, 4}, {1, 96, 1}, {0, 96, 7}, {9, 19, 1}};
    // For n above 0 this is the largest divisor whose cells are at least 10 pixels wide. With 12
    // and 50, 12 gives about 4 pixels and 6 about 8, so 4 is chosen with 12.5.
    for (const Case& c : cases) EXPECT_EQ(grdDivisor(c.n, c.p), c.d) << c.n << "," << c.p;
}

TEST_F(Grid, LinesLieOnTheSubdivisionsAndSkipTheEdges)
{
    PageRect area = {0, 0, 2880, 2880};   // pixels 0 ... 192
    grdDrawLines(canvas.dc(), &area, 4, kSub, kUnit);
    // Quarter inches: 24 pixels; the unit line (96) dotted in its colour.
    for (int y : {24, 48, 72, 120, 144, 168}) {
        EXPECT_EQ(colourAt(canvas, 10, y), kSub) << y;
        EXPECT_EQ(colourAt(canvas, y, 10), kSub) << y;
    }
    EXPECT_GT(countInRow(canvas, 96, 0, 191, kUnit), 20);
    EXPECT_EQ(countInRow(canvas, 96, 0, 191, kSub), 6);   // where the solid verticals cross
    // On the area's edges: nothing.
    EXPECT_EQ(colourAt(canvas, 10, 0), 0xFFFFFFu);
    EXPECT_EQ(colourAt(canvas, 0, 10), 0xFFFFFFu);
    EXPECT_EQ(colourAt(canvas, 10, 192), 0xFFFFFFu);
    EXPECT_EQ(colourAt(canvas, 10, 23), 0xFFFFFFu);
    EXPECT_EQ(colourAt(canvas, 10, 25), 0xFFFFFFu);
}

TEST_F(Grid, NothingForNoSubdivisionsOrNoPixelsPerUnit)
{
    PageRect area = {0, 0, 2880, 2880};
    // Taken before any drawing, so the checks below can show that the pen is restored and no GDI
    // object is left over.
    HGDIOBJ pen = GetCurrentObject(canvas.dc(), OBJ_PEN);
    DWORD objects = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    grdDrawLines(canvas.dc(), &area, 0, kSub, kUnit);
    grdDrawLines(canvas.dc(), &area, -3, kSub, kUnit);
    grdDrawDots(canvas.dc(), &area, 0);
    EXPECT_EQ(canvas.countSet(), 0);
    grdDrawLines(canvas.dc(), &area, 4, kSub, kUnit);
    EXPECT_GT(canvas.countSet(), 0);
    EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_PEN), pen);
    EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), objects);
    canvas.clear();
    // A centimetre at zoom 1 is 96 / 2.54 / 100, about 0.4 pixels, which comes out as 0 and leaves
    // no spacing to draw with.
    unSetUnit(nullptr, kUnitCentimetres);
    dcSetZoomOnDC(canvas.dc(), 1);
    ASSERT_EQ(unPixelsPerUnitX(), 0);
    grdDrawLines(canvas.dc(), &area, 4, kSub, kUnit);
    grdDrawDots(canvas.dc(), &area, 4);
    EXPECT_EQ(canvas.countSet(), 0);
}

TEST_F(Grid, DotsAreRedOnTheGridPoints)
{
    PageRect area = {0, 0, 1440, 1440};   // one inch, four subdivisions
    grdDrawDots(canvas.dc(), &area, 4);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_EQ(colourAt(canvas, 24 * j, 24 * i), 0x0000FFu) << i << j;
    // Dots fall at 0, 24, 48 and 72 each way, 4 x 4 = 16; 96 is the area's far edge and gets none.
    EXPECT_EQ(canvas.countSet(), 16);
    EXPECT_FALSE(canvas.set(96, 96));
}
