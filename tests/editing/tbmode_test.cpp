// Table edit mode on a page view with the real text editor: entering it,
// the keys and end codes, the command router, undo, committing and leaving.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "editing/clipfmt.h"
#include "editing/edstatus.h"
#include "editing/edcmds.h"
#include "editing/edtbhooks.h"
#include "editing/selcur.h"
#include "editing/tbcorner.h"
#include "editing/tbmode.h"
#include "editing/udstep.h"
#include "editor/txeditstate.h"
#include "editor/txkeys.h"
#include "foundation/map.h"
#include "richtext/txcode.h"
#include "tables/tbcur.h"
#include "tables/tbedit.h"
#include "tables/tbhooks.h"
#include "tables/tbjoin.h"
#include "tables/tbops.h"
#include "tables/tbsel.h"
#include "tables/tbundo.h"
#include "tests/editing/edtest_util.h"
#include "tests/support/cliplock.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"
#include "tests/tables/tbrange_test.h"
#include "tests/tables/tbtest_util.h"
#include "workspace/wsmode.h"
#include "workspace/wstxhooks.h"

namespace {
// Prompt ids in the order they were shown. SetUp empties the list for every test.
std::vector<int> g_tbModePrompts;
void tbModeRecordPrompt(int id) { g_tbModePrompts.push_back(id); }

// Fixture for table edit mode. It keeps the handle of the table under test, which enter() opens
// and objText() reads, so a test that ends up with another handle must store it here.
struct TbMode : ActiveView {
    GmHandle table = nullptr;
    void SetUp() override
    {
        wsRegisterEditorHooks();
        ActiveView::SetUp();
        edInstallTbHooks();
        EdStatusHooks s = {};
        s.showPrompt = tbModeRecordPrompt;
        edSetStatusHooks(&s);
        g_tbModePrompts.clear();
    }
    void TearDown() override
    {
        // Ends a mode left open by the test, then runs the messages this posted, while the hooks
        // and the view still exist.
        if (tbGetEditTable()) tbEndEdit(view, 1);
        pump();
        tbSetViewHooks(nullptr);
        edSetStatusHooks(nullptr);
        ActiveView::TearDown();
    }
    void make(const TbSpec& s)
    {
        table = tbMakeTable(s);
        wsAppendObj(view, table);
    }
    void makePlain()
    {
        TbSpec s;
        // Six texts fill the first two of the four rows, left to right, so B2 holds Old and rows 3
        // and 4 are empty.
        s.texts = {"A1", "B1", "C1", "A2", "Old", "C2"};
        make(s);
    }
    // Runs what has been posted so far. Parts of entering and leaving the mode travel as posted
    // messages, so the state is complete only after this.
    void pump()
    {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
    }
    // A position of 0 means that no double click led here, and the mode picks the start cell
    // itself.
    bool enter(LPARAM pos = 0)
    {
        const bool ok = tbBeginEdit(view, table, pos);
        pump();
        return ok;
    }
    // The client position of a page point.
    LPARAM clientAt(int32_t x, int32_t y)
    {
        // The view's mapping must be selected first, since the conversion from page to device
        // points relies on it.
        wsSelectMapping(view);
        PagePoint p = {x, y};
        dcPageToDevPts(&p, 1);
        return MAKELPARAM(p.x, p.y);
    }
    // Selects a range by its corner cells, as a drag over them would. A range of one cell opens
    // that cell's text, while a larger one leaves no text open; many tests below depend on the
    // difference.
    void select(int c0, int r0, int c1, int r1)
    {
        // The open cell is closed first so that its text is put away before the selection moves.
        if (tbHasCurCell()) tbEndCellEdit(view);
        TbCell a, e;
        tbGetCellRec(&a, static_cast<int16_t>(c0), static_cast<int16_t>(r0));
        tbUnlockCells();
        tbGetCellRec(&e, static_cast<int16_t>(c1), static_cast<int16_t>(r1));
        tbUnlockCells();
        // Position fields are filled in by hand, so the two ends name the cells asked for whatever
        // the records held.
        a.column = static_cast<uint8_t>(c0);
        a.row = static_cast<uint8_t>(r0);
        e.column = static_cast<uint8_t>(c1);
        e.row = static_cast<uint8_t>(r1);
        tbSelSet(&a, &e);
        tbSelToCurCell(view);
    }
    // The text of a cell in the edit state, or an empty string if it has none. It can hold codes
    // besides the letters, which is why most tests search it with find instead of comparing it.
    static std::string text(int c, int r)
    {
        GmHandle t = tbTextDup(static_cast<int16_t>(c), static_cast<int16_t>(r));
        if (!t) return "";
        std::string s;
        {
            // The inner block ends the lock before the duplicate, which belongs to the caller, is
            // freed.
            GmLock<char> p(t);
            s.assign(p.get(), static_cast<size_t>(txstrlen(p.get())));
        }
        gmFree(t);
        return s;
    }
    // The stored text of a cell of the table object itself.
    std::string objText(int c, int r)
    {
        GmLock<ObjRec> o(table);
        TbAreas a;
        // A marker instead of an empty string, so that an unreadable object is not mistaken for an
        // empty cell.
        if (!o || !tbAreasOf(o.get(), &a)) return "<none>";
        // Cells are stored row by row: with three columns, C2 is at 1 * 3 + 2 = 5.
        const TbCell& x = a.cells[r * a.head->columns + c];
        // A negative offset marks a cell without text.
        if (x.textOffset < 0) return "";
        const char* t = a.texts + x.textOffset;
        return std::string(t, static_cast<size_t>(txstrlen(t)));
    }
    LRESULT command(int id, LPARAM lp = 0) { return SendMessageA(view, WM_COMMAND, id, lp); }
};

TEST_F(TbMode, EnteringOpensTheStartCellAndPromptsForTheTable)
{
    makePlain();
    ASSERT_TRUE(enter());
    EXPECT_EQ(wsGetMode(view), kTbEditMode);
    EXPECT_TRUE(wsIsTableEdit(view));
    EXPECT_EQ(wsGetSelObj(view), table);
    EXPECT_TRUE(tbIsCurCell(0, 0));
    EXPECT_NE(txGetEditObj(), nullptr);
    // The whole list is compared, so a prompt shown twice would fail too.
    EXPECT_EQ(g_tbModePrompts, std::vector<int>{9011});
}

TEST_F(TbMode, TheStartCellFollowsVerticalTextAndTheDoubleClick)
{
    struct Case {
        const char* what;
        bool vertical;
        int32_t x, y;   // page point of the double click; 0: none
        int column, row;
    };
    // Columns 900 wide and rows 450 high from (150, 150); B2 joined to C2.
    const Case cases[] = {
        {"plain", false, 0, 0, 0, 0},
        {"vertical text", true, 0, 0, 2, 0},
        {"on the last column, third row", false, 2400, 1300, 2, 2},
        {"inside a joined range", false, 2400, 800, 1, 1},
    };
    // Lets the @Arial case count as vertical whatever fonts are installed.
    tbSetFaceCheck([](const char*) { return true; });
    for (const Case& c : cases) {
        TbSpec s;
        s.joins = {{1, 1, 2, 1}};
        make(s);
        if (c.vertical) {
            // Turns the finished table to vertical text through its head. The lock ends with this
            // block, before the table is opened.
            GmLock<ObjRec> o(table);
            TbAreas a;
            ASSERT_TRUE(tbAreasOf(o.get(), &a));
            a.head->tabSeq = 0;
            a.head->flags = 0x80;
            a.head->font.lfEscapement = a.head->font.lfOrientation = 2700;
            strcpy(a.head->font.lfFaceName, "@Arial");
        }
        ASSERT_TRUE(enter(c.x ? clientAt(c.x, c.y) : 0)) << c.what;
        TbCell a, e;
        ASSERT_TRUE(tbSelGet(&a, &e)) << c.what;
        EXPECT_EQ(a.column, c.column) << c.what;
        EXPECT_EQ(a.row, c.row) << c.what;
        // Leaves the mode so that the next case can open a table of its own.
        tbEndEdit(view, 1);
        pump();
        EXPECT_EQ(wsGetMode(view), 0) << c.what;
    }
    tbSetFaceCheck(nullptr);
}

TEST_F(TbMode, WithoutMemoryTheModeStaysAsItWas)
{
    makePlain();
    const int16_t before = wsGetMode(view);
    // Makes the very first allocation fail. It is switched off again before the checks.
    gmFailAfter(1);
    EXPECT_FALSE(tbBeginEdit(view, table, 0));
    gmFailAfter(0);
    EXPECT_EQ(wsGetMode(view), before);
    EXPECT_EQ(tbGetEditTable(), nullptr);
}

TEST_F(TbMode, KeysWithoutAnOpenTextPostMoveCodes)
{
    makePlain();
    ASSERT_TRUE(enter());
    select(0, 0, 1, 1);
    // The keys are translated to move codes only while no cell text is open, so this is a
    // condition of the whole table below.
    ASSERT_FALSE(tbHasCurCell());
    struct Case {
        UINT msg;
        WPARAM key;
        int shift, ctrl;
        WPARAM code;   // 0: not taken
    };
    // Tab gives 1, Shift+Tab 2, Ctrl+Up 5 and Ctrl+Down 6. Escape gives the same code as Tab here,
    // while a plain arrow or a letter is left alone.
    const Case cases[] = {
        {WM_CHAR, VK_TAB, 0, 0, 1},     {WM_CHAR, VK_TAB, 1, 0, 2},       {WM_CHAR, VK_ESCAPE, 0, 0, 1},
        {WM_KEYDOWN, VK_UP, 0, 1, 5},   {WM_KEYDOWN, VK_DOWN, 0, 1, 6},   {WM_KEYDOWN, VK_UP, 0, 0, 0},
        {WM_CHAR, 'a', 0, 0, 0},
    };
    BYTE keys[256] = {};
    for (const Case& c : cases) {
        GetKeyboardState(keys);
        // The high bit, 0x80, marks a key as held down in the thread's keyboard state.
        keys[VK_SHIFT] = c.shift ? 0x80 : 0;
        keys[VK_CONTROL] = c.ctrl ? 0x80 : 0;
        SetKeyboardState(keys);
        EXPECT_EQ(tbTranslateKey(view, c.msg, c.key, 0), c.code != 0) << c.key;
        MSG m;
        // Takes out only message 1025, so the code can be looked at without the view acting on it.
        const bool posted = PeekMessageA(&m, view, 1025, 1025, PM_REMOVE) != 0;
        EXPECT_EQ(posted, c.code != 0) << c.key;
        if (posted) {
            EXPECT_EQ(m.wParam, c.code) << c.key;
            EXPECT_EQ(m.lParam, 0) << c.key;
        }
    }
    // Releases both keys, or later tests on this thread would still see them held.
    keys[VK_SHIFT] = keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
}

TEST_F(TbMode, MoveCodesStepThroughTheCellsAndOtherCodesEndTheMode)
{
    makePlain();
    ASSERT_TRUE(enter());
    // Codes 1 and 2 go right and left, 6 and 5 down and up. From A1 the four messages visit B1,
    // B2, B1 and A1 again.
    SendMessageA(view, 1025, 1, 0);
    EXPECT_TRUE(tbIsCurCell(1, 0));
    SendMessageA(view, 1025, 6, 0);
    EXPECT_TRUE(tbIsCurCell(1, 1));
    SendMessageA(view, 1025, 5, 0);
    EXPECT_TRUE(tbIsCurCell(1, 0));
    SendMessageA(view, 1025, 2, 0);
    EXPECT_TRUE(tbIsCurCell(0, 0));
    // Keep-current 1: the table stays current without selection mode.
    SendMessageA(view, 1025, 0, 1);
    pump();
    EXPECT_EQ(wsGetMode(view), 0);
    EXPECT_EQ(wsGetSelObj(view), table);
    EXPECT_FALSE(wsIsTableEdit(view));
    EXPECT_EQ(tbGetEditTable(), nullptr);
    // With a keep-current value of 0 these codes end in selection mode, unlike the mode 0 reached
    // above with 1.
    for (WPARAM code : {3, 4, 7}) {
        ASSERT_TRUE(enter());
        SendMessageA(view, 1025, code, 0);
        pump();
        EXPECT_EQ(wsGetMode(view), kSelMode) << code;
        EXPECT_EQ(wsGetSelObj(view), table) << code;
        EXPECT_EQ(tbGetEditTable(), nullptr) << code;
        // Leaves selection mode so that the next code starts from the same state.
        wsExitMode(view, false);
    }
}

TEST_F(TbMode, TheDeleteKeyClearsSelectedCellsAndTheMenuItemDoesNot)
{
    makePlain();
    ASSERT_TRUE(enter());
    select(0, 0, 1, 0);
    command(205, 0);   // the menu's Delete: its dialog is still to come
    EXPECT_NE(text(0, 0).find("A1"), std::string::npos);
    // The value 4096 in the high word tells the Delete key from the menu item, which sends 0.
    command(205, MAKELPARAM(0, 4096));
    EXPECT_EQ(text(0, 0), "");
    EXPECT_EQ(text(1, 0), "");
    EXPECT_NE(text(2, 0).find("C1"), std::string::npos);
    EXPECT_TRUE(tbUndoPending());
    EXPECT_EQ(tbUndoPendingKind(), 12);
    // With a text open the key does nothing to the cells.
    select(2, 0, 2, 0);
    // The single cell selected above has its text open, and that alone makes the same key leave
    // the cells unchanged.
    ASSERT_TRUE(tbHasCurCell());
    command(205, MAKELPARAM(0, 4096));
    EXPECT_NE(text(2, 0).find("C1"), std::string::npos);
}

TEST_F(TbMode, ClearLeavesTheCellsToTheEditorWhileATextIsOpen)
{
    makePlain();
    ASSERT_TRUE(enter());
    select(1, 1, 1, 1);
    ASSERT_TRUE(tbHasCurCell());
    // Zero means the router took the command, yet no undo record is made because the cells
    // themselves are not touched.
    EXPECT_EQ(command(209), 0);
    EXPECT_FALSE(tbUndoPending());
    EXPECT_NE(text(0, 1).find("A2"), std::string::npos);
    EXPECT_NE(text(2, 1).find("C2"), std::string::npos);
    EXPECT_EQ(wsGetMode(view), kTbEditMode);
}

TEST_F(TbMode, JoinThenUnjoinTheSelection)
{
    makePlain();
    ASSERT_TRUE(enter());
    select(0, 0, 1, 2);
    // One command serves both ways: it joins a plain range, and further down it unjoins when the
    // selection is exactly one join. The undo kinds, 14 and 15, tell the two apart.
    EXPECT_EQ(tbEditCommand(view, 671, 0), 0);
    EXPECT_TRUE(tbIsJoinedAt(0, 0));
    EXPECT_TRUE(tbIsCovered(1, 2));
    EXPECT_EQ(tbUndoPendingKind(), 14);
    TbCell a, e;
    ASSERT_TRUE(tbSelGet(&a, &e));
    ASSERT_TRUE(tbIsOneJoin(&a, &e));
    EXPECT_EQ(tbEditCommand(view, 671, 0), 0);
    EXPECT_FALSE(tbIsJoinedAt(0, 0));
    EXPECT_EQ(tbUndoPendingKind(), 15);
}

TEST_F(TbMode, IndexingLabelsTheSelectionWithOneUndoStepAndMarksTheForm)
{
    makePlain();
    ASSERT_TRUE(enter());
    select(0, 0, 0, 3);
    const bool modifiedBefore = wsIsModified(view);
    {
        // Counting starts at 1 with three digits and the prefix No., so the four rows of column A
        // become No.001 to No.004.
        DialogDriver d({DlgStep().set(100, "1").set(101, "1").set(120, "3").check(200).set(110, "No.").press(1)});
        EXPECT_EQ(command(758), 0);
        EXPECT_EQ(d.stepsRun(), 1u);
    }
    // The flag was read before the dialog ran, which shows that it is the indexing that marks the
    // form.
    EXPECT_FALSE(modifiedBefore);
    EXPECT_TRUE(wsIsModified(view));
    EXPECT_EQ(tbVisible(0, 0), "No.001");
    EXPECT_EQ(tbVisible(0, 3), "No.004");
    EXPECT_EQ(tbUndoPendingKind(), 10);
    EXPECT_EQ(command(200), 0);
    EXPECT_FALSE(tbUndoPending());
    EXPECT_EQ(tbVisible(0, 0), "A1");
    EXPECT_EQ(tbVisible(0, 3), "<none>");
    // One cell, open in the editor: its label replaces the open text.
    select(1, 1, 1, 1);
    ASSERT_TRUE(tbHasCurCell());
    {
        DialogDriver d({DlgStep().set(100, "5").set(110, "#").press(1)});
        EXPECT_EQ(command(758), 0);
    }
    // No digit count was set this time, so the 5 appears without leading zeros.
    EXPECT_EQ(tbVisible(1, 1), "#5");
}

TEST_F(TbMode, CommandsThatAreNotDoneKeepNoUndoRecordAndOthersPassOn)
{
    makePlain();
    ASSERT_TRUE(enter());
    select(0, 0, 1, 1);
    // Set Entry On declined at its question: no record either.
    {
        MsgRecorder boxes;
        boxes.answer(IDCANCEL);
        // A declined command still returns 0, since it was handled; only the missing undo record
        // shows that nothing was done.
        EXPECT_EQ(tbEditCommand(view, 677, 0), 0);
        EXPECT_EQ(boxes.count(), 1u);
        EXPECT_FALSE(tbUndoPending());
    }
    // Accepted, it keeps its record for Undo.
    {
        MsgRecorder boxes;
        EXPECT_EQ(tbEditCommand(view, 677, 0), 0);
        EXPECT_TRUE(tbUndoPending());
        // Command 200 undoes the step, which also clears the ground for the next check that no
        // record is pending.
        tbEditCommand(view, 200, 0);
        EXPECT_FALSE(tbCellIsEntry(0, 0));
    }
    // A cancelled frame dialog keeps no record.
    {
        DialogDriver d({dlgPress(IDCANCEL)});
        EXPECT_EQ(tbEditCommand(view, 631, 0), 0);
        EXPECT_EQ(d.stepsRun(), 1u);
        EXPECT_FALSE(tbUndoPending());
    }
    // Cancelled size and insert dialogs change nothing and keep no record.
    for (int id : {652, 653, 648, 649, 2240}) {
        DialogDriver d({dlgPress(998)});
        EXPECT_EQ(tbEditCommand(view, id, 0), 0) << id;
        EXPECT_EQ(d.stepsRun(), 1u) << id;
        EXPECT_FALSE(tbUndoPending()) << id;
    }
    EXPECT_EQ(tbEditCommand(view, 2221, 0), 0);
    EXPECT_EQ(tbEditCommand(view, 695, 0), 0);
    // A nonzero result means that the router passes the command on instead of handling it.
    EXPECT_NE(tbEditCommand(view, 525, 0), 0);
    EXPECT_NE(tbEditCommand(view, 9999, 0), 0);
    // A pending record survives the commands that keep undo.
    tbUndoRecord(view, 10);
    for (int id : {216, 910, 914, 921, 690}) tbEditCommand(view, id, 0);
    EXPECT_TRUE(tbUndoPending());
    tbEditCommand(view, 9999, 0);
    EXPECT_FALSE(tbUndoPending());
    tbEndEdit(view, 1);
    // Once the mode has ended the router takes nothing, not even 209, which it handled while a
    // table was open.
    EXPECT_NE(tbEditCommand(view, 209, 0), 0);
}

TEST_F(TbMode, CopyPasteAndUndoRunThroughTheRouter)
{
    // Declared first so that it is held for the whole test, because the clipboard is shared by all
    // programs on the desktop.
    ClipboardTestLock lock;
    ASSERT_TRUE(clipInit(nullptr));
    makePlain();
    ASSERT_TRUE(enter());
    select(0, 0, 1, 0);
    EXPECT_EQ(command(202), 0);
    // The target is two cells by one, the same shape as what was copied. A different shape is
    // refused, as a later test shows.
    select(0, 2, 1, 2);
    EXPECT_EQ(command(203), 0);
    EXPECT_NE(text(0, 2).find("A1"), std::string::npos);
    EXPECT_NE(text(1, 2).find("B1"), std::string::npos);
    EXPECT_EQ(tbUndoPendingKind(), 11);
    EXPECT_EQ(command(200), 0);
    EXPECT_FALSE(tbUndoPending());
    EXPECT_EQ(text(0, 2), "");
    EXPECT_EQ(text(1, 2), "");
    // Join drops the covered texts; Undo brings them back.
    select(0, 0, 2, 1);
    EXPECT_EQ(command(671), 0);
    EXPECT_EQ(text(1, 1), "");
    EXPECT_EQ(command(200), 0);
    EXPECT_FALSE(tbIsJoinedAt(0, 0));
    EXPECT_NE(text(1, 1).find("Old"), std::string::npos);
    EXPECT_NE(text(2, 1).find("C2"), std::string::npos);
}

TEST_F(TbMode, SwitchFillInsertAndDeleteRunThroughTheRouterAndUndo)
{
    makePlain();
    ASSERT_TRUE(enter());
    select(0, 0, 0, 1);
    // Switches the selected cells of column A with those to their right, so A1 changes places with
    // B1 and A2 with Old.
    EXPECT_EQ(command(636), 0);
    EXPECT_NE(text(0, 0).find("B1"), std::string::npos);
    EXPECT_NE(text(1, 0).find("A1"), std::string::npos);
    EXPECT_NE(text(1, 1).find("A2"), std::string::npos);
    EXPECT_EQ(tbUndoPendingKind(), 3);
    EXPECT_EQ(command(200), 0);
    EXPECT_FALSE(tbUndoPending());
    EXPECT_NE(text(0, 0).find("A1"), std::string::npos);
    EXPECT_NE(text(1, 1).find("Old"), std::string::npos);
    // Fill Down of rows 1 to 4, and back.
    select(0, 0, 1, 3);
    EXPECT_EQ(command(676), 0);
    EXPECT_NE(text(0, 3).find("A1"), std::string::npos);
    EXPECT_NE(text(1, 2).find("B1"), std::string::npos);
    // Column C lies outside the selection, so the fill must leave it empty.
    EXPECT_EQ(text(2, 3), "");
    EXPECT_EQ(tbUndoPendingKind(), 23);
    EXPECT_EQ(command(200), 0);
    EXPECT_EQ(text(0, 3), "");
    EXPECT_NE(text(1, 1).find("Old"), std::string::npos);
    // Three columns after B, and back.
    select(1, 0, 1, 3);
    {
        DialogDriver d({DlgStep().check(100, false).check(101).set(102, "3").press(999)});
        EXPECT_EQ(command(2240), 0);
    }
    // Three columns plus three make six. The new ones go in after B, so the old column C moves
    // from index 2 to 5.
    EXPECT_EQ(tbEditHead()->columns, 6);
    EXPECT_NE(text(5, 0).find("C1"), std::string::npos);
    EXPECT_EQ(tbUndoPendingKind(), 13);
    EXPECT_EQ(command(200), 0);
    EXPECT_EQ(tbEditHead()->columns, 3);
    EXPECT_NE(text(2, 0).find("C1"), std::string::npos);
    // The Delete menu item on column B, and back.
    select(1, 0, 1, 3);
    EXPECT_EQ(command(205), 0);
    EXPECT_EQ(tbEditHead()->columns, 2);
    EXPECT_EQ(tbUndoPendingKind(), 16);
    EXPECT_EQ(command(200), 0);
    EXPECT_EQ(tbEditHead()->columns, 3);
    EXPECT_NE(text(1, 1).find("Old"), std::string::npos);
}

TEST_F(TbMode, ARefusedPasteKeepsNoStepAndChangesNothing)
{
    ClipboardTestLock lock;
    ASSERT_TRUE(clipInit(nullptr));
    MsgRecorder boxes;
    makePlain();
    ASSERT_TRUE(enter());
    select(0, 0, 1, 0);
    command(202);
    // Three cells by one, where the clipboard holds two by one.
    select(0, 1, 2, 1);
    command(203);
    // An ASSERT, because last() below needs a box to read.
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, "You must select a 2x1 area before you can paste from the current clipboard");
    EXPECT_FALSE(tbUndoPending());
    EXPECT_NE(text(1, 1).find("Old"), std::string::npos);
}

TEST_F(TbMode, ColumnWidthMovesTheBorderAndTheOpenCellText)
{
    makePlain();
    ASSERT_TRUE(enter());
    select(1, 1, 1, 1);
    ASSERT_TRUE(tbIsCurCell(1, 1));
    // The width is typed in the view's unit, so inches are set first: 1.50 inches are 2160 page
    // units.
    unSetUnit(view, kUnitInches);
    DialogDriver d({DlgStep().set(103, "1.50").press(999)});
    EXPECT_EQ(command(648), 0);
    EXPECT_EQ(d.seen(0).before.caption, "Column Width");
    const int32_t* w = tbEditWidths();
    EXPECT_EQ(w[0], 900);
    EXPECT_EQ(w[1], 2160);
    EXPECT_EQ(w[2], 900);
    EXPECT_EQ(tbUndoPendingKind(), 6);
    EXPECT_TRUE(wsIsModified(view));
    // The open text moved with its cell: B2 now spans 1050 to 3210.
    ASSERT_TRUE(tbIsCurCell(1, 1));
    PageRect r;
    ASSERT_TRUE(tbGetEditTextRect(&r));
    EXPECT_EQ(r.left, 1050);
    // The table starts at 150 and the first row is 450 high, so B2 begins at 600. Its own row
    // height is unchanged, which puts the bottom at 1050.
    EXPECT_EQ(r.top, 600);
    EXPECT_EQ(r.right, 3210);
    EXPECT_EQ(r.bottom, 1050);
}

TEST_F(TbMode, TheEditedRowGrowsWithItsText)
{
    makePlain();
    ASSERT_TRUE(enter());
    select(1, 1, 1, 1);
    ASSERT_TRUE(tbIsCurCell(1, 1));
    const int32_t before = tbEditHeights()[1];
    // Twelve short words are wider than the 900 units of the column, so the text has to wrap and
    // needs more lines than the row had room for.
    for (int i = 0; i < 12; ++i) {
        txOnChar(view, 'w', 0);
        txOnChar(view, 'w', 0);
        txOnChar(view, ' ', 0);
    }
    pump();
    EXPECT_GT(tbEditHeights()[1], before);
    EXPECT_EQ(tbEditHeights()[0], 450);
    EXPECT_EQ(tbEditHeights()[2], 450);
    PageRect r;
    tbEditRect(&r);
    // Rows 1, 3 and 4 keep their 450 each, so the table's height grows by just as much as the
    // second row.
    EXPECT_EQ(r.bottom - r.top, 900 + tbEditHeights()[1] + 450);
    EXPECT_EQ(tbUndoPendingKind(), 24);
}

TEST_F(TbMode, SelectAllTakesTheWholeTable)
{
    makePlain();
    ASSERT_TRUE(enter());
    command(224);
    int16_t c0, r0, c1, r1;
    tbSelRange(&c0, &r0, &c1, &r1);
    EXPECT_EQ(c0, 0);
    EXPECT_EQ(r0, 0);
    EXPECT_EQ(c1, 2);
    EXPECT_EQ(r1, 3);
    EXPECT_FALSE(tbHasCurCell());
    char name[32];
    tbSelName(name);
    // Names use letters for columns and count rows from 1, so column 2, row 3 is C4.
    EXPECT_STREQ(name, "A1 - C4");
}

TEST_F(TbMode, CommitWritesTheCellsAndTheModeStays)
{
    makePlain();
    ASSERT_TRUE(enter());
    txOnChar(view, '4', 0);
    txOnChar(view, '2', 0);
    // Message 1027 commits without leaving. objText then reads the table object itself, which
    // shows that the typing got there and not only into the edit state.
    SendMessageA(view, 1027, 0, 0);
    EXPECT_NE(objText(0, 0).find("42"), std::string::npos);
    EXPECT_EQ(wsGetMode(view), kTbEditMode);
    EXPECT_TRUE(tbIsCurCell(0, 0));
}

TEST_F(TbMode, UndoOfAStoredStepRebuildsTheEditState)
{
    makePlain();
    ASSERT_TRUE(enter());
    select(1, 1, 2, 2);
    // The stored step is recorded before the text is changed and committed, so it holds the table
    // with an empty A4.
    ASSERT_TRUE(udRecordDelete(view, table));
    tbPutText(0, 3, "changed");
    tbCommitEdit(view, table);
    ASSERT_EQ(objText(0, 3), "changed");
    command(200);
    pump();
    EXPECT_EQ(wsGetMode(view), kTbEditMode);
    // Undo puts the stored table back, so the handle is fetched again and the old one is no longer
    // relied on.
    GmHandle now = tbGetEditTable();
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(wsGetSelObj(view), now);
    EXPECT_EQ(text(0, 3), "");
    int16_t c0, r0, c1, r1;
    tbSelRange(&c0, &r0, &c1, &r1);
    EXPECT_EQ(c0, 1);
    EXPECT_EQ(r0, 1);
    EXPECT_EQ(c1, 2);
    EXPECT_EQ(r1, 2);
    // The fixture follows the restored table, so its helpers do not go on with the earlier handle.
    table = now;
}

TEST_F(TbMode, LeavingAnUnnamedTableWithEntryCellsAsksForANameEveryTime)
{
    TbSpec s;
    s.entries = {{1, 1, ""}};
    table = obSetName(tbMakeTable(s), "");
    ASSERT_NE(table, nullptr);
    wsAppendObj(view, table);
    MsgRecorder rec;
    ASSERT_TRUE(enter());
    {
        // Cancelling the name dialog still ends the mode but leaves the table unnamed, so the
        // warning and the dialog come again the next time.
        DialogDriver d({dlgPress(IDCANCEL)});
        tbEndEdit(view, 1);
        EXPECT_EQ(d.stepsRun(), 1u);
        EXPECT_EQ(d.seen(0).before.caption, "Name the Object");
    }
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, "Because the table contains entry cells, you must name the table.");
    EXPECT_TRUE(rec.last().type & MB_ICONWARNING);
    ASSERT_TRUE(enter());
    {
        DialogDriver d({dlgSetPress(100, "Orders", IDOK)});
        tbEndEdit(view, 1);
        EXPECT_EQ(d.stepsRun(), 1u);
    }
    // The recorder counts over the whole test, so 2 means one warning for each time the mode was
    // left so far.
    EXPECT_EQ(rec.count(), 2u);
    char name[32];
    obGetName(wsGetSelObj(view), name);
    EXPECT_STREQ(name, "Orders");
    // Named: no more questions.
    ASSERT_TRUE(enter());
    tbEndEdit(view, 1);
    EXPECT_EQ(rec.count(), 2u);
}

TEST_F(TbMode, ADoubleClickOnTheTableInSelectionModeEntersTheMode)
{
    makePlain();
    selSelectObj(view, table);
    pump();
    // The edit-object command with the double click's position.
    EXPECT_EQ(edEditObj(view, table, clientAt(1200, 300)), 1);
    pump();
    EXPECT_EQ(wsGetMode(view), kTbEditMode);
    EXPECT_TRUE(tbIsCurCell(1, 0));
}
}  // namespace

namespace {
TEST_F(TbMode, EditCornerFromTheCellsComesBackToThem)
{
    makePlain();
    ASSERT_TRUE(enter());
    ASSERT_TRUE(tbHasCurCell());
    // The router leaves 525 to the view's dispatcher, which hands the edit
    // table to the corner mode.
    EXPECT_NE(tbEditCommand(view, 525, 0), 0);
    // Called directly with the edit table, in the place of the view's dispatcher.
    tbEditCorner(view, tbGetEditTable());
    pump();
    EXPECT_EQ(wsGetMode(view), kTbCornerMode);
    // The open cell text is closed while the corner is edited.
    EXPECT_FALSE(tbHasCurCell());
    // A double click ends the corner mode, which has to return to the cells because it was entered
    // from them.
    SendMessageA(view, WM_LBUTTONDBLCLK, 0, 0);
    pump();
    EXPECT_EQ(wsGetMode(view), kTbEditMode);
    EXPECT_NE(tbGetEditTable(), nullptr);
    // Still the table's mode: the next code ends it.
    SendMessageA(view, 1025, 0, 1);
    pump();
    EXPECT_EQ(wsGetMode(view), 0);
}
}  // namespace
