// Moving between pages of the design page view: the refit after a switch
// and its undo rule, the tool bar's page buttons, Home and End, Next on the
// last page through the "Create New Page" sheet, the base page and back,
// deleting the only page, and Revert.
#include "tests/workspace/wstest_util.h"
#include <commctrl.h>
#include "designer/bpcmd.h"
#include "designer/pglayout.h"
#include "designer/pgnav.h"
#include "designer/wspagecmd.h"
#include "editing/udstep.h"
#include "model/frm.h"
#include "model/pgnewlayout.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"
#include "workspace/wsstate.h"

namespace {
// Puts a design view over a form of n pages, moves it with the page commands, and reads the
// outcome back from the view's page index and page count. Indexes start at 0, and -1 stands for
// the base page. A test calls open before it uses view, since both windows are null until then.
// The layout sheet hook is set without naming a view, so it outlives a test, and TearDown clears
// it for the next one.
struct PageMoves : testing::Test {
    HWND host = nullptr, view = nullptr;
    void open(int n)
    {
        appSetRuntime(0);
        host = newHost();
        view = newView(host);
        ASSERT_TRUE(wsAttachForm(view, formWith(n), 0));
    }
    void TearDown() override
    {
        pgSetLayoutSheet(nullptr);
        if (host) DestroyWindow(host);
    }
    // Gives the view an undo step on its first object, so that a later udCheck shows whether a
    // page move has dropped it.
    void recordStep() { ASSERT_TRUE(udRecord(view, wsGetFirstObj(view), nullptr, kUdMove, 0)); }
};
}  // namespace

TEST(PageButtons, FollowThePageShownAndTheCount)
{
    struct Case {
        int cur, count, bits;
    } cases[] = {
        {0, 1, 0},
        {0, 3, kPgBtnNext | kPgBtnSelect},
        {1, 3, kPgBtnPrev | kPgBtnNext | kPgBtnSelect},
        {2, 3, kPgBtnPrev | kPgBtnSelect},
        {-1, 3, 0},
        {5, 6, kPgBtnPrev | kPgBtnSelect},
    };
    // Page 1 of 3 has neighbours on both sides and gets all three bits; page 5 of 6 is the last
    // and loses Next. A single page gives 0, without even Select, and so does the base page at -1.
    for (const Case& c : cases) EXPECT_EQ(pgPageBtnState(c.cur, c.count), c.bits) << c.cur << " of " << c.count;
}

TEST_F(PageMoves, GoToClearsUndoAndModeMinusTwoOnlyThat)
{
    open(3);
    recordStep();
    // Mode -2 drops the undo but stays on page 0, so the result 0 means that the page did not
    // change, not that nothing happened.
    EXPECT_EQ(pgGoToMode(view, 2, -2), 0);
    EXPECT_EQ(wsGetCurPageIndex(view), 0);
    EXPECT_FALSE(udCheck(view));
    // The first step is gone by now; without a new one the check after the move to page 2 would
    // pass on an undo that was empty already.
    recordStep();
    EXPECT_EQ(pgGoTo(view, 2), 1);
    EXPECT_EQ(wsGetCurPageIndex(view), 2);
    EXPECT_FALSE(udCheck(view));
    EXPECT_EQ(pgGoTo(view, 2), 0);   // current already
    EXPECT_EQ(pgGoTo(view, 7), 0);   // no such page
    EXPECT_EQ(pgGoToName(view, "page 1"), 1);
    EXPECT_EQ(wsGetCurPageIndex(view), 1);
    EXPECT_EQ(pgGoToName(view, "Page 9"), 0);
}

TEST_F(PageMoves, HomeAndEndGoToTheFirstAndLastPage)
{
    open(3);
    pgGoTo(view, 2);
    wsPageCommand(view, 1220, 0);
    EXPECT_EQ(wsGetCurPageIndex(view), 0);
    EXPECT_EQ(pgCmdHome(view), 1);   // on the first page it scrolls only
    EXPECT_EQ(wsGetCurPageIndex(view), 0);
    wsPageCommand(view, 1221, 0);
    EXPECT_EQ(wsGetCurPageIndex(view), 2);
}

TEST_F(PageMoves, NextOnTheLastPageAsksForTheNewPage)
{
    open(2);
    pgLayoutInstall();
    pgGoTo(view, 1);
    {
        MsgRecorder rec;
        DialogDriver d({dlgPress(IDCANCEL)});
        EXPECT_EQ(pgCmdNext(view), 0);
        EXPECT_EQ(d.seen(0).before.caption, "Create New Page");
    }
    EXPECT_EQ(wsGetPageCount(view), 2);
    EXPECT_EQ(wsGetCurPageIndex(view), 1);
    {
        MsgRecorder rec;
        DialogDriver d({DlgStep()
                            .run([](HWND s) {
                                HWND p = PropSheet_GetCurrentPageHwnd(s);
                                HWND c = GetDlgItem(p, kPlsPaper);
                                // CB_SETCURSEL sends the page no CBN_SELCHANGE, so the choice
                                // counts only if the sheet reads the combo when OK is pressed.
                                // Searching by the exact text keeps the test free of the list's
                                // order.
                                SendMessageA(c, CB_SETCURSEL,
                                             SendMessageA(c, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                          reinterpret_cast<LPARAM>("A4 210 x 297 mm")),
                                             0);
                                CheckRadioButton(p, kPlsPortrait, kPlsLandscape, kPlsLandscape);
                            })
                            .press(IDOK)});
        EXPECT_EQ(wsPageCommand(view, 618, 0), 1);
    }
    EXPECT_EQ(wsGetPageCount(view), 3);
    EXPECT_EQ(wsGetCurPageIndex(view), 2);
    GmLock<ObjRec> r(wsGetCurPage(view));
    // Landscape turns the A4 sheet, so the long side becomes the width. In units of 1/1440 inch
    // the short side is 210 / 25.4 * 1440 = 11905.5, kept as 11905.
    EXPECT_EQ(r->width, 16833);
    EXPECT_EQ(r->height, 11905);
}

TEST_F(PageMoves, BasePageAndBack)
{
    open(3);
    pgGoTo(view, 1);
    EXPECT_EQ(pgEnterBasePage(view), 1);
    EXPECT_EQ(wsGetCurPageIndex(view), -1);
    EXPECT_NE(frmGetBasePage(wsGetForm(view)), nullptr);
    EXPECT_EQ(pgPageBtnState(wsGetCurPageIndex(view), wsGetPageCount(view)), 0);
    EXPECT_EQ(pgCmdNext(view), 1);   // Next on the base page goes back
    EXPECT_EQ(wsGetCurPageIndex(view), 1);
    EXPECT_EQ(pgLeaveBasePage(view), 0);
    pgEnterBasePage(view);
    EXPECT_EQ(pgCmdPrev(view), 1);
    EXPECT_EQ(wsGetCurPageIndex(view), 1);
}

TEST_F(PageMoves, DeletingTheOnlyPageSaysSoAndKeepsIt)
{
    open(1);
    MsgRecorder rec;
    EXPECT_EQ(pgCmdDeleteCur(view), 0);
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, "We can not delete the only page you have.");
    EXPECT_EQ(wsGetPageCount(view), 1);
    // On the base page of a one-page form the base-page question follows.
    pgEnterBasePage(view);
    // Answers are used in order: OK closes the only-page message, Cancel refuses the base-page
    // question. With the box from before that makes three.
    rec.answer(IDOK);
    rec.answer(IDCANCEL);
    EXPECT_EQ(pgCmdDeleteCur(view), 0);
    ASSERT_EQ(rec.count(), 3u);
    EXPECT_EQ(rec.boxes()[2].text, "Delete the base page?");
    EXPECT_NE(frmGetBasePage(wsGetForm(view)), nullptr);
    rec.answer(IDOK);
    rec.answer(IDOK);
    EXPECT_EQ(pgCmdDeleteCur(view), 1);
    EXPECT_EQ(frmGetBasePage(wsGetForm(view)), nullptr);
    EXPECT_EQ(wsGetCurPageIndex(view), 0);
}

TEST_F(PageMoves, RevertAsksFirst)
{
    open(2);
    MsgRecorder rec;
    rec.answer(IDCANCEL);
    EXPECT_EQ(pgCmdRevert(view), 0);
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, "Undo the entire page? (Can not be undone afterward.)");
    // The mask drops icon and default-button bits and leaves the button set.
    EXPECT_EQ(rec.last().type & MB_TYPEMASK, static_cast<unsigned>(MB_OKCANCEL));
}

TEST_F(PageMoves, CancelledInsertInsertsNothing)
{
    open(2);
    pgLayoutInstall();
    MsgRecorder rec;
    DialogDriver d({dlgPress(IDCANCEL)});
    EXPECT_EQ(pgCmdInsert(view, true, 0), 0);
    EXPECT_EQ(wsGetPageCount(view), 2);
    EXPECT_EQ(wsGetCurPageIndex(view), 0);
    // With the copy flag no sheet is shown.
    EXPECT_EQ(pgCmdAppend(view, 1), 1);
    EXPECT_EQ(wsGetPageCount(view), 3);
    // The one step was used by the cancelled insert, so the copying append opened no dialog.
    EXPECT_EQ(d.stepsRun(), 1u);
}

TEST_F(PageMoves, BasePageCommandsShowItAndGoBack)
{
    open(2);
    pgGoTo(view, 1);
    // 594 shows the base page and 1199 returns to the page that was left, here 1. 1197, sent from
    // an ordinary page, returns 0.
    EXPECT_EQ(bpCommand(view, 594, 0), 1);
    EXPECT_EQ(wsGetCurPageIndex(view), -1);
    EXPECT_EQ(bpCommand(view, 1199, 0), 1);
    EXPECT_EQ(wsGetCurPageIndex(view), 1);
    EXPECT_EQ(bpCommand(view, 1197, 0), 0);
}
