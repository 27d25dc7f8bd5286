// Cell rectangles, margins and the data-entry rectangle.
#include <gtest/gtest.h>
#include "foundation/map.h"
#include "tables/tbedit.h"
#include "tables/tbgeom.h"
#include "tests/tables/tbtest_util.h"

namespace {
// Checks the rectangles of cells, joins and text areas in page units, edge by edge through
// sameRect. The first test asks by table handle and then through the edit table, the second calls
// tbCellRectFrom on hand-made arrays with no table object. The last one depends on the pixel size,
// so it sets up the mapping and zoom before tbSetPixelSizes and leaves the mapping at its end.
bool sameRect(const PageRect& a, const PageRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(TbGeom, CellAndJoinedCellRectangles)
{
    TbSpec s;
    s.joins = {{1, 1, 2, 3}};
    GmHandle t = tbMakeTable(s);
    // Columns are 900 wide and rows 450 high, starting at 150. The join from column 1, row 1 to
    // column 2, row 3 therefore runs from 1050 to 2850 and from 600 to 1950.
    const struct { int16_t c, r; PageRect e; } cases[] = {
        {0, 0, {150, 150, 1050, 600}}, {2, 3, {1950, 1500, 2850, 1950}}, {1, 1, {1050, 600, 2850, 1950}}};
    for (const auto& c : cases) {
        PageRect rc;
        EXPECT_EQ(tbGetCellRect(t, c.c, c.r, &rc), 1);
        EXPECT_TRUE(sameRect(rc, c.e)) << c.c << "," << c.r << ": " << rc.left << " " << rc.top << " " << rc.right << " "
                                   << rc.bottom;
    }
    PageRect rc;
    EXPECT_EQ(tbGetCellRect(t, 3, 0, &rc), 0);
    EXPECT_EQ(tbGetCellRect(nullptr, 0, 0, &rc), 0);
    ASSERT_TRUE(tbOpenEdit(t));
    EXPECT_TRUE(tbEditCellRect(1, 1, &rc));
    EXPECT_TRUE(sameRect(rc, PageRect{1050, 600, 2850, 1950}));
    EXPECT_TRUE(tbEditCellTextRect(0, 0, &rc));
    EXPECT_TRUE(sameRect(rc, PageRect{230, 230, 970, 520}));
    EXPECT_FALSE(tbEditCellRect(-1, 0, &rc));
    tbCloseEdit();
    gmFree(t);
}

TEST(TbGeom, SpanClippedToTheTable)
{
    TbHead h = {};
    h.columns = 2;
    h.rows = 2;
    const int32_t widths[2] = {100, 200}, heights[2] = {50, 60};
    TbCell c = {};
    c.colSpan = 2;
    c.rowSpan = 2;
    const PageRect table = {0, 0, 250, 100};   // narrower than the sums
    PageRect rc;
    // The span adds up to 300 by 110 and is cut to the table's 250 by 100.
    tbCellRectFrom(&h, &c, 0, 0, &table, widths, heights, &rc);
    EXPECT_TRUE(sameRect(rc, PageRect{0, 0, 250, 100}));
}

TEST(TbGeom, InputRectLosesADropDownButton)
{
    dcSetScrollOrg(0, 0);
    dcInitMapping(nullptr);
    HDC dc = GetDC(nullptr);
    dcSetZoomOnDC(dc, 100);
    ReleaseDC(nullptr, dc);
    tbSetPixelSizes();
    EXPECT_EQ(tbTextMarginY(), 80);
    // The margin takes 80 from each side. The button takes 270 more from the right, 920 to 650,
    // but in the narrow cell 320 - 270 = 50 would fall left of 80, so it is not taken off.
    const struct { PageRect in; int32_t flags; PageRect out; } cases[] = {
        {{0, 0, 1000, 400}, 0, {80, 80, 920, 320}},
        {{0, 0, 1000, 400}, 8, {80, 80, 650, 320}},   // 18 px of 15 units
        {{0, 0, 400, 400}, 8, {80, 80, 320, 320}},    // would pass the left edge
    };
    for (const auto& c : cases) {
        PageRect r = c.in;
        tbCellInputRect(&r, c.flags);
        EXPECT_TRUE(sameRect(r, c.out)) << r.left << " " << r.right;
    }
    // Narrower than two margins, so the inset makes the edges cross; the outset must still bring
    // back the same rectangle.
    PageRect r = {0, 0, 100, 100};
    tbTextInset(&r);
    tbTextOutset(&r);
    EXPECT_TRUE(sameRect(r, PageRect{0, 0, 100, 100}));
    dcExitMapping();
}
}  // namespace
