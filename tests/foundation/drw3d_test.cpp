/*
 * Draws 3-D frames, buttons and drop-down arrows into small bitmaps and checks single pixels and
 * pixel counts. The Frames tests start from a canvas painted in one ground colour, so a pixel of
 * another colour counts as drawn. The arrow and mark tests use a blank canvas of their own.
 * Samples on both sides of an edge show where a ring ends, and totals catch stray or missing
 * pixels. The page-unit test must set up the mapping before it draws and close it afterwards.
 */
#include <gtest/gtest.h>
#include "foundation/drw3d.h"
#include "foundation/map.h"
#include "tests/foundation/pixels.h"

namespace {
// Must differ from the colours the tests draw with, because a pixel painted in exactly this colour
// would count as untouched.
const COLORREF kGround = RGB(10, 20, 30);

// Gives each test a fresh canvas filled with the ground colour. If the bitmap cannot be made, the
// ASSERT in SetUp keeps the test body from running.
struct Frames : testing::Test {
    DibCanvas canvas{24, 24};
    void SetUp() override
    {
        ASSERT_TRUE(canvas.ok());
        paintCanvas(canvas, kGround);
    }
    // Scans the whole canvas, so pixels drawn outside the expected frame are counted as well.
    int inked() const
    {
        int n = 0;
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x) n += colourAt(canvas, x, y) != kGround;
        return n;
    }
};
}  // namespace

TEST_F(Frames, RingEdgesMeetWithoutOverlap)
{
    RECT r = {2, 3, 12, 10};
    COLORREF tl[1] = {RGB(255, 0, 0)}, br[1] = {RGB(0, 0, 255)};
    HGDIOBJ pen = GetCurrentObject(canvas.dc(), OBJ_PEN);
    // The right and bottom coordinates are themselves drawn on, unlike in a plain GDI rectangle.
    // The top-left edge runs from (2, 10) up to (2, 3) and across to (11, 3), and the other edge
    // takes the remaining two sides.
    drw3DRings(canvas.dc(), &r, 1, tl, br);
    EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_PEN), pen);
    EXPECT_EQ(colourAt(canvas, 2, 10), tl[0]);    // (left, bottom): first point of the top-left edge
    EXPECT_EQ(colourAt(canvas, 2, 3), tl[0]);
    EXPECT_EQ(colourAt(canvas, 11, 3), tl[0]);
    EXPECT_EQ(colourAt(canvas, 12, 3), br[0]);    // (right, top) is the bottom-right edge's
    EXPECT_EQ(colourAt(canvas, 12, 10), br[0]);
    EXPECT_EQ(colourAt(canvas, 3, 10), br[0]);
    EXPECT_EQ(colourAt(canvas, 3, 4), kGround);   // inside untouched
    // Each edge has 10 + 7 = 17 pixels, 34 together. A corner drawn by both edges, or by neither,
    // would change the total or one of the samples above.
    EXPECT_EQ(inked(), 2 * (10 + 7));
}

TEST_F(Frames, DepthDecidesTheRings)
{
    RECT r = {2, 2, 14, 14};
    // Read from the system at run time, because the frame follows the user's colour scheme.
    COLORREF h = GetSysColor(COLOR_BTNHIGHLIGHT), s = GetSysColor(COLOR_BTNSHADOW);
    // The third argument chooses raised (1) or sunken (0), the fourth the depth. Depth 0 draws
    // nothing, 1 draws one ring, and 2 or more draw two.
    drw3DFrame(canvas.dc(), &r, 1, 0);
    EXPECT_EQ(inked(), 0);
    drw3DFrame(canvas.dc(), &r, 1, 1);
    EXPECT_EQ(colourAt(canvas, 2, 8), h);
    EXPECT_EQ(colourAt(canvas, 8, 2), h);
    EXPECT_EQ(colourAt(canvas, 14, 8), s);
    EXPECT_EQ(colourAt(canvas, 8, 14), s);
    EXPECT_EQ(colourAt(canvas, 3, 8), kGround);   // one ring only
    paintCanvas(canvas, kGround);
    drw3DFrame(canvas.dc(), &r, 1, 5);
    EXPECT_EQ(colourAt(canvas, 3, 8), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(colourAt(canvas, 13, 8), s);
    EXPECT_EQ(colourAt(canvas, 14, 8), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(colourAt(canvas, 4, 8), kGround);   // two rings, not five
    paintCanvas(canvas, kGround);
    drw3DFrame(canvas.dc(), &r, 0, 2);            // sunken: dark at the top-left
    EXPECT_EQ(colourAt(canvas, 2, 8), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(colourAt(canvas, 3, 8), s);
    EXPECT_EQ(colourAt(canvas, 14, 8), h);
}

TEST_F(Frames, ButtonIsARaisedFrameOneAndTwoIn)
{
    RECT r = {2, 2, 14, 14};
    // With a rectangle reaching to 14, the frame's right side lands on 13 and its bottom on 12,
    // one and two pixels in. Row 13 and column 14 keep the ground colour.
    drw3DButton(canvas.dc(), &r);
    EXPECT_EQ(colourAt(canvas, 13, 8), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(colourAt(canvas, 8, 12), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(colourAt(canvas, 8, 13), kGround);
    EXPECT_EQ(colourAt(canvas, 14, 8), kGround);
}

TEST_F(Frames, XorFramesTakeThemselvesAway)
{
    RECT r = {2, 2, 14, 14};
    // Sets a known mix mode, so the later checks can tell that the drawing call put it back.
    SetROP2(canvas.dc(), R2_COPYPEN);
    for (int raised = 0; raised < 2; ++raised)
        for (int depth = 1; depth <= 2; ++depth) {
            drw3DFrameXor(canvas.dc(), &r, raised, depth);
            // Without this check a function that draws nothing would pass the test as well.
            EXPECT_GT(inked(), 0);
            EXPECT_EQ(GetROP2(canvas.dc()), R2_COPYPEN);
            // The same call again must restore each pixel, for raised and sunken frames at both
            // depths.
            drw3DFrameXor(canvas.dc(), &r, raised, depth);
            EXPECT_EQ(inked(), 0) << raised << depth;
        }
}

TEST_F(Frames, PairXorOnWhiteShowsTheColourAndItsInverse)
{
    // The pair shows its own colours only on white; over another ground the mix would give
    // different ones.
    paintCanvas(canvas, RGB(255, 255, 255));
    RECT r = {2, 2, 14, 14};
    drw3DPairXor(canvas.dc(), &r, 0x0000FF);
    EXPECT_EQ(colourAt(canvas, 2, 8), 0x0000FFu);
    // The inverse flips all 24 bits: 0x0000FF, red as a COLORREF, becomes 0xFFFF00.
    EXPECT_EQ(colourAt(canvas, 14, 8), 0xFFFF00u);
    paintCanvas(canvas, RGB(255, 255, 255));
    drw3DPairXorSoft(canvas.dc(), &r, 0x0000FF);
    EXPECT_EQ(colourAt(canvas, 2, 8), 0x0000FFu);
    // The red part rises from 0 to 0x55, which is 85, or 255 / 3.
    EXPECT_EQ(colourAt(canvas, 14, 8), 0xFFFF55u);   // a third of the way to white
}

TEST_F(Frames, PageRingsArePixelWideAndOnePixelApart)
{
    // The scroll origin, the mapping and the zoom decide where page units land, so they are set
    // before drawing. At 15 units to the pixel, 30 becomes pixel 2 and 300 becomes pixel 20.
    dcSetScrollOrg(0, 0);
    dcInitMapping(nullptr);
    dcSetZoomOnDC(canvas.dc(), 100);   // 15 page units to the pixel
    PageRect r = {30, 30, 300, 300};   // pixels 2 ... 20
    drw3DRaisedPage(canvas.dc(), &r);
    // The page rings use fixed colours, not the system's. The outer ring lies on pixels 2 and 20
    // and the inner one on 3 and 19.
    EXPECT_EQ(colourAt(canvas, 2, 10), 0xFFFFFFu);
    EXPECT_EQ(colourAt(canvas, 20, 10), 0x000000u);
    EXPECT_EQ(colourAt(canvas, 3, 10), 0xD7D7D7u);
    EXPECT_EQ(colourAt(canvas, 19, 10), 0x808080u);
    EXPECT_EQ(colourAt(canvas, 4, 10), kGround);
    paintCanvas(canvas, kGround);
    drw3DSunkenPage(canvas.dc(), &r);
    EXPECT_EQ(colourAt(canvas, 10, 2), 0x808080u);
    EXPECT_EQ(colourAt(canvas, 10, 20), 0xFFFFFFu);
    EXPECT_EQ(colourAt(canvas, 10, 3), 0x808080u);
    EXPECT_EQ(colourAt(canvas, 10, 19), 0xD7D7D7u);
    dcExitMapping();
}

TEST(FrameRects, ShrinkByThree)
{
    RECT r = {0, 10, 20, 30};
    rcShrink3(&r);
    EXPECT_EQ(r.left, 3);
    EXPECT_EQ(r.top, 13);
    EXPECT_EQ(r.right, 17);
    EXPECT_EQ(r.bottom, 27);
}

TEST(DropMarks, ArrowRowsNarrowByTwo)
{
    struct Case {
        int width;
        int rows[4];
        // An even width narrows to 0 in the last row, where a single black pixel is set as the
        // tip.
        bool blackTip;
    } cases[] = {{7, {7, 5, 3, 1}, false}, {6, {6, 4, 2, 0}, true}};
    for (const Case& c : cases) {
        DibCanvas canvas(24, 24);
        RECT r = {0, 0, 20, 20};
        drwDropArrow(canvas.dc(), &r, c.width, 4);
        // Top row at (0 + 20 - 4) / 2 = 8, first pixel at (20 - w) / 2 + 1.
        int x0 = (20 - c.width) / 2 + 1;
        for (int i = 0; i < 4; ++i) {
            int n = 0;
            // Counts across the whole canvas width, so a row that is too long or in the wrong
            // place cannot pass unnoticed.
            for (int x = 0; x < 24; ++x) n += canvas.set(x, 8 + i);
            if (c.blackTip && i == 3) {
                EXPECT_EQ(n, 1);
                // For width 6, x0 is (20 - 6) / 2 + 1 = 8, which puts the tip at x = 11.
                EXPECT_EQ(canvas.at(x0 + 3, 11), 0u);
            } else {
                EXPECT_EQ(n, c.rows[i]) << c.width << " row " << i;
                if (c.rows[i]) {
                    EXPECT_TRUE(canvas.set(x0 + i, 8 + i));
                }
            }
        }
        // Width 7 gives 7 + 5 + 3 + 1 = 16, and width 6 gives 6 + 4 + 2 plus the tip, 13.
        EXPECT_EQ(canvas.countSet(), c.width == 7 ? 16 : 13);
    }
}

TEST(DropMarks, ButtonFaceEdgesAndArrow)
{
    DibCanvas canvas(24, 24);
    RECT r = {2, 2, 20, 18};
    // The last two arguments are the arrow's width and its number of rows: 5, 3 and 1 pixels on
    // rows 8 to 10, each starting one pixel further right, so the tip is at (11, 10).
    drwDropButton(canvas.dc(), &r, 5, 3);
    EXPECT_EQ(colourAt(canvas, 20, 10), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(colourAt(canvas, 19, 10), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(colourAt(canvas, 3, 10), GetSysColor(COLOR_BTNHIGHLIGHT));
    // Filled one row lower than the rectangle; the edge leaves (left, bottom).
    EXPECT_EQ(colourAt(canvas, 2, 18), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(colourAt(canvas, 2, 19), 0xFFFFFFu);
    // Arrow: top row y = (2 + 18 - 3) / 2 = 8 from x = (22 - 5) / 2 + 1 = 9.
    EXPECT_EQ(colourAt(canvas, 9, 8), 0x000000u);
    EXPECT_EQ(colourAt(canvas, 13, 8), 0x000000u);
    EXPECT_EQ(colourAt(canvas, 11, 10), 0x000000u);
}

TEST(DropMarks, MarkRowsOfNineToOne)
{
    DibCanvas canvas(24, 24);
    // With 0 as the last argument nothing may be drawn; with 1 the mark appears.
    drwDropMark(canvas.dc(), {10, 10}, 2, RGB(255, 0, 0), 0);
    EXPECT_EQ(canvas.countSet(), 0);
    drwDropMark(canvas.dc(), {10, 10}, 2, RGB(255, 0, 0), 1);
    const int widths[5] = {9, 7, 5, 3, 1};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(countInRow(canvas, 8 + i, 0, 23, RGB(255, 0, 0)), widths[i]) << i;
        // Each row starts one pixel further right, from x = 6 down to the tip at (10, 12), which
        // keeps the mark centred on x = 10.
        EXPECT_EQ(colourAt(canvas, 10 - 4 + i, 8 + i), RGB(255, 0, 0));
    }
    // 9 + 7 + 5 + 3 + 1 = 25, so nothing lies outside the five rows.
    EXPECT_EQ(canvas.countSet(), 25);
    EXPECT_TRUE(canvas.set(10, 12));
}
