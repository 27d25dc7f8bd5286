// The report-table tool on a real page view, its pointer messages posted as
// a user makes them: a drag through Define Report Table into table edit
// mode, the proposed name and Cancel giving its number back, refusals that
// keep the dialog open, the row guides, deleting columns and the Style
// command in table edit mode, and the data-source link command (2050) of a
// selected report table.
#include "tests/editing/seltest_util.h"
#include <cstring>
#include <string>
#include <vector>
#include "editing/edmake.h"
#include "editing/edstatus.h"
#include "editing/edtbhooks.h"
#include "editing/tbcreate.h"
#include "editing/tbmode.h"
#include "editing/tbobjcmd.h"
#include "model/frmpath.h"
#include "model/nm.h"
#include "model/obmake.h"
#include "model/pg.h"
#include "richtext/txformat.h"
#include "tables/rptbdlg.h"
#include "tables/tbedit.h"
#include "tables/tbhooks.h"
#include "tables/tbops.h"
#include "tables/tbsel.h"
#include "tables/tbundo.h"
#include "tests/support/dlgdriver.h"
#include "workspace/wstxhooks.h"

namespace {
// The create dialog is answered with these two ids. The Style and Frame dialogs further down take
// IDOK and IDCANCEL instead, so a step written for one kind of dialog will not do for the other.
enum { kOk = 999, kCancel = 998 };

// Each test picks the tool, arranges the dialog's answer and then drags, because the dialog opens
// while the drag runs. An accepted dialog leaves the new table in edit mode, where tbEditHead()
// shows the working copy; head(), cell() and bytes() read the stored record, so the tests call
// endEdit() before them.
struct RptbTool : SelView {
    ObFactory oldFactory = nullptr;
    void SetUp() override
    {
        wsRegisterEditorHooks();
        SelView::SetUp();
        edInstallTbHooks();
        // obSetFactory hands back the factory it replaces, which TearDown needs to put things as
        // they were.
        oldFactory = obSetFactory(edMakeObj);
        TxFormat f = {};
        ASSERT_EQ(wsGetPageProp(view, kPgaTextFormat, &f), 1);
        // The page's own format is read first and only these font fields change. A negative height
        // asks GDI for the character height, here 240 units or a sixth of an inch at 1440 to the
        // inch, and a width of 0 lets it choose a matching width.
        f.font.lfHeight = -240;
        f.font.lfWidth = 0;
        f.font.lfEscapement = f.font.lfOrientation = 0;
        strcpy(f.font.lfFaceName, "Arial");
        ASSERT_EQ(wsSetPageProp(view, kPgaTextFormat, &f), 1);
    }
    void TearDown() override
    {
        // A test that stops at a failed ASSERT can leave its table in edit mode, so the edit is
        // ended here, before the base class tears down.
        if (tbGetEditTable()) tbEndEdit(view, 1);
        settle();
        obSetFactory(oldFactory);
        edSetStatusHooks(nullptr);
        tbSetViewHooks(nullptr);
        SelView::TearDown();
    }
    void chooseTool()
    {
        // A failed ASSERT below returns from this helper alone; the calling test goes on.
        // Selection type 54 is also the object type that reports() picks out.
        command(1354);
        ASSERT_EQ(wsGetMode(view), 5);
        ASSERT_EQ(wsGetSelType(view), 54);
    }
    // Keeps the order of top(), which lets make() take the last entry as the table just made.
    std::vector<GmHandle> reports()
    {
        std::vector<GmHandle> out;
        for (GmHandle h : top())
            if (obGetType(h) == 54) out.push_back(h);
        return out;
    }
    std::string name(GmHandle h)
    {
        char n[32];
        obGetName(h, n);
        return n;
    }
    int16_t counter() { return nmGetCounter(wsGetForm(view), kNmRptb); }
    // Copies the head out while the record is locked. If the lock or tbAreasOf fails the answer
    // stays all zeros, so an unreadable table shows up as 0 columns.
    TbHead head(GmHandle h)
    {
        TbHead out = {};
        GmLock<ObjRec> r(h);
        TbAreas a;
        if (r && tbAreasOf(r.get(), &a)) out = *a.head;
        return out;
    }
    TbCell cell(GmHandle h, int c, int r)
    {
        TbCell x = {};
        tbGetCell(h, static_cast<int16_t>(c), static_cast<int16_t>(r), &x);
        return x;
    }
    // The whole record for a before-and-after comparison, with bytes 62 to 69 blanked so that a
    // difference there does not count. The handle must be valid and the record at least 70 bytes
    // long, since neither is checked.
    std::vector<unsigned char> bytes(GmHandle h)
    {
        GmLock<ObjRec> r(h);
        const unsigned char* p = reinterpret_cast<const unsigned char*>(r.get());
        std::vector<unsigned char> out(p, p + r->length);
        std::fill(out.begin() + 62, out.begin() + 70, 0);
        return out;
    }
    void endEdit()
    {
        tbEndEdit(view, 1);
        settle();
    }
    // Made by a drag of three inches by an inch with the dialog's answer.
    GmHandle make(DlgStep answer)
    {
        chooseTool();
        DialogDriver d({answer});
        drag(px(1440, 1440), px(5760, 2880));
        // EXPECT and not ASSERT, since a fatal assertion cannot stand in a function that returns a
        // value.
        EXPECT_EQ(d.stepsRun(), 1u);
        // The last report table on the page is returned. With an older one already there, the
        // dialog's answer must be one that makes a table, or the older handle comes back.
        std::vector<GmHandle> all = reports();
        return all.empty() ? nullptr : all.back();
    }
    // Selects the working cells from (c0, r0) to (c1, r1).
    void select(int c0, int r0, int c1, int r1)
    {
        // Each corner is copied and unlocked before the next is fetched. Column and row are then
        // written into the copies, which are all that tbSelSet is given; the uint8_t casts need
        // values from 0 to 255.
        TbCell a, e;
        tbGetCellRec(&a, static_cast<int16_t>(c0), static_cast<int16_t>(r0));
        tbUnlockCells();
        tbGetCellRec(&e, static_cast<int16_t>(c1), static_cast<int16_t>(r1));
        tbUnlockCells();
        a.column = static_cast<uint8_t>(c0);
        a.row = static_cast<uint8_t>(r0);
        e.column = static_cast<uint8_t>(c1);
        e.row = static_cast<uint8_t>(r1);
        tbSelSet(&a, &e);
    }
};
}  // namespace

TEST_F(RptbTool, ADragMakesRptb001WithTwoRowsOfWhichTheSecondHoldsEntryCells)
{
    const size_t before = top().size();
    chooseTool();
    DialogDriver d({dlgPress(kOk)});
    // Two inches by one: narrower than two proposed columns.
    drag(px(1440, 1440), px(4320, 2880));
    ASSERT_EQ(d.stepsRun(), 1u);
    EXPECT_EQ(d.seen(0).before.caption, "Define Report Table");
    EXPECT_EQ(d.seen(0).before.text(kRptbDlgName), "rptb001");
    EXPECT_EQ(d.seen(0).before.text(kRptbDlgColumns), "2");
    EXPECT_EQ(d.seen(0).before.at(kRptbDlgColGuide).checked, 1);
    EXPECT_EQ(d.seen(0).before.at(kRptbDlgRowGuide).checked, 0);
    EXPECT_EQ(d.seen(0).before.text(kRptbDlgOffset), "0");
    ASSERT_EQ(top().size(), before + 1);
    GmHandle t = wsGetLastObj(view);
    EXPECT_EQ(obGetType(t), 54);
    EXPECT_EQ(name(t), "rptb001");
    EXPECT_EQ(wsGetMode(view), kTbEditMode);
    EXPECT_EQ(tbGetEditTable(), t);
    EXPECT_EQ(current(), t);
    EXPECT_TRUE(wsIsModified(view));
    // The number in rptb001 has been used up.
    EXPECT_EQ(counter(), 1);
    endEdit();
    const TbHead h = head(t);
    EXPECT_EQ(h.columns, 2);
    EXPECT_EQ(h.rows, 2);
    // The drag is 4320 - 1440 = 2880 units wide, and two columns share it at 1440 each.
    EXPECT_EQ(h.defColWidth, 1440);
    EXPECT_EQ(h.cellDlgKind, 2);
    int32_t colours[3] = {};
    ASSERT_TRUE(wsGetPageProp(view, kPgaColors, colours));
    EXPECT_EQ(h.hdrRowColor, colours[0]);
    EXPECT_EQ(rect(t).left, 1440);
    EXPECT_EQ(rect(t).right, 4320);
    EXPECT_EQ(rect(t).bottom, 2880);
    for (int c = 0; c < 2; ++c) {
        // A cell of row 0 has no extra data, marked by -1. In row 1 each cell has 16 bytes laid
        // end to end: column 0 at offset 0, column 1 at 16.
        EXPECT_EQ(cell(t, c, 0).extraOffset, -1) << c;
        EXPECT_EQ(cell(t, c, 1).extraOffset, 16 * c) << c;
        // The handle is the caller's to free. The inner block drops the lock before gmFree takes
        // the memory away.
        GmHandle extra = tbGetCellExtra(t, static_cast<int16_t>(c), 1);
        ASSERT_NE(extra, nullptr) << c;
        {
            GmLock<unsigned char> p(extra);
            const std::vector<unsigned char> zeros(16, 0);
            EXPECT_EQ(std::vector<unsigned char>(p.get(), p.get() + 16), zeros) << c;
        }
        gmFree(extra);
    }
}

TEST_F(RptbTool, CancelGivesTheNameBackAndTheNextTableTakesIt)
{
    const size_t before = top().size();
    chooseTool();
    {
        // The driver has a block of its own so that it is gone before make() sets up another.
        DialogDriver d({dlgPress(kCancel)});
        drag(px(1440, 1440), px(5760, 2880));
        ASSERT_EQ(d.stepsRun(), 1u);
        EXPECT_EQ(d.seen(0).before.text(kRptbDlgName), "rptb001");
    }
    EXPECT_EQ(top().size(), before);
    EXPECT_EQ(wsGetMode(view), 2);
    EXPECT_EQ(current(), nullptr);
    // Any value of 0 or below passes; what matters is that number 1 is free again, as the next
    // table's name shows.
    EXPECT_LE(counter(), 0);
    GmHandle t = make(dlgPress(kOk));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(name(t), "rptb001");
    endEdit();
    GmHandle u = make(DlgStep().set(kRptbDlgName, "Orders").press(kOk));
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(name(u), "Orders");
}

TEST_F(RptbTool, RefusalsKeepTheDialogOpenAtTheField)
{
    // The name check finds the form of a view as the programs let it.
    struct FormOfView {
        FormOfView() { frmSetFormOfView([](HWND w) { return w ? wsGetForm(w) : nullptr; }); }
        // Clearing the hook in a destructor covers every return from the test, a failed ASSERT
        // among them.
        ~FormOfView() { frmSetFormOfView(nullptr); }
    } formOfView;
    GmHandle used = add(7200, 7200, 720, 720);
    char taken[] = "Used";
    ASSERT_EQ(obSetName(used, taken), used);
    struct Case {
        const char *field, *text, *message;
        int id;
    } cases[] = {
        {"columns", "129", "The number of columns must be within 1 and 128.", kRptbDlgColumns},
        {"name", "Used", "The name: Used  has been used by other object.  Please change.", kRptbDlgName},
        {"name", "", "You must enter a name for the report table.", kRptbDlgName},
    };
    for (const Case& k : cases) {
        boxes.clear();
        const size_t before = top().size();
        chooseTool();
        int focus = 0;
        const int id = k.id;
        // The first step enters the bad value and presses OK. The second needs the dialog still
        // open: it notes which field has the focus, then cancels so that the drag can finish.
        DialogDriver d({DlgStep().set(id, k.text).press(kOk),
                        DlgStep().run([&focus](HWND) { focus = GetDlgCtrlID(GetFocus()); }).press(kCancel)});
        drag(px(1440, 1440), px(5760, 2880));
        ASSERT_EQ(d.stepsRun(), 2u) << k.text;
        EXPECT_TRUE(d.seen(0).after.open) << k.text;
        ASSERT_EQ(boxes.count(), 1u) << k.text;
        // The text is compared whole, so the two blanks after the name in the second case count.
        EXPECT_EQ(boxes.last().text, k.message);
        EXPECT_EQ(focus, k.id) << k.text;
        EXPECT_EQ(top().size(), before) << k.text;
        EXPECT_LE(counter(), 0) << k.text;
    }
}

TEST_F(RptbTool, RowDividersGiveRowOneItsBottomBorderOnly)
{
    GmHandle t = make(DlgStep().set(kRptbDlgColumns, "3").check(kRptbDlgRowGuide).press(kOk));
    ASSERT_NE(t, nullptr);
    endEdit();
    EXPECT_EQ(head(t).columns, 3);
    EXPECT_EQ(head(t).defBorder, 10);
    for (int c = 0; c < 3; ++c) {
        // The border is made of bits: 2 for the column guide, which is on by default, and 8 for
        // the row guide. Row 0 keeps 2 alone, and row 1 has 2 + 8 = 10.
        EXPECT_EQ(cell(t, c, 0).border, 2) << c;
        EXPECT_EQ(cell(t, c, 1).border, 10) << c;
    }
}

TEST_F(RptbTool, DeletingTheFirstColumnTurnsTheHeaderColumnDividerOff)
{
    GmHandle t = make(DlgStep().set(kRptbDlgColumns, "3").press(kOk));
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(tbGetEditTable(), t);
    // Set straight in the working head, so that the delete has a header column to take away.
    tbEditHead()->hdrCol = 1;
    select(0, 1, 0, 1);
    // The answer serves one box: the same command sent again below goes through with none set.
    boxes.answer(IDCANCEL);
    tbEditCommand(view, 205, 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, "Delete the current column?");
    EXPECT_EQ(tbEditHead()->columns, 3);
    EXPECT_EQ(tbEditHead()->hdrCol, 1);
    select(0, 1, 0, 1);
    tbEditCommand(view, 205, 0);
    EXPECT_EQ(tbEditHead()->columns, 2);
    // The deleted column was the one header column, so the count falls from 1 to 0.
    EXPECT_EQ(tbEditHead()->hdrCol, 0);
    EXPECT_EQ(tbUndoPendingKind(), 16);
    EXPECT_TRUE(wsIsModified(view));
    endEdit();
    EXPECT_EQ(head(t).columns, 2);
    EXPECT_EQ(head(t).hdrCol, 0);
    // The old column 2 is now column 1, and its extra data has closed up from offset 32 to 16.
    EXPECT_EQ(cell(t, 1, 1).extraOffset, 16);
}

TEST_F(RptbTool, DeletingEveryColumnOrTheWholeTableIsRefused)
{
    GmHandle t = make(DlgStep().set(kRptbDlgColumns, "3").press(kOk));
    ASSERT_NE(t, nullptr);
    // Row 0 across all three columns counts as a choice of columns, so the question comes first
    // and the refusal after it.
    select(0, 0, 2, 0);
    tbEditCommand(view, 205, 0);
    ASSERT_EQ(boxes.count(), 2u);
    EXPECT_EQ(boxes.boxes()[0].text, "Delete the selected columns?");
    EXPECT_EQ(boxes.boxes()[1].text, "Can not delete all the columns in edit mode");
    EXPECT_EQ(tbEditHead()->columns, 3);
    boxes.clear();
    // With both rows included the selection is the entire table, which is refused without a
    // question.
    select(0, 0, 2, 1);
    tbEditCommand(view, 205, 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, "Can not delete the entire table in edit mode");
    EXPECT_EQ(tbEditHead()->columns, 3);
    // Two of three go after the question.
    boxes.clear();
    select(1, 0, 2, 0);
    tbEditCommand(view, 205, 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, "Delete the selected columns?");
    EXPECT_EQ(tbEditHead()->columns, 1);
}

TEST_F(RptbTool, StyleAppliesTheGuidesToTheCellsBeingEdited)
{
    GmHandle t = make(DlgStep().set(kRptbDlgColumns, "3").press(kOk));
    ASSERT_NE(t, nullptr);
    {
        DialogDriver d({DlgStep().check(kRptbDlgColGuide, false).check(kRptbDlgRowGuide).set(kRptbDlgOffset, "24")
                            .press(IDOK)});
        tbEditCommand(view, 651, 0);
        ASSERT_EQ(d.stepsRun(), 1u);
        EXPECT_EQ(d.seen(0).before.caption, "Report Table Style");
    }
    EXPECT_EQ(tbEditHead()->defBorder, 8);
    EXPECT_EQ(tbEditHead()->firstRowOffset, 24);
    endEdit();
    for (int c = 0; c < 3; ++c) {
        // Row 0 had only the column guide's bit, so turning that guide off leaves it 0; the row
        // guide touches row 1 alone.
        EXPECT_EQ(cell(t, c, 0).border, 0) << c;
        EXPECT_EQ(cell(t, c, 1).border, 8) << c;
    }
    EXPECT_EQ(head(t).firstRowOffset, 24);
}

TEST_F(RptbTool, TheDataSourceLinkCommandSaysThereIsNoDataSourceAndChangesNothing)
{
    GmHandle t = make(dlgPress(kOk));
    ASSERT_NE(t, nullptr);
    endEdit();
    selSelectObj(view, t);
    // Taken after the selection is made, so that only the command can account for a difference.
    const std::vector<unsigned char> before = bytes(t);
    boxes.clear();
    EXPECT_EQ(tbCommand(view, t, 2050, 0), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, "Must connect to a DS before defining RPTB DBI.");
    EXPECT_EQ(bytes(t), before);
    // Tables are not report tables: nothing.
    boxes.clear();
    EXPECT_EQ(tbCommand(view, nullptr, 2050, 0), 0);
    EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(RptbTool, TheFrameOfASelectedReportTableTakesItsGuidesAndColour)
{
    GmHandle t = make(DlgStep().set(kRptbDlgColumns, "3").press(kOk));
    ASSERT_NE(t, nullptr);
    endEdit();
    selSelectObj(view, t);
    {
        // The table is selected but not in edit mode, so the change goes into the stored record
        // and head() can read it without endEdit().
        DialogDriver d({DlgStep().check(kRptbDlgRowGuide).set(kRptbDlgOffset, "40").press(IDOK)});
        EXPECT_EQ(tbCommand(view, t, 631, 0), 0);
        ASSERT_EQ(d.stepsRun(), 1u);
        EXPECT_EQ(d.seen(0).before.caption, "Report Table Frame");
    }
    EXPECT_EQ(head(t).defBorder, 10);
    EXPECT_EQ(head(t).firstRowOffset, 40);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(cell(t, c, 0).border, 2) << c;
        EXPECT_EQ(cell(t, c, 1).border, 10) << c;
    }
    EXPECT_TRUE(wsIsModified(view));
    // Cancel leaves every byte.
    const std::vector<unsigned char> before = bytes(t);
    {
        // Both fields are altered before Cancel, so a value written too early would show in the
        // byte comparison.
        DialogDriver d({DlgStep().check(kRptbDlgRowGuide, false).set(kRptbDlgOffset, "3").press(IDCANCEL)});
        EXPECT_EQ(tbCommand(view, t, 631, 0), 0);
    }
    EXPECT_EQ(bytes(t), before);
}
