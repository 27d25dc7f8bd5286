// The runtime's view options: the option word the Environment sheet writes,
// the sheet driven as a user would (pages not visited keep their bits, the
// confirmation question, "3D Look" only with "Highlight Fields", a custom
// colour on the workspace, the debug window, Cancel), the zoom popup's rows
// and the zoom commands of a page window.
#include <commctrl.h>
#include <prsht.h>
#include "tests/runtime/rwstest_util.h"
#include "fillin/fisstate.h"
#include "fillin/ibaccess.h"
#include "fillin/ibquery.h"
#include "model/envrtopt.h"
#include "runtime/rmwenv.h"
#include "runtime/rmwview.h"
#include "runtime/rtfillhooks.h"
#include "runtime/rwsforms.h"
#include "shell/envfile.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"
#include "workspace/clr.h"
#include "workspace/doc.h"
#include "workspace/rulpair.h"
#include "workspace/wsview.h"

namespace {
// Asked for again after a page change, since the handle belongs to the page showing at that
// moment.
HWND cur(HWND sheet) { return PropSheet_GetCurrentPageHwnd(sheet); }
// Selects by zero-based index: 0 is Option, 1 Page, 2 Background. A property sheet creates a
// page's window when the page is first shown, so a page not gone to has no controls to set.
void goPage(HWND sheet, int index) { PropSheet_SetCurSel(sheet, nullptr, index); }
// Delivers the button's notification straight to the page. The button's own check state does not
// change, so a test that needs a tick has to set it first.
void click(HWND page, int id) { SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(page, id))); }
// CheckDlgButton changes the mark without notifying the page. The click sent after it lets the
// page react, for instance by enabling a dependent control, and must come second so that the page
// reads the new state.
void setTick(HWND page, int id, bool on)
{
    CheckDlgButton(page, id, on ? BST_CHECKED : BST_UNCHECKED);
    click(page, id);
}
bool ticked(HWND page, int id) { return IsDlgButtonChecked(page, id) == BST_CHECKED; }

// One step of the dialog driver: fn works on the open sheet, then the button closes it. Checks on
// the outcome belong after the sheet has returned.
DlgStep on(std::function<void(HWND sheet)> fn, int button = IDOK) { return DlgStep().run(fn).press(button); }

// The colour chooseRunner hands back; a test sets it before its sheet opens.
COLORREF g_chosen = 0;
// Takes the place of the colour dialog: it fills in the result and returns TRUE, as the dialog
// does when the user presses OK.
BOOL chooseRunner(CHOOSECOLORA* cc)
{
    cc->rgbResult = g_chosen;
    return TRUE;
}

// What menuRunner saw in the last popup, and what it is to reply. rows and grey run in parallel,
// one entry per menu item; answer is the command id to report as chosen, with 0 for a menu closed
// without a choice.
struct Posted1 {
    HMENU menu = nullptr;
    std::vector<std::pair<int, std::string>> rows;
    std::vector<bool> grey;
    int answer = 0;
};
Posted1 g_menu;
// Runs in place of the popup, so no test waits for a user. The ids, texts and grey states are
// copied out, and the tests can look at them after the menu call has returned. Clearing first
// keeps the rows of an earlier popup out of the count.
int menuRunner(HMENU menu, HWND, POINT)
{
    g_menu.rows.clear();
    g_menu.grey.clear();
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[64] = "";
        GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        g_menu.rows.push_back({static_cast<int>(GetMenuItemID(menu, i)), text});
        g_menu.grey.push_back((GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_GRAYED) != 0);
    }
    return g_menu.answer;
}

// The windows of this thread whose caption starts with the text.
struct CaptionFind {
    const char* prefix;
    HWND found;
};
// Enumeration callback: TRUE goes on to the next window, FALSE stops at the first match. A hidden
// window with the right caption is passed over, so it counts as closed.
BOOL CALLBACK byCaption(HWND w, LPARAM lp)
{
    CaptionFind* f = reinterpret_cast<CaptionFind*>(lp);
    char text[128] = "";
    GetWindowTextA(w, text, sizeof text);
    if (strncmp(text, f->prefix, strlen(f->prefix)) != 0 || !IsWindowVisible(w)) return TRUE;
    f->found = w;
    return FALSE;
}
// Null when no visible top-level window of this thread has such a caption. The prefix comparison
// accepts any text that follows it.
HWND errorReportWindow()
{
    CaptionFind f = {"ZOLT Error Report", nullptr};
    EnumThreadWindows(GetCurrentThreadId(), byCaption, reinterpret_cast<LPARAM>(&f));
    return f.found;
}

// Each test gets its own host, MDI client and copy of the sample document. The environment
// settings are global to the process, so SetUp keeps the ones these tests alter and TearDown puts
// them back.
struct RtEnv : testing::Test {
    HWND host = nullptr;
    HWND client = nullptr;
    std::string path;
    int16_t savedStyle = 0, savedZoomCode = 0, savedZoom = 0, savedScroll = 0;
    COLORREF savedCustom = 0;
    uint16_t savedFlags = 0;
    void SetUp() override
    {
        appSetRuntime(1);
        // Loading comes before the saving below, so the values kept are those of the loaded setup.
        envLoadSetup(nullptr);
        savedStyle = envGetWsBkStyle();
        savedCustom = envGetWsBkCustom();
        savedFlags = envGetFlags();
        savedZoomCode = envGetZoomCode();
        savedZoom = envGetZoom();
        savedScroll = envGetScrollStyle();
        // The runtime's fill-in hooks as its start-up installs them (the
        // error report follows "Show Debug Window" through them).
        rtInstallFillInHooks();
        ensureRtClasses();
        rulRegisterClasses(GetModuleHandleA(nullptr));
        host = newHost();
        ASSERT_NE(host, nullptr);
        CLIENTCREATESTRUCT ccs = {nullptr, 0x7F00};
        client = CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 620, 440,
                                 host, nullptr, GetModuleHandleA(nullptr), &ccs);
        ASSERT_NE(client, nullptr);
        ShowWindow(host, SW_SHOW);
        char dir[MAX_PATH];
        GetTempPathA(sizeof dir, dir);
        // The test's name is part of the file name, so two tests do not work on the same copy.
        path = std::string(dir) + "rtenv_" + testing::UnitTest::GetInstance()->current_test_info()->name() + ".qz";
        CopyFileA(rtSamplePath().c_str(), path.c_str(), FALSE);
        // CopyFile carries the attributes over. A read-only sample would give a read-only copy,
        // which DeleteFile in TearDown would refuse to remove.
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    void TearDown() override
    {
        // The workspace goes back to the colour it had for the tests after,
        // and the page-window class takes a live brush of it (a custom one
        // the sheet replaced is deleted).
        envSetWsBkStyle(savedStyle);
        envSetWsBkCustom(savedCustom);
        HBRUSH brush = envMakeWsBkBrush();
        // A class brush is set through a window of that class, so a throwaway view is made for it.
        // This has to happen while host still exists, as host is its parent.
        if (HWND any = newRtView(host, nullptr)) {
            SetClassLongPtrA(any, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(brush));
            DestroyWindow(any);
        }
        // The zoom the views zoomed to went to the environment too.
        envSetFlags(savedFlags);
        envSetZoomCode(savedZoomCode);
        envSetZoom(savedZoom);
        envSetScrollStyle(savedScroll);
        if (IsWindow(host)) DestroyWindow(host);
        DeleteFileA(path.c_str());
        // The companion file has the same name with another extension: "rtenv_X.qz" gives
        // "rtenv_X.xlg".
        DeleteFileA((path.substr(0, path.rfind('.') + 1) + "xlg").c_str());
        appSetRuntime(0);
    }
    // Opens the test's copy at a zero-based page and returns the page window inside the document
    // window, or null when the document did not open. The pump runs what opening has posted before
    // the test looks at the view.
    HWND open(int16_t page = 0)
    {
        HWND doc = rwsOpenNew(host, path.c_str(), page, true);
        pump();
        return doc ? docGetView(doc) : nullptr;
    }
    // The driver has to exist before the modal sheet starts, because the call returns only once a
    // step has closed it. The result is 1 after OK and 0 after Cancel.
    int sheet(std::vector<DlgStep> steps, HWND view = nullptr)
    {
        DialogDriver d(std::move(steps));
        return rmwEnvironmentSheet(host, view);
    }
};
}  // namespace

// The page owns the bits 0x5C1E. Confirmation (0x0004) and asking at the last entry (0x0400) are
// stored inverted, set when unticked, which is why no ticks at all give 0x0404. From 0xFFFF with
// just those two ticked, all eight bits go and 0xA3E1 remains.
TEST(RtEnvWord, OptionPageSetsItsEightBitsAndKeepsTheRest)
{
    struct Case {
        uint16_t old;
        EnvOptionTicks t;
        uint16_t expected;
    } cases[] = {
        // Nothing ticked: confirmation off, no asking at the last entry.
        {0x0000, {false, false, false, false, false, false, false, false}, 0x0404},
        // The defaults: confirm and ask ticked, nothing else.
        {0x0000, {false, true, false, false, true, false, false, false}, 0x0000},
        // Everything ticked.
        {0x0000, {true, true, true, true, true, true, true, true}, 0x581A},
        // 3D Look without Highlight Fields is dropped.
        {0x0012, {false, true, false, true, true, false, false, false}, 0x0000},
        // The Page page's bits and unused bits stay.
        {0xA3E1, {true, true, false, false, true, false, false, false}, 0xA3E3},
        {0xFFFF, {false, true, false, false, true, false, false, false}, 0xA3E1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.old);
        EXPECT_EQ(c.expected, rmwEnvOptionWord(c.old, c.t));
    }
}

// Three bits belong to this page: 0x0080 for the top-left origin, 0x0040 for the margin and
// 0x0020, inverted, for the border. For 0x5A5A the low byte 0x5A loses 0xE0 and becomes 0x1A; the
// origin adds 0x80 and the missing border 0x20, giving 0xBA, while the high byte stays.
TEST(RtEnvWord, PagePageSetsOriginMarginAndBorder)
{
    struct Case {
        uint16_t old;
        bool topLeft, margin, border;
        uint16_t expected;
    } cases[] = {
        {0x0000, false, false, true, 0x0000},
        {0x0000, false, false, false, 0x0020},
        {0x0000, true, true, true, 0x00C0},
        {0xFFFF, false, false, true, 0xFF1F},
        {0x5A5A, true, false, false, 0x5ABA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.old);
        EXPECT_EQ(c.expected, rmwEnvPageWord(c.old, c.topLeft, c.margin, c.border));
    }
}

// The accessors read the same word the sheet writes: 0x0080 gives origin code 2, and 0x0400 set
// means that no question follows the last entry.
TEST(RtEnvWord, OriginCodeAndAskAtLastEntry)
{
    envLoadSetup(nullptr);
    envSetFlags(0x0080);
    EXPECT_EQ(2, envOriginCode());
    envSetFlags(0x0000);
    EXPECT_EQ(0, envOriginCode());
    envSetAskAtLastEntry(false);
    EXPECT_EQ(0x0400, envGetFlags());
    EXPECT_FALSE(envAskAfterLastEntry());
    envSetAskAtLastEntry(true);
    EXPECT_EQ(0x0000, envGetFlags());
    EXPECT_TRUE(envAskAfterLastEntry());
}

TEST_F(RtEnv, OkWithoutVisitingPageKeepsItsBits)
{
    // The three bits of the Page page plus Highlight Fields. The sheet closes on its first page,
    // so 0x00E0 and the scroll style must come through although no Page control was read.
    envSetFlags(0x00E0 | 0x0002);
    envSetScrollStyle(2);
    std::string caption, tabs;
    bool highlight = false;
    const int ok = sheet({on([&](HWND s) {
        char text[64] = "";
        GetWindowTextA(s, text, sizeof text);
        caption = text;
        HWND tab = PropSheet_GetTabControl(s);
        for (int i = 0; i < TabCtrl_GetItemCount(tab); ++i) {
            char t[32] = "";
            TCITEMA item = {};
            item.mask = TCIF_TEXT;
            // The caller supplies the buffer and its size for the tab's text. The ANSI message is
            // sent by name to match the char buffer, whatever character set the build's macros
            // select.
            item.pszText = t;
            item.cchTextMax = sizeof t;
            SendMessageA(tab, TCM_GETITEMA, i, reinterpret_cast<LPARAM>(&item));
            tabs += std::string(t) + "|";
        }
        highlight = ticked(cur(s), kEnvHighlight);
    })});
    EXPECT_EQ(1, ok);
    EXPECT_EQ("Environment", caption);
    EXPECT_EQ("Option|Page|Background|", tabs);
    EXPECT_TRUE(highlight);
    EXPECT_EQ(0x00E2, envGetFlags());
    EXPECT_EQ(2, envGetScrollStyle());
}

// Answering No takes back the confirmation change alone: the drop list tick made on the same page
// is still stored, as 0x0800.
TEST_F(RtEnv, UntickingConfirmationAndAnsweringNoKeepsItOn)
{
    envSetFlags(0);
    MsgRecorder rec;
    // Answers are used up in order and the beep takes one too, so the reply to the question has to
    // be second.
    rec.answer(IDOK);   // the beep
    rec.answer(IDNO);
    const int ok = sheet({on([&](HWND s) {
        setTick(cur(s), kEnvConfirm, false);
        setTick(cur(s), kEnvDropList, true);
    })});
    EXPECT_EQ(1, ok);
    EXPECT_EQ(1u, rec.beeps());
    ASSERT_EQ(1u, rec.realBoxes());
    EXPECT_EQ("If you turn off the confirmation option, you should work with known and secure Quillvane documents "
              "only. Do you really want to turn it off?",
              rec.last().text);
    EXPECT_EQ(static_cast<unsigned>(MB_YESNO | MB_ICONQUESTION), rec.last().type);
    EXPECT_EQ(0x0800, envGetFlags());
    EXPECT_TRUE(envConfirmPrograms());
}

TEST_F(RtEnv, UntickingConfirmationAndAnsweringYesTurnsItOff)
{
    envSetFlags(0);
    MsgRecorder rec;
    rec.answer(IDOK);
    rec.answer(IDYES);
    EXPECT_EQ(1, sheet({on([&](HWND s) { setTick(cur(s), kEnvConfirm, false); })}));
    // The set bit 0x0004 means confirmation off.
    EXPECT_EQ(0x0004, envGetFlags());
    EXPECT_FALSE(envConfirmPrograms());
}

TEST_F(RtEnv, ThreeDLookFollowsHighlightFields)
{
    envSetFlags(0x0012);
    // The starting values are the opposite of what is expected, so a step that did not run would
    // fail the checks.
    bool enabledBefore = false, enabledAfter = true;
    EXPECT_EQ(1, sheet({on([&](HWND s) {
        HWND p = cur(s);
        enabledBefore = IsWindowEnabled(GetDlgItem(p, kEnv3dLook)) != 0;
        setTick(p, kEnvHighlight, false);
        enabledAfter = IsWindowEnabled(GetDlgItem(p, kEnv3dLook)) != 0;
    })}));
    EXPECT_TRUE(enabledBefore);
    EXPECT_FALSE(enabledAfter);
    // Both bits of 0x0012 are gone: 3D Look (0x0010) is dropped along with Highlight Fields
    // (0x0002), though its own box was not touched.
    EXPECT_EQ(0x0000, envGetFlags());
}

TEST_F(RtEnv, PagePageWritesBorderMarginOriginAndScrollStyle)
{
    envSetFlags(0x0002);
    envSetScrollStyle(0);
    HWND view = open();
    ASSERT_NE(view, nullptr);
    bool borderShown = false;
    EXPECT_EQ(1, sheet({on([&](HWND s) {
                   goPage(s, 1);
                   HWND p = cur(s);
                   borderShown = ticked(p, kEnvBorder);
                   setTick(p, kEnvBorder, false);
                   setTick(p, kEnvMargin, true);
                   // Moves the mark within the id range of the group and sends no notification;
                   // the page takes the scroll style from the radios all the same.
                   CheckRadioButton(p, kEnvSingle, kEnvContinuous, kEnvContinuous);
               })},
                       view));
    EXPECT_TRUE(borderShown);
    // 0x0002 is kept from the start, 0x0040 comes from the margin and 0x0020 from the border being
    // off.
    EXPECT_EQ(0x0062, envGetFlags());
    EXPECT_FALSE(envDrawPageBorder());
    // The style reaches the environment, for windows opened later, and also the view passed to the
    // sheet.
    EXPECT_EQ(2, envGetScrollStyle());
    EXPECT_EQ(2, wsGetScrollStyle(view));
}

// Every page is altered before Cancel, so a page that wrote its settings at once instead of on OK
// would show up here.
TEST_F(RtEnv, CancelChangesNothing)
{
    envSetFlags(0x0002);
    envSetScrollStyle(0);
    envSetWsBkStyle(0);
    g_chosen = RGB(10, 200, 30);
    ClrChooseRunFn old = clrSetChooseRunner(chooseRunner);
    MsgRecorder rec;
    EXPECT_EQ(0, sheet({on([&](HWND s) {
                             setTick(cur(s), kEnvHighlight, false);
                             setTick(cur(s), kEnvConfirm, false);
                             goPage(s, 1);
                             setTick(cur(s), kEnvBorder, false);
                             goPage(s, 2);
                             click(cur(s), kEnvBkChoose);
                         },
                         IDCANCEL)}));
    clrSetChooseRunner(old);
    // Unticking the confirmation raises no beep and no question by itself; those belong to leaving
    // with OK.
    EXPECT_EQ(0u, rec.count());
    EXPECT_EQ(0x0002, envGetFlags());
    EXPECT_EQ(0, envGetScrollStyle());
    EXPECT_EQ(0, envGetWsBkStyle());
}

TEST_F(RtEnv, CustomColourRepaintsTheWorkspace)
{
    HWND view = open();
    ASSERT_NE(view, nullptr);
    // A quarter of the page leaves workspace around it.
    EXPECT_EQ(1, rwsZoomCmd(view, 188));
    RECT rc;
    GetClientRect(view, &rc);
    ASSERT_GT(rc.right, 0);
    // Pixels are 0xRRGGBB: 10, 200, 30 are 0A, C8, 1E. A COLORREF holds the same colour with red
    // in the low byte, so the two constants look different.
    const uint32_t green = 0x0AC81E;
    {
        Dib32 d(rc.right, rc.bottom);
        captureView(view, d);
        // The colour must be absent at first, or the count after the sheet would prove nothing.
        ASSERT_EQ(0, d.count(green));
    }
    g_chosen = RGB(10, 200, 30);
    ClrChooseRunFn old = clrSetChooseRunner(chooseRunner);
    bool customTicked = false;
    EXPECT_EQ(1, sheet({on([&](HWND s) {
                   goPage(s, 2);
                   click(cur(s), kEnvBkChoose);
                   // Choosing a colour is expected to select the custom radio by itself; the test
                   // does not click it.
                   customTicked = ticked(cur(s), kEnvBkCustom);
               })},
                       view));
    clrSetChooseRunner(old);
    EXPECT_TRUE(customTicked);
    // Style -1 stands for the custom colour, which is held separately.
    EXPECT_EQ(-1, envGetWsBkStyle());
    EXPECT_EQ(RGB(10, 200, 30), envGetWsBkCustom());
    // The workspace around the page, as the page window paints it.
    Dib32 d(rc.right, rc.bottom);
    captureView(view, d);
    // More than a tenth of the client area, a loose bound that does not depend on the exact page
    // size.
    EXPECT_GT(d.count(green), rc.right * rc.bottom / 10);
}

TEST_F(RtEnv, ShowDebugWindowOpensAndClosesTheErrorReport)
{
    envSetFlags(0);
    HWND view = open();
    ASSERT_NE(view, nullptr);
    // With the flags at 0 the report must be closed, so the window found later was opened by the
    // sheet.
    ASSERT_EQ(nullptr, errorReportWindow());
    EXPECT_EQ(1, sheet({on([&](HWND s) { setTick(cur(s), kEnvDebug, true); })}, view));
    EXPECT_TRUE(envShowDebugWindow());
    EXPECT_NE(nullptr, errorReportWindow());
    EXPECT_EQ(1, sheet({on([&](HWND s) { setTick(cur(s), kEnvDebug, false); })}, view));
    EXPECT_EQ(nullptr, errorReportWindow());
}

TEST(RtZoomPopup, FifteenRowsAndTheChoiceGoesToTheFrame)
{
    const struct {
        int id;
        const char* text;
    } expected[] = {{181, "400%"},      {182, "200%"},       {2251, "150%"},       {2250, "125%"}, {185, "100%"},
                    {187, "80%"},       {183, "66%"},        {186, "50%"},         {184, "33%"},   {188, "25%"},
                    {189, "&Fit"},      {176, "Fit &Width"}, {180, "&Drag Zoom"}, {179, "&Percent..."},
                    {866, "&Panoramic"}};
    HWND frame = newHost();
    ASSERT_NE(frame, nullptr);
    // Throws away what creating the window has posted, so the later checks see the popup's
    // messages alone.
    drainPosted(frame);
    RmwMenuRunFn old = rmwSetMenuRunner(menuRunner);
    g_menu.answer = 182;
    EXPECT_EQ(1, rmwZoomPopup(frame, POINT{100, 100}));
    ASSERT_EQ(15u, g_menu.rows.size());
    for (size_t i = 0; i < 15; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i].id, g_menu.rows[i].first);
        EXPECT_EQ(expected[i].text, g_menu.rows[i].second);
    }
    bool sent = false;
    // The choice arrives as a posted command with its id in the low word. Draining here also
    // leaves the queue empty for the second popup below.
    for (const Posted& p : drainPosted(frame)) sent = sent || (p.msg == WM_COMMAND && LOWORD(p.wp) == 182);
    EXPECT_TRUE(sent);
    // Nothing chosen: nothing posted.
    g_menu.answer = 0;
    EXPECT_EQ(0, rmwZoomPopup(frame, POINT{100, 100}));
    EXPECT_TRUE(drainPosted(frame).empty());
    rmwSetMenuRunner(old);
    DestroyWindow(frame);
}

// The three flags follow the order of the rows: up and clear are allowed and down is not, so the
// middle row alone is grey.
TEST(RtZoomPopup, CellPopupEnablesByItsFlags)
{
    ensureRtClasses();
    HWND host = newHost();
    HWND view = newRtView(host, nullptr);
    ASSERT_NE(view, nullptr);
    RmwMenuRunFn old = rmwSetMenuRunner(menuRunner);
    g_menu.answer = 0;
    EXPECT_EQ(0, rwsCellPopup(view, POINT{5, 5}, true, false, true));
    rmwSetMenuRunner(old);
    ASSERT_EQ(3u, g_menu.rows.size());
    EXPECT_EQ(9270, g_menu.rows[0].first);
    EXPECT_EQ("Switch Up", g_menu.rows[0].second);
    EXPECT_EQ(9271, g_menu.rows[1].first);
    EXPECT_EQ("Switch Down", g_menu.rows[1].second);
    EXPECT_EQ(9150, g_menu.rows[2].first);
    EXPECT_EQ("Clear", g_menu.rows[2].second);
    EXPECT_FALSE(g_menu.grey[0]);
    EXPECT_TRUE(g_menu.grey[1]);
    EXPECT_FALSE(g_menu.grey[2]);
    DestroyWindow(host);
}

TEST_F(RtEnv, ZoomToTheSameZoomDoesNothingAndAZoomKeepsTheCurrentField)
{
    // The sample's fourth page, "Fields".
    HWND view = open(3);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(0, rwsZoomCmd(nullptr, 181));
    EXPECT_EQ(1, rwsZoomCmd(view, 186));
    EXPECT_EQ(50, wsGetZoomPercent(view));
    // Already at 50%, so the command reports 0 for nothing done; the null view above gets the same
    // result.
    EXPECT_EQ(0, rwsZoomCmd(view, 186));
    EXPECT_EQ(50, wsGetZoomPercent(view));
    // The box lowest on the page, made current.
    int16_t lowest = -1;
    // Kept in page units, so it stays valid when the zoom changes and can be mapped to the window
    // again afterwards.
    PageRect low = {0, 0, 0, 0};
    for (int16_t i = 0; i < ibCount(view); ++i) {
        PageRect r;
        // Page coordinates grow downwards, so the largest top is the lowest box. Of boxes at the
        // same height the first one is kept.
        if (ibGetRect(view, i, &r) && (lowest < 0 || r.top > low.top)) {
            lowest = i;
            low = r;
        }
    }
    ASSERT_GE(lowest, 0);
    ibSetCurrent(view, lowest);
    pump();
    ASSERT_EQ(lowest, fisCurBox(view));
    EXPECT_EQ(1, rwsZoomCmd(view, 181));
    EXPECT_EQ(400, wsGetZoomPercent(view));
    RECT dev, client, in;
    wsPageRectToDev(view, nullptr, &low, &dev);
    GetClientRect(view, &client);
    // Any overlap passes: at 400% the box may be larger than the window, so it need not fit in
    // whole.
    EXPECT_TRUE(IntersectRect(&in, &dev, &client)) << dev.left << "," << dev.top << " in " << client.right << "x"
                                                    << client.bottom;
}

TEST_F(RtEnv, SmoothFontEdgeAndAStyleRadioAreTakenOnOk)
{
    envSetSmoothText(1);
    envSetWsBkStyle(0);
    HWND view = open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(1, rwsZoomCmd(view, 188));
    bool smoothShown = false;
    EXPECT_EQ(1, sheet({on([&](HWND s) {
                   smoothShown = ticked(cur(s), kEnvSmooth);
                   setTick(cur(s), kEnvSmooth, false);
                   goPage(s, 2);
                   CheckRadioButton(cur(s), kEnvBkCustom, kEnvBkSystem, kEnvBkBlue);
                   // CheckRadioButton moves the mark silently; the click tells the page which
                   // colour was picked.
                   click(cur(s), kEnvBkBlue);
               })},
                       view));
    EXPECT_TRUE(smoothShown);
    EXPECT_EQ(0, envGetSmoothText());
    EXPECT_EQ(3, envGetWsBkStyle());
    RECT rc;
    GetClientRect(view, &rc);
    Dib32 d(rc.right, rc.bottom);
    captureView(view, d);
    EXPECT_GT(d.count(0x0000FF), rc.right * rc.bottom / 10);
    // TearDown does not restore smooth text, so the test leaves it switched off itself.
    envSetSmoothText(0);
}
