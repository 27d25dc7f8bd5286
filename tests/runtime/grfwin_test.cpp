// The graph window as a real window: its size from the chart, the chart
// following the client area down to 20 points (below that it keeps its
// size), its pixels after a resize, the popup's items, "No graph to work
// on", Save To Object Library into a new library, Modify Graph through the chart's property sheet (OK stores, Cancel
// keeps), and Close freeing the chart.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <string>
#include <vector>
#include "editing/clipfmt.h"
#include "foundation/fldlg.h"
#include "foundation/wnd.h"
#include "graphics/grfdata.h"
#include "graphics/grfnew.h"
#include "model/objgeom.h"
#include "runtime/grfwin.h"
#include "store/olb.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"
#include "tests/support/cliplock.h"

namespace {
const DWORD kStyle = WS_POPUP | WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

// A bar chart of 5 by 4 inches at (720, 360): the window moves it to (0, 0).
GmHandle barChart()
{
    const PageRect r = {720, 360, 720 + 7200, 360 + 5760};
    return grfCreateFromText(&r, kGrfBar, "1\r\n2\r\n3\r\n", "", "Qty", "");
}

PageRect chartRect(HWND w)
{
    PageRect r = {-1, -1, -1, -1};
    if (GmHandle c = grfwinGetChart(w)) obGetRect(c, &r);
    return r;
}

std::string rectText(const PageRect& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// The window resized so that its client area is cx by cy pixels.
void sizeClient(HWND w, int cx, int cy)
{
    RECT r = {0, 0, cx, cy};
    AdjustWindowRectEx(&r, kStyle, FALSE, 0);
    SetWindowPos(w, HWND_TOPMOST, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOACTIVATE);
}

void pumpQueue()
{
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

// Non-white pixels of the client columns [x0, x1) as the screen shows them.
int inkInColumns(HWND w, int x0, int x1)
{
    RECT c;
    GetClientRect(w, &c);
    HDC dc = GetDC(w);
    int n = 0;
    for (int y = 0; y < c.bottom; y += 2)
        for (int x = x0; x < x1 && x < c.right; x += 2) n += (GetPixel(dc, x, y) & 0xFFFFFF) != 0xFFFFFF;
    ReleaseDC(w, dc);
    return n;
}

// The library file box answers with one path.
std::string g_library;
BOOL answerLibrary(bool, OPENFILENAMEA* ofn)
{
    strcpy(ofn->lpstrFile, g_library.c_str());
    return TRUE;
}

std::vector<std::string> libraryNames(const std::string& path)
{
    std::vector<std::string> out;
    int code = 0;
    GmHandle hdr = olbReadHdrFile(nullptr, path.c_str(), &code);
    if (!hdr) return out;
    {
        GmLock<unsigned char> p(hdr);
        const LibEntry* e = reinterpret_cast<const LibEntry*>(p.get() + kOlbHeadSize);
        for (int32_t i = 0; i < olbHdrSlots(hdr); ++i)
            if (olbEntryIsValid(&e[i])) out.push_back(std::string(e[i].name, strnlen(e[i].name, 32)));
    }
    gmFree(hdr);
    return out;
}

struct GraphWindow : testing::Test {
    void SetUp() override { ASSERT_TRUE(grfwinRegister(GetModuleHandleA(nullptr))); }
    void TearDown() override
    {
        if (IsWindow(w)) SendMessageA(w, WM_CLOSE, 0, 0);
    }
    MsgRecorder boxes;
    HWND w = nullptr;
};
}  // namespace

TEST_F(GraphWindow, TakesTheChartsSizeAtTheOrigin)
{
    w = grfwinCreate(nullptr, 10, 20, 0, 0, barChart());
    ASSERT_NE(nullptr, w);
    char cls[32] = "", title[32] = "";
    GetClassNameA(w, cls, sizeof cls);
    GetWindowTextA(w, title, sizeof title);
    EXPECT_STREQ("graphwin", cls);
    EXPECT_STREQ("Graph", title);
    EXPECT_TRUE(IsWindowVisible(w));
    RECT c;
    GetClientRect(w, &c);
    // 5 by 4 inches at 96 pixels an inch.
    EXPECT_EQ(480, c.right);
    EXPECT_EQ(384, c.bottom);
    EXPECT_EQ("0,0,7200,5760", rectText(chartRect(w)));
    EXPECT_EQ(0u, boxes.count());
}

TEST_F(GraphWindow, WithoutAChartTheGivenSizeOr300By200)
{
    struct Case {
        int cx, cy, wantX, wantY;
    };
    for (const Case& k : {Case{0, 0, 300, 200}, Case{250, 150, 250, 150}}) {
        HWND g = grfwinCreate(nullptr, 0, 0, k.cx, k.cy, nullptr);
        ASSERT_NE(nullptr, g);
        RECT c;
        GetClientRect(g, &c);
        EXPECT_EQ(k.wantX, c.right) << k.cx;
        EXPECT_EQ(k.wantY, c.bottom) << k.cx;
        EXPECT_EQ(nullptr, grfwinGetChart(g));
        EXPECT_EQ(nullptr, grfwinBuildMenu(g));
        // A right click says there is nothing to work on.
        SendMessageA(g, WM_RBUTTONUP, 0, MAKELPARAM(10, 10));
        ASSERT_EQ(1u, boxes.count());
        EXPECT_EQ("No graph to work on", boxes.last().text);
        EXPECT_TRUE(boxes.last().type & MB_ICONINFORMATION);
        boxes.clear();
        SendMessageA(g, WM_CLOSE, 0, 0);
        EXPECT_FALSE(IsWindow(g));
    }
}

TEST_F(GraphWindow, ResizingSetsTheChartDownToTwentyPoints)
{
    w = grfwinCreate(nullptr, 0, 0, 0, 0, barChart());
    ASSERT_NE(nullptr, w);
    // Client pixels → the chart's rectangle in page units (15 a pixel at
    // 96 pixels an inch); below 400 units (20 points) on either side the
    // chart keeps the size it had.
    struct Case {
        int cx, cy;
        const char* want;
    };
    const Case real[] = {
        {600, 300, "0,0,9000,4500"},
        {400, 10, "0,0,9000,4500"},    // 150 units high
        {400, 26, "0,0,9000,4500"},    // 390
        {400, 27, "0,0,6000,405"},     // 405
        {480, 384, "0,0,7200,5760"},
    };
    for (const Case& k : real) {
        sizeClient(w, k.cx, k.cy);
        RECT c;
        GetClientRect(w, &c);
        ASSERT_EQ(k.cy, c.bottom) << k.cx << "x" << k.cy;
        EXPECT_EQ(k.want, rectText(chartRect(w))) << k.cx << "x" << k.cy;
    }
    // Narrower than a frame can be dragged: the size messages themselves.
    const Case sent[] = {
        {20, 300, "0,0,7200,5760"},    // 300 units wide
        {26, 300, "0,0,7200,5760"},
        {27, 27, "0,0,405,405"},
        {300, 200, "0,0,4500,3000"},
    };
    for (const Case& k : sent) {
        SendMessageA(w, WM_SIZE, SIZE_RESTORED, MAKELPARAM(k.cx, k.cy));
        EXPECT_EQ(k.want, rectText(chartRect(w))) << k.cx << "x" << k.cy;
    }
    // Minimised: nothing changes.
    SendMessageA(w, WM_SIZE, SIZE_MINIMIZED, MAKELPARAM(0, 0));
    EXPECT_EQ("0,0,4500,3000", rectText(chartRect(w)));
}

TEST_F(GraphWindow, AWiderWindowDrawsTheChartAcrossIt)
{
    w = grfwinCreate(nullptr, 0, 0, 0, 0, barChart());
    ASSERT_NE(nullptr, w);
    SetWindowPos(w, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    UpdateWindow(w);
    pumpQueue();
    // 480 wide: the columns from 520 on are outside the window.
    EXPECT_GT(inkInColumns(w, 0, 480), 0);
    sizeClient(w, 720, 384);
    UpdateWindow(w);
    pumpQueue();
    // The chart now reaches the new right part: its frame and bars.
    EXPECT_EQ("0,0,10800,5760", rectText(chartRect(w)));
    EXPECT_GT(inkInColumns(w, 600, 720), 0);
}

TEST_F(GraphWindow, PopupItemsAndCopy)
{
    ClipboardTestLock lock;
    w = grfwinCreate(nullptr, 0, 0, 0, 0, barChart());
    ASSERT_NE(nullptr, w);
    HMENU m = grfwinBuildMenu(w);
    ASSERT_NE(nullptr, m);
    ASSERT_EQ(3, GetMenuItemCount(m));
    const struct {
        int id;
        const char* text;
    } items[] = {{100, "&Save To Object Library"}, {101, "&Copy to Clipboard"}, {102, "&Modify Graph"}};
    for (int i = 0; i < 3; ++i) {
        char buf[64] = "";
        GetMenuStringA(m, i, buf, sizeof buf, MF_BYPOSITION);
        EXPECT_EQ(items[i].id, static_cast<int>(GetMenuItemID(m, i)));
        EXPECT_STREQ(items[i].text, buf);
    }
    DestroyMenu(m);
    ASSERT_TRUE(clipInit(nullptr));
    ASSERT_TRUE(testOpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    SendMessageA(w, WM_COMMAND, kGrfWinCopy, 0);
    EXPECT_TRUE(IsClipboardFormatAvailable(clipObjFormat()));
    // An unknown command is not the window's.
    EXPECT_FALSE(grfwinCommand(w, 103));
}

TEST_F(GraphWindow, ModifyGraphOpensTheChartsSheetOkStoresCancelKeeps)
{
    w = grfwinCreate(nullptr, 0, 0, 0, 0, barChart());
    ASSERT_NE(nullptr, w);
    std::string caption;
    {
        DialogDriver d({DlgStep()
                            .run([&](HWND s) {
                                char buf[64] = "";
                                GetWindowTextA(s, buf, sizeof buf);
                                caption = buf;
                                PropSheet_SetCurSel(s, nullptr, 2);
                            })
                            .press(0),
                        DlgStep()
                            .run([](HWND s) { SetDlgItemTextA(PropSheet_GetCurrentPageHwnd(s), 132, "Stock"); })
                            .press(IDOK)});
        SendMessageA(w, WM_COMMAND, kGrfWinModify, 0);
        EXPECT_FALSE(d.overran());
    }
    EXPECT_EQ("Bar Chart Properties", caption);
    ASSERT_TRUE(IsWindow(w));
    GmHandle c = grfwinGetChart(w);
    ASSERT_NE(nullptr, c);
    {
        GmLock<ObjRec> r(c);
        const char* t = grfTagText(r.get(), kGrfTagTop);
        EXPECT_STREQ("Stock", t ? t : "(none)");
    }

    // Cancel after an edit: the same chart, byte for byte.
    const uint32_t size = gmSize(c);
    std::string before;
    {
        GmLock<char> p(c);
        before.assign(p.get(), size);
    }
    {
        DialogDriver d({DlgStep()
                            .run([](HWND s) {
                                PropSheet_SetCurSel(s, nullptr, 2);
                                SetDlgItemTextA(PropSheet_GetCurrentPageHwnd(s), 132, "Other");
                            })
                            .press(IDCANCEL)});
        SendMessageA(w, WM_COMMAND, kGrfWinModify, 0);
        EXPECT_FALSE(d.overran());
    }
    EXPECT_EQ(c, grfwinGetChart(w));
    {
        GmLock<char> p(c);
        EXPECT_EQ(before, std::string(p.get(), gmSize(c)));
    }
    EXPECT_EQ(0u, boxes.count());
}

TEST_F(GraphWindow, CloseFreesTheChartAndTheRecord)
{
    LeakCheck leaks;
    HWND g = grfwinCreate(nullptr, 0, 0, 0, 0, barChart());
    ASSERT_NE(nullptr, g);
    EXPECT_NE(0, GetWindowLongPtrA(g, kGrfWinRecordLong));
    SendMessageA(g, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(g));
    EXPECT_EQ(0, leaks.delta());
}

TEST_F(GraphWindow, SaveToObjectLibraryStoresTheChartUnderTheNameGiven)
{
    char dir[MAX_PATH] = "";
    GetTempPathA(sizeof dir, dir);
    g_library = std::string(dir) + "grfwin_test.olb";
    DeleteFileA(g_library.c_str());
    const FlDialogRunFn old = flSetDialogRunner(answerLibrary);
    w = grfwinCreate(nullptr, 0, 0, 0, 0, barChart());
    ASSERT_NE(nullptr, w);
    std::string caption;
    {
        DialogDriver d({DlgStep()
                            .run([&](HWND dlg) {
                                char t[64] = "";
                                GetWindowTextA(dlg, t, sizeof t);
                                caption = t;
                            })
                            .set(105, "Qty graph")
                            .press(IDOK)});
        SendMessageA(w, WM_COMMAND, kGrfWinSave, 0);
        EXPECT_FALSE(d.overran());
    }
    flSetDialogRunner(old);
    EXPECT_EQ("Save Object To Library", caption);
    EXPECT_EQ(std::vector<std::string>{"Qty graph"}, libraryNames(g_library));
    // The window keeps its chart.
    EXPECT_NE(nullptr, grfwinGetChart(w));
    DeleteFileA(g_library.c_str());
}
