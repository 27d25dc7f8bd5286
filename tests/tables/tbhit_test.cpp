// Hit tests on the edit table: cells, covered cells, borders within two
// pixels (30 page units at 100 %) and Shift-clicks on header cells.
#include "tests/tables/tbcelltest.h"
#include "tables/tbhit.h"

namespace {
// Puts page points to the hit tests on the open edit table and compares the cell, border or
// selection they answer. In the default table the column edges lie at 150, 1050, 1950 and 2850 and
// the row edges at 150, 600, 1050, 1500 and 1950, which the points are chosen around. Shift-clicks
// also depend on the current selection, so that test sets or clears it before each click.
struct PosCase {
    int32_t x, y;
    bool inside;
    int16_t c, r;
};

TEST_F(TbCellTest, CellUnderAPoint)
{
    open(TbSpec{});
    const PosCase cases[] = {
        {150, 150, true, 0, 0},   {1049, 599, true, 0, 0}, {1050, 600, true, 1, 1},
        {2850, 1950, true, 2, 3}, // the far edges belong to the last cell
        {149, 300, false, 0, 0},  {300, 1951, false, 0, 0}, {2851, 300, false, 0, 0},
    };
    for (const PosCase& k : cases) {
        int16_t c = -9, r = -9;
        EXPECT_EQ(tbHitCellPos(PagePoint{k.x, k.y}, &c, &r), k.inside) << k.x << "," << k.y;
        // For a miss only the answer is checked, not what is left in c and r.
        if (!k.inside) continue;
        EXPECT_EQ(c, k.c) << k.x << "," << k.y;
        EXPECT_EQ(r, k.r) << k.x << "," << k.y;
    }
}

TEST_F(TbCellTest, ACoveredCellAnswersItsJoinedCell)
{
    TbSpec s;
    s.joins = {{1, 1, 2, 2}};
    open(s);
    int16_t c, r;
    // tbHitCellPos answers the grid position under the point, tbHitCell the first cell of the join
    // that covers it.
    ASSERT_TRUE(tbHitCellPos(PagePoint{2000, 1100}, &c, &r));
    EXPECT_EQ(c, 2);
    EXPECT_EQ(r, 2);
    ASSERT_TRUE(tbHitCell(PagePoint{2000, 1100}, &c, &r));
    EXPECT_EQ(c, 1);
    EXPECT_EQ(r, 1);
}

TEST_F(TbCellTest, BordersWithinTwoPixels)
{
    open(TbSpec{});
    ASSERT_EQ(tbPixelX(), 15);
    PageRect table;
    tbEditRect(&table);
    PageRect line = {};
    // 1080 is exactly 30 units from the edge at 1050, so it hits and p.x is moved onto the edge;
    // 1081 is one unit too far.
    PagePoint p = {1080, 700};
    EXPECT_EQ(tbHitColBorder(&table, &p, &line), 0);
    EXPECT_EQ(p.x, 1050);
    EXPECT_EQ(line.left, 1050);
    EXPECT_EQ(line.right, 1050);
    EXPECT_EQ(line.top, 150);
    EXPECT_EQ(line.bottom, 1950);
    p = PagePoint{1081, 700};
    EXPECT_EQ(tbHitColBorder(&table, &p, &line), -1);
    // 20 units short of the table's right edge, which counts as the border of the last column.
    p = PagePoint{2830, 700};
    EXPECT_EQ(tbHitColBorder(&table, &p, &line), 2);
    // Row borders work the same way: 1020 is 30 units above the edge at 1050, and 1019 is a miss.
    p = PagePoint{500, 1020};
    EXPECT_EQ(tbHitRowBorder(&table, &p, &line), 1);
    EXPECT_EQ(p.y, 1050);
    EXPECT_EQ(line.left, 150);
    EXPECT_EQ(line.right, 2850);
    p = PagePoint{500, 1019};
    EXPECT_EQ(tbHitRowBorder(&table, &p, &line), -1);
}

struct SelectCase {
    int32_t x, y;
    WPARAM keys;
    bool rowsSelected;
    int result;
    int c0, r0, c1, r1;
};

TEST_F(TbCellTest, ShiftClicksTakeWholeColumnsAndRows)
{
    open(TbSpec{});
    const SelectCase cases[] = {
        {1200, 300, MK_SHIFT, false, 2, 1, 0, 1, 3},   // B1: column B
        {300, 1200, MK_SHIFT, false, 4, 0, 2, 2, 2},   // A3: row 3
        {300, 300, MK_SHIFT, false, 4, 0, 0, 2, 0},    // A1: row 1
        {300, 300, MK_SHIFT, true, 2, 0, 0, 0, 3},     // A1 with rows selected: column A
        {1200, 1200, MK_SHIFT, false, 1, 1, 2, 1, 2},  // B3: the cell
        {1200, 300, 0, false, 1, 1, 0, 1, 0},
        {100, 300, MK_SHIFT, false, 0, 255, 255, 255, 255},
    };
    for (const SelectCase& k : cases) {
        if (k.rowsSelected)
            select(0, 1, 2, 1);
        else
            tbSelReset();
        TbCell a, e;
        // The answer is 2 for a column, 4 for a row, 1 for a single cell and 0 for a miss, where
        // the cells come back with 255 in column and row.
        EXPECT_EQ(tbHitSelect(PagePoint{k.x, k.y}, k.keys, &a, &e), k.result) << k.x << "," << k.y;
        EXPECT_EQ(a.column, k.c0) << k.x << "," << k.y;
        EXPECT_EQ(a.row, k.r0) << k.x << "," << k.y;
        EXPECT_EQ(e.column, k.c1) << k.x << "," << k.y;
        EXPECT_EQ(e.row, k.r1) << k.x << "," << k.y;
    }
}

TEST_F(TbCellTest, AOneRowTableHasNoWholeColumnToTake)
{
    TbSpec s;
    s.rows = 1;
    open(s);
    TbCell a, e;
    // The same click on B1 that takes column B in a table of four rows gives just the cell here.
    EXPECT_EQ(tbHitSelect(PagePoint{1200, 300}, MK_SHIFT, &a, &e), 1);
}
}  // namespace
