// Scrolling, zooming and the document bars on real document windows: scroll
// ranges and the notices to the bars, page turns of the continuous view, the
// wheel, fitting, keeping a rectangle in view, the navigator and the right
// bar's commands.
#include "tests/workspace/wstest_util.h"
#include <cstdlib>
#include "model/envsetup.h"
#include "workspace/envview.h"
#include "foundation/map.h"
#include "model/pgdraw.h"
#include "model/pgs.h"
#include "tests/foundation/dibcanvas.h"
#include "tests/support/msgrecorder.h"
#include "workspace/dbar.h"
#include "workspace/wsscroll.h"
#include "workspace/wszoom.h"

namespace {
// Runs real document windows in an MDI client and checks how the bottom bar, the right bar and the
// page view work together. openPages saves a form to a temporary file, opens it and looks up the
// view and both bars. A bar posts its commands to the document window, and the view posts page
// turns to itself. Tests therefore drain a queue with commandsTo, act, and drain it again to see
// what was posted; pump is used where the commands are to take effect. Coordinate conversions
// follow the mapping chosen by wsSelectMapping, which is selected again after a zoom.
struct Bars : testing::Test {
    HWND frame = nullptr, client = nullptr, doc = nullptr, view = nullptr;
    HWND bottom = nullptr, right = nullptr;
    int first = kDocFirstDone;
    std::string path;

    void SetUp() override
    {
        // These settings are shared by the whole program. Fixing them at 100 % and style 0 before
        // a document opens is what makes the pixel numbers in the tests hold.
        envLoadRecords(nullptr);
        envSetZoomCode(-1);
        envSetZoom(100);
        envSetScrollStyle(0);
        appSetRuntime(0);
        frame = newHost();
        MoveWindow(frame, 0, 0, 800, 600, FALSE);
        CLIENTCREATESTRUCT ccs = {nullptr, 0x7F00};
        client = CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                                 780, 560, frame, nullptr, GetModuleHandleA(nullptr), &ccs);
        ASSERT_NE(client, nullptr);
        ShowWindow(frame, SW_SHOW);
    }
    void TearDown() override
    {
        // Destroying the frame also destroys the client, the document and its bars, so the window
        // is gone before its file is deleted and the records are freed.
        DestroyWindow(frame);
        if (!path.empty()) DeleteFileA(path.c_str());
        // The other tests of the program start without set-up records.
        envFreeRecords();
    }
    // A document showing a saved form of n pages.
    void openPages(int n)
    {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        // Tests run side by side: one file per test.
        path = std::string(temp) + "wsbars_" + testing::UnitTest::GetInstance()->current_test_info()->name() + ".qz";
        DeleteFileA(path.c_str());
        GmHandle form = formWith(n);
        ASSERT_TRUE(qzfSaveForm(nullptr, path.c_str(), form, false, false));
        // The document reads its own form from the file, so the one built here is freed as soon as
        // it is saved.
        frmFree(form);
        doc = docOpen(frame, "vxqz_ws", path.c_str(), nullptr, 0, &first, false, 0);
        ASSERT_NE(doc, nullptr);
        view = docGetView(doc);
        bottom = reinterpret_cast<HWND>(GetWindowLongA(doc, kDocLongBottomBar));
        right = reinterpret_cast<HWND>(GetWindowLongA(doc, kDocLongRightBar));
        ASSERT_NE(view, nullptr);
        ASSERT_NE(bottom, nullptr);
        ASSERT_NE(right, nullptr);
        pump();
    }
    std::string editText() { return windowText(GetDlgItem(bottom, kBtoolEdit)); }
    bool enabled(HWND bar, int id) { return IsWindowEnabled(GetDlgItem(bar, id)) != 0; }
    int32_t thumbY()
    {
        int32_t x = 0, y = 0;
        wsGetThumbs(view, &x, &y);
        return y;
    }
    void goToPage(int n)
    {
        // n counts from 0. The page is shown during the call, and the drain then removes whatever
        // that posted, so a test starts from an empty queue.
        SendMessageA(view, WM_COMMAND, kWsCmdShowPage, n);
        commandsTo(view);
        ASSERT_EQ(wsGetCurPageIndex(view), n);
    }
    // The commands posted to the window; paints of it and its children are
    // taken out of the way.
    std::vector<Posted> commandsTo(HWND w)
    {
        // Messages are removed without being dispatched, so a posted page turn is recorded but not
        // performed. Asking for w also brings messages of its child windows, hence the check on
        // the handle below.
        std::vector<Posted> out;
        MSG m;
        while (PeekMessageA(&m, w, 0, 0, PM_REMOVE)) {
            // A paint message stays in the queue until its window has nothing left to paint, so
            // without this the loop would not end.
            if (m.message == WM_PAINT) ValidateRect(m.hwnd, nullptr);
            else if (m.message == WM_COMMAND && m.hwnd == w) out.push_back({m.message, m.wParam, m.lParam});
        }
        return out;
    }
    // The result points into the log passed in and must not outlive it. It is null when the
    // command was not posted.
    const Posted* find(const std::vector<Posted>& log, WPARAM id)
    {
        for (const Posted& p : log)
            if (LOWORD(p.wp) == id) return &p;
        return nullptr;
    }
};

PageRect pageOf(HWND view)
{
    PageRect r = {0, 0, 0, 0};
    pgGetPageRect(wsGetCurPage(view), &r);
    return r;
}

RECT pageOnScreen(HWND view)
{
    // The result depends on the current zoom and scroll position, so comparing two calls shows how
    // far the page moved on the screen.
    PageRect r = pageOf(view);
    RECT d;
    wsPageRectToDev(view, nullptr, &r, &d);
    return d;
}
}  // namespace

TEST_F(Bars, OnePageDisablesTheNavigator)
{
    openPages(1);
    EXPECT_EQ(editText(), "1 of 1");
    for (int id : {kBtoolFirst, kBtoolPrev, kBtoolNext, kBtoolLast}) EXPECT_FALSE(enabled(bottom, id)) << id;
    EXPECT_TRUE(enabled(right, kRtoolStyle));
    // The base page: its name, and no scroll style to choose.
    SendMessageA(doc, WM_COMMAND, kWsCmdPageShown, MAKELPARAM(0xFFFF, 1));
    EXPECT_EQ(editText(), "Base Page");
    EXPECT_FALSE(enabled(right, kRtoolStyle));
}

TEST_F(Bars, NavigatorButtonsFollowThePage)
{
    openPages(3);
    EXPECT_EQ(editText(), "1 of 3");
    EXPECT_FALSE(enabled(bottom, kBtoolPrev));
    EXPECT_TRUE(enabled(bottom, kBtoolNext));
    goToPage(1);
    EXPECT_EQ(editText(), "2 of 3");
    for (int id : {kBtoolFirst, kBtoolPrev, kBtoolNext, kBtoolLast}) EXPECT_TRUE(enabled(bottom, id)) << id;
    goToPage(2);
    EXPECT_FALSE(enabled(bottom, kBtoolLast));
    // The buttons post their page turns to the document window.
    struct Case {
        int id;
        WPARAM cmd;
    } cases[] = {{kBtoolFirst, 684}, {kBtoolPrev, 617}, {kBtoolNext, 618}, {kBtoolLast, 685}};
    for (const Case& c : cases) {
        // Empties the queue first, so the single message found afterwards belongs to this button.
        commandsTo(doc);
        // The click notice goes straight to the bar, so buttons that are disabled on the last page
        // can be tested too. The posted turns are not carried out, and the view stays on page 2
        // throughout.
        SendMessageA(bottom, WM_COMMAND, MAKEWPARAM(c.id, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(bottom, c.id)));
        std::vector<Posted> log = commandsTo(doc);
        ASSERT_EQ(log.size(), 1u) << c.id;
        EXPECT_EQ(LOWORD(log[0].wp), c.cmd);
    }
}

TEST_F(Bars, TypedPageJumps)
{
    openPages(1);
    // The bar is told of 7 pages although the form has one: typed numbers are checked against the
    // bar's own count.
    btoolSetPages(bottom, 7, 0);
    HWND edit = GetDlgItem(bottom, kBtoolEdit);
    // The number typed counts from 1 and the posted index from 0, so "3 of 7" gives 2 and "7"
    // gives 6. 0 and 8 fall outside 1 to 7, and text without a number posts nothing.
    struct Case {
        const char* text;
        int index;   // -1: nothing posted
    } cases[] = {{"3 of 7", 2}, {"7", 6}, {"0", -1}, {"8", -1}, {"abc", -1}, {"", -1}};
    for (const Case& c : cases) {
        SetWindowTextA(edit, c.text);
        commandsTo(doc);
        SendMessageA(edit, WM_CHAR, 13, 0);
        std::vector<Posted> log = commandsTo(doc);
        if (c.index < 0) {
            EXPECT_TRUE(log.empty()) << c.text;
            continue;
        }
        ASSERT_EQ(log.size(), 1u) << c.text;
        EXPECT_EQ(LOWORD(log[0].wp), 619u);
        EXPECT_EQ(log[0].lp, c.index);
    }
    EXPECT_EQ(windowText(edit), "");   // Enter never reached the edit
}

TEST_F(Bars, RightBarCommands)
{
    openPages(1);
    commandsTo(doc);
    SendMessageA(right, WM_COMMAND, MAKEWPARAM(kRtoolToEnd, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(right, kRtoolToEnd)));
    std::vector<Posted> log = commandsTo(doc);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(LOWORD(log[0].wp), 439u);

    POINT cursor;
    // Read just before the click, because the style command carries the pointer's screen position
    // in its lParam.
    GetCursorPos(&cursor);
    SendMessageA(right, WM_COMMAND, MAKEWPARAM(kRtoolStyle, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(right, kRtoolStyle)));
    log = commandsTo(doc);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(LOWORD(log[0].wp), 1225u);
    EXPECT_EQ(log[0].lp, static_cast<LPARAM>(MAKELPARAM(cursor.x, cursor.y)));

    // A thumb released where it was, and the end of scrolling.
    HWND scroll = GetDlgItem(right, kRtoolScroll);
    // Releasing the thumb posts 39 even when it has not moved; the end of scrolling posts 34.
    SendMessageA(right, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0), reinterpret_cast<LPARAM>(scroll));
    log = commandsTo(doc);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(LOWORD(log[0].wp), 39u);
    SendMessageA(right, WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), reinterpret_cast<LPARAM>(scroll));
    log = commandsTo(doc);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(LOWORD(log[0].wp), 34u);
}

TEST_F(Bars, ApplyScrollCodeMovesTheBar)
{
    openPages(1);
    HWND scroll = GetDlgItem(bottom, kBtoolScroll);
    // Range 0 to 100, position 75, page 20. A scroll bar's last position is 100 - 20 + 1 = 81, so
    // a page down moves 6 and not a whole page. SB_BOTTOM goes to 100 - 20 = 80.
    btoolSetScroll(bottom, 0, 100, 75, 20);
    EXPECT_EQ(wndApplyScrollCode(scroll, SB_CTL, SB_PAGEDOWN, 5), 6);
    EXPECT_EQ(btoolGetPos(bottom), 81);
    btoolSetScroll(bottom, 0, 100, 0, 20);
    EXPECT_EQ(wndApplyScrollCode(scroll, SB_CTL, SB_BOTTOM, 5), 80);
    EXPECT_EQ(btoolGetPos(bottom), 80);
    btoolSetScroll(bottom, 0, 100, 0, 20);
    commandsTo(doc);
    // At the minimum there is nowhere to go: the move is 0, and the bar then posts nothing for the
    // same code.
    EXPECT_EQ(wndApplyScrollCode(scroll, SB_CTL, SB_LINEUP, 5), 0);
    SendMessageA(bottom, WM_HSCROLL, MAKEWPARAM(SB_LINEUP, 0), reinterpret_cast<LPARAM>(scroll));
    EXPECT_TRUE(commandsTo(doc).empty());
}

TEST_F(Bars, SinglePageRangesAndHorizontalPage)
{
    openPages(1);
    int32_t min = 0, max = 0;
    wsGetHRange(view, &min, &max);
    EXPECT_EQ(min, -768);
    EXPECT_EQ(max, 2112);
    wsGetVRange(view, &min, &max);
    EXPECT_EQ(min, -768);
    EXPECT_EQ(max, 2112);
    RECT c;
    GetClientRect(view, &c);
    // The horizontal page is the width of the view less 96 pixels, so it follows the window's
    // size.
    EXPECT_EQ(btoolGetPage(bottom), c.right - 96);
    SCROLLINFO si;
    // The right bar must hold the same range as the view reports for the vertical direction.
    rtoolGetScrollInfo(right, &si);
    EXPECT_EQ(si.nMin, -768);
    EXPECT_EQ(si.nMax, 2112);
}

TEST_F(Bars, BarScrollMovesThePage)
{
    openPages(1);
    RECT before = pageOnScreen(view);
    HWND scroll = GetDlgItem(bottom, kBtoolScroll);
    SendMessageA(bottom, WM_HSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), reinterpret_cast<LPARAM>(scroll));
    // The bar only posts the command, so the page has not moved until the queue is pumped.
    pump();
    RECT after = pageOnScreen(view);
    EXPECT_EQ(before.left - after.left, 24);   // a quarter inch at 96 dpi
    EXPECT_EQ(before.top, after.top);
}

TEST_F(Bars, ContinuousLayoutStacksPages)
{
    openPages(3);
    EXPECT_EQ(wsGetLayoutCount(view), 3);
    PageRect r;
    ASSERT_TRUE(wsGetPageRect(view, 1, &r));
    int32_t h = r.bottom - r.top;
    // Pages are stacked with a gap of 288 units between them, so page n starts n heights and n
    // gaps down: page 2 at 2 * (h + 288).
    EXPECT_EQ(wsPageOffset(view, 1), h + 288);
    EXPECT_EQ(wsPageOffset(view, 2), 2 * (h + 288));
    wsSetScrollStyle(view, 2);
    // Needed before the conversion below, which turns page units into pixels by the selected
    // mapping.
    wsSelectMapping(view);
    int32_t gapStart = dcPageToDevCY(h) + 2;   // just inside the gap after page 0
    // The gap counts as part of the page below it. A position above the first page gives page 0,
    // and one far past the end gives the last page.
    EXPECT_EQ(wsPageAtPos(view, gapStart), 1);
    EXPECT_EQ(wsPageAtPos(view, -40), 0);
    EXPECT_EQ(wsPageAtPos(view, 1000000), 2);
    EXPECT_TRUE(wsPagesSameSize(view));
}

TEST_F(Bars, UnreadableLayoutComesFromThePages)
{
    openPages(2);
    MsgRecorder rec;
    // The path cannot be read, so the two rectangles have to come from the form passed as the
    // third argument.
    wsLoadPageRects(view, "Z:\\no\\such\\form.qz", wsGetForm(view));
    EXPECT_EQ(wsGetLayoutCount(view), 2);
    PageRect r;
    ASSERT_TRUE(wsGetPageRect(view, 1, &r));
    EXPECT_GT(r.bottom, 0);
}

TEST_F(Bars, LayoutUnloadsOnlyWhatItLoaded)
{
    openPages(3);
    GmHandle ws = wsGetState(view);
    GmHandle form = wsGetForm(view);
    ASSERT_NE(wsGetPage(ws, 2), nullptr);   // loaded beforehand
    // Building the layout needs all three pages. Page 1 was not loaded before and is dropped
    // again, while page 2, loaded above, and the current page 0 must stay.
    wsBuildPageRects(view);
    EXPECT_NE(pgdGetPage(frmGetPgd(form), 2), nullptr);
    EXPECT_EQ(pgdGetPage(frmGetPgd(form), 1), nullptr);
    EXPECT_NE(pgdGetPage(frmGetPgd(form), 0), nullptr);   // the current page
}

TEST_F(Bars, WheelInStyleTwoOnTheLastPageScrolls)
{
    openPages(2);
    wsSetScrollStyle(view, 2);
    goToPage(1);
    int32_t y = thumbY();
    RECT wr;
    GetWindowRect(view, &wr);
    // The wheel position is in screen coordinates, hence the offset from the window's corner. One
    // notch down is -120 in the high word and moves the thumb 120 further.
    wsOnMouseWheel(view, MAKEWPARAM(0, static_cast<WORD>(-120)), MAKELPARAM(wr.left + 50, wr.top + 50));
    EXPECT_EQ(thumbY(), y + 120);
    std::vector<Posted> log = commandsTo(view);
    // There is no page after this one, so the notch scrolls and neither posts a turn nor a jump.
    EXPECT_FALSE(hasCommand(log, 618));
    EXPECT_FALSE(hasCommand(log, 619));
}

TEST_F(Bars, FitWindowWheelTurnsPages)
{
    openPages(3);
    wsSetScrollStyle(view, 2);
    goToPage(1);
    PageRect page = pageOf(view);
    // Code -100 fits the page in the window. A notch then turns the page and leaves the thumb
    // where it is.
    wsSetZoom(view, -100, 100, &page, nullptr, 1);
    commandsTo(view);
    int32_t y = thumbY();
    RECT wr;
    GetWindowRect(view, &wr);
    wsOnMouseWheel(view, MAKEWPARAM(0, static_cast<WORD>(-120)), MAKELPARAM(wr.left + 50, wr.top + 50));
    std::vector<Posted> log = commandsTo(view);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(LOWORD(log[0].wp), 618u);
    EXPECT_EQ(thumbY(), y);
    // The turn posted before was not carried out, so the view is still on page 1 and a notch up
    // can ask for the page before it.
    wsOnMouseWheel(view, MAKEWPARAM(0, 120), MAKELPARAM(wr.left + 50, wr.top + 50));
    log = commandsTo(view);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(LOWORD(log[0].wp), 617u);
}

TEST_F(Bars, ThumbJumpUpShowsThePageFromItsBottom)
{
    openPages(3);
    wsSetScrollStyle(view, 2);
    goToPage(2);
    int32_t y = thumbY();
    commandsTo(view);
    // Moves the thumb from y to -50, which is above the first page and so belongs to page 0. The
    // high word 0xFFFF in the posted jump asks for that page from its bottom.
    wsScrollVBy(view, -y - 50, SB_THUMBPOSITION, true);
    std::vector<Posted> log = commandsTo(view);
    const Posted* p = find(log, 619);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(LOWORD(p->lp), 0u);
    EXPECT_EQ(HIWORD(p->lp), 0xFFFFu);
}

TEST_F(Bars, RightThumbIndicatorAndFitWindowJump)
{
    openPages(3);
    wsSetScrollStyle(view, 2);
    PageRect page = pageOf(view);
    wsSetZoom(view, -100, 100, &page, nullptr, 1);
    commandsTo(view);
    wsSelectMapping(view);
    // Five pixels below the top of page 1, so the indicator reads "2 of 3". The scroll call takes
    // a distance, hence the thumb's position is subtracted.
    int32_t to = dcPageToDevCY(wsPageOffset(view, 1)) + 5;
    wsBarVScrollBy(view, to - thumbY(), SB_THUMBTRACK);
    EXPECT_NE(wsGetIndicator(), nullptr);
    EXPECT_STREQ(wsGetIndicatorText(), "2 of 3");
    EXPECT_TRUE(commandsTo(view).empty());   // dragging in fit window turns nothing
    // The jump is put off until the drag ends: this removes the indicator and posts 619 with page
    // index 1.
    SendMessageA(view, WM_COMMAND, kWsCmdThumbDone, 0);
    EXPECT_EQ(wsGetIndicator(), nullptr);
    std::vector<Posted> log = commandsTo(view);
    const Posted* p = find(log, 619);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->lp, 1);
}

TEST_F(Bars, SubPixelLengthStillScrolls)
{
    openPages(1);
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    wsGetThumbs(view, &x0, &y0);
    // One page unit is less than a pixel at 100 %, where a pixel is 15 units. It is rounded up to
    // one pixel instead of being lost.
    EXPECT_EQ(wsScrollH(view, 1), 1);
    wsGetThumbs(view, &x1, &y1);
    EXPECT_EQ(x1 - x0, 1);
}

TEST_F(Bars, ObjectIntoViewAcrossOnly)
{
    openPages(1);
    wsSelectMapping(view);
    PageRect w;
    wndGetClientPage(view, &w);
    commandsTo(view);
    // Its top left corner lies 100 units inside the view and the rest reaches 2000 beyond. Being
    // partly in view is enough, so nothing scrolls.
    PageRect inside = {w.right - 100, w.bottom - 100, w.right + 2000, w.bottom + 2000};
    EXPECT_EQ(wsScrollToObjRect(view, &inside), 0);
    int32_t x0 = 0, y0 = 0;
    wsGetThumbs(view, &x0, &y0);
    // Out of view to the right but within its height, so the horizontal thumb alone may move.
    PageRect across = {w.right + 500, w.top + 100, w.right + 900, w.top + 300};
    EXPECT_EQ(wsScrollToObjRect(view, &across), 1);
    int32_t x1 = 0, y1 = 0;
    wsGetThumbs(view, &x1, &y1);
    EXPECT_GT(x1, x0);
    EXPECT_EQ(y1, y0);
    EXPECT_TRUE(hasCommand(commandsTo(view), 912));
}

TEST_F(Bars, StyleChangeKeepsThePageAtTheTop)
{
    openPages(3);
    goToPage(1);
    // Shifts the page a little, so that a style change which simply went to the top of the page
    // would be noticed.
    wsScrollVBy(view, 37, SB_LINEDOWN, false);
    RECT before = pageOnScreen(view);
    // In the continuous style page 1 starts below page 0 and the gap, so the thumb has to change
    // for the page to stay at the same pixels.
    wsSetScrollStyle(view, 2);
    RECT after = pageOnScreen(view);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.left, before.left);
    wsSetScrollStyle(view, 0);
    after = pageOnScreen(view);
    EXPECT_EQ(after.top, before.top);
}

TEST_F(Bars, FitWindowCentresAndFitWidthKeepsTheTop)
{
    openPages(1);
    PageRect page = pageOf(view);
    RECT c;
    GetClientRect(view, &c);
    wsSetZoom(view, -100, 100, &page, nullptr, 1);
    EXPECT_EQ(wsGetZoomCode(view), -100);
    RECT d = pageOnScreen(view);
    // With equal margins, left equals the client width less right, so the two add up to the client
    // width. Three pixels are allowed for rounding.
    EXPECT_NEAR(d.left + d.right, c.right, 3);
    EXPECT_NEAR(d.top + d.bottom, c.bottom, 3);

    // Goes back to a fixed 100 % first, so that position 2000 can be brought to the top before the
    // width is fitted.
    wsSetZoom(view, -1, 100, nullptr, nullptr, 1);
    wsScrollToPagePoint(view, PagePoint{0, 2000});
    wsSetZoom(view, -101, 100, &page, nullptr, 1);
    // The zoom has changed the scale, so the mapping must be selected again before pixel 0 is
    // converted.
    wsSelectMapping(view);
    EXPECT_NEAR(dcDevToPageY(0), 2000, 30);
    d = pageOnScreen(view);
    EXPECT_NEAR(d.left + d.right, c.right, 3);
}

TEST_F(Bars, KeepRectangleInsideLeavesTheOrigin)
{
    openPages(1);
    wsSelectMapping(view);
    PageRect w;
    wndGetClientPage(view, &w);
    PageRect big = {0, 0, 100000, 100000};
    // 400 units on a side and 200 in from the view's corner. At 110 % it still lies inside the
    // view, so neither thumb needs to move, although the big rectangle does not fit.
    PageRect keep = {w.left + 200, w.top + 200, w.left + 600, w.top + 600};
    int32_t x0 = 0, y0 = 0;
    wsGetThumbs(view, &x0, &y0);
    wsSetZoom(view, 110, 110, &big, &keep, 1);
    int32_t x1 = 0, y1 = 0;
    wsGetThumbs(view, &x1, &y1);
    EXPECT_EQ(wsGetZoomPercent(view), 110);
    EXPECT_EQ(x1, x0);
    EXPECT_EQ(y1, y0);
}

namespace {
// A hook procedure receives no data of the caller's, so the window to watch and the results pass
// through these globals.
HWND g_watched = nullptr;
int g_hides = 0;
int16_t g_reenteredPercent = 0;
LRESULT CALLBACK watchShow(int code, WPARAM wp, LPARAM lp)
{
    const CWPSTRUCT* m = reinterpret_cast<const CWPSTRUCT*>(lp);
    // WM_SHOWWINDOW with a zero wParam means the window is being hidden, which happens in the
    // middle of a zoom.
    if (code == HC_ACTION && m->hwnd == g_watched && m->message == WM_SHOWWINDOW && !m->wParam) {
        ++g_hides;
        // A zoom asked for while one runs must change nothing.
        wsSetZoom(g_watched, -20, 400, nullptr, nullptr, 1);
        // Still the old 100 here: the inner request for 400 was refused, and the outer zoom to 80
        // has not been applied yet.
        g_reenteredPercent = wsGetZoomPercent(g_watched);
    }
    return CallNextHookEx(nullptr, code, wp, lp);
}
}  // namespace

TEST_F(Bars, ZoomHidesTheViewUnlessKeptVisibleAndRefusesReentry)
{
    openPages(1);
    g_watched = view;
    g_hides = 0;
    // A hook on the current thread needs no module handle. It sees sent messages before the window
    // does.
    HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, watchShow, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    wsSetZoom(view, -2, 80, nullptr, nullptr, 1);
    EXPECT_EQ(g_hides, 1);
    EXPECT_EQ(g_reenteredPercent, 100);
    EXPECT_EQ(wsGetZoomPercent(view), 80);
    EXPECT_TRUE(IsWindowVisible(view));
    wsSetKeepVisible(view, true);
    wsSetZoom(view, -1, 100, nullptr, nullptr, 1);
    // Still 1 from the first zoom, so the view was not hidden this time.
    EXPECT_EQ(g_hides, 1);
    UnhookWindowsHookEx(hook);
    g_watched = nullptr;
}

TEST_F(Bars, CtrlWheelZoomsAboutThePointer)
{
    openPages(1);
    RECT wr;
    GetWindowRect(view, &wr);
    // The pointer is 20 pixels left of the view, so the notch is ignored although Ctrl is down.
    wsOnMouseWheel(view, MAKEWPARAM(MK_CONTROL, 120), MAKELPARAM(wr.left - 20, wr.top + 40));
    EXPECT_EQ(wsGetZoomPercent(view), 100);   // outside the view
    POINT at = {120, 90};
    wsSelectMapping(view);
    PagePoint before;
    // The page point under the pointer must be the same after the zoom, within 15 units, which is
    // one pixel at 100 %.
    dcDevToPagePt(MAKELPARAM(at.x, at.y), &before);
    wsOnMouseWheel(view, MAKEWPARAM(MK_CONTROL, 120), MAKELPARAM(wr.left + at.x, wr.top + at.y));
    EXPECT_EQ(wsGetZoomPercent(view), 110);
    wsSelectMapping(view);
    PagePoint after;
    dcDevToPagePt(MAKELPARAM(at.x, at.y), &after);
    EXPECT_NEAR(after.x, before.x, 15);
    EXPECT_NEAR(after.y, before.y, 15);
    // The steps multiply and do not add: 100 x 1.1 = 110, then 110 x 0.9 = 99, so a notch up and a
    // notch down do not return to 100.
    wsOnMouseWheel(view, MAKEWPARAM(MK_CONTROL, static_cast<WORD>(-120)), MAKELPARAM(wr.left + at.x, wr.top + at.y));
    EXPECT_EQ(wsGetZoomPercent(view), 99);
}

TEST_F(Bars, DrawingPastTheLastPageDrawsNothing)
{
    openPages(2);
    DibCanvas canvas(200, 200);
    ASSERT_TRUE(canvas.ok());
    RECT all = {0, 0, 200, 200};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    // Fills the canvas with a colour to look for later: a point that is no longer red has been
    // drawn on.
    FillRect(canvas.dc(), &all, red);
    DeleteObject(red);
    wsSelectMapping(view);
    dcPreparePage(canvas.dc());
    // Page indexes count from 0, so with two pages index 2 is the first one past the end.
    wsDrawPageAt(view, canvas.dc(), nullptr, nullptr, 2, 0, 0, true);
    // Samples every tenth pixel both ways. The canvas gives red in the high byte, 0xFF0000, unlike
    // the COLORREF used for the brush.
    for (int y = 0; y < 200; y += 10)
        for (int x = 0; x < 200; x += 10) ASSERT_EQ(canvas.at(x, y), 0xFF0000u) << x << "," << y;
    // Page 1 drawn beside it does paint, and is unloaded again afterwards.
    wsDrawPageAt(view, canvas.dc(), nullptr, nullptr, 1, 0, 0, true);
    EXPECT_NE(canvas.at(100, 100), 0xFF0000u);
    EXPECT_EQ(pgdGetPage(frmGetPgd(wsGetForm(view)), 1), nullptr);
}

TEST_F(Bars, BadInputs)
{
    // With no window, these calls return 0 instead of failing.
    EXPECT_EQ(wsScrollHBy(nullptr, 10), 0);
    EXPECT_EQ(wsScrollVBy(nullptr, 10, SB_LINEDOWN, true), 0);
    EXPECT_EQ(wsOnScroll(nullptr, WM_VSCROLL, SB_LINEDOWN, 0), 0);
    EXPECT_EQ(wsPageOffset(nullptr, 2), 0);
    openPages(1);
    commandsTo(view);
    // 77 is not a scroll code, so nothing moves and nothing is posted.
    EXPECT_EQ(wsOnScroll(view, WM_VSCROLL, 77, 0), 0);
    EXPECT_TRUE(commandsTo(view).empty());
    EXPECT_EQ(wsScrollHBy(view, 0), 0);
}

TEST_F(Bars, ZoomBoxGrowsByTenthsAndZoomsAtTheEnd)
{
    openPages(1);
    EXPECT_EQ(wsZoomBox(view, 1, nullptr, true), 1);
    EXPECT_EQ(wsGetZoomPercent(view), 100);   // only the box moves until the end
    // The high word 1 marks the end and applies the zoom. Two steps of a tenth give 100 x 1.1 x
    // 1.1 = 121.
    EXPECT_EQ(wsZoomBox(view, MAKELONG(2, 1), nullptr, true), 1);
    EXPECT_EQ(wsGetZoomPercent(view), 121);
    EXPECT_EQ(wsZoomBox(view, 1, nullptr, false), 1);
    EXPECT_EQ(wsZoomBox(view, MAKELONG(2, 1), nullptr, false), 1);
    EXPECT_EQ(wsGetZoomPercent(view), 98);   // 121 x 0.9 = 109, then 98
}
