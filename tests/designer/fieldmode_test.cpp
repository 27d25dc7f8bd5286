// The page view's field commands: Set Tab Order (the stored order merged
// with the fields present, Use Default, the stored text), the
// field-properties mode 60 (entering, clicks, Tab, leaving) and the text
// inside a group.
#include "tests/workspace/wstest_util.h"
#include <cstring>
#include "designer/fpm.h"
#include "designer/grptext.h"
#include "designer/pgtaborder.h"
#include "designer/sbar.h"
#include "editor/txanywnd.h"
#include "fillin/fisstate.h"
#include "model/layer.h"
#include "model/obgroup.h"
#include "model/objtree.h"
#include "model/pg.h"
#include "tests/fillin/ibtest_util.h"
#include "tests/tables/tbtest_util.h"
#include "tables/tbops.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

using ibtest::at;
using ibtest::control;
using ibtest::field;

namespace {
// Holds a host window with one page view. A test calls open() with its form first; until then both
// handles are null, which TearDown allows for.
struct Fields : testing::Test {
    HWND host = nullptr, view = nullptr;
    void open(GmHandle form)
    {
        appSetRuntime(0);
        host = newHost();
        view = newView(host);
        ASSERT_TRUE(wsAttachForm(view, form, 0));
        // Mode 2 is the selection mode, the one from which fpmToggle can enter mode 60.
        wsSetModeWord(view, 2);
    }
    // City is put in before Name although Name has the smaller second coordinate. The default tab
    // order can therefore only come out as Name, City, Go if it follows the positions and not the
    // order in the page.
    GmHandle threeFields()
    {
        return ibtest::formOf({{field("City", 1, at(720, 2160)), field("Name", 1, at(720, 720)),
                                control(kObtButton, "Go", at(720, 3600))}});
    }
    void TearDown() override
    {
        if (host) DestroyWindow(host);
    }
    std::string stored()
    {
        GmHandle page = wsGetCurPage(view);
        const int16_t n = pgGetResLen(page, kPgResTabOrder);
        unsigned char* p = pgGetRes(page, kPgResTabOrder);
        // The resource's length sets the end of the text; no terminator is relied on.
        std::string s = p ? std::string(reinterpret_cast<char*>(p), n) : std::string("<none>");
        // A successful pgGetRes leaves the page locked, so the unlock belongs only to that case.
        if (p) gmUnlock(page);
        return s;
    }
};
}  // namespace

// The stored order wins and names known only to the defaults follow. Stored names without a field
// are dropped, and a repeated name is taken once. Names match regardless of case but keep the
// stored spelling: "b" stays "b" against the default "A\nB". Carriage returns and blank lines are
// skipped.
TEST(TabMerge, StoredNamesFirstThenTheNewOnes)
{
    struct Case {
        const char* stored;
        const char* defaults;
        const char* merged;
    } cases[] = {
        {"B\nA", "A\nB\nC", "B\nA\nC"},
        {"B\nGone\nA", "A\nB", "B\nA"},
        {"", "A\nB", "A\nB"},
        {"b\r\n\nA\n", "A\nB", "b\nA"},
        {"A\nA", "A", "A"},
    };
    for (const Case& c : cases) EXPECT_EQ(tabMergeOrder(c.stored, c.defaults), c.merged) << c.stored;
}

TEST_F(Fields, TabOrderWithoutFieldsSaysSo)
{
    open(formWith(1));
    MsgRecorder rec;
    EXPECT_EQ(pgCmdTabOrder(view), 0);
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, "There are no fields nor buttons for tabbing in runtime.");
}

TEST_F(Fields, TabOrderMergesStoresAndUseDefaultRemoves)
{
    open(threeFields());
    int count = 0;
    EXPECT_EQ(pgDefaultTabOrder(view, &count), "Name\nCity\nGo");
    EXPECT_EQ(count, 3);
    // "Deleted" matches no field and Name is missing. The dialog should therefore show Go and City
    // from the stored text, then Name from the defaults.
    GmHandle order = gmFromStr("Go\nDeleted\nCity");
    pgSetTabOrder(wsGetCurPage(view), order);
    // pgSetTabOrder leaves the handle with the caller, so it is freed here.
    gmFree(order);
    {
        // The block ends this driver before the next one is set up for the second dialog.
        DialogDriver d({dlgPress(IDOK)});
        EXPECT_EQ(pgCmdTabOrder(view), 1);
        ASSERT_GE(d.seen().size(), 1u);
        EXPECT_EQ(d.seen(0).before.caption, "Set Tab Order");
        EXPECT_EQ(d.seen(0).before.items(100), (std::vector<std::string>{"Go", "City", "Name"}));
    }
    EXPECT_EQ(stored(), "Go\nCity\nName");
    EXPECT_TRUE(wsIsModified(view));
    {
        MsgRecorder rec;
        // 112 is Use Default. The stored order is gone even though the next step is Cancel, and
        // the command still returns 1.
        DialogDriver d({dlgPress(112), dlgPress(IDCANCEL)});
        EXPECT_EQ(pgCmdTabOrder(view), 1);
    }
    EXPECT_EQ(stored(), "<none>");
}

TEST_F(Fields, ModeSixtyOnlyFromSelectionModeAndNotWithoutFields)
{
    open(formWith(1));
    MsgRecorder rec;
    EXPECT_EQ(fpmToggle(view), 0);
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, "No fields in the current page.");
    EXPECT_EQ(fisGetHandle(view), nullptr);
    // From any mode but selection the toggle does nothing and says nothing: the mode stays 5 and
    // the message count stays at 1.
    wsSetModeWord(view, 5);
    EXPECT_EQ(fpmToggle(view), 0);
    EXPECT_EQ(wsGetMode(view), 5);
    EXPECT_EQ(rec.count(), 1u);
}

TEST_F(Fields, ModeSixtyClicksMoveTheHighlightAndADoubleClickLeaves)
{
    open(threeFields());
    ASSERT_EQ(fpmToggle(view), 1);
    EXPECT_EQ(wsGetMode(view), kFpmMode);
    EXPECT_TRUE(wsIsFieldView(view));
    EXPECT_NE(fisGetHandle(view), nullptr);
    // The point lies in the Name field, whose corner is at (720, 720). Only the agreement of the
    // result with fisCurBox is checked, not a fixed box number.
    const int name = fpmClickAt(view, PagePoint{800, 800});
    EXPECT_GE(name, 0);
    EXPECT_EQ(fisCurBox(view), name);
    // A click beside all fields gives -1 and also takes the highlight away.
    EXPECT_EQ(fpmClickAt(view, PagePoint{8000, 8000}), -1);
    EXPECT_EQ(fisCurBox(view), -1);
    // Tab and Shift+Tab do nothing in the mode.
    EXPECT_EQ(fpmWndProc(view, WM_COMMAND, 409, 0), 0);
    EXPECT_EQ(fpmWndProc(view, WM_COMMAND, 408, 0), 0);
    EXPECT_EQ(wsGetMode(view), kFpmMode);
    // Leaving must also drop the fill-in state, so fisGetHandle is null again. The double click
    // itself is sent in the status window test below.
    fpmToggle(view);   // 712 again leaves, back in selection mode
    EXPECT_EQ(wsGetMode(view), 2);
    EXPECT_FALSE(wsIsFieldView(view));
    EXPECT_EQ(fisGetHandle(view), nullptr);
}

// A click on a table's entry cell opens that cell's properties; OK stores
// them in the table.
TEST_F(Fields, ModeSixtyOpensTheClickedEntryCellsProperties)
{
    open(formWith(1));
    TbSpec s;
    // Row and column count from 0, so 1, 1 is the cell B2.
    s.entries = {{1, 1, "A1+B1"}};
    GmHandle table = tbMakeTable(s);
    // The table now belongs to the page. The handle stays good for reading the cell back later,
    // and the test must not free it.
    pgAppendObj(wsGetCurPage(view), table);
    ASSERT_EQ(fpmToggle(view), 1);
    // Cell B2 runs from (1050, 600) to (1950, 1050).
    {
        // The click runs the dialog before it returns, so the driver has to be in place
        // beforehand.
        DialogDriver d({DlgStep().select(106, 2).select(107, 2).press(IDOK)});
        EXPECT_GE(fpmClickAt(view, PagePoint{1500, 800}), 0);
        ASSERT_EQ(d.stepsRun(), 1u);
        EXPECT_EQ(d.seen(0).before.caption, "Entry Cell");
    }
    TbCell c = {};
    ASSERT_TRUE(tbGetCell(table, 1, 1, &c));
    EXPECT_EQ(c.align, 18);
    EXPECT_TRUE(wsIsModified(view));
    fpmToggle(view);
}

TEST_F(Fields, TheStatusWindowNamesTheModeWhileItIsOn)
{
    open(threeFields());
    sbarRegisterClass(GetModuleHandleA(nullptr));
    // The current layer is shared beyond this test. It is set to 1 so that the status text starts
    // with "[1]", and put back at the end.
    const int16_t layer = lyrGetCurrent();
    lyrSetCurrent(1);
    const RECT r = {0, 0, 3 * 144 + 184, 40};
    HWND status = sbarCreate(host, nullptr, &r);
    ASSERT_NE(status, nullptr);
    auto shown = [&] {
        char t[64] = "";
        GetWindowTextA(GetDlgItem(status, kSbarModeField), t, sizeof t);
        return std::string(t);
    };
    ASSERT_EQ(fpmToggle(view), 1);
    EXPECT_EQ(shown(), "[1] HL-Fields");
    // A double click leaves the mode, and the words go with it.
    fpmWndProc(view, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(10, 10));
    // The queue is emptied before the checks, so that whatever the double click posted has been
    // handled.
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
    EXPECT_EQ(wsGetMode(view), 2);
    EXPECT_EQ(shown(), "[1]");
    DestroyWindow(status);
    lyrSetCurrent(layer);
}

TEST_F(Fields, FindOutsideTextRefuses)
{
    open(formWith(1));
    MsgRecorder rec;
    cmdFindOutsideText(view);
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, "Text fnd is available only when you edit a text object");
}

// grpPutMember takes the group, the old member, the one after it and the replacement, and returns
// how many members the group then has. If the old member is no longer in the chain, the next one
// marks the place.
TEST(GroupMember, RebuiltTextTakesTheOldPlace)
{
    GmHandle a = newRect("A", 1000), b = newRect("B", 2000), c = newRect("C", 3000);
    GmHandle group = obMakeGroup(kObtGroup, a, b, c, nullptr);
    ASSERT_NE(group, nullptr);
    GmHandle rebuilt = newRect("B2", 2500);
    // The old member b is taken as gone: only its handle is compared.
    EXPECT_EQ(grpPutMember(group, b, c, rebuilt), 3);
    EXPECT_EQ(obGetFirstChild(group), a);
    EXPECT_EQ(obGetNextSibling(a), rebuilt);
    EXPECT_EQ(obGetNextSibling(rebuilt), c);
    EXPECT_EQ(obGetParent(rebuilt), group);
    // Unlinked already (the editor took it out): goes before the next one.
    obSetNextSibling(a, c);
    EXPECT_EQ(grpPutMember(group, rebuilt, c, b), 3);
    EXPECT_EQ(obGetNextSibling(a), b);
    EXPECT_EQ(obGetNextSibling(b), c);
    // The first member; and none takes the member out.
    EXPECT_EQ(grpPutMember(group, a, b, nullptr), 2);
    EXPECT_EQ(obGetFirstChild(group), b);
    // a and rebuilt are out of the group's chain but may still carry sibling and parent handles.
    // These are cleared so that each can be freed as a tree of its own.
    obSetNextSibling(a, nullptr);
    obSetParent(a, nullptr);
    obSetNextSibling(rebuilt, nullptr);
    obSetParent(rebuilt, nullptr);
    obFreeTree(group);
    obFreeTree(rebuilt);
    obFreeTree(a);
}

TEST_F(Fields, EndingTheEditOfAGroupsTextKeepsTheText)
{
    GmHandle t = newRect("T", 2000);
    GmHandle r = newRect("R", 1000);
    GmHandle group = obMakeGroup(kObtGroup, r, t, nullptr);
    GmHandle page = pgNewRecord(nullptr);
    pgAppendObj(page, group);
    GmHandle form = frmNew();
    frmAddPage(form, page);
    open(form);
    // Notes which group and member are being edited, so that ending the edit can find the place
    // again.
    wsSetMemberEdit(view, group, t);
    // The editor hands back a rebuilt record and has freed the old one.
    GmHandle rebuilt = newRect("T", 2200);
    // The old text is unlinked and freed before the edit ends. From here on t may only be compared
    // as a handle, never opened.
    obSetParent(t, nullptr);
    obSetNextSibling(r, nullptr);
    obFreeTree(t);
    TxEditEndRec end = {};
    end.size = sizeof end;
    end.obj = rebuilt;
    end.modified = 1;
    GmHandle rec = gmFromBytes(&end, sizeof end);
    EXPECT_EQ(grpEndEditText(view, reinterpret_cast<LPARAM>(rec)), 1);
    EXPECT_EQ(obGetFirstChild(group), r);
    EXPECT_EQ(obGetNextSibling(r), rebuilt);
    EXPECT_EQ(obGetParent(rebuilt), group);
    PageRect g;
    obGetRect(group, &g);
    PageRect m;
    obGetRect(rebuilt, &m);
    EXPECT_EQ(m.right, 2560);
    EXPECT_GE(g.right, 2560);   // the group's rectangle takes the rebuilt text in
    // After the edit the whole group is selected, not the text inside it, and the note of the
    // member edit is cleared.
    EXPECT_EQ(wsGetSelObj(view), group);
    EXPECT_TRUE(wsIsModified(view));
    EXPECT_EQ(wsGetMemberEditGroup(view), nullptr);
}
