// Filling a range from its edge column or row: the four directions, their
// undo steps, ranges one line across, the refusals over joins and a memory
// failure that leaves the table as it was.
#include <gtest/gtest.h>
#include "tables/tbfill.h"
#include "tests/tables/tblinetest.h"
#include "tests/tables/tbtesthelp.h"

namespace {
// Runs tbFillCmd on a lettered table of three columns by four rows and compares the texts, the
// selection and the pending undo step afterwards. Id 676 copies the top row of the range down, 675
// the bottom row up, 674 the left column right and 673 the right column left. Tests that loop over
// several tables go through reopen, which drops the undo step and closes the edit before it frees
// the old table, then opens the next one.
struct TbFill : TbLineTest {
    void reopen(const TbSpec& s)
    {
        if (table) {
            tbUndoClear();
            tbCloseEdit();
            gmFree(table);
            table = nullptr;
        }
        open(s);
    }
};

TEST_F(TbFill, EachDirectionCopiesItsEdgeLineOverTheRange)
{
    const struct {
        int id;
        int c0, r0, c1, r1;
        Strings texts;
        // Texts run row by row, three to a row, so id 673 over columns 1 to 2 of row 2 turns a3 b3
        // c3 into a3 c3 c3. The last number is the undo kind, a different one for each direction.
        int kind;
    } cases[] = {
        {676, 0, 0, 1, 3,
         {"a1", "b1", "c1", "a1", "b1", "c2", "a1", "b1", "c3", "a1", "b1", "c4"}, 23},
        {675, 0, 1, 0, 3,
         {"a1", "b1", "c1", "a4", "b2", "c2", "a4", "b3", "c3", "a4", "b4", "c4"}, 22},
        {674, 0, 0, 2, 1,
         {"a1", "a1", "a1", "a2", "a2", "a2", "a3", "b3", "c3", "a4", "b4", "c4"}, 21},
        {673, 1, 2, 2, 2,
         {"a1", "b1", "c1", "a2", "b2", "c2", "a3", "c3", "c3", "a4", "b4", "c4"}, 20},
    };
    for (const auto& k : cases) {
        reopen(lettered(3, 4));
        // Reset for each case, so the 1 expected below comes from this fill and not from the one
        // before.
        tbFake().modified = 0;
        select(k.c0, k.r0, k.c1, k.r1);
        EXPECT_TRUE(tbFillCmd(view, k.id)) << k.id;
        EXPECT_EQ(texts(), k.texts) << k.id;
        EXPECT_EQ(tbUndoPendingKind(), k.kind);
        EXPECT_EQ(range(), (std::vector<int>{k.c0, k.r0, k.c1, k.r1}));
        EXPECT_EQ(tbFake().modified, 1);
    }
    EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(TbFill, UndoPutsTheFilledRangeBack)
{
    open(lettered(3, 4));
    select(0, 0, 1, 3);
    ASSERT_TRUE(tbFillCmd(view, 676));
    EXPECT_TRUE(tbUndo(view));
    EXPECT_EQ(texts(), (Strings{"a1", "b1", "c1", "a2", "b2", "c2", "a3", "b3", "c3", "a4", "b4", "c4"}));
}

TEST_F(TbFill, ARangeOneLineAcrossIsLeftAlone)
{
    open(lettered(3, 4));
    // The column fills get a single column and the row fills a single row: the edge line is the
    // whole range and has nowhere to be copied.
    const struct {
        int id;
        int c0, r0, c1, r1;
    } cases[] = {{673, 1, 0, 1, 3}, {674, 1, 0, 1, 3}, {675, 0, 2, 2, 2}, {676, 0, 2, 2, 2}};
    for (const auto& k : cases) {
        select(k.c0, k.r0, k.c1, k.r1);
        EXPECT_FALSE(tbFillCmd(view, k.id));
    }
    EXPECT_EQ(texts(), (Strings{"a1", "b1", "c1", "a2", "b2", "c2", "a3", "b3", "c3", "a4", "b4", "c4"}));
    EXPECT_FALSE(tbUndoPending());
    EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(TbFill, AJoinAcrossTheLinesIsRefusedWithItsMessage)
{
    const struct {
        // A join is given as first column, first row, last column, last row: {0, 1, 1, 2} ties
        // rows 1 and 2 together, which a fill up or down would have to cut.
        TbSpec::Join join;
        int id;
        int c0, r0, c1, r1;
        const char* text;
    } cases[] = {
        {{0, 1, 1, 2}, 676, 0, 0, 1, 3, "Can not propagate down due to joined cells"},
        {{0, 1, 1, 2}, 675, 0, 0, 1, 3, "Can not propagate up due to joined cells"},
        {{1, 0, 2, 1}, 674, 0, 0, 2, 1, "Can not propagate right due to joined cells"},
        {{1, 0, 2, 1}, 673, 0, 0, 2, 1, "Can not propagate left due to joined cells"},
    };
    for (const auto& k : cases) {
        TbSpec s = lettered(3, 4);
        s.joins = {k.join};
        reopen(s);
        const Strings before = texts();
        boxes.clear();
        select(k.c0, k.r0, k.c1, k.r1);
        EXPECT_FALSE(tbFillCmd(view, k.id));
        ASSERT_EQ(boxes.count(), 1u);
        EXPECT_EQ(boxes.last().text, k.text);
        EXPECT_EQ(texts(), before);
        EXPECT_FALSE(tbUndoPending());
    }
}

TEST_F(TbFill, AMemoryFailureLeavesTheTableAsItWas)
{
    open(lettered(3, 4));
    const Strings before = texts();
    int failed = 0;
    // Each turn moves the failure further into the command, until a fill gets through.
    for (int n = 1; n <= 40; ++n) {
        select(0, 0, 1, 3);
        gmFailAfter(n);
        const bool done = tbFillCmd(view, 676);
        // Switched off before the checks, so that reading the texts is not hit by the failure.
        gmFailAfter(0);
        if (done) break;
        ++failed;
        EXPECT_EQ(texts(), before) << n;
        EXPECT_FALSE(tbUndoPending()) << n;
    }
    EXPECT_GT(failed, 0);
    // No failure at all would mean the sweep tested nothing, and 40 that the fill never succeeded.
    EXPECT_LT(failed, 40);
}
}  // namespace
