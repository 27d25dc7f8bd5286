// Clicks, double clicks, drag selection, cursors, scrolling a new current
// cell into view, and border drags, on a real window with the mouse
// messages posted to it.
#include "tests/tables/tbcelltest.h"
#include "tables/tbborder.h"
#include "tables/tbhit.h"
#include "tables/tbmouse.h"

namespace {
// Drives the mouse code of the edit table by queueing the moves and the release first and then
// calling the press handler directly. The handler reads the waiting messages to tell a click from
// a drag, so the queue must be filled before the call. Results are read back from the selection,
// the current cell, the column and row sizes and the record kept by tbFake. Border drags take
// their end point from tbFake().dragTo instead of from the messages.
struct TbMouse : TbCellTest {
    // A release queued for the click classification.
    void post(UINT msg, int x, int y, WPARAM keys = 0) { PostMessageA(view, msg, keys, MAKELPARAM(x, y)); }
    void click(int x, int y, WPARAM keys = 0)
    {
        // The release has to be waiting before the press is handled; this is what makes the press
        // a click.
        post(WM_LBUTTONUP, x, y, keys);
        tbOnLButtonDown(view, WM_LBUTTONDOWN, keys | MK_LBUTTON, MAKELPARAM(x, y));
    }
    bool posted(UINT msg, WPARAM wp)
    {
        MSG m;
        // Messages of this kind with another wParam are removed too, so a later call sees only
        // what came after the match.
        while (PeekMessageA(&m, view, msg, msg, PM_REMOVE))
            if (m.wParam == wp) return true;
        return false;
    }
};

// Pixel centres of the cells: column c at 40 + 60 c, row r at 25 + 30 r.
int px(int c) { return 40 + 60 * c; }
// One pixel is 15 page units: the table starts at 150, pixel 10, and a row of 450 is 30 pixels
// high, so the centre of the first row is at 10 + 15 = 25.
int py(int r) { return 25 + 30 * r; }

TEST_F(TbMouse, AClickOpensTheCellAndCtrlClickOnlySelects)
{
    open(TbSpec{});
    click(px(1), py(1));
    EXPECT_TRUE(tbIsCurCell(1, 1));
    EXPECT_EQ(range(), (std::vector<int>{1, 1, 1, 1}));
    click(px(2), py(2), MK_CONTROL);
    EXPECT_FALSE(tbHasCurCell());
    // Selecting with Ctrl also closes the text that the first click had opened.
    EXPECT_EQ(tbFake().closes, 1);
    EXPECT_EQ(range(), (std::vector<int>{2, 2, 2, 2}));
    EXPECT_EQ(tbFake().name, "C3");
}

TEST_F(TbMouse, AClickBesideTheTableEmptiesTheSelectionAndClosesTheText)
{
    open(TbSpec{});
    click(px(0), py(0));
    ASSERT_TRUE(tbHasCurCell());
    // The table ends at pixel 190 across and 130 down, so this point lies outside it.
    click(250, 180);
    EXPECT_FALSE(tbHasCurCell());
    EXPECT_EQ(tbFake().closes, 1);
    EXPECT_EQ(range(), (std::vector<int>{-1, -1, -1, -1}));
    EXPECT_EQ(tbFake().name, " -- ");
}

TEST_F(TbMouse, ShiftClickOnTheFirstRowTakesTheColumn)
{
    open(TbSpec{});
    click(px(1), py(0), MK_SHIFT);
    EXPECT_EQ(range(), (std::vector<int>{1, 0, 1, 3}));
    EXPECT_FALSE(tbHasCurCell());
    // Below the first row, Shift takes the row instead: A3 gives columns 0 to 2 of row 2.
    click(px(0), py(2), MK_SHIFT);
    EXPECT_EQ(range(), (std::vector<int>{0, 2, 2, 2}));
}

TEST_F(TbMouse, ACoveredCellOpensItsJoinedCell)
{
    TbSpec s;
    s.joins = {{0, 1, 2, 2}};
    open(s);
    // B3 is covered by the join that starts at A2, so A2 becomes the current cell and the
    // selection spans all four cells.
    click(px(1), py(2));
    EXPECT_TRUE(tbIsCurCell(0, 1));
    EXPECT_EQ(range(), (std::vector<int>{0, 1, 1, 2}));
    PageRect r;
    obGetRect(tbFake().obj, &r);
    // The text object covers the whole join: 150 + 2 * 900 = 1950 across and 150 + 3 * 450 = 1500
    // down.
    EXPECT_EQ(r.right, 1950);
    EXPECT_EQ(r.bottom, 1500);
}

TEST_F(TbMouse, DoubleClicks)
{
    TbSpec s;
    s.entries = {{2, 0, ""}};
    open(s);
    tbOnDblClk(view, POINT{250, 180});
    EXPECT_TRUE(posted(kTbMsgEndMode, 0));
    tbOnDblClk(view, POINT{px(2), py(0)});
    // An entry cell posts the properties command and is selected; the plain cell below opens its
    // text instead.
    EXPECT_TRUE(posted(WM_COMMAND, kTbCmdAllProps));
    EXPECT_EQ(range(), (std::vector<int>{2, 0, 2, 0}));
    tbOnDblClk(view, POINT{px(1), py(1)});
    EXPECT_TRUE(tbIsCurCell(1, 1));
    // The command of the entry cell was already taken from the queue above, so one found here
    // could only come from B2.
    EXPECT_FALSE(posted(WM_COMMAND, kTbCmdAllProps));
}

TEST_F(TbMouse, DraggingSelectsARangeAndOpensNothing)
{
    open(TbSpec{});
    click(px(0), py(0));
    ASSERT_TRUE(tbHasCurCell());
    // The moves are queued in the order in which they are to be read, with the release last to end
    // the drag.
    post(WM_MOUSEMOVE, px(1), py(1), MK_LBUTTON);
    post(WM_MOUSEMOVE, px(1), py(2), MK_LBUTTON);
    post(WM_MOUSEMOVE, px(2), py(2), MK_LBUTTON);
    post(WM_LBUTTONUP, px(2), py(2));
    tbOnLButtonDown(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(px(0), py(0)));
    EXPECT_EQ(range(), (std::vector<int>{0, 0, 2, 2}));
    EXPECT_FALSE(tbHasCurCell());
    char name[40];
    tbSelName(name);
    EXPECT_STREQ(name, "A1 - C3");
}

TEST_F(TbMouse, DraggingOutOfTheWindowScrollsAndKeepsExtending)
{
    open(TbSpec{});
    TbCell a = cell(0, 0), e = a;
    post(WM_MOUSEMOVE, 320, py(1), MK_LBUTTON);   // right of the client area
    post(WM_MOUSEMOVE, px(1), py(3), MK_LBUTTON);
    post(WM_LBUTTONUP, px(1), py(3));
    EXPECT_TRUE(tbDragSelect(view, MAKELPARAM(px(0), py(0)), kTbHitCell, &a, &e));
    // At least one scroll step is expected rather than an exact number. The later move back inside
    // must still set the end cell.
    EXPECT_GE(tbFake().autoScrolls, 1);
    EXPECT_EQ(e.column, 1);
    EXPECT_EQ(e.row, 3);
}

TEST_F(TbMouse, AWholeColumnDragKeepsTheLastRow)
{
    open(TbSpec{});
    // In a column drag the end cell starts in the last row. The pointer passes through row 1, but
    // only the column may follow it.
    TbCell a = cell(0, 0), e = cell(0, 3);
    post(WM_MOUSEMOVE, px(1), py(1), MK_LBUTTON);
    post(WM_LBUTTONUP, px(1), py(1));
    EXPECT_TRUE(tbDragSelect(view, MAKELPARAM(px(0), py(0)), kTbHitColumn, &a, &e));
    EXPECT_EQ(e.column, 1);
    EXPECT_EQ(e.row, 3);
}

TEST_F(TbMouse, CursorsOverBordersTextAndCells)
{
    open(TbSpec{});
    // Column border 0 at pixel 70, row border 0 at pixel 40.
    EXPECT_EQ(tbSetEditCursor(view, MAKELPARAM(71, 30)), LoadCursor(nullptr, IDC_SIZEWE));
    // The borders are caught a little off their exact pixel: here 42 for the one at 40, above 71
    // for the one at 70.
    EXPECT_EQ(tbSetEditCursor(view, MAKELPARAM(50, 42)), LoadCursor(nullptr, IDC_SIZENS));
    EXPECT_EQ(tbSetEditCursor(view, MAKELPARAM(191, 30)), LoadCursor(nullptr, IDC_SIZEWE));  // the right edge
    HCURSOR plain = tbSetEditCursor(view, MAKELPARAM(50, 30));
    EXPECT_NE(plain, LoadCursor(nullptr, IDC_SIZEWE));
    EXPECT_NE(plain, LoadCursor(nullptr, IDC_IBEAM));
    EXPECT_EQ(tbSetEditCursor(view, MAKELPARAM(71, 180)), plain);   // below the table
    ASSERT_TRUE(tbBeginCellEdit(view, 0, 0));
    EXPECT_EQ(tbSetEditCursor(view, MAKELPARAM(50, 30)), LoadCursor(nullptr, IDC_IBEAM));
    // The class cursor has to change as well, because Windows puts it back on mouse moves when a
    // window does not handle the cursor itself.
    EXPECT_EQ(reinterpret_cast<HCURSOR>(GetClassLongPtrA(view, GCLP_HCURSOR)), LoadCursor(nullptr, IDC_IBEAM));
    EXPECT_EQ(tbSetEditCursor(view, MAKELPARAM(px(1), py(1))), plain);
}

TEST_F(TbMouse, ANewCurrentCellScrollsIntoView)
{
    TbSpec s;
    s.width = 3000;
    open(s);
    EXPECT_FALSE(tbScrollToCell(view, 0, 0, 0, 0));
    EXPECT_FALSE(tbScrollToCell(view, 0, 0, -1, 0));
    EXPECT_FALSE(tbScrollToCell(view, 1, 0, 0, 1));   // inside the client area
    EXPECT_TRUE(tbScrollToCell(view, 0, 0, 1, 0));
    // Column 1 ends at 150 + 2 * 3000 = 6150, which is 1650 past the 4500 units that the client
    // area shows.
    EXPECT_EQ(tbFake().scrolledX, 1650);
    EXPECT_EQ(tbFake().scrolledY, 0);
    EXPECT_TRUE(tbScrollToCell(view, 1, 0, 2, 0));
    // Column 2 ends at 9150, so this step adds 9150 - 4500 = 4650 to the recorded sum.
    EXPECT_EQ(tbFake().scrolledX, 1650 + 4650);
}

// One border drag: which border, where it ends and whether it is carried out, then the sizes and
// the kind of undo expected afterwards. Undo is 7 for rows, 6 for columns and 0 when nothing was
// recorded.
struct BorderCase {
    int kind;
    int16_t index;
    int32_t to;
    bool ok;
    std::vector<int32_t> widths, heights;
    int undo;
};

TEST_F(TbMouse, LeftBorderDrags)
{
    const BorderCase cases[] = {
        {kTbDragRow, 1, 600, true, {900, 900, 900}, {450, 80, 450, 450}, 7},     // an empty row to 80
        {kTbDragColumn, 0, 150, true, {160, 900, 900}, {450, 450, 450, 450}, 6}, // a column not below 160
        {kTbDragColumn, 1, 2400, true, {900, 1350, 900}, {450, 450, 450, 450}, 6},
        {kTbDragColumn, 1, 2400, false, {900, 900, 900}, {450, 450, 450, 450}, 0},  // cancelled
    };
    for (const BorderCase& k : cases) {
        open(TbSpec{});
        // The cancelled case expects no undo and no modification, so what the case before it left
        // must be cleared.
        tbUndoClear();
        tbFake().modified = 0;
        tbFake().dragOk = k.ok;
        // Only the coordinate across the border counts. For column 1, which starts at 1050, an end
        // at 2400 gives a width of 1350.
        tbFake().dragTo = k.kind == kTbDragColumn ? PagePoint{k.to, 300} : PagePoint{300, k.to};
        PageRect line = {}, area;
        tbEditRect(&area);
        EXPECT_EQ(tbDragBorder(view, at(1000, 1000), 0, k.kind, k.index, &line, &area), k.ok);
        EXPECT_EQ(std::vector<int32_t>(tbEditWidths(), tbEditWidths() + 3), k.widths);
        EXPECT_EQ(std::vector<int32_t>(tbEditHeights(), tbEditHeights() + 4), k.heights);
        EXPECT_EQ(tbUndoPendingKind(), k.undo);
        EXPECT_EQ(tbFake().modified, k.ok ? 1 : 0);
        PageRect t;
        tbEditRect(&t);
        int32_t w = 0;
        for (int32_t v : k.widths) w += v;
        // The other columns keep their widths, so the right edge moves with the dragged one: 900 +
        // 1350 + 900 puts it at 3300.
        EXPECT_EQ(t.right, 150 + w);
        tbCloseEdit();
        gmFree(table);
        table = nullptr;
    }
}

TEST_F(TbMouse, RightBorderDragsKeepThePairsSumExceptAtTheEnd)
{
    const BorderCase cases[] = {
        {kTbDragColumn, 1, 1500, true, {900, 450, 1350}, {450, 450, 450, 450}, 6},  // table width kept
        {kTbDragColumn, 2, 3000, true, {900, 900, 1050}, {450, 450, 450, 450}, 6},  // the last border grows it
        {kTbDragColumn, 0, 1900, true, {1640, 160, 900}, {450, 450, 450, 450}, 6},  // the second keeps 160
        {kTbDragRow, 2, 1000, true, {900, 900, 900}, {450, 450, 80, 820}, 7},
    };
    for (const BorderCase& k : cases) {
        open(TbSpec{});
        tbFake().dragTo = k.kind == kTbDragColumn ? PagePoint{k.to, 300} : PagePoint{300, k.to};
        PageRect line = {}, area = {};
        tbBorderPairArea(k.kind, k.index, &area);
        // What one side gains the other loses. Column 1 starts at 1050, so an end at 1500 leaves
        // it 450 and gives column 2 the rest of 1800, which is 1350.
        EXPECT_TRUE(tbDragBorderPair(view, at(1000, 1000), k.kind, k.index, &line, &area));
        EXPECT_EQ(std::vector<int32_t>(tbEditWidths(), tbEditWidths() + 3), k.widths);
        EXPECT_EQ(std::vector<int32_t>(tbEditHeights(), tbEditHeights() + 4), k.heights);
        EXPECT_EQ(tbUndoPendingKind(), k.undo);
        tbCloseEdit();
        gmFree(table);
        table = nullptr;
    }
}

TEST_F(TbMouse, APressOnAColumnBorderDragsIt)
{
    open(TbSpec{});
    tbFake().dragTo = PagePoint{1500, 300};
    post(WM_MOUSEMOVE, 90, 30, MK_LBUTTON);   // far enough to be a drag
    tbOnLButtonDown(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(70, 30));
    // Column 0 starts at 150, so an end at 1500 makes it 1350 wide.
    EXPECT_EQ(tbEditWidths()[0], 1350);
    EXPECT_EQ(tbUndoPendingKind(), 6);
}
TEST_F(TbMouse, ADragBesideTheTableClosesTheTextAndSelectsNothing)
{
    open(TbSpec{});
    click(px(1), py(1));
    ASSERT_TRUE(tbHasCurCell());
    post(WM_MOUSEMOVE, 280, 150, MK_LBUTTON);
    post(WM_LBUTTONUP, 280, 150);
    // Press and moves both lie outside the table, so the drag has no cell to start from; the open
    // text closes as it does for a click there.
    tbOnLButtonDown(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(250, 180));
    EXPECT_FALSE(tbHasCurCell());
    EXPECT_EQ(tbFake().closes, 1);
    EXPECT_EQ(range(), (std::vector<int>{-1, -1, -1, -1}));
}
}  // namespace
