// The table tool on a real page view, its pointer messages posted as a user
// makes them: the drawing mode and its prompt, clicks and flat drags that
// make nothing, a drag through the Create Table dialog into table edit
// mode, the proposed names, Cancel, vertical text, the report-table tool
// and memory running out.
#include "tests/editing/seltest_util.h"
#include <cstring>
#include <string>
#include <vector>
#include "editing/edmake.h"
#include "editing/edstatus.h"
#include "editing/edtbhooks.h"
#include "editing/tbcreate.h"
#include "editing/tbmode.h"
#include "model/nm.h"
#include "model/obmake.h"
#include "model/pg.h"
#include "richtext/txformat.h"
#include "tables/tbcur.h"
#include "tables/tbedit.h"
#include "tables/tbhooks.h"
#include "tables/tbops.h"
#include "tests/support/dlgdriver.h"
#include "workspace/wstxhooks.h"

namespace {
// Control ids of the Create Table dialog. OK and Cancel are 999 and 998 here, not the system's
// IDOK and IDCANCEL, so a step that presses 1 or 2 would not close it.
enum {
    kName = 99, kColumns = 120, kRows = 140, kMedium = 200, kRowDividers = 201, kColDividers = 210, kAltRow = 300,
    kFirstRow = 303, kTbCreateOk = 999, kTbCreateCancel = 998,
};
// armOnQuestion compares this with strcmp, so it must match the question letter for letter.
// Otherwise the allocation failure is never armed.
const char kAskVertical[] = "Use vertical text for the table?";

// File-level because the prompt hook is a plain function pointer and cannot carry the fixture.
// SetUp empties it so that prompts from an earlier test do not count.
std::vector<int> g_tbCreatePrompts;
void tbCreateRecordPrompt(int id) { g_tbCreatePrompts.push_back(id); }
// Accepts whatever face it is asked about, so the vertical-text tests do not depend on the fonts
// of the machine.
bool anyFace(const char*) { return true; }

// Fixture for the drawing tool. The hooks, the object factory and the face check are global, so
// TearDown has to put them back for the tests that follow.
struct TbTool : SelView {
    ObFactory oldFactory = nullptr;
    void SetUp() override
    {
        wsRegisterEditorHooks();
        SelView::SetUp();
        edInstallTbHooks();
        // The previous factory is kept because TearDown must hand it back.
        oldFactory = obSetFactory(edMakeObj);
        EdStatusHooks s = {};
        s.showPrompt = tbCreateRecordPrompt;
        edSetStatusHooks(&s);
        g_tbCreatePrompts.clear();
        // Needs the view, so it comes after the base SetUp. A fixed face and size keep the
        // proposed column count the same from run to run.
        setFont("Arial");
    }
    void TearDown() override
    {
        // A test may finish with its table still open. The mode is ended while the hooks, the
        // factory and the view it works with are still in place.
        if (tbGetEditTable()) tbEndEdit(view, 1);
        settle();
        tbSetFaceCheck(nullptr);
        obSetFactory(oldFactory);
        edSetStatusHooks(nullptr);
        tbSetViewHooks(nullptr);
        SelView::TearDown();
    }
    // The page's default text: a 12-point face.
    void setFont(const char* face)
    {
        TxFormat f = {};
        // The whole format is read first and written back, so only the font fields set below
        // change.
        ASSERT_EQ(wsGetPageProp(view, kPgaTextFormat, &f), 1);
        // Page units are 1440 to the inch, so 240 units are a sixth of an inch, or 12 points. The
        // minus sign asks for character height rather than cell height.
        f.font.lfHeight = -240;
        f.font.lfWidth = 0;
        f.font.lfEscapement = f.font.lfOrientation = 0;
        strcpy(f.font.lfFaceName, face);
        ASSERT_EQ(wsSetPageProp(view, kPgaTextFormat, &f), 1);
    }
    // Picks the table tool and checks that it is armed. A failed ASSERT leaves only this helper,
    // and the calling test still goes on.
    void chooseTable()
    {
        command(323);
        ASSERT_EQ(wsGetMode(view), 5);
        ASSERT_EQ(wsGetSelType(view), 45);
    }
    std::vector<GmHandle> tables()
    {
        std::vector<GmHandle> out;
        for (GmHandle h : top())
            if (obGetType(h) == 45) out.push_back(h);
        return out;
    }
    std::string name(GmHandle h)
    {
        char n[32];
        obGetName(h, n);
        return n;
    }
    size_t count() { return top().size(); }
    GmHandle last() { return wsGetLastObj(view); }
    int16_t counter() { return nmGetCounter(wsGetForm(view), kNmTable); }
    TbHead head(GmHandle h)
    {
        // A zeroed head comes back when the object cannot be locked or has no table areas, so such
        // a failure shows up as 0 columns.
        TbHead out = {};
        GmLock<ObjRec> r(h);
        TbAreas a;
        // The head is copied out because a.head points into the object's block, which is locked
        // only as long as r lives.
        if (r && tbAreasOf(r.get(), &a)) out = *a.head;
        return out;
    }
    // Ends table edit mode so that the object holds the cells again.
    void endEdit()
    {
        tbEndEdit(view, 1);
        settle();
    }
};
}  // namespace

TEST_F(TbTool, TheToolPromptsAndAClickOrDoubleClickMakesNothingAndLeaves)
{
    const size_t before = count();
    chooseTable();
    // The drawing mode works by replacing the view's window procedure, so the procedure now set
    // tells whether the tool is active.
    EXPECT_EQ(GetWindowLongPtrA(view, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(tbDrawModeProc));
    // Comparing the whole list also fails on a second prompt, not just on a wrong one.
    EXPECT_EQ(g_tbCreatePrompts, std::vector<int>{901});
    click(px(1440, 1440));
    EXPECT_EQ(count(), before);
    EXPECT_EQ(wsGetMode(view), 2);
    EXPECT_EQ(current(), nullptr);
    // The click has left the drawing mode, so the tool must be picked again before the double
    // click.
    chooseTable();
    doubleClick(px(1440, 1440));
    EXPECT_EQ(count(), before);
    EXPECT_EQ(wsGetMode(view), 2);
    // No positive count means that no table number was used up.
    EXPECT_LE(counter(), 0);
    EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(TbTool, FlatAndReturningDragsMakeNothing)
{
    const size_t before = count();
    chooseTable();
    // Both ends lie at 1440 down the page, so the rectangle is two inches wide but has no height.
    drag(px(1440, 1440), px(4320, 1440));
    EXPECT_EQ(count(), before);
    EXPECT_EQ(wsGetMode(view), 2);
    chooseTable();
    dragBack(px(1440, 1440), px(2880, 2880));
    EXPECT_EQ(count(), before);
    EXPECT_EQ(wsGetMode(view), 2);
    EXPECT_EQ(current(), nullptr);
}

TEST_F(TbTool, ATwoInchDragProposesTwoColumnsAndOpensTable001ForEditing)
{
    const size_t before = count();
    chooseTable();
    // The driver must exist before the drag, because the dialog opens and closes while the drag's
    // messages are being handled.
    DialogDriver d({dlgPress(kTbCreateOk)});
    drag(px(1440, 1440), px(4320, 2160));
    // An ASSERT, since seen(0) below has nothing to show unless the dialog really ran.
    ASSERT_EQ(d.stepsRun(), 1u);
    EXPECT_EQ(d.seen(0).before.caption, "Create Table");
    EXPECT_EQ(d.seen(0).before.text(kName), "Table001");
    EXPECT_EQ(d.seen(0).before.text(kColumns), "2");
    // The defaults offered: both headers and both dividers, no medium frame,
    // no alternate rows, which would start at the second row.
    const DlgSnapshot& shown = d.seen(0).before;
    EXPECT_EQ(shown.at(132).checked, 1);
    EXPECT_EQ(shown.at(111).checked, 1);
    EXPECT_EQ(shown.at(kMedium).checked, 0);
    EXPECT_EQ(shown.at(kColDividers).checked, 1);
    EXPECT_EQ(shown.at(kRowDividers).checked, 1);
    EXPECT_EQ(shown.at(kAltRow).checked, 0);
    EXPECT_EQ(shown.text(kFirstRow), "2");
    ASSERT_EQ(count(), before + 1);
    GmHandle t = last();
    EXPECT_EQ(obGetType(t), 45);
    EXPECT_EQ(name(t), "Table001");
    EXPECT_EQ(wsGetMode(view), kTbEditMode);
    EXPECT_EQ(tbGetEditTable(), t);
    EXPECT_EQ(current(), t);
    EXPECT_TRUE(tbIsCurCell(0, 0));
    // A new table marks the form as modified but leaves no undo step.
    EXPECT_EQ(undoKind(), 0);
    EXPECT_TRUE(wsIsModified(view));
    const PageRect r = rect(t);
    EXPECT_EQ(r.left, 1440);
    EXPECT_EQ(r.top, 1440);
    EXPECT_EQ(r.right, 4320);
    const TbHead h = head(t);
    EXPECT_EQ(h.columns, 2);
    // The drag is 4320 - 1440 = 2880 wide, and two columns share it at 1440 each.
    EXPECT_EQ(h.defColWidth, 1440);
    EXPECT_EQ(h.frameStyle, 1);
    EXPECT_EQ(h.defBorder, 10);
    // The font comes from the page's text format, as setFont left it.
    EXPECT_EQ(h.font.lfHeight, -240);
    EXPECT_STREQ(h.font.lfFaceName, "Arial");
    EXPECT_EQ(counter(), 1);
}

TEST_F(TbTool, CountsChangedInTheDialogFitTheRectangleAndNoDividersMeanNoBorders)
{
    chooseTable();
    DialogDriver d({DlgStep().set(kColumns, "4").set(kRows, "2").check(kColDividers, false).check(kRowDividers, false)
                        .press(kTbCreateOk)});
    // 2880 wide over 4 columns and 1440 high over 2 rows both give 720.
    drag(px(1440, 1440), px(4320, 2880));
    ASSERT_EQ(d.stepsRun(), 1u);
    ASSERT_EQ(tables().size(), 1u);
    GmHandle t = tables()[0];
    // tbGetCell reads the table object, which holds the cells again only after edit mode has
    // ended.
    endEdit();
    const TbHead h = head(t);
    EXPECT_EQ(h.columns, 4);
    EXPECT_EQ(h.rows, 2);
    EXPECT_EQ(h.defColWidth, 720);
    EXPECT_EQ(h.defRowHeight, 720);
    EXPECT_EQ(h.defBorder, 0);
    EXPECT_EQ(str(rect(t)), "1440,1440,4320,2880");
    // The head's default border is not enough: the cells carry borders of their own, and all eight
    // are looked at.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c) {
            TbCell x = {};
            ASSERT_TRUE(tbGetCell(t, static_cast<int16_t>(c), static_cast<int16_t>(r), &x));
            EXPECT_EQ(x.border, 0) << c << "," << r;
        }
}

TEST_F(TbTool, TheMediumFrameAndAlternateRowsChosenInTheDialogAreStored)
{
    chooseTable();
    // The BN_CLICKED command follows the check so that the dialog reacts to it as to a click
    // before the first row is typed.
    DialogDriver d({DlgStep().check(kMedium).check(kAltRow).command(kAltRow, BN_CLICKED).set(kFirstRow, "3")
                        .press(kTbCreateOk)});
    drag(px(1440, 1440), px(4320, 2880));
    ASSERT_EQ(d.stepsRun(), 1u);
    ASSERT_EQ(tables().size(), 1u);
    GmHandle t = tables()[0];
    endEdit();
    const TbHead h = head(t);
    // The plain frame is 1, as the test of the defaults shows; the medium choice adds 256, and
    // both header styles get 256 as well.
    EXPECT_EQ(h.frameStyle, 257);
    EXPECT_EQ(h.hdrColStyle, 256);
    EXPECT_EQ(h.hdrRowStyle, 256);
    COLORREF colour = 0;
    int16_t first = 0;
    ASSERT_TRUE(tbGetAltRow(t, &colour, &first));
    // The dialog counts rows from 1 and the table from 0, so the 3 typed is stored as 2.
    EXPECT_EQ(first, 2);
    EXPECT_EQ(colour, RGB(224, 224, 224));
}

TEST_F(TbTool, NamesSkipThoseOnThePageAndCancelGivesTheNumberBack)
{
    GmHandle taken = add(5760, 5760, 720, 720);
    char used[] = "Table001";
    // Getting the same handle back shows that naming did not replace the object, so the handle can
    // still be used.
    ASSERT_EQ(obSetName(taken, used), taken);
    const size_t before = count();
    chooseTable();
    {
        DialogDriver d({dlgPress(kTbCreateCancel)});
        drag(px(1440, 1440), px(4320, 2880));
        ASSERT_EQ(d.stepsRun(), 1u);
        EXPECT_EQ(d.seen(0).before.text(kName), "Table002");
    }
    EXPECT_EQ(count(), before);
    EXPECT_EQ(wsGetMode(view), 2);
    EXPECT_EQ(current(), nullptr);
    // Table001 was passed over and Table002 was given back on Cancel. The counter therefore stands
    // at 1, and the next drag is offered Table002 again.
    EXPECT_EQ(counter(), 1);
    chooseTable();
    {
        DialogDriver d({dlgPress(kTbCreateOk)});
        drag(px(1440, 1440), px(4320, 2880));
        ASSERT_EQ(d.stepsRun(), 1u);
        EXPECT_EQ(d.seen(0).before.text(kName), "Table002");
    }
    ASSERT_EQ(count(), before + 1);
    EXPECT_EQ(name(last()), "Table002");
    // The tool is picked again below, so the table just made has to leave edit mode first.
    endEdit();
    chooseTable();
    {
        DialogDriver d({dlgPress(kTbCreateOk)});
        drag(px(1440, 4320), px(4320, 5760));
        ASSERT_EQ(d.stepsRun(), 1u);
        EXPECT_EQ(d.seen(0).before.text(kName), "Table003");
    }
    EXPECT_EQ(name(last()), "Table003");
    EXPECT_EQ(counter(), 3);
}

TEST_F(TbTool, AVerticalFaceAnsweredYesExchangesTheCountsAndStartsOnTheRight)
{
    // Set before the vertical face is chosen. On Windows a leading @ in the face name marks the
    // vertical form of a font.
    tbSetFaceCheck(anyFace);
    setFont("@Arial");
    boxes.answer(IDYES);
    chooseTable();
    DialogDriver d({dlgPress(kTbCreateOk)});
    // Three columns by the font rule and two rows fit 3 inches by two thirds
    // of an inch; vertical text turns them.
    drag(px(1440, 1440), px(5760, 2400));
    ASSERT_EQ(d.stepsRun(), 1u);
    ASSERT_GE(boxes.count(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, kAskVertical);
    // The dialog already shows the exchanged counts: 3 columns by 2 rows became 2 columns by 3
    // rows.
    EXPECT_EQ(d.seen(0).before.text(kColumns), "2");
    EXPECT_EQ(d.seen(0).before.text(kRows), "3");
    ASSERT_EQ(tables().size(), 1u);
    GmHandle t = tables()[0];
    EXPECT_EQ(wsGetMode(view), kTbEditMode);
    const TbHead h = head(t);
    EXPECT_EQ(h.tabSeq, 0);
    EXPECT_EQ(h.flags, 0x80);
    // Font angles are in tenths of a degree, so 2700 is 270 degrees.
    EXPECT_EQ(h.font.lfEscapement, 2700);
    EXPECT_EQ(h.font.lfOrientation, 2700);
    EXPECT_TRUE(tbIsVertical(t));
    // Vertical text begins in the rightmost column, which is index 1 of the two.
    EXPECT_TRUE(tbIsCurCell(1, 0));
}

TEST_F(TbTool, TheReportTableToolDrawsInTheSameModeAndCancelMakesNothing)
{
    const size_t before = count();
    command(1354);
    ASSERT_EQ(wsGetMode(view), 5);
    // The type is 54 instead of the plain table's 45, though the mode and its window procedure are
    // the same.
    EXPECT_EQ(wsGetSelType(view), 54);
    EXPECT_EQ(GetWindowLongPtrA(view, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(tbDrawModeProc));
    DialogDriver d({dlgPress(kTbCreateCancel)});
    drag(px(1440, 1440), px(4320, 2880));
    EXPECT_EQ(d.stepsRun(), 1u);
    EXPECT_EQ(count(), before);
    EXPECT_EQ(wsGetMode(view), 2);
    EXPECT_EQ(current(), nullptr);
}

namespace {
// Arms the allocation failure when the vertical-text question comes, the
// last thing before the new table's block is laid out, and answers No.
int g_failAt = 0;
// Arming here, not before the drag, keeps the allocations of the tool and the drag itself out of
// the count.
int armOnQuestion(HWND, const char* text, const char*, unsigned)
{
    if (strcmp(text, kAskVertical) == 0) {
        gmFailAfter(g_failAt);
        return IDNO;
    }
    return IDOK;
}
}  // namespace

TEST_F(TbTool, MemoryRunningOutWhileCreatingMakesNothingAndLeavesTheMode)
{
    tbSetFaceCheck(anyFace);
    setFont("@Arial");
    const size_t before = count();
    MsgSinkFn previous = msgSetSink(armOnQuestion);
    int refused = 0;
    // Each pass lets the failure strike one allocation later, so that it walks through the steps
    // of creating the table.
    for (int n = 1; n <= 8; ++n) {
        g_failAt = n;
        chooseTable();
        DialogDriver d({dlgPress(kTbCreateOk)});
        drag(px(1440, 1440), px(4320, 2880));
        // Disarmed before the checks and the clean-up, which may need memory themselves.
        gmFailAfter(0);
        if (n == 1) {
            // With n = 1 the first allocation after the question fails, so the dialog never opens.
            EXPECT_EQ(d.stepsRun(), 0u);
        }
        if (count() == before) {
            ++refused;
            EXPECT_EQ(wsGetMode(view), 2) << n;
            EXPECT_EQ(current(), nullptr) << n;
            EXPECT_EQ(tbGetEditTable(), nullptr) << n;
            EXPECT_LE(counter(), 0) << n;
            continue;
        }
        // Failures past the point of no return leave a whole table.
        ASSERT_EQ(count(), before + 1) << n;
        GmHandle made = last();
        EXPECT_EQ(current(), made) << n;
        if (tbGetEditTable()) endEdit();
        // The rest of the pass puts the page back for the next one: nothing selected, no undo
        // step, no table, and its number returned so that the counter check above still holds.
        selSelectObj(view, nullptr);
        udClear(view);
        wsDeleteObj(view, made);
        nmGiveBackTable(wsGetForm(view));
    }
    msgSetSink(previous);
    // Guards against a loop in which the failure never strikes and every table is made.
    EXPECT_GE(refused, 2);
    EXPECT_EQ(count(), before);
}
