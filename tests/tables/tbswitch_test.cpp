// Switching a block with its neighbouring column or row: the rotation, the
// moved selection, the undo step, the edges and the refusals over joins.
#include <gtest/gtest.h>
#include "tables/tbjoin.h"
#include "tables/tbswitch.h"
#include "tests/tables/tblinetest.h"
#include "tests/tables/tbtesthelp.h"

namespace {
// Switches a selected block with the line beside it in four directions and checks the cell texts,
// the selection and the undo state. TbLineTest supplies the table, the view and the recorded
// message boxes. Successful switches must move the selection with the block and leave one undo
// step, while refused ones must leave texts and undo untouched.
struct TbSwitch : TbLineTest {};

TEST_F(TbSwitch, TheBlockMovesAndTheTargetGoesToItsOtherSide)
{
    // The block is B2 to C3. Switching left turns a2 b2 c2 d2 into b2 c2 a2 d2: the target cell
    // jumps over the whole block, and the selection moves from columns 1 to 2 to columns 0 to 1.
    const struct {
        bool (*fn)(HWND);
        bool byRow;   // the line checked is column B (else row 2)
        Strings line;
        std::vector<int> sel;
        int kind;
    } cases[] = {
        {tbSwitchLeft, false, {"b2", "c2", "a2", "d2"}, {0, 1, 1, 2}, 2},
        {tbSwitchRight, false, {"a2", "d2", "b2", "c2"}, {2, 1, 3, 2}, 3},
        {tbSwitchUp, true, {"b2", "b3", "b1", "b4"}, {1, 0, 2, 1}, 4},
        {tbSwitchDown, true, {"b1", "b4", "b2", "b3"}, {1, 2, 2, 3}, 5},
    };
    for (const auto& k : cases) {
        open(lettered());
        // Cleared after opening, so that the 1 expected below counts the switch alone.
        tbFake().modified = 0;
        select(1, 1, 2, 2);
        EXPECT_TRUE(k.fn(view)) << k.kind;
        EXPECT_EQ(k.byRow ? column(1) : row(1), k.line) << k.kind;
        EXPECT_EQ(range(), k.sel) << k.kind;
        EXPECT_EQ(tbUndoPendingKind(), k.kind);
        EXPECT_EQ(tbFake().modified, 1);
        EXPECT_EQ(row(3).size(), 4u);
        // The first row or column lies outside the block, so its cells must stay where they were.
        EXPECT_EQ(k.byRow ? column(0) : row(0), (k.byRow ? Strings{"a1", "a2", "a3", "a4"} : Strings{"a1", "b1", "c1", "d1"}));
        tbUndoClear();
        tbCloseEdit();
        gmFree(table);
        table = nullptr;
    }
    EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(TbSwitch, TheTableEdgesAreRefusedSilently)
{
    open(lettered(2, 2));
    const struct {
        bool (*fn)(HWND);
        int c, r;
    } cases[] = {{tbSwitchLeft, 0, 1}, {tbSwitchRight, 1, 0}, {tbSwitchUp, 1, 0}, {tbSwitchDown, 0, 1}};
    // The cases share one table, since a refused switch changes neither texts nor selection.
    for (const auto& k : cases) {
        select(k.c, k.r, k.c, k.r);
        EXPECT_FALSE(k.fn(view));
        EXPECT_EQ(range(), (std::vector<int>{k.c, k.r, k.c, k.r}));
    }
    EXPECT_EQ(texts(), (Strings{"a1", "b1", "a2", "b2"}));
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_FALSE(tbUndoPending());
}

TEST_F(TbSwitch, TargetsThatDoNotMatchTheBlockAreRefusedWithTheirMessage)
{
    // In the first and third cases the join begins one line before the block and sticks out past
    // its side. In the second and fourth it lines up with the block but is two lines deep, so
    // there is no single line to switch with.
    const struct {
        TbSpec::Join join;
        bool (*fn)(HWND);
        int c0, r0, c1, r1;
        const char* text;
    } cases[] = {
        {{0, 0, 1, 2}, tbSwitchLeft, 1, 1, 1, 2, "Can not switch because the target has different number of rows"},
        {{1, 1, 2, 2}, tbSwitchRight, 0, 1, 0, 2, "Can not switch because the target has been joined"},
        {{0, 0, 2, 1}, tbSwitchUp, 1, 1, 2, 1, "Can not switch because the target has different number of columns"},
        {{1, 2, 2, 2}, tbSwitchDown, 1, 1, 2, 1, "Can not switch because the target has been joined"},
    };
    for (const auto& k : cases) {
        TbSpec s = lettered();
        s.joins = {k.join};
        open(s);
        const Strings before = texts();
        boxes.clear();
        select(k.c0, k.r0, k.c1, k.r1);
        EXPECT_FALSE(k.fn(view));
        ASSERT_EQ(boxes.count(), 1u);
        EXPECT_EQ(boxes.last().text, k.text);
        EXPECT_EQ(texts(), before);
        EXPECT_FALSE(tbUndoPending());
        tbCloseEdit();
        gmFree(table);
        table = nullptr;
    }
}

TEST_F(TbSwitch, AJoinedBlockMovesWithItsJoin)
{
    TbSpec s = lettered();
    s.joins = {{1, 1, 2, 1}};
    open(s);
    select(1, 1, 2, 1);
    EXPECT_TRUE(tbSwitchLeft(view));
    EXPECT_EQ(cell(0, 1).colSpan, 2);
    EXPECT_TRUE(tbIsCovered(1, 1));
    // The join's first cell moves from (1, 1) to (0, 1) with its text, and a2 passes both joined
    // columns to land in column 2.
    EXPECT_EQ(tbVisible(0, 1), "b2");
    EXPECT_EQ(tbVisible(2, 1), "a2");
    // A span of 0 marks a cell without a join, so none stayed behind at the old place.
    EXPECT_EQ(cell(2, 1).colSpan, 0);
    EXPECT_EQ(range(), (std::vector<int>{0, 1, 1, 1}));
}
}  // namespace
