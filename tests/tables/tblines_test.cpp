// One column or row in or out of the edit table: sizes, edges, cells with
// their texts and extra blocks, the template's format, refusals and memory
// failures that leave the table as it was.
#include <gtest/gtest.h>
#include <windows.h>
#include <vector>
#include "tables/tblines.h"
#include "tests/tables/tbcelltest.h"
#include "tests/tables/tbrange_test.h"

namespace {
// Inserts and deletes single columns and rows in the open edit table and then compares sizes,
// rectangle and texts with what is expected. The texts spell their own cell positions, so a lost,
// doubled or misplaced cell shows up as a wrong text. The helpers read the one global edit table,
// so they need it open, and they return copies that stay valid when a later insertion or deletion
// changes it.
struct TbLines : TbCellTest {
    TbSpec lettered(int columns = 4, int rows = 4)
    {
        TbSpec s;
        s.columns = static_cast<int16_t>(columns);
        s.rows = static_cast<int16_t>(rows);
        // Texts are listed row by row, so column c of row r stands at r * columns + c: in a 3 by 2
        // table b2 is entry 4.
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                s.texts.push_back(std::string(1, static_cast<char>('a' + c)) + std::to_string(r + 1));
        return s;
    }
    std::vector<std::string> texts()
    {
        std::vector<std::string> v;
        const TbHead* h = tbEditHead();
        for (int r = 0; r < h->rows; ++r)
            for (int c = 0; c < h->columns; ++c) v.push_back(tbVisible(c, r));
        return v;
    }
    std::vector<int32_t> widths() { return std::vector<int32_t>(tbEditWidths(), tbEditWidths() + tbEditHead()->columns); }
    std::vector<int32_t> heights() { return std::vector<int32_t>(tbEditHeights(), tbEditHeights() + tbEditHead()->rows); }
    PageRect rect()
    {
        PageRect r;
        tbEditRect(&r);
        return r;
    }
};

TEST_F(TbLines, InsertingAColumnMovesLaterCellsOnAndTakesTheDefaultWidth)
{
    open(lettered(3, 2));
    tbEditHead()->defColWidth = 700;
    // The template is B2 with its own frame colour. The new cells must take that colour but start
    // without a text or an extra block.
    TbCell t = cell(1, 1);
    t.frameColor = 0x123456;
    ASSERT_TRUE(tbInsertCol(1, &t));
    EXPECT_EQ(tbEditHead()->columns, 4);
    EXPECT_EQ(widths(), (std::vector<int32_t>{900, 700, 900, 900}));
    // Three columns of 900 and the new one of 700 make 3400, counted from the left edge at 150.
    EXPECT_EQ(rect().right, 150 + 3400);
    EXPECT_EQ(texts(), (std::vector<std::string>{"a1", "<none>", "b1", "c1", "a2", "<none>", "b2", "c2"}));
    for (int r = 0; r < 2; ++r) {
        const TbCell x = cell(1, r);
        EXPECT_EQ(x.frameColor, 0x123456);
        EXPECT_EQ(x.extraOffset, -1);
        // Each cell record holds its own column and row, so cells behind the gap must be
        // renumbered: c1 was in column 2 and now says 3.
        TbCell stored;
        tbGetCellRec(&stored, 3, static_cast<int16_t>(r));
        tbUnlockCells();
        EXPECT_EQ(stored.column, 3);
        EXPECT_EQ(stored.row, r);
    }
}

TEST_F(TbLines, InsertingRowsAtTheStartAndTheEnd)
{
    const struct {
        int16_t index;
        std::vector<std::string> texts;
    } cases[] = {
        {0, {"<none>", "<none>", "a1", "b1", "a2", "b2"}},
        {2, {"a1", "b1", "a2", "b2", "<none>", "<none>"}},
    };
    for (const auto& k : cases) {
        open(lettered(2, 2));
        tbEditHead()->defRowHeight = 300;
        TbCell t = cell(0, 0);
        ASSERT_TRUE(tbInsertRow(k.index, &t));
        EXPECT_EQ(tbEditHead()->rows, 3);
        std::vector<int32_t> h = {450, 450};
        // An index equal to the row count appends, so 2 puts the 300 behind both old rows. Either
        // way the heights add up to 1200.
        h.insert(h.begin() + k.index, 300);
        EXPECT_EQ(heights(), h);
        EXPECT_EQ(rect().bottom, 150 + 1200);
        EXPECT_EQ(texts(), k.texts) << k.index;
        // The next case opens a table of its own, so this one is closed before its memory is freed
        // and the fixture's handle is emptied.
        tbCloseEdit();
        gmFree(table);
        table = nullptr;
    }
}

TEST_F(TbLines, IndexesOutsideTheTableAndA129thColumnAreRefused)
{
    open(lettered(128, 1));
    TbCell t = cell(0, 0);
    // Index 5 lies inside the table, so it is the limit of 128 columns that refuses this.
    EXPECT_FALSE(tbInsertCol(5, &t));
    EXPECT_EQ(tbEditHead()->columns, 128);
    // With one row, index 1 is still allowed because it appends; with two rows, 3 leaves a hole
    // and is refused.
    EXPECT_TRUE(tbInsertRow(1, &t));
    EXPECT_EQ(tbEditHead()->rows, 2);
    EXPECT_FALSE(tbInsertRow(3, &t));
    EXPECT_FALSE(tbInsertRow(-1, &t));
    EXPECT_EQ(tbEditHead()->rows, 2);
}

TEST_F(TbLines, DeletingAColumnRemovesItsTextsAndExtraBlocks)
{
    TbSpec s = lettered(3, 3);
    s.entries = {{0, 2, "B1"}, {2, 0, ""}};
    open(s);
    const int32_t textsBefore = tbTextPoolLength();
    // The width is written straight into the array, so tbCalcExtent has to bring the rectangle
    // into line before the deletion.
    tbEditWidths()[0] = 1200;
    tbCalcExtent();
    EXPECT_EQ(tbDeleteCol(0), 1);
    EXPECT_EQ(tbEditHead()->columns, 2);
    EXPECT_EQ(widths(), (std::vector<int32_t>{900, 900}));
    EXPECT_EQ(rect().right, 150 + 1800);
    EXPECT_EQ(texts(), (std::vector<std::string>{"b1", "c1", "b2", "c2", "b3", "c3"}));
    // Three texts of two characters, each with its closing null, free 3 * 3 = 9 bytes.
    EXPECT_EQ(tbTextPoolLength(), textsBefore - 9);
    // The block of A3 goes with its column. The one of C1 stays and is found at column 1
    // afterwards.
    EXPECT_EQ(tbExtraPoolLength(), 16);
    EXPECT_EQ(tbEquationAt(1, 0), "");
    EXPECT_EQ(cell(1, 2).column, 1);
}

TEST_F(TbLines, DeletingARowClosesTheGap)
{
    TbSpec s = lettered(2, 3);
    s.entries = {{1, 1, "A1"}};
    open(s);
    EXPECT_EQ(tbDeleteRow(1), 1);
    EXPECT_EQ(tbEditHead()->rows, 2);
    EXPECT_EQ(heights(), (std::vector<int32_t>{450, 450}));
    EXPECT_EQ(rect().bottom, 150 + 900);
    EXPECT_EQ(texts(), (std::vector<std::string>{"a1", "b1", "a3", "b3"}));
    EXPECT_EQ(tbExtraPoolLength(), 0);
    // Row 5 does not exist, yet the result is 1, so the return value does not tell whether a row
    // was removed.
    EXPECT_EQ(tbDeleteRow(5), 1);
    EXPECT_EQ(tbEditHead()->rows, 2);
}

TEST_F(TbLines, TheOnlyColumnStays)
{
    open(lettered(1, 2));
    EXPECT_EQ(tbDeleteCol(0), 1);
    EXPECT_EQ(tbEditHead()->columns, 1);
    EXPECT_EQ(texts(), (std::vector<std::string>{"a1", "a2"}));
}

TEST_F(TbLines, AFailedInsertionLeavesTheTableAsItWas)
{
    open(lettered(3, 3));
    TbCell t = cell(0, 0);
    for (int n = 1; n <= 2; ++n)
        for (int column = 0; column < 2; ++column) {
            // The same table serves all four attempts, so anything a failed one left behind would
            // also upset the next.
            gmFailAfter(n);
            const bool ok = column ? tbInsertCol(1, &t) : tbInsertRow(1, &t);
            // Switched off before the checks, so that their own allocations cannot fail.
            gmFailAfter(0);
            EXPECT_FALSE(ok) << n << column;
            EXPECT_EQ(tbEditHead()->columns, 3);
            EXPECT_EQ(tbEditHead()->rows, 3);
            EXPECT_EQ(widths(), (std::vector<int32_t>{900, 900, 900}));
            EXPECT_EQ(heights(), (std::vector<int32_t>{450, 450, 450}));
            EXPECT_EQ(rect().right, 150 + 2700);
            EXPECT_EQ(rect().bottom, 150 + 1350);
            EXPECT_EQ(texts(), (std::vector<std::string>{"a1", "b1", "c1", "a2", "b2", "c2", "a3", "b3", "c3"}));
        }
}
}  // namespace
