// A table selected as an object (not in table edit mode): Align, Border
// Style and Edit Option for every cell at once with their questions and
// undo steps, the tab sequence and the frame with the table-data undo step,
// the cell properties of the field-properties mode; and the frame and tab
// sequence of table edit mode on the working header.
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "editing/edcmd.h"
#include "editing/edtbhooks.h"
#include "editing/selcur.h"
#include "editing/tbmode.h"
#include "editing/tbobjcmd.h"
#include "editing/udstep.h"
#include "model/objtree.h"
#include "tables/tbcur.h"
#include "tables/tbedit.h"
#include "tables/tbframecmd.h"
#include "tables/tbhooks.h"
#include "tables/tbobjprops.h"
#include "tables/tbops.h"
#include "tables/tbsel.h"
#include "tables/tbundo.h"
#include "tables/tbwholecell.h"
#include "tests/editing/edtest_util.h"
#include "tests/graphics/grtest_util.h"
#include "tests/support/dlgdriver.h"
#include "tests/tables/tbtest_util.h"
#include "workspace/wsmode.h"
#include "workspace/wsstate.h"
#include "workspace/wstxhooks.h"

namespace {
const COLORREF kYellow = RGB(255, 255, 0);

// Fixture for a table that is selected as an object. A test calls make or makeOf, runs a command
// on the table, then compares the header, the cells, the raw bytes, the undo step and the modified
// flag with what they were. Message boxes shown on the way are collected in boxes, and dialogs are
// answered by a DialogDriver the test puts on the stack.
struct TbWholeView : ActiveView {
    GmHandle table = nullptr;
    MsgRecorder boxes;
    void SetUp() override
    {
        // Registered ahead of the base set-up, so the hooks are already there when that runs.
        wsRegisterEditorHooks();
        ActiveView::SetUp();
        edInstallTbHooks();
        tbUndoClear();
        wsSetModeWord(view, 2);
    }
    void TearDown() override
    {
        // A test that stops at a failed ASSERT can leave table edit mode open. It is ended here,
        // while the view and the table hooks still exist, and the messages it leaves are
        // dispatched before the base fixture takes the view down.
        if (tbGetEditTable()) tbEndEdit(view, 1);
        pump();
        selSetCurrent(view, nullptr);
        tbSetViewHooks(nullptr);
        ActiveView::TearDown();
    }
    // Adds a new table to the view and selects it. Called again in a loop, it adds another table
    // and moves both the selection and the member to that one. The modified flag is cleared last,
    // so a later wsIsModified tells of the command under test and not of this set-up.
    void make(TbSpec s = TbSpec{})
    {
        if (s.texts.empty()) s.texts = {"A1", "B1", "C1", "A2"};
        table = tbMakeTable(s);
        wsAppendObj(view, table);
        selSetCurrent(view, table);
        wsClearModified(view);
    }
    void makeOf(int16_t type)
    {
        TbSpec s;
        s.type = type;
        make(s);
    }
    void pump()
    {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
    }
    // Returns a copy, because the header pointer leads into the object's block and is good only
    // while the lock is held. Without an argument it reads the fixture's table; a handle is passed
    // when undo has brought back an object that may be another one.
    TbHead head(GmHandle t = nullptr)
    {
        GmLock<ObjRec> r(t ? t : table);
        TbAreas a;
        EXPECT_TRUE(r && tbAreasOf(r.get(), &a));
        return a.head ? *a.head : TbHead{};
    }
    // Every cell's value of a field, row by row.
    std::vector<int> cells(const std::function<int(const TbCell&)>& of, GmHandle t = nullptr)
    {
        // Each cell starts from zeros, so a cell that can't be read shows up as 0 rather than as
        // the value of the cell before it.
        std::vector<int> out;
        GmHandle obj = t ? t : table;
        for (int16_t r = 0; r < tbGetRowCount(obj); ++r)
            for (int16_t c = 0; c < tbGetColCount(obj); ++c) {
                TbCell x = {};
                tbGetCell(obj, c, r, &x);
                out.push_back(of(x));
            }
        return out;
    }
    std::vector<unsigned char> bytes()
    {
        // Takes the whole record by its own length field, so comparing two results covers header,
        // cells and texts at once and catches a stray change in a field no test names.
        GmLock<ObjRec> r(table);
        const unsigned char* p = reinterpret_cast<const unsigned char*>(r.get());
        return std::vector<unsigned char>(p, p + r->length);
    }
    UndoStep step()
    {
        UndoStep s = {};
        wsGetUndoStep(view, &s);
        return s;
    }
    // Runs the undo command on the selected object and returns what is selected afterwards. A
    // kUdChange step may bring the table back under another handle, so callers must go on with the
    // result; for a kUdPart step the tests expect the same handle.
    GmHandle undo()
    {
        edCommand(view, wsGetSelObj(view), 200, 0);
        return wsGetSelObj(view);
    }
    // SendMessage returns only after the view has handled the command, dialogs included, so the
    // result can be checked right away.
    LRESULT command(int id, LPARAM lp = 0) { return SendMessageA(view, WM_COMMAND, id, lp); }
};

int alignOf(const TbCell& c) { return c.align; }
int borderOf(const TbCell& c) { return c.border; }
// Goes through uint16_t so that a set top bit doesn't turn the value negative when it is widened
// to int.
int editOf(const TbCell& c) { return static_cast<uint16_t>(c.editOpts); }

// One row of the whole-table test. The same before and after values hold for the header default,
// read by headField, and for each cell, read by field. The answer is a function so that every run
// builds a fresh dialog script.
struct WholeCase {
    const char* what;
    int id;
    int16_t type;
    std::function<DlgStep()> answer;
    const char* question;
    int (*field)(const TbCell&);
    int (*headField)(const TbHead&);
    int before, after;
};

DlgStep alignRightBottom()
{
    return DlgStep().command(202, BN_CLICKED).command(205, BN_CLICKED).press(IDOK);
}
// Left and bottom sides, double line.
DlgStep styleLeftBottomDouble()
{
    // Each check is followed by its BN_CLICKED, as a real click would send it, so the dialog's
    // handler sees the new state. This dialog is closed with button 999, where the other two
    // scripts use IDOK.
    return DlgStep()
        .check(300)
        .command(300, BN_CLICKED)
        .check(303)
        .command(303, BN_CLICKED)
        .command(1203, BN_CLICKED)
        .press(999);
}
// Multi-line off, select-all on.
DlgStep editSelectAll() { return DlgStep().check(190, false).check(194, true).press(IDOK); }

// The edit option has no row for type 54, since a report table doesn't offer it. Its numbers show
// the two boxes of editSelectAll: 537 less 1 for multi-line, plus 64 for select-all, is 600, with
// the other bits left alone.
const WholeCase kWholeCases[] = {
    {"align, table", 522, 45, alignRightBottom, "Change all the cell align?", alignOf,
     [](const TbHead& h) { return static_cast<int>(h.defAlign); }, 0, 18},
    {"align, report table", 522, 54, alignRightBottom, "Change all the cell align?", alignOf,
     [](const TbHead& h) { return static_cast<int>(h.defAlign); }, 0, 18},
    {"border, table", 467, 45, styleLeftBottomDouble, "Change all the cell style?", borderOf,
     [](const TbHead& h) { return static_cast<int>(h.defBorder); }, 0, 0x309},
    {"border, report table", 467, 54, styleLeftBottomDouble, "Change all the cell style?", borderOf,
     [](const TbHead& h) { return static_cast<int>(h.defBorder); }, 0, 0x309},
    {"edit option, table", 529, 45, editSelectAll, "Change the edit style of all the cells?", editOf,
     [](const TbHead& h) { return static_cast<int>(h.defEditOpts); }, 537, 600},
};

// Follows each command from the dialog through the question to the change, and back by undo. The
// command returns 0 even when it made the change, so success is read from the step, the modified
// flag and the values.
TEST_F(TbWholeView, EachWholeTableCommandAsksItsQuestionAndKeepsAnUndoStep)
{
    for (const WholeCase& k : kWholeCases) {
        makeOf(k.type);
        ASSERT_EQ(k.headField(head()), k.before) << k.what;
        boxes.clear();
        {
            DialogDriver d({k.answer()});
            EXPECT_EQ(edCommand(view, table, k.id, 0), 0) << k.what;
            EXPECT_EQ(d.stepsRun(), 1u) << k.what;
        }
        ASSERT_EQ(boxes.count(), 1u) << k.what;
        EXPECT_EQ(boxes.last().text, k.question) << k.what;
        EXPECT_EQ(boxes.last().type & MB_ICONMASK, static_cast<unsigned>(MB_ICONQUESTION)) << k.what;
        EXPECT_EQ(boxes.last().type & MB_TYPEMASK, static_cast<unsigned>(MB_OKCANCEL)) << k.what;
        EXPECT_EQ(step().kind, kUdChange) << k.what;
        EXPECT_TRUE(wsIsModified(view)) << k.what;
        EXPECT_EQ(k.headField(head()), k.after) << k.what;
        // Twelve values, one for each cell of the 3 x 4 table: cells that hold a text and empty
        // ones must both change.
        EXPECT_EQ(cells(k.field), std::vector<int>(12, k.after)) << k.what;
        // Undo: the table as it was.
        GmHandle back = undo();
        ASSERT_TRUE(tbIsTable(back)) << k.what;
        EXPECT_EQ(k.headField(head(back)), k.before) << k.what;
        EXPECT_EQ(cells(k.field, back), std::vector<int>(12, k.before)) << k.what;
        // From here on the fixture's handle is the table that undo brought back.
        table = back;
    }
}

// There are two ways out, and both must leave the bytes, the step and the modified flag untouched.
// Cancel in the dialog means the question never comes, so no box is counted; OK in the dialog and
// Cancel at the question gives exactly one box.
TEST_F(TbWholeView, CancelAtTheDialogOrTheQuestionReturnsZeroAndKeepsNoStep)
{
    struct Case {
        const char* what;
        int (*run)(HWND, GmHandle);
        std::function<DlgStep()> answer;
    } cases[] = {
        {"align", tbAllCellsAlign, alignRightBottom},
        {"border", tbAllCellsBorder, styleLeftBottomDouble},
        {"edit option", tbAllCellsEditOpt, editSelectAll},
    };
    for (const Case& k : cases) {
        make();
        const std::vector<unsigned char> before = bytes();
        boxes.clear();
        {
            DialogDriver d({dlgPress(IDCANCEL)});
            EXPECT_EQ(k.run(view, table), 0) << k.what;
            EXPECT_EQ(d.stepsRun(), 1u) << k.what;
        }
        EXPECT_EQ(boxes.count(), 0u) << k.what;
        {
            DialogDriver d({k.answer()});
            boxes.answer(IDCANCEL);
            EXPECT_EQ(k.run(view, table), 0) << k.what;
        }
        EXPECT_EQ(boxes.count(), 1u) << k.what;
        EXPECT_EQ(step().kind, 0) << k.what;
        EXPECT_FALSE(wsIsModified(view)) << k.what;
        EXPECT_EQ(bytes(), before) << k.what;
    }
    EXPECT_EQ(tbAllCellsAlign(view, nullptr), 0);
    EXPECT_EQ(tbAllCellsBorder(view, nullptr), 0);
    EXPECT_EQ(tbAllCellsEditOpt(view, nullptr), 0);
}

TEST_F(TbWholeView, AReportTableHasNoWholeTableEditOption)
{
    makeOf(54);
    const std::vector<unsigned char> before = bytes();
    // An answer stands ready although no dialog is expected: if one did open, it would be closed
    // and counted in stepsRun.
    DialogDriver d({dlgPress(IDOK)});
    EXPECT_EQ(tbAllCellsEditOpt(view, table), 0);
    EXPECT_EQ(d.stepsRun(), 0u);
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(bytes(), before);
}

// Command 665 asks for 1 and 666 for 0. The result is 1 only when the byte really changes:
// starting at 0, 665 gives 1 with a step, and undo returns it to 0; starting at 1, 665 gives 0, no
// step and no modified flag.
TEST_F(TbWholeView, TabSequenceRecordsTheTableDataStepOnlyWhenTheByteChanges)
{
    struct Case {
        uint8_t start;
        int id;
        int result;
        uint8_t after;
    } cases[] = {{1, 665, 0, 1}, {0, 666, 0, 0}, {1, 666, 1, 0}, {0, 665, 1, 1}};
    for (const Case& k : cases) {
        make();
        tbPutTabSeq(table, k.start);
        // Drops the step of the previous round, so that a kind of 0 below speaks for this command.
        udClear(view);
        EXPECT_EQ(tbTabSequenceCmd(view, table, k.id == 665 ? 1 : 0), k.result) << k.id;
        EXPECT_EQ(head().tabSeq, k.after) << k.id;
        const UndoStep s = step();
        if (!k.result) {
            EXPECT_EQ(s.kind, 0) << k.id;
            EXPECT_FALSE(wsIsModified(view)) << k.id;
            continue;
        }
        EXPECT_EQ(s.kind, kUdPart) << k.id;
        EXPECT_EQ(s.arg, kUdPartTable) << k.id;
        EXPECT_TRUE(wsIsModified(view)) << k.id;
        EXPECT_EQ(undo(), table) << k.id;
        EXPECT_EQ(head().tabSeq, k.start) << k.id;
    }
    EXPECT_EQ(tbTabSequenceCmd(view, nullptr, 1), 0);
}

// Goes in by tbCommand instead of calling the functions directly. It returns 0 for work done as
// well as for a null table, so the header and the alternate row entry are what prove the effect.
TEST_F(TbWholeView, TheTableMenuReachesTabSequenceAndFrame)
{
    make();
    EXPECT_EQ(tbCommand(view, table, 666, 0), 0);
    EXPECT_EQ(head().tabSeq, 0);
    {
        DialogDriver d({DlgStep().check(300, true).command(300, BN_CLICKED).press(IDOK)});
        EXPECT_EQ(tbCommand(view, table, 631, 0), 0);
        EXPECT_EQ(d.stepsRun(), 1u);
    }
    EXPECT_TRUE(tbGetAltRow(table, nullptr, nullptr));
    // Nothing on what is no table.
    EXPECT_EQ(tbCommand(view, nullptr, 631, 0), 0);
}

// The dialog counts rows from 1 and the table from 0: "3" typed in field 303 is stored as 2, and
// "1" as 0. A newly set entry gets the grey E0E0E0, while an entry that is kept holds on to its
// yellow.
TEST_F(TbWholeView, TheFrameSetsOrRemovesTheAlternateRowEntry)
{
    struct Case {
        const char* what;
        bool altBefore;
        std::function<DlgStep()> answer;
        std::string firstShown;
        int result;
        bool altAfter;
        COLORREF colour;
        int16_t first;
    } cases[] = {
        {"set from the third row", false,
         [] { return DlgStep().check(300, true).command(300, BN_CLICKED).set(303, "3").press(IDOK); }, "2", 1,
         true, RGB(0xE0, 0xE0, 0xE0), 2},
        {"removed", true, [] { return DlgStep().check(300, false).command(300, BN_CLICKED).press(IDOK); }, "2", 1,
         false, 0, 1},
        {"kept, first row 1", true, [] { return DlgStep().set(303, "1").press(IDOK); }, "2", 1, true, kYellow, 0},
        {"cancelled", true, [] { return DlgStep().check(300, false).press(IDCANCEL); }, "2", 0, true, kYellow, 1},
    };
    for (const Case& k : cases) {
        TbSpec s;
        s.altRow = k.altBefore;
        s.altColour = kYellow;
        s.altFirst = 1;
        make(s);
        const std::vector<unsigned char> before = bytes();
        {
            DialogDriver d({k.answer()});
            EXPECT_EQ(tbFrameCmd(view, table), k.result) << k.what;
            ASSERT_EQ(d.stepsRun(), 1u) << k.what;
            EXPECT_EQ(d.seen(0).before.caption, "Table Frame") << k.what;
        }
        COLORREF colour = 0;
        int16_t first = -1;
        EXPECT_EQ(tbGetAltRow(table, &colour, &first), k.altAfter) << k.what;
        if (k.altAfter) EXPECT_EQ(colour, k.colour) << k.what;
        // Checked for a removed entry too: the first row stays at 1 although tbGetAltRow now
        // returns false. The colour is compared only while there is an entry.
        EXPECT_EQ(first, k.first) << k.what;
        if (!k.result) {
            EXPECT_EQ(step().kind, 0) << k.what;
            EXPECT_EQ(bytes(), before) << k.what;
            EXPECT_FALSE(wsIsModified(view)) << k.what;
            continue;
        }
        EXPECT_EQ(step().kind, kUdPart) << k.what;
        EXPECT_EQ(step().arg, kUdPartTable) << k.what;
        EXPECT_TRUE(wsIsModified(view)) << k.what;
        // Undo puts the whole table data back.
        EXPECT_EQ(undo(), table) << k.what;
        EXPECT_EQ(bytes(), before) << k.what;
    }
}

// Only the snapshot taken before the answer matters, so the dialog is cancelled. Header row 1
// checks 110 and leaves 120 clear, and the zero-based first row 3 is shown as "4".
TEST_F(TbWholeView, TheFrameDialogShowsTheTablesValues)
{
    TbSpec s;
    s.hdrRow = 1;
    s.altRow = true;
    s.altFirst = 3;
    make(s);
    DialogDriver d({dlgPress(IDCANCEL)});
    EXPECT_EQ(tbFrameCmd(view, table), 0);
    ASSERT_EQ(d.stepsRun(), 1u);
    const DlgSnapshot& v = d.seen(0).before;
    EXPECT_EQ(v.at(110).checked, BST_CHECKED);
    EXPECT_EQ(v.at(120).checked, BST_UNCHECKED);
    EXPECT_EQ(v.at(300).checked, BST_CHECKED);
    EXPECT_EQ(v.text(303), "4");
}

TEST_F(TbWholeView, DamagedTableDataIsNotPutBack)
{
    make();
    const std::vector<unsigned char> before = bytes();
    // The saved block belongs to the caller, who frees it whether or not a restore took it.
    GmHandle saved = tbSaveTableData(table);
    ASSERT_NE(saved, nullptr);
    const uint32_t n = gmSize(saved);
    // The colours and the length (16 bytes), then the table's bytes: 1258
    // for the 3 x 4 table with its four texts.
    int32_t kept = 0;
    {
        GmLock<unsigned char> q(saved);
        memcpy(&kept, q.get() + 12, 4);
    }
    // The cut sizes below are built on this number. When the table's layout changes, this line
    // fails first and they must be changed with it.
    ASSERT_EQ(kept, 1258);
    // Cut short (blocks round their sizes up by at most 3 bytes), then a
    // wild column count, then a wild length: never taken.
    for (uint32_t cut : {1u, 4u, 12u, 16u, 60u, n / 2, 16u + 1258u - 4u}) {
        GmHandle part = gmFromBytes(nullptr, static_cast<int32_t>(cut));
        {
            GmLock<unsigned char> p(part), q(saved);
            memcpy(p.get(), q.get(), cut);
        }
        EXPECT_FALSE(tbRestoreTableData(table, part)) << cut;
        gmFree(part);
    }
    {
        GmLock<unsigned char> q(saved);
        int16_t wild = 300;
        memcpy(q.get() + 16 + 6, &wild, 2);
    }
    EXPECT_FALSE(tbRestoreTableData(table, saved));
    // Adding the 16 bytes in front to the largest of these lengths would overflow an int32_t.
    for (int32_t length : {-1, 0, 0x7FFFFFFF}) {
        GmLock<unsigned char> q(saved);
        memcpy(q.get() + 12, &length, 4);
        EXPECT_FALSE(tbRestoreTableData(table, saved)) << length;
    }
    EXPECT_FALSE(tbRestoreTableData(table, nullptr));
    gmFree(saved);
    EXPECT_EQ(bytes(), before);
}

// Memory that runs out at any allocation of the frame or tab-sequence
// command leaves the table as it was and keeps no step, or the whole change
// is made with its step.
TEST_F(TbWholeView, MemoryFailuresChangeAllOrNothing)
{
    // Each round lets the failure come one allocation later. Once n is beyond what the command
    // allocates, it succeeds and the first branch is checked.
    for (int n = 1; n <= 12; ++n) {
        make();
        const std::vector<unsigned char> before = bytes();
        int done;
        {
            DialogDriver d({DlgStep().check(300, true).command(300, BN_CLICKED).press(IDOK)});
            // Armed only around the command, so that building the table, the dialog script and the
            // comparisons get their memory.
            gmFailAfter(n);
            done = tbFrameCmd(view, table);
            gmFailAfter(0);
        }
        if (done) {
            EXPECT_TRUE(tbGetAltRow(table, nullptr, nullptr)) << n;
            EXPECT_EQ(step().kind, kUdPart) << n;
        } else {
            EXPECT_EQ(bytes(), before) << n;
            EXPECT_EQ(step().kind, 0) << n;
        }
        // Without this, a round that fails after one that succeeded would find the old step and
        // not 0.
        udClear(view);
    }
    make();
    const std::vector<unsigned char> before = bytes();
    gmFailAfter(1);
    EXPECT_EQ(tbTabSequenceCmd(view, table, 0), 0);
    gmFailAfter(0);
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(step().kind, 0);
}

// Command 2052 detaches the rows object from the report table. It returns 0 whether or not there
// was something to drop, so the step tells the two apart.
TEST_F(TbWholeView, DroppingAReportTablesRowsKeepsAnUndoStep)
{
    makeOf(54);
    GmHandle rows = boxObj(kObtRectangle, 3000, 3000, 1440, 720);
    obSetAttached(table, rows);
    EXPECT_EQ(tbCommand(view, table, 2052, 0), 0);
    EXPECT_EQ(obGetAttached(table), nullptr);
    EXPECT_EQ(step().kind, kUdChange);
    EXPECT_TRUE(wsIsModified(view));
    // A second time there is nothing to drop.
    udClear(view);
    EXPECT_EQ(tbCommand(view, table, 2052, 0), 0);
    EXPECT_EQ(step().kind, 0);
}

// ---- the field-properties mode's cell properties ----

TEST_F(TbWholeView, AnEntryCellsPropertiesAreStoredOnOk)
{
    TbSpec s;
    s.entries = {{1, 1, "A1+B1"}};
    make(s);
    {
        // Picks the third choice in both lists, which stores 18, the same value the whole-table
        // align gives for right and bottom. The equation must come through the rewrite of the cell
        // unchanged.
        DialogDriver d({DlgStep().select(106, 2).select(107, 2).press(IDOK)});
        EXPECT_EQ(tbObjCellPropsDlg(view, table, 1, 1), table);
        ASSERT_EQ(d.stepsRun(), 1u);
        EXPECT_EQ(d.seen(0).before.caption, "Entry Cell");
    }
    TbCell c = {};
    ASSERT_TRUE(tbGetCell(table, 1, 1, &c));
    EXPECT_EQ(c.align, 18);
    GmHandle extra = tbGetCellExtra(table, 1, 1);
    ASSERT_NE(extra, nullptr);
    char eq[64] = "";
    {
        GmLock<unsigned char> x(extra);
        tbExtraGetEquation(eq, sizeof eq, x.get());
    }
    // The extra data comes in a handle the caller must free, once the lock on it is gone.
    gmFree(extra);
    EXPECT_STREQ(eq, "A1+B1");
    EXPECT_TRUE(wsIsModified(view));
}

TEST_F(TbWholeView, APlainCellOrCancelLeavesTheTable)
{
    TbSpec s;
    s.entries = {{1, 1, "A1+B1"}};
    make(s);
    const std::vector<unsigned char> before = bytes();
    {
        DialogDriver d({dlgPress(IDOK)});
        EXPECT_EQ(tbObjCellPropsDlg(view, table, 0, 0), table);
        // Column 7, row 9 lies outside the 3 x 4 table. It is treated like a plain cell: no
        // dialog, and the same table returned.
        EXPECT_EQ(tbObjCellPropsDlg(view, table, 7, 9), table);
        EXPECT_EQ(d.stepsRun(), 0u);
    }
    {
        DialogDriver d({DlgStep().select(106, 2).press(IDCANCEL)});
        EXPECT_EQ(tbObjCellPropsDlg(view, table, 1, 1), table);
        EXPECT_EQ(d.stepsRun(), 1u);
    }
    EXPECT_EQ(bytes(), before);
    EXPECT_FALSE(wsIsModified(view));
}

// ---- table edit mode ----

TEST_F(TbWholeView, InEditModeTheFrameChangesTheWorkingHeaderWithAHeaderStep)
{
    // In edit mode the command goes through the view and works on the header that tbEditHead
    // returns, not on the object. The object gets the result only when the mode ends.
    make();
    ASSERT_TRUE(tbBeginEdit(view, table, 0));
    pump();
    {
        DialogDriver d({DlgStep().check(300, true).command(300, BN_CLICKED).set(303, "1").press(IDOK)});
        command(631);
        EXPECT_EQ(d.stepsRun(), 1u);
    }
    COLORREF colour = 0;
    int16_t first = -1;
    EXPECT_TRUE(tbGetAltRowLocked(tbEditHead(), &colour, &first));
    EXPECT_EQ(colour, RGB(0xE0, 0xE0, 0xE0));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(tbUndoPendingKind(), kTbUdHeader);
    EXPECT_TRUE(wsIsModified(view));
    // Cancel keeps no step and changes nothing.
    {
        DialogDriver d({DlgStep().check(300, false).press(IDCANCEL)});
        command(631);
    }
    // The header step of the first dialog is gone as well, though the entry it made stays.
    EXPECT_FALSE(tbUndoPending());
    EXPECT_TRUE(tbGetAltRowLocked(tbEditHead(), nullptr, nullptr));
    // Leaving the mode writes the entry into the object.
    tbEndEdit(view, 1);
    EXPECT_TRUE(tbGetAltRow(table, nullptr, nullptr));
}

TEST_F(TbWholeView, InEditModeTheTabSequenceSetsTheWorkingByte)
{
    make();
    ASSERT_TRUE(tbBeginEdit(view, table, 0));
    pump();
    // Beginning the edit must not count, so the flag is cleared again. The byte is already 1, so
    // 665 changes nothing and leaves the view unmodified; 666 is the first real change.
    wsClearModified(view);
    command(665);
    EXPECT_EQ(tbEditHead()->tabSeq, 1);
    EXPECT_FALSE(wsIsModified(view));
    command(666);
    EXPECT_EQ(tbEditHead()->tabSeq, 0);
    EXPECT_TRUE(wsIsModified(view));
    tbEndEdit(view, 1);
    EXPECT_EQ(head().tabSeq, 0);
    // Once the mode has ended there is no working header to set, and the call returns false.
    EXPECT_FALSE(tbSetTabSequence(view, 1));
}
}  // namespace
