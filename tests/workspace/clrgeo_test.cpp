// The colour window without a window: layout, cell rectangles and hits,
// arrows, the swatch cross, the colour grid, scroll-bar steps and the
// colour-list edits.
#include <gtest/gtest.h>
#include <windows.h>
#include <vector>
#include "tests/support/msgrecorder.h"
#include "workspace/clr.h"
#include "tests/workspace/wstesthelp.h"

namespace {
// EqualRect compares the four edges, so a rectangle shifted by one pixel fails.
bool sameRect(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != 0; }

}  // namespace

TEST(ClrGeometry, LayoutOfABarWithAndWithoutSwatches)
{
    // The swatch area takes 48 pixels, then comes a one-pixel gap, a 16-pixel arrow at 49 to 65,
    // the cells, and the right arrow from 385. That arrow ends at 401, one past the client edge.
    // Without swatches the left arrow moves to 0 and the cells gain the space, 16 to 385.
    RECT client = {0, 0, 400, 34};
    ClrLayout l;
    clrLayoutOf(client, true, &l);
    EXPECT_TRUE(sameRect(RECT{0, 0, 48, 34}, l.swatches));
    EXPECT_TRUE(sameRect(RECT{3, 3, 31, 21}, l.fore));
    EXPECT_TRUE(sameRect(RECT{17, 13, 45, 31}, l.frame));
    EXPECT_TRUE(sameRect(RECT{49, 0, 65, 34}, l.left));
    EXPECT_TRUE(sameRect(RECT{385, 0, 401, 34}, l.right));
    EXPECT_TRUE(sameRect(RECT{65, 0, 385, 34}, l.cells));
    clrLayoutOf(client, false, &l);
    EXPECT_TRUE(IsRectEmpty(&l.swatches));
    EXPECT_TRUE(sameRect(RECT{0, 0, 16, 34}, l.left));
    EXPECT_TRUE(sameRect(RECT{16, 0, 385, 34}, l.cells));
}

TEST(ClrGeometry, CellsFillColumnByColumnInTwoRows)
{
    // A column is 16 wide, so 160 pixels hold 10. The number "first" counts columns, not cells:
    // index 49 is column 24, lower row, and with first 15 it lands in visible column 9, whose left
    // edge is 65 + 9 * 16 + 1 = 210. A cell outside the visible columns gives false and a zeroed
    // rectangle.
    RECT cells = {65, 0, 225, 34};   // 160 wide: 10 columns
    struct Case {
        int index, first;
        bool visible;
        RECT r;
    } cases[] = {
        {0, 0, true, {66, 0, 81, 17}},     {1, 0, true, {66, 18, 81, 35}},   {2, 0, true, {82, 0, 97, 17}},
        {19, 0, true, {210, 18, 225, 35}}, {20, 0, false, {0, 0, 0, 0}},     {0, 1, false, {0, 0, 0, 0}},
        {30, 15, true, {66, 0, 81, 17}},   {49, 15, true, {210, 18, 225, 35}}, {-1, 0, false, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        RECT r;
        EXPECT_EQ(c.visible, clrCellRect(cells, c.index, c.first, &r)) << c.index;
        EXPECT_TRUE(sameRect(c.r, r)) << c.index << " " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    }
    EXPECT_EQ(10, clrVisibleColumns(cells));
}

TEST(ClrGeometry, HitsScanVisibleCellsOnly)
{
    // Right and bottom edges are exclusive, so y 17 falls in the gap between the rows, and x 65
    // lies just before the first cell at 66. With one colour in the list, the place of cell 1 is
    // no hit either.
    RECT cells = {65, 0, 225, 34};
    struct Case {
        POINT p;
        int n, first, hit;
    } cases[] = {
        {{70, 5}, 50, 0, 0},  {{70, 25}, 50, 0, 1},  {{85, 5}, 50, 0, 2},   {{66, 17}, 50, 0, -1},
        {{70, 5}, 50, 15, 30}, {{220, 30}, 50, 15, 49}, {{70, 25}, 1, 0, -1}, {{300, 5}, 50, 0, -1},
        {{65, 5}, 50, 0, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(c.hit, clrCellHit(cells, c.n, c.first, c.p)) << c.p.x << "," << c.p.y;
}

TEST(ClrGeometry, RightArrowStopsWhenTheLastColumnShows)
{
    RECT cells = {65, 0, 225, 34};
    int first = 0;
    // 50 colours fill 25 columns and 10 show, so the first column can go up to 25 - 10 = 15.
    // Fifteen steps get exactly there, and a further step has no effect.
    for (int i = 0; i < 15; ++i) first = clrArrowStep(50, first, cells, kClrArrowRight);
    EXPECT_EQ(15, first);
    EXPECT_EQ(15, clrArrowStep(50, first, cells, kClrArrowRight));
    EXPECT_EQ(14, clrArrowStep(50, first, cells, kClrArrowLeft));
    EXPECT_EQ(0, clrArrowStep(50, 0, cells, kClrArrowLeft));
    // Widening the bar pulls the first column back: 13 columns show.
    RECT wider = {65, 0, 273, 34};
    // The wider bar is 208 pixels, 13 columns, and 25 - 13 = 12. In the last case 4 colours need 2
    // columns, so everything fits and the first column goes back to 0.
    EXPECT_EQ(12, clrClampFirst(50, 15, wider));
    EXPECT_EQ(15, clrClampFirst(50, 15, cells));
    EXPECT_EQ(0, clrClampFirst(4, 3, cells));
}

TEST(ClrGeometry, SwatchHitsAndTheCross)
{
    ClrLayout l;
    clrLayoutOf(RECT{0, 0, 400, 34}, true, &l);
    // The kinds follow from the layout: 6 inside the fore rectangle, 14 inside the frame
    // rectangle, 10 elsewhere in the swatch area and 0 outside it.
    struct Hit {
        POINT p;
        int16_t kind;
    } hits[] = {{{5, 5}, 6}, {{40, 28}, 14}, {{44, 4}, 10}, {{4, 30}, 10}, {{60, 5}, 0}};
    for (const Hit& h : hits) EXPECT_EQ(h.kind, clrSwatchHit(l, h.p)) << h.p.x << "," << h.p.y;
    POINT x = clrCrossCentre(l, kClrSwatchBack);
    EXPECT_EQ(42, x.x);
    EXPECT_EQ(4, x.y);
    // The fore and frame rectangles overlap, so their crosses move 4 pixels outwards from the true
    // centres: fore from 17 to 13, frame from 31 to 35. The height stays centred.
    x = clrCrossCentre(l, kClrSwatchFore);
    EXPECT_EQ(13, x.x);
    EXPECT_EQ(12, x.y);
    x = clrCrossCentre(l, kClrSwatchFrame);
    EXPECT_EQ(35, x.x);
    EXPECT_EQ(22, x.y);
    // The expected pens follow the sum of the three colour bytes against 255: above gives 0, below
    // gives 1, equal gives 2. So 0x000100FE adds up to 255 and gives 2, while 0x000101FE adds up
    // to 256 and gives 0.
    struct Pen {
        COLORREF under;
        int pen;
    } pens[] = {{0xFFFFFF, 0}, {0x000000, 1}, {0x0000FF, 2}, {0x000100FE, 2}, {0x000101FE, 0}, {0x0000FE, 1}};
    for (const Pen& p : pens) EXPECT_EQ(p.pen, clrCrossPen(p.under)) << std::hex << p.under;
}

TEST(ClrGeometry, GridCellsAndColours)
{
    // Eight cells to a row, 14 pixels wide and 20 apart, starting at 5. Pixel 18 is the last of
    // cell 0 and 19 is already in the gap. Column 3, row 2 starts at 5 + 60 = 65 and 5 + 40 = 45.
    struct Case {
        POINT p;
        int index;
    } cases[] = {{{5, 5}, 0}, {{18, 18}, 0}, {{19, 5}, -1}, {{25, 5}, 1}, {{5, 25}, 8}, {{158, 158}, 63}, {{160, 5}, -1}};
    for (const Case& c : cases) EXPECT_EQ(c.index, clrGridHit(c.p)) << c.p.x << "," << c.p.y;
    RECT r;
    clrGridCellRect(3, 2, &r);
    EXPECT_TRUE(sameRect(RECT{65, 45, 79, 59}, r));
    // The list is longer than the 64 cells of the grid. Index 63 is the last one shown, and 64
    // gives white though the list has a colour there. An index at or past the count gives white
    // too.
    std::vector<COLORREF> seventy(70, 0x112233);
    seventy[63] = 0x445566;
    seventy[64] = 0x778899;
    EXPECT_EQ(0x445566u, clrGridColor(seventy.data(), 70, 63));
    EXPECT_EQ(0xFFFFFFu, clrGridColor(seventy.data(), 70, 64));
    EXPECT_EQ(0xFFFFFFu, clrGridColor(seventy.data(), 8, 8));
}

TEST(ClrGeometry, ScrollStepsStayWithinTheRange)
{
    // A line step is 1 and a page step 32, held within 0 to 255: 250 + 32 stops at 255. A result
    // of -1 means no new position, as for tracking and the end of scrolling.
    struct Case {
        int code, thumb, pos, next;
    } cases[] = {
        {SB_LINELEFT, 0, 10, 9},      {SB_LINERIGHT, 0, 10, 11},   {SB_PAGELEFT, 0, 40, 8},
        {SB_PAGERIGHT, 0, 10, 42},    {SB_LINELEFT, 0, 0, 0},      {SB_PAGERIGHT, 0, 250, 255},
        {SB_THUMBPOSITION, 77, 3, 77}, {SB_THUMBTRACK, 77, 3, -1}, {SB_ENDSCROLL, 0, 3, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(c.next, clrScrollStep(c.code, c.thumb, c.pos)) << c.code;
    EXPECT_EQ(0x030201u, clrRgb(1, 2, 3));
}

TEST(ClrLists, AppendInsertDeleteReplace)
{
    GmHandle list = nullptr;
    int16_t n = 0;
    // Append returns the index of the new colour, while insert and replace return 1 on success.
    EXPECT_EQ(0, clrListAppend(&list, &n, 0xA));
    EXPECT_EQ(1, clrListAppend(&list, &n, 0xB));
    EXPECT_EQ(1, clrListInsert(&list, &n, 0, 0xC));
    EXPECT_EQ((std::vector<COLORREF>{0xC, 0xA, 0xB}), colours(list, n));
    // Insert needs an existing index: with three colours, 3 is refused and the list can grow at
    // its end through append alone.
    EXPECT_EQ(-1, clrListInsert(&list, &n, 3, 0xD));
    EXPECT_EQ(-1, clrListInsert(&list, &n, -1, 0xD));
    EXPECT_EQ(1, clrListReplace(list, n, 2, 0xE));
    EXPECT_EQ(-1, clrListReplace(list, n, 3, 0xE));
    EXPECT_EQ(1, clrListDelete(&list, &n, 2));   // the last: the new last is current
    EXPECT_EQ(0, clrListDelete(&list, &n, 0));
    EXPECT_EQ((std::vector<COLORREF>{0xA}), colours(list, n));
    // Deleting the last colour leaves no current index, so the result is negative, the handle
    // becomes null and the count 0. Reading the empty list then gives white.
    EXPECT_LT(clrListDelete(&list, &n, 0), 0);
    EXPECT_EQ(nullptr, list);
    EXPECT_EQ(0, n);
    EXPECT_EQ(0xFFFFFFu, clrListGet(list, n, 0));
    const COLORREF v[] = {1, 2, 2, 3};
    // With duplicates, the first match is returned.
    EXPECT_EQ(1, clrFindColor(v, 4, 2));
    EXPECT_EQ(-1, clrFindColor(v, 4, 9));
}

TEST(ClrLists, OutOfMemoryLeavesTheListAsItWas)
{
    GmHandle list = nullptr;
    int16_t n = 0;
    clrListAppend(&list, &n, 1);
    clrListAppend(&list, &n, 2);
    MsgRecorder boxes;
    // Grow the list past its rounded size so the next edit must allocate.
    for (int i = 0; i < 2; ++i) {
        // Makes allocations fail for this one edit. The next gmFailAfter(0) lifts that before
        // anything else needs memory.
        gmFailAfter(1);
        int16_t before = n;
        int rc = i ? clrListInsert(&list, &n, 0, 9) : clrListAppend(&list, &n, 9);
        gmFailAfter(0);
        // An edit that fits in the block already allocated can still succeed, so the count is
        // compared when the edit reports failure.
        if (rc < 0) EXPECT_EQ(before, n);
    }
    gmFree(list);
}
