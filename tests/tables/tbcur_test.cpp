// The current cell: the edit object it opens, storing and ending its text,
// and moving along the tab sequences.
#include "tests/tables/tbcelltest.h"
#include "richtext/txattr.h"
#include "tables/tbnav.h"

namespace {
// Opens a table in edit mode, makes cells current, and checks what the cell editor did through the
// counters and last values that tbFake() keeps. tbBeginCellEdit makes a cell current and opens a
// text object over it; tbFlushCellEdit stores the edited text and keeps the cell open, while
// tbEndCellEdit stores and closes. The navigation tests go one level up and check which cell
// becomes current and which range is selected. Positions are given as column, then row, both
// counted from 0, so cell (1, 1) of a three-column table has index 1 * 3 + 1 = 4.
TEST_F(TbCellTest, BeginningAnEditOpensTheCellsTextObject)
{
    TbSpec s;
    s.texts = {"", "", "", "", "Hi", ""};
    open(s);
    ASSERT_TRUE(tbBeginCellEdit(view, 1, 1));
    EXPECT_TRUE(tbHasCurCell());
    EXPECT_TRUE(tbIsCurCell(1, 1));
    EXPECT_EQ(tbCurCellIndex(), 4);
    int16_t c, r;
    EXPECT_TRUE(tbGetCurCell(&c, &r));
    EXPECT_EQ(c, 1);
    EXPECT_EQ(r, 1);
    ASSERT_NE(tbFake().obj, nullptr);
    PageRect rc;
    obGetRect(tbFake().obj, &rc);
    EXPECT_EQ(rc.left, 1050);
    EXPECT_EQ(rc.top, 600);
    EXPECT_EQ(rc.right, 1950);
    EXPECT_EQ(rc.bottom, 1050);
    {
        GmLock<ObjRec> o(tbFake().obj);
        EXPECT_EQ(o->backColor, RGB(255, 255, 255));
        EXPECT_EQ(o->lineColor, RGB(255, 0, 0));
    }
    TxFormat* f = txLockFormat(tbFake().obj);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->background, 2);
    // Of the five masked bits, 0x200, 0x10, 8 and 1 must be set and 2 must be clear; the other
    // flags are not compared.
    EXPECT_EQ(f->flags & 0x21B, 0x219);
    EXPECT_STREQ(f->font.lfFaceName, "Arial");
    gmUnlock(tbFake().obj);
    PageRect edit;
    EXPECT_TRUE(tbGetEditTextRect(&edit));
    EXPECT_EQ(edit.left, 1050);
    // The same cell again opens nothing new.
    EXPECT_TRUE(tbBeginCellEdit(view, 1, 1));
    EXPECT_EQ(tbFake().opens, 1);
}

TEST_F(TbCellTest, NegativeOrOutsidePositionsLeaveNoCurrentCell)
{
    open(TbSpec{});
    ASSERT_TRUE(tbBeginCellEdit(view, 0, 0));
    // A position outside the table is a valid request to have no current cell: the call closes the
    // open one and still returns TRUE.
    EXPECT_TRUE(tbBeginCellEdit(view, -1, 0));
    EXPECT_FALSE(tbHasCurCell());
    EXPECT_EQ(tbFake().closes, 1);
    // 0x8000 becomes -32768 as an int16_t, the lowest value a position can hold, and is treated
    // like -1.
    EXPECT_TRUE(tbBeginCellEdit(view, static_cast<int16_t>(0x8000), 1));
    EXPECT_FALSE(tbHasCurCell());
    EXPECT_EQ(tbCurCellIndex(), -1);
    EXPECT_FALSE(tbEndCellEdit(view));
    EXPECT_EQ(tbFake().opens, 1);
}

TEST_F(TbCellTest, AnEditorThatCannotOpenLeavesNoCellCurrent)
{
    open(TbSpec{});
    TbViewHooks h = tbGetViewHooks();
    // The hooks are copied, one is replaced and the set is put back, so the others keep working. A
    // result of 0 means that no editor opened.
    h.startEdit = [](HWND, GmHandle, int32_t) { return 0; };
    tbSetViewHooks(&h);
    // The return value does not tell that the editor failed; a caller has to ask tbHasCurCell.
    EXPECT_TRUE(tbBeginCellEdit(view, 0, 0));
    EXPECT_FALSE(tbHasCurCell());
}

TEST_F(TbCellTest, EndingStoresTheEditedTextOrRemovesIt)
{
    TbSpec s;
    s.texts = {"Old", "", "", "", "", ""};
    open(s);
    ASSERT_TRUE(tbBeginCellEdit(view, 0, 0));
    tbFake().result = "42";
    tbFake().changed = true;
    tbFlushCellEdit(view);
    EXPECT_TRUE(tbHasCurCell());
    EXPECT_NE(cellText(0, 0).find("42"), std::string::npos);
    // An empty result takes the text away instead of storing an empty one, so the cell's offset
    // becomes -1.
    tbFake().result = "";
    EXPECT_TRUE(tbEndCellEdit(view));
    EXPECT_FALSE(tbHasCurCell());
    EXPECT_EQ(tbFake().closes, 1);
    EXPECT_EQ(cellText(0, 0), "<none>");
    EXPECT_EQ(tbCellAt(0, 0)->textOffset, -1);
    tbUnlockCells();
}

TEST_F(TbCellTest, AnAlternateRowCellEditsInTheAlternateColour)
{
    TbSpec s;
    s.altRow = true;
    s.altColour = RGB(255, 255, 0);
    // The alternation starts at row 1, so row 1 gets the alternate colour and row 2 the plain one
    // again.
    s.altFirst = 1;
    open(s);
    ASSERT_TRUE(tbBeginCellEdit(view, 0, 1));
    {
        GmLock<ObjRec> o(tbFake().obj);
        EXPECT_EQ(o->backColor, RGB(255, 255, 0));
    }
    ASSERT_TRUE(tbBeginCellEdit(view, 0, 2));
    GmLock<ObjRec> o(tbFake().obj);
    EXPECT_EQ(o->backColor, RGB(255, 255, 255));
}

TEST_F(TbCellTest, MovingTheEditFollowsTheCellsNewRectangle)
{
    open(TbSpec{});
    ASSERT_TRUE(tbBeginCellEdit(view, 1, 0));
    // The table starts at 150 and its columns are 900 wide, which puts column 1 at 1050. With
    // column 0 cut to 600 it runs from 150 + 600 = 750 to 750 + 900 = 1650.
    tbEditWidths()[0] = 600;
    tbCalcExtent();
    tbMoveCellEdit(view);
    EXPECT_EQ(tbFake().moved.left, 750);
    EXPECT_EQ(tbFake().moved.right, 1650);
}

// One step through a table of the given size, from c, r to the expected toC, toR.
struct StepCase {
    int16_t columns, rows;
    uint8_t tabSeq;
    bool vertical, forward;
    int16_t c, r, toC, toR;
};

TEST(TbTabStep, FollowsTheThreeSequences)
{
    const StepCase cases[] = {
        {3, 2, 1, false, true, 2, 1, 0, 0},   // next from the last cell
        {3, 2, 1, false, true, 2, 0, 0, 1},
        {3, 2, 1, false, false, 0, 0, 2, 1},  // previous from the first
        {3, 2, 0, false, true, 0, 1, 1, 0},   // down the columns
        {3, 2, 0, false, true, 2, 1, 0, 0},
        {3, 2, 0, false, false, 1, 0, 0, 1},
        {3, 2, 0, true, true, 1, 1, 0, 0},    // vertical text: columns run leftward
        {3, 2, 0, true, true, 0, 1, 2, 0},
        {3, 2, 0, true, false, 1, 0, 2, 1},   // previous from the second-to-last column
        {3, 2, 0, true, false, 2, 0, 0, 1},
    };
    for (const StepCase& k : cases) {
        TbHead h = {};
        h.columns = k.columns;
        h.rows = k.rows;
        h.tabSeq = k.tabSeq;
        // With this flag sequence 0 still runs down a column but goes on to the column at its
        // left: from the bottom of column 0 it wraps to the top of column 2.
        if (k.vertical) h.flags = 0x80;
        int16_t c = k.c, r = k.r;
        tbTabStep(&h, k.forward, &c, &r);
        EXPECT_EQ(c, k.toC) << k.c << "," << k.r << " seq " << int(k.tabSeq) << " v " << k.vertical;
        EXPECT_EQ(r, k.toR) << k.c << "," << k.r << " seq " << int(k.tabSeq) << " v " << k.vertical;
    }
}

TEST_F(TbCellTest, NextAndPreviousNeverStopOnACoveredCell)
{
    TbSpec s;
    s.columns = 4;
    s.rows = 2;
    // The join starts at column 1, row 0 and is two columns wide and one row high, so (2, 0) is
    // covered and the steps pass from 1 to 3.
    s.joins = {{1, 0, 2, 1}};
    open(s);
    select(0, 0, 0, 0);
    tbNextCell(view);
    EXPECT_TRUE(tbIsCurCell(1, 0));
    EXPECT_EQ(range(), (std::vector<int>{1, 0, 2, 0}));
    tbNextCell(view);
    EXPECT_TRUE(tbIsCurCell(3, 0));
    tbPrevCell(view);
    EXPECT_TRUE(tbIsCurCell(1, 0));
    tbPrevCell(view);
    EXPECT_TRUE(tbIsCurCell(0, 0));
    tbPrevCell(view);
    EXPECT_TRUE(tbIsCurCell(3, 1));
}

TEST_F(TbCellTest, UpAndDownWrapInTheColumn)
{
    open(TbSpec{});
    select(1, 0, 1, 0);
    // Up from row 0 wraps to row 3, the last of four, and stays in column 1.
    tbCellUp(view);
    EXPECT_TRUE(tbIsCurCell(1, 3));
    tbCellDown(view);
    EXPECT_TRUE(tbIsCurCell(1, 0));
    tbCellDown(view);
    EXPECT_TRUE(tbIsCurCell(1, 1));
}

TEST_F(TbCellTest, AnEntryCellIsSelectedButNeverOpened)
{
    TbSpec s;
    s.entries = {{1, 0, ""}};
    open(s);
    tbGoToCell(view, 1, 0);
    EXPECT_FALSE(tbHasCurCell());
    EXPECT_EQ(range(), (std::vector<int>{1, 0, 1, 0}));
    // This is an ordinary cell, yet tbSelectCell marks it without opening an editor.
    tbSelectCell(view, 2, 0);
    EXPECT_FALSE(tbHasCurCell());
    EXPECT_EQ(range(), (std::vector<int>{2, 0, 2, 0}));
    EXPECT_EQ(tbFake().opens, 0);
}
}  // namespace
