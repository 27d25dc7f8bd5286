// The object grid's arithmetic: insets, cells, scrolling, keys and the
// target of a reorder drop.
#include <gtest/gtest.h>
#include "store/ogwset.h"

namespace {
OgwSettings grid(int32_t cell, int32_t cols, int32_t rows, int32_t count, int32_t sel = 0, int32_t first = 0)
{
    OgwSettings s;
    // Must come before the assignments: it sets count and first to 0 and sel to -1.
    ogwInitSettings(&s, cell, cols, rows);
    s.count = count;
    s.sel = sel;
    s.first = first;
    return s;
}
}  // namespace

TEST(OgwSettings, InsetFollowsTheCellWidth)
{
    // The inset is minus a tenth of the width, rounded down, and at least 3 in size: 39 gives 3,
    // 45 gives 4, 255 gives 25.
    const struct { int32_t width, inset; } cases[] = {{16, -3}, {39, -3}, {40, -4}, {45, -4}, {48, -4}, {100, -10}, {255, -25}};
    for (const auto& c : cases) EXPECT_EQ(c.inset, ogwInsetFor(c.width)) << c.width;
}

TEST(OgwSettings, FreshBlockHasTheGeometryAndNoSelection)
{
    OgwSettings s;
    // The block is filled with a non-zero pattern first, so a field that ogwInitSettings leaves
    // unset cannot pass as zero or null.
    memset(&s, 0x55, sizeof s);
    ogwInitSettings(&s, 48, 3, 5);
    EXPECT_EQ(60, s.size);
    EXPECT_EQ(3, s.cols);
    EXPECT_EQ(5, s.rows);
    EXPECT_EQ(48, s.cellW);
    EXPECT_EQ(48, s.cellH);
    EXPECT_EQ(-4, s.inset);
    EXPECT_EQ(-1, s.sel);
    EXPECT_EQ(0, s.count);
    EXPECT_EQ(0, s.first);
    EXPECT_EQ(nullptr, s.lib);
    EXPECT_EQ(nullptr, s.hdr);
    EXPECT_EQ(nullptr, s.opened);
    EXPECT_EQ(0, s.modified);
    EXPECT_EQ(0, s.protect);
}

TEST(OgwSettings, CellRectangles)
{
    // Cells count from the first visible object. Object 6 is 6 - 4 = 2, column 2 of row 0; object
    // 13 is 9, row 2 and column 1, so left is 48 and top 96.
    OgwSettings s = grid(48, 4, 3, 20, 0, 4);
    RECT r;
    ASSERT_TRUE(ogwCellRectOf(&s, 6, &r));
    EXPECT_EQ(96, r.left);
    EXPECT_EQ(0, r.top);
    EXPECT_EQ(144, r.right);
    EXPECT_EQ(48, r.bottom);
    ASSERT_TRUE(ogwCellRectOf(&s, 13, &r));
    EXPECT_EQ(48, r.left);
    EXPECT_EQ(96, r.top);
    EXPECT_FALSE(ogwCellRectOf(&s, 3, &r));    // before the first visible
    EXPECT_TRUE(ogwCellRectOf(&s, 16, &r));    // row 3 = rows: still answered
    EXPECT_FALSE(ogwCellRectOf(&s, 20, &r));   // row 4
}

TEST(OgwSettings, CellUnderAPoint)
{
    OgwSettings s = grid(48, 4, 3, 20, 0, 4);
    EXPECT_EQ(4, ogwCellAtOf(&s, POINT{0, 0}));
    EXPECT_EQ(7, ogwCellAtOf(&s, POINT{191, 47}));
    // Column 50 / 48 = 1 and row 48 / 48 = 1 give 4 + 1 * 4 + 1 = 9. A column past the last must
    // answer -1, since the same sum would otherwise name the first cell of the next row.
    EXPECT_EQ(9, ogwCellAtOf(&s, POINT{50, 48}));
    EXPECT_EQ(-1, ogwCellAtOf(&s, POINT{192, 10}));   // right of the last column
}

TEST(OgwSettings, PageDownWithFiveObjectsKeepsTheTopRow)
{
    OgwSettings s = grid(48, 4, 3, 5);
    // Five objects in four columns make 2 rows, fewer than the 3 shown. The highest top row is
    // held at 0 and does not become -1.
    EXPECT_EQ(0, ogwMaxTopRow(&s));
    EXPECT_EQ(0, ogwScrollRow(&s, SB_PAGEDOWN, 0));
    EXPECT_EQ(0, ogwScrollRow(&s, SB_LINEDOWN, 0));
}

TEST(OgwSettings, ScrollCodes)
{
    OgwSettings s = grid(48, 4, 3, 30, 0, 8);   // 8 rows, top row 2, highest top 5
    // A page is the 3 visible rows: page down gives 2 + 3 = 5, page up 2 - 3, held at 0. The
    // position counts only for the thumb, where 9 is cut to 5. An end of scrolling keeps row 2.
    const struct { int code; int32_t pos, row; } cases[] = {
        {SB_LINEUP, 0, 1}, {SB_LINEDOWN, 0, 3}, {SB_PAGEUP, 0, 0}, {SB_PAGEDOWN, 0, 5}, {SB_THUMBPOSITION, 4, 4},
        {SB_THUMBPOSITION, 9, 5}, {SB_TOP, 0, 0}, {SB_BOTTOM, 0, 5}, {SB_ENDSCROLL, 0, 2}};
    for (const auto& c : cases) EXPECT_EQ(c.row, ogwScrollRow(&s, c.code, c.pos)) << c.code;
}

TEST(OgwSettings, KeysMoveOnlyToObjectsThatExist)
{
    OgwSettings s = grid(48, 4, 3, 10, 8);
    // Down from 8 would be 8 + 4 = 12. The move is refused, not shortened to the last object, 9.
    EXPECT_EQ(-1, ogwKeyTarget(&s, VK_DOWN));   // object 12 does not exist
    EXPECT_EQ(4, ogwKeyTarget(&s, VK_UP));
    EXPECT_EQ(9, ogwKeyTarget(&s, VK_RIGHT));
    s.sel = 9;
    EXPECT_EQ(-1, ogwKeyTarget(&s, VK_RIGHT));
    EXPECT_EQ(8, ogwKeyTarget(&s, VK_LEFT));
    EXPECT_EQ(0, ogwKeyTarget(&s, VK_HOME));
    EXPECT_EQ(9, ogwKeyTarget(&s, VK_END));
    s.sel = 0;
    EXPECT_EQ(-1, ogwKeyTarget(&s, VK_LEFT));
    EXPECT_EQ(-1, ogwKeyTarget(&s, VK_UP));
    s.sel = -1;
    EXPECT_EQ(-1, ogwKeyTarget(&s, VK_HOME));   // no selection: keys do nothing
}

TEST(OgwSettings, ScrollingToAnObject)
{
    // Objects 8 to 19 are visible. The answer is the first object of a row: 20 lies in row 5, so
    // the top row becomes 5 - 3 + 1 = 3, which starts at 12. Likewise 39 in row 9 gives row 7 and
    // 28.
    OgwSettings s = grid(48, 4, 3, 40, 0, 8);
    EXPECT_EQ(4, ogwFirstShowing(&s, 5));     // before: its own row
    EXPECT_EQ(8, ogwFirstShowing(&s, 19));    // visible: unchanged
    EXPECT_EQ(12, ogwFirstShowing(&s, 20));   // just below: one row down
    EXPECT_EQ(28, ogwFirstShowing(&s, 39));
}

TEST(OgwSettings, ReorderDropTargets)
{
    // The point goes to the nearest cell, half a cell (24) being added before the division: 20
    // stays in column 0, 30 moves to column 1, and y = -20 is still row 0. Columns are clamped,
    // rows are not. For y = -30 the sum is -6, which must count as above the grid although integer
    // division would make it row 0.
    OgwSettings s = grid(48, 4, 3, 5);
    EXPECT_EQ(0, ogwDropTarget(&s, 0, 0));
    EXPECT_EQ(0, ogwDropTarget(&s, 20, 20));
    EXPECT_EQ(1, ogwDropTarget(&s, 30, -20));
    EXPECT_EQ(3, ogwDropTarget(&s, 400, 0));     // clamped to the last column
    EXPECT_EQ(4, ogwDropTarget(&s, -100, 48));   // clamped to the first column
    EXPECT_EQ(-1, ogwDropTarget(&s, 48, 48));    // object 5 does not exist
    EXPECT_EQ(-1, ogwDropTarget(&s, 0, -30));    // above the grid
}
