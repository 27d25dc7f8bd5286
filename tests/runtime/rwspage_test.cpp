// The runtime page window: keys and clicks it turns into commands, the
// procedure of windows without input, and its painting of the sample form.
#include "tests/runtime/rwstest_util.h"
#include "shell/envfile.h"
#include <shlobj.h>
#include "model/envrtopt.h"
#include "fillin/ibmsgtext.h"
#include "foundation/map.h"
#include "model/objtypes.h"
#include "model/pgsheet.h"
#include "model/pgdraw.h"
#include "tests/programs/userinput.h"
#include "tests/runtime/rttest_help.h"

namespace {
struct RtPage : testing::Test {
    HWND host = nullptr;
    void SetUp() override
    {
        appSetRuntime(1);
        envLoadSetup(nullptr);
        envSetZoomCode(-1);
        envSetZoom(100);
        envSetFlags(0);
        host = newHost();
        ASSERT_NE(host, nullptr);
    }
    void TearDown() override
    {
        if (IsWindow(host)) DestroyWindow(host);
        envSetFlags(0);
        appSetRuntime(0);
    }
};

void setKeys(bool ctrl, bool shift)
{
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_CONTROL] = ctrl ? 0x80 : 0;
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(keys);
}

// A page holding a button object over (1440, 1440) ... (2880, 2160).
GmHandle buttonForm(GmHandle* button)
{
    GmHandle b = newObj(kObtButton, 64);
    {
        GmLock<ObjRec> r(b);
        r->cx = 2160;
        r->cy = 1800;
        r->width = 1440;
        r->height = 720;
    }
    *button = b;
    GmHandle form = frmNew();
    frmAddPage(form, pageWith({b}));
    return form;
}
}  // namespace

TEST_F(RtPage, KeysPostTheirCommands)
{
    HWND view = newRtView(host, formWith(2));
    ASSERT_NE(view, nullptr);
    drainPosted(view);
    struct Case {
        UINT msg;
        WPARAM key;
        bool ctrl, shift;
        UINT postedMsg;
        WPARAM posted;
    };
    const Case cases[] = {
        {WM_KEYDOWN, VK_NEXT, true, false, WM_COMMAND, 618},
        {WM_KEYDOWN, VK_PRIOR, true, false, WM_COMMAND, 617},
        {WM_KEYDOWN, VK_NEXT, false, false, WM_VSCROLL, SB_PAGEDOWN},
        {WM_KEYDOWN, VK_PRIOR, false, false, WM_VSCROLL, SB_PAGEUP},
        {WM_KEYDOWN, VK_HOME, true, false, WM_COMMAND, 1220},
        {WM_KEYDOWN, VK_END, true, false, WM_COMMAND, 1221},
        {WM_KEYDOWN, VK_HOME, false, false, WM_COMMAND, 431},
        {WM_KEYDOWN, VK_END, false, false, WM_COMMAND, 432},
        {WM_KEYDOWN, VK_F11, false, false, WM_COMMAND, 2},
        {WM_KEYDOWN, VK_F12, false, false, WM_COMMAND, 1},
        {WM_KEYDOWN, VK_DELETE, false, false, WM_COMMAND, 9150},
        {WM_CHAR, '\t', false, false, WM_COMMAND, 1},
        {WM_CHAR, '\t', false, true, WM_COMMAND, 2},
        {WM_CHAR, 27, false, false, WM_COMMAND, 1},
    };
    for (const Case& c : cases) {
        setKeys(c.ctrl, c.shift);
        SendMessageA(view, c.msg, c.key, 0);
        setKeys(false, false);
        std::vector<Posted> posted = drainPosted(view);
        ASSERT_EQ(posted.size(), 1u) << c.key;
        EXPECT_EQ(posted[0].msg, c.postedMsg) << c.key;
        EXPECT_EQ(posted[0].wp, c.posted) << c.key;
    }
    // Other keys and characters post nothing; the key-down flag follows.
    SendMessageA(view, WM_KEYDOWN, 'A', 0);
    EXPECT_TRUE(fisGetKeyDown(view));
    SendMessageA(view, WM_KEYUP, 'A', 0);
    EXPECT_FALSE(fisGetKeyDown(view));
    EXPECT_EQ(SendMessageA(view, WM_CHAR, 'a', 0), 1);
    EXPECT_TRUE(drainPosted(view).empty());
    // Home's command has no handler: it records -1.
    SendMessageA(view, WM_COMMAND, 431, 0);
    EXPECT_EQ(wsGetCmdResult(view), -1);
}

TEST_F(RtPage, ClickOnAButtonPostsItsPress)
{
    GmHandle button = nullptr;
    HWND view = newRtView(host, buttonForm(&button));
    ASSERT_NE(view, nullptr);
    drainPosted(view);
    const POINT on = devPoint(view, 2160, 1800);
    ASSERT_EQ(fisObjectAtPoint(view, PagePoint{2160, 1800}), button);
    SendMessageA(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(on.x, on.y));
    std::vector<Posted> posted = drainPosted(view);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].msg, static_cast<UINT>(WM_COMMAND));
    EXPECT_EQ(posted[0].wp, 9713u);
    EXPECT_EQ(posted[0].lp, reinterpret_cast<LPARAM>(button));
    // The press is recorded as done.
    SendMessageA(view, WM_COMMAND, 9713, reinterpret_cast<LPARAM>(button));
    EXPECT_EQ(wsGetCmdResult(view), 1);

    // A blocked mouse does nothing; a click beside the button neither.
    fisSetInputBlocked(view, true);
    SendMessageA(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(on.x, on.y));
    EXPECT_TRUE(drainPosted(view).empty());
    fisSetInputBlocked(view, false);
    EXPECT_EQ(fisObjectAtPoint(view, PagePoint{4000, 4000}), nullptr);
    // A hidden button takes no clicks.
    obSetHidden(button, true);
    EXPECT_EQ(fisObjectAtPoint(view, PagePoint{2160, 1800}), nullptr);
}

TEST_F(RtPage, MouseOverAButtonClearsTheMessageLine)
{
    GmHandle button = nullptr;
    HWND view = newRtView(host, buttonForm(&button));
    fisSetStatusText(view, "old text");
    const POINT on = devPoint(view, 2160, 1800);
    SendMessageA(view, WM_MOUSEMOVE, 0, MAKELPARAM(on.x, on.y));
    char text[64];
    fisGetMsgText(text, sizeof text);
    EXPECT_STREQ(text, "");   // a button without a command text shows nothing
}

TEST_F(RtPage, QuietWindowLeavesInputAlone)
{
    GmHandle button = nullptr;
    HWND view = newRtView(host, buttonForm(&button));
    SetWindowLongPtrA(view, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(rwsQuietWndProc));
    drainPosted(view);
    const POINT on = devPoint(view, 2160, 1800);
    SendMessageA(view, WM_KEYDOWN, VK_DELETE, 0);
    SendMessageA(view, WM_CHAR, '\t', 0);
    SendMessageA(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(on.x, on.y));
    EXPECT_TRUE(drainPosted(view).empty());
    // Commands still reach the dispatcher.
    EXPECT_EQ(SendMessageA(view, WM_COMMAND, 891, 0), 0);
    EXPECT_EQ(wsGetCmdResult(view), 1);
}

TEST_F(RtPage, APressBesideEveryObjectDrawsABandUntilTheRelease)
{
    HWND view = newRtView(host, formWith(1), WS_VISIBLE);
    ASSERT_NE(view, nullptr);
    ShowWindow(host, SW_SHOW);
    UpdateWindow(view);
    drainPosted(view);
    ASSERT_EQ(fisObjectAtPoint(view, PagePoint{4000, 4000}), nullptr);
    const POINT from = devPoint(view, 4000, 4000), to = {from.x + 40, from.y + 24};
    const int16_t mode = wsGetMode(view);
    progtest::postDragRest(view, from, to);
    SendMessageA(view, WM_LBUTTONDOWN, MK_LBUTTON, progtest::packedPoint(from));
    // The band took the moves and the release off the queue and gave the
    // view its mode back.
    int left = 0;
    for (const Posted& p : drainPosted(view))
        if (p.msg >= WM_MOUSEFIRST && p.msg <= WM_MBUTTONDBLCLK && (p.msg != WM_MOUSEMOVE || (p.wp & MK_LBUTTON)))
            ++left;
    EXPECT_EQ(left, 0);
    EXPECT_EQ(wsGetMode(view), mode);
}

TEST_F(RtPage, StateCreatedAndFreedWithTheWindow)
{
    HWND view = newRtView(host, formWith(1));
    ASSERT_NE(fisGetHandle(view), nullptr);
    EXPECT_EQ(fisCurBox(view), -1);
    EXPECT_EQ(fisGetButtonFocus(view), -1);
    EXPECT_EQ(ibCount(view), 0);
    fisSetRecordName(view, "a record name longer than thirty-one characters");
    char name[32];
    EXPECT_TRUE(fisGetRecordName(view, name));
    EXPECT_STREQ(name, "a record name longer than thirt");
    fisSetRequiredMarks(view, 0);
    envSetFlags(kEnvRtHighlightRequired);
    EXPECT_TRUE(fisRequiredMarks(view));
    fisSetRequiredMarks(view, 255);
    EXPECT_FALSE(fisRequiredMarks(view));
    fisSetRequiredMarks(view, 1);
    envSetFlags(0);
    EXPECT_TRUE(fisRequiredMarks(view));
    const int32_t live = gmLiveBlocks();
    DestroyWindow(view);
    EXPECT_LT(gmLiveBlocks(), live);
}

// ---- Painting the sample form ----

namespace {
const uint32_t kHeaderBlue = 0xA0C8E0;   // the header's fill (160, 200, 224)
const uint32_t kOrangeMark = 0xFF8040;   // (255, 128, 64)
const uint32_t kBox1Green = 0x80FF80;    // (128, 255, 128)

struct RtSample : RtPage {
    HWND client = nullptr;
    HWND doc = nullptr;
    HWND view = nullptr;
    int first = kDocFirstNone;
    std::string path;
    void TearDown() override
    {
        RtPage::TearDown();
        DeleteFileA(path.c_str());
        DeleteFileA((path.substr(0, path.size() - 2) + "xlg").c_str());
    }
    void SetUp() override
    {
        RtPage::SetUp();
        ensureRtClasses();
        CLIENTCREATESTRUCT ccs = {nullptr, 0x7F00};
        client = CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 620,
                                 440, host, nullptr, GetModuleHandleA(nullptr), &ccs);
        ASSERT_NE(client, nullptr);
        ShowWindow(host, SW_SHOW);
        // A copy of its own (one per process: shards run side by side);
        // closing the window writes the form log beside it.
        char dir[MAX_PATH];
        GetTempPathA(sizeof dir, dir);
        path = std::string(dir) + "rwspage_sample" + std::to_string(GetCurrentProcessId()) + ".qz";
        CopyFileA(rtSamplePath().c_str(), path.c_str(), FALSE);
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        doc = docOpen(host, "vxkz_ws", path.c_str(), nullptr, 0, &first, false, 0);
        ASSERT_NE(doc, nullptr) << path;
        view = docGetView(doc);
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(GetWindowLongPtrA(view, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(rwsWndProc));
        // The page-window class was registered by an earlier test, under
        // the setup it had then: it takes this setup's workspace brush, as
        // the runtime's class does when its settings change.
        SetClassLongPtrA(view, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(envMakeWsBkBrush()));
        pump();
    }
    // Single pages at 25 %: the whole page and the workspace around it are
    // in view.
    void showWholePage()
    {
        SendMessageA(view, WM_COMMAND, 440, 0);
        SendMessageA(view, WM_COMMAND, 188, 0);
        pump();
    }
    int clientW() const
    {
        RECT r;
        GetClientRect(view, &r);
        return r.right;
    }
    int clientH() const
    {
        RECT r;
        GetClientRect(view, &r);
        return r.bottom;
    }
};
}  // namespace

TEST_F(RtSample, BorderedWhitePageWithTheMarkAndTheHeader)
{
    showWholePage();
    Dib32 d(clientW(), clientH());
    captureView(view, d);
    const POINT mark = devPoint(view, 6120, 4320);
    ASSERT_TRUE(mark.x > 0 && mark.x < d.w && mark.y > 0 && mark.y < d.h) << mark.x << "," << mark.y;
    EXPECT_EQ(d.at(mark.x, mark.y), kOrangeMark);
    EXPECT_GT(d.count(kHeaderBlue), 100);
    EXPECT_EQ(d.count(kBox1Green), 0);
    // The page's top-left corner inside is white; left of the page the
    // workspace colour shows; the shadow right of the page is the frame colour.
    const POINT corner = devPoint(view, 0, 0);
    ASSERT_GT(corner.x, 3);
    EXPECT_EQ(d.at(corner.x + 3, corner.y + 3), 0xFFFFFFu);
    const uint32_t ws = envGetWsBkColor();
    const uint32_t wsRgb = (GetRValue(ws) << 16) | (GetGValue(ws) << 8) | GetBValue(ws);
    EXPECT_EQ(d.at(corner.x - 2, corner.y + 20), wsRgb);
    const COLORREF fc = envGetWsFrameColor();
    const uint32_t frameRgb = (GetRValue(fc) << 16) | (GetGValue(fc) << 8) | GetBValue(fc);
    EXPECT_GT(d.count(frameRgb), 50);
}

TEST_F(RtSample, WithoutBorderTheWholeWindowIsPageColoured)
{
    showWholePage();
    envSetFlags(kEnvRtNoPageBorder);
    Dib32 d(clientW(), clientH());
    captureView(view, d);
    const POINT corner = devPoint(view, 0, 0);
    ASSERT_GT(corner.x, 3);
    EXPECT_EQ(d.at(corner.x - 2, corner.y + 20), 0xFFFFFFu);
    EXPECT_EQ(d.at(1, 1), 0xFFFFFFu);
    const POINT mark = devPoint(view, 6120, 4320);
    EXPECT_EQ(d.at(mark.x, mark.y), kOrangeMark);
}

TEST_F(RtSample, MarginsOutlinedOnlyWhenAsked)
{
    Dib32 plain(clientW(), clientH());
    captureView(view, plain);
    envSetFlags(kEnvRtHighlightMargin);
    Dib32 margins(clientW(), clientH());
    captureView(view, margins);
    EXPECT_GT(margins.count(kPgGuideColor), plain.count(kPgGuideColor) + 20);
}

TEST_F(RtSample, PrintingModeOnlyOwesARepaint)
{
    wsSetModeWord(view, kRwsModePrinting);
    Dib32 d(clientW(), clientH(), 0x123456);
    rwsPaintOn(view, d.dc, nullptr);
    EXPECT_EQ(d.count(0x123456), d.w * d.h);
    EXPECT_TRUE(wsIsRepaintOwed(view));
    wsSetModeWord(view, kRwsModeEntry);
}

TEST_F(RtSample, CtrlPageDownShowsPageTwo)
{
    SetFocus(view);
    setKeys(true, false);
    SendMessageA(view, WM_KEYDOWN, VK_NEXT, 0);
    setKeys(false, false);
    pump();
    EXPECT_EQ(wsGetCurPageIndex(view), 1);
    EXPECT_EQ(wsGetCmdResult(view), 1);
    EXPECT_EQ(fisGetCmdResult(view), 1);
    Dib32 d(clientW(), clientH());
    captureView(view, d);
    EXPECT_GT(d.count(kBox1Green), 100);
    EXPECT_EQ(d.count(kHeaderBlue), 0);
}

TEST_F(RtSample, ContinuousStyleShowsTheNextPagesTopEdge)
{
    SendMessageA(view, WM_COMMAND, 442, 0);
    ASSERT_EQ(wsGetScrollStyle(view), 2);
    // Zoomed out far enough, the next page appears below the first.
    SendMessageA(view, WM_COMMAND, 188, 0);   // 25 %
    pump();
    Dib32 d(clientW(), clientH());
    captureView(view, d);
    PageRect page = {0, 0, 0, 0};
    pgGetPageRect(wsGetCurPage(view), &page);
    const POINT below = devPoint(view, page.right / 2, page.bottom + 720);
    ASSERT_LT(below.y + 2, d.h);
    const POINT bottom = devPoint(view, page.right / 2, page.bottom);
    // Between the pages the workspace shows; a little lower the next page.
    bool nextPage = false;
    for (int y = bottom.y + 2; y < d.h && !nextPage; ++y) nextPage = d.at(below.x, y) == 0xFFFFFFu;
    EXPECT_TRUE(nextPage);
}

TEST_F(RtSample, WindowWithoutStatePaintsNothing)
{
    Dib32 d(100, 100, 0x123456);
    rwsPaintOn(host, d.dc, nullptr);
    EXPECT_EQ(d.count(0x123456), 100 * 100);
}

namespace {
std::vector<WPARAM> g_frameDrops;
WNDPROC g_hostProc = nullptr;
LRESULT CALLBACK noteDrops(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_DROPFILES) {
        g_frameDrops.push_back(wp);
        DragFinish(reinterpret_cast<HDROP>(wp));
        return 0;
    }
    return CallWindowProcA(g_hostProc, w, msg, wp, lp);
}

// A drop handle naming one file, as the shell hands it over.
HDROP dropOf(const std::string& name, POINT at)
{
    const size_t size = sizeof(DROPFILES) + name.size() + 2;
    HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    DROPFILES* df = static_cast<DROPFILES*>(GlobalLock(g));
    df->pFiles = sizeof(DROPFILES);
    df->pt = at;
    memcpy(reinterpret_cast<char*>(df) + sizeof(DROPFILES), name.c_str(), name.size());
    GlobalUnlock(g);
    return static_cast<HDROP>(g);
}
}  // namespace

TEST_F(RtPage, DropsGoToTheFrameWithShiftAndElseNeedABox)
{
    HWND view = newRtView(host, formWith(1));
    g_hostProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(host, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(noteDrops)));
    g_frameDrops.clear();
    drainPosted(view);
    // Without a box under the point nothing happens.
    SendMessageA(view, WM_DROPFILES, reinterpret_cast<WPARAM>(dropOf("C:\\a.qz", POINT{20, 20})), 0);
    EXPECT_TRUE(g_frameDrops.empty());
    EXPECT_TRUE(drainPosted(view).empty());
    SendMessageA(view, WM_DROPFILES, reinterpret_cast<WPARAM>(dropOf(std::string(600, 'x'), POINT{20, 20})), 0);
    EXPECT_TRUE(g_frameDrops.empty());
    // With Shift the frame opens them.
    setKeys(false, true);
    HDROP drop = dropOf("C:\\b.qz", POINT{20, 20});
    SendMessageA(view, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
    setKeys(false, false);
    ASSERT_EQ(g_frameDrops.size(), 1u);
    EXPECT_EQ(g_frameDrops[0], reinterpret_cast<WPARAM>(drop));
    SetWindowLongPtrA(host, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_hostProc));
}

TEST_F(RtPage, CurrentButtonObjectGetsItsFocusFrame)
{
    GmHandle button = nullptr;
    HWND view = newRtView(host, buttonForm(&button));
    Dib32 before(400, 300, 0xFFFFFF);
    captureView(view, before);
    fisSetCurObj(view, button);
    Dib32 after(400, 300, 0xFFFFFF);
    captureView(view, after);
    // The dotted frame inverts pixels along the button's edge.
    const POINT edge = devPoint(view, 1440, 1800);
    int changed = 0;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -3; dy <= 3; ++dy)
            if (before.at(edge.x + dx, edge.y + dy) != after.at(edge.x + dx, edge.y + dy)) ++changed;
    EXPECT_GT(changed, 0);
}
