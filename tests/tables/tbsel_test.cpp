// The cell selection: shapes, names, joins, cell queries with bad
// coordinates, and the default extra block.
#include "tests/tables/tbcelltest.h"
#include <cstring>
#include "tables/tbops.h"

namespace {
// Opens small tables through the TbCellTest fixture, selects ranges by their corner cells and
// compares what the selection code reports with fixed answers. ShapeCase feeds one parameterised
// test with a table size, two corners and the expected shape and name. The other tests read the
// range, rectangle, cell queries and shown state directly. A table is opened before anything is
// selected, since the corners refer to its cells.
struct ShapeCase {
    int16_t columns, rows;
    int c0, r0, c1, r1;
    uint16_t shape;
    const char* name;
};

class TbSelShapes : public TbCellTest, public testing::WithParamInterface<ShapeCase> {};

TEST_P(TbSelShapes, ShapeAndNameFollowTheCorners)
{
    const ShapeCase& k = GetParam();
    TbSpec s;
    s.columns = k.columns;
    s.rows = k.rows;
    open(s);
    select(k.c0, k.r0, k.c1, k.r1);
    EXPECT_EQ(tbSelShape(), k.shape);
    char name[40];
    tbSelName(name);
    EXPECT_STREQ(name, k.name);
}

// The shapes add up as bits: 1 for one cell, 2 for the full height, 4 for the full width, 8 for
// more than one grid position. A1 - C3 in a 3 x 4 table has the full width, so 4 + 8 = 12.
INSTANTIATE_TEST_SUITE_P(Cases, TbSelShapes,
                         testing::Values(ShapeCase{1, 1, 0, 0, 0, 0, 7, "A1"},      // 1 x 1 table
                                         ShapeCase{1, 3, 0, 1, 0, 1, 5, "A2"},      // one-column table
                                         ShapeCase{3, 1, 1, 0, 1, 0, 3, "B1"},      // one-row table
                                         ShapeCase{3, 4, 1, 1, 1, 1, 1, "B2"},
                                         ShapeCase{3, 4, 2, 2, 0, 0, 12, "A1 - C3"},  // corners swapped
                                         ShapeCase{3, 4, 1, 0, 1, 3, 10, "B1 - B4"},  // a whole column
                                         ShapeCase{3, 4, 0, 0, 2, 3, 14, "A1 - C4"}));

TEST_F(TbCellTest, NoSelectionReadsDashesAndMinusOnes)
{
    open(TbSpec{});
    tbSelReset();
    char name[40];
    tbSelName(name);
    EXPECT_STREQ(name, " -- ");
    EXPECT_EQ(tbSelShape(), 0);
    // Without a selection the corners read -1 and the rectangle query returns false.
    EXPECT_EQ(range(), (std::vector<int>{-1, -1, -1, -1}));
    PageRect r;
    EXPECT_FALSE(tbSelRect(&r));
}

TEST_F(TbCellTest, ACoveredCellSelectsItsJoinedCellAsOneCell)
{
    TbSpec s;
    s.joins = {{0, 0, 2, 2}};
    open(s);
    select(1, 1, 1, 1);
    EXPECT_EQ(range(), (std::vector<int>{0, 0, 1, 1}));
    // The selection is one cell, yet it takes up several grid positions, so both bits are set.
    EXPECT_EQ(tbSelShape(), 1 | 8);
    TbCell a, e;
    ASSERT_TRUE(tbSelGet(&a, &e));
    EXPECT_TRUE(tbSelIsOneCell(&a, &e));
    PageRect r;
    ASSERT_TRUE(tbSelRect(&r));
    // The table starts at 150, 150 with columns of 900 and rows of 450, so two of each end at 150
    // + 1800 = 1950 and 150 + 900 = 1050.
    EXPECT_EQ(r.left, 150);
    EXPECT_EQ(r.top, 150);
    EXPECT_EQ(r.right, 1950);
    EXPECT_EQ(r.bottom, 1050);
}

TEST_F(TbCellTest, ARangeTouchingAJoinGrowsOverIt)
{
    TbSpec s;
    s.joins = {{1, 1, 2, 2}};
    open(s);
    select(0, 0, 1, 1);
    // The corner (1, 1) would cut the join over columns and rows 1 to 2, so the far corner moves
    // out to (2, 2).
    EXPECT_EQ(range(), (std::vector<int>{0, 0, 2, 2}));
}

TEST_F(TbCellTest, BadCoordinatesAnswerTheTableDefaults)
{
    TbSpec s;
    open(s);
    // The head and the cell get different alignments, so an answer shows which of them it came
    // from.
    tbEditHead()->defAlign = 2;
    TbCell* c = tbCellAt(1, 1);
    c->align = 1;
    strcpy(c->font.lfFaceName, "Courier New");
    tbUnlockCells();
    // 0x8001 is negative as an int16_t; 3 and 4 are the first column and row past a 3 x 4 table.
    const int16_t bad[][2] = {{-1, 0}, {0, static_cast<int16_t>(0x8001)}, {3, 0}, {0, 4}};
    for (const auto& b : bad) {
        LOGFONTA lf;
        tbCellGetFont(b[0], b[1], &lf);
        EXPECT_STREQ(lf.lfFaceName, "Arial");
        TxFormat f;
        tbCellGetFormat(b[0], b[1], &f);
        EXPECT_EQ(f.align, 2);
        // 537 is the defEditOpts value that TbSpec puts in the head.
        EXPECT_EQ(f.flags, 537);
        PageRect r;
        EXPECT_FALSE(tbEditCellRect(b[0], b[1], &r));
        EXPECT_FALSE(tbEditCellTextRect(b[0], b[1], &r));
        EXPECT_FALSE(tbCellIsEntry(b[0], b[1]));
    }
    LOGFONTA lf;
    tbCellGetFont(1, 1, &lf);
    EXPECT_STREQ(lf.lfFaceName, "Courier New");
    TxFormat f;
    tbCellGetFormat(1, 1, &f);
    EXPECT_EQ(f.align, 1);
}

TEST_F(TbCellTest, EntryQueriesAndRanges)
{
    TbSpec s;
    s.entries = {{0, 0, ""}, {1, 0, "A1"}};
    s.joins = {{0, 1, 2, 1}};
    open(s);
    EXPECT_TRUE(tbCellIsEntry(0, 0));
    EXPECT_FALSE(tbCellIsEntry(2, 0));
    const TbCell a = cell(0, 0), b = cell(1, 0), c = cell(2, 0), d = cell(1, 1), j = cell(0, 1);
    // An entry with an empty equation still counts, because it has an extra block.
    EXPECT_TRUE(tbRangeAllEntry(&a, &b));
    EXPECT_FALSE(tbRangeAllEntry(&a, &c));
    EXPECT_FALSE(tbRangeAllEntry(&a, &d));   // the joined cell (0, 1) has no extra block
    EXPECT_TRUE(tbCellInRange(1, 1, &a, &d));
    EXPECT_FALSE(tbCellInRange(2, 1, &a, &j));   // the join reaches column 1 only
    EXPECT_TRUE(tbCellInRange(1, 1, &j, &j));
}

TEST_F(TbCellTest, TheDefaultExtraIsTheExtensionHead)
{
    open(TbSpec{});
    GmHandle block = tbDupHeader();
    ASSERT_NE(block, nullptr);
    GmHandle x = tbDefaultExtra(block);
    ASSERT_NE(x, nullptr);
    // The size and the values 14 and 6 match the 16-byte extension head that tbMakeTable writes
    // for type 45.
    ASSERT_EQ(gmSize(x), 16u);
    {
        GmLock<TbCellExtra> p(x);
        EXPECT_EQ(p->dataType, 14);
        EXPECT_EQ(p->focus, 6);
        EXPECT_EQ(p->mask, 0u);
    }
    // The extra is a handle of its own, freed apart from the block it was taken from.
    gmFree(x);
    gmFree(block);
    GmHandle tiny = gmFromBytes("abc", 3);
    // Three bytes cannot hold a table header, so the answer is null.
    EXPECT_EQ(tbDefaultExtra(tiny), nullptr);
    gmFree(tiny);
}

TEST_F(TbCellTest, StateShowsTheAnchorAndEnablesCutOnlyWithoutText)
{
    TbSpec s;
    s.cellFrame = RGB(10, 20, 30);
    open(s);
    select(0, 0, 2, 2);
    tbSelToCurCell(view);
    EXPECT_FALSE(tbHasCurCell());
    EXPECT_EQ(tbFake().name, "A1 - C3");
    EXPECT_EQ(tbFake().colours[0], RGB(10, 20, 30));
    EXPECT_TRUE(tbFake().cutCopy);
    // One cell becomes the current cell, which turns cutCopy off again.
    select(1, 1, 1, 1);
    tbSelToCurCell(view);
    EXPECT_TRUE(tbIsCurCell(1, 1));
    EXPECT_EQ(tbFake().name, "B2");
    EXPECT_FALSE(tbFake().cutCopy);
}
}  // namespace
