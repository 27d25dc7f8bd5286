// The page view's mapping in use, its scroll origin and snapping a
// rectangle's corner to its grid, on real page views.
#include "foundation/mwrec.h"
#include "model/envsetup.h"
#include "model/pg.h"
#include "tests/workspace/wstest_util.h"
#include "workspace/envview.h"
#include "workspace/rulpair.h"
#include "workspace/wsorigin.h"
#include "workspace/wsstate.h"
#include "workspace/wszoom.h"

namespace {
struct OriginView : testing::Test {
    HWND host = nullptr, view = nullptr;
    MappingState saved = {};
    void SetUp() override
    {
        dcSaveMapping(&saved);
        envLoadRecords(nullptr);   // the set-up records with their defaults
        envSetZoomCode(-1);
        envSetZoom(100);
        host = newHost();
        view = newView(host);
        ASSERT_NE(view, nullptr);
        wsAttachForm(view, formWith(1), 0);
    }
    void TearDown() override
    {
        DestroyWindow(host);
        envFreeRecords();
        dcRestoreMapping(&saved);
    }
};

LRESULT CALLBACK originFrameProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, msg, wp, lp); }

// A frame with its records whose MDI client shows one document: that
// document's page view is the active one while the frame is the program's.
struct ActiveFrame {
    HWND frame = nullptr, client = nullptr, doc = nullptr, previous = nullptr;
    bool ownRulers = false;
    ActiveFrame()
    {
        // The document makes the form's rulers.
        WNDCLASSA ruler = {};
        ownRulers = !GetClassInfoA(GetModuleHandleA(nullptr), "qz_ruler", &ruler);
        if (ownRulers) rulRegisterClasses(GetModuleHandleA(nullptr));
        WNDCLASSA wc = {};
        wc.lpfnWndProc = originFrameProc;
        wc.cbWndExtra = kMwExtraBytes;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "OriginTestFrame";
        RegisterClassA(&wc);
        frame = CreateWindowA("OriginTestFrame", "", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 640, 480,
                              nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        CLIENTCREATESTRUCT ccs = {nullptr, 0x7F00};
        client = CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 620, 440,
                                 frame, nullptr, GetModuleHandleA(nullptr), &ccs);
        mwCreateFrameInfo(frame);
        mwSetMDIClient(frame, client);
        previous = mwGetFrame();
        mwSetFrame(frame);
        doc = docCreateWindow(frame, client, "vxqz_ws", "a.qz", nullptr);
    }
    ~ActiveFrame()
    {
        mwSetFrame(previous);
        mwFreeFrameInfo(frame);
        DestroyWindow(frame);
        UnregisterClassA("OriginTestFrame", GetModuleHandleA(nullptr));
        if (ownRulers) {
            UnregisterClassA("qz_ruler", GetModuleHandleA(nullptr));
            UnregisterClassA("qz_rulerbtn", GetModuleHandleA(nullptr));
        }
    }
};
}  // namespace

TEST_F(OriginView, ScrollOriginIsTheViewRecordsAndSelectsTheMapping)
{
    dcSetScrollOrg(0, 0);
    wsSetScrollOrigin(view, 30, 45);
    int32_t x = -1, y = -1;
    EXPECT_EQ(wsGetScrollOrigin(view, &x, &y), 1);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 45);
    MappingState* m = wsLockView(view);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->scrollOrgX, 30);
    EXPECT_EQ(m->scrollOrgY, 45);
    wsUnlockView(view);
    // Selected: one inch at 100 % and 96 dpi is 96 pixels, less the origin.
    dcGetScrollOrg(&x, &y);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 45);
    EXPECT_EQ(dcPageToDevX(1440), 66);
    EXPECT_EQ(dcPageToDevY(1440), 51);
    // Another window has no origin and takes none.
    wsSetScrollOrigin(host, 5, 6);
    wsSetScrollOrigin(nullptr, 5, 6);
    EXPECT_EQ(wsGetScrollOrigin(host, &x, &y), 0);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(wsGetScrollOrigin(nullptr, nullptr, nullptr), 0);
    dcGetScrollOrg(&x, &y);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 45);
}

TEST_F(OriginView, UseMappingBracketsDrawingIntoAnotherView)
{
    ASSERT_NE(mwGetActiveWs(), view);
    wsSetZoomPercent(view, 200);
    wsSetScrollOrigin(view, 30, 40);
    // The mapping in use: another view's, at 50 % scrolled to (7, 9).
    dcSetZoom(nullptr, 50);
    dcSetScrollOrg(7, 9);
    wsUseMapping(view, 1);
    int32_t x = 0, y = 0;
    EXPECT_EQ(dcGetZoom(), 200);
    dcGetScrollOrg(&x, &y);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 40);
    EXPECT_EQ(dcPageToDevX(1440), 162);
    wsUseMapping(view, 0);
    EXPECT_EQ(dcGetZoom(), 50);
    dcGetScrollOrg(&x, &y);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 9);
    EXPECT_EQ(dcPageToDevX(1440), 41);
    // Without page-view state nothing is pushed or selected.
    wsUseMapping(host, 1);
    EXPECT_EQ(dcGetZoom(), 50);
}

TEST_F(OriginView, TheActiveViewOnlySelectsItsMapping)
{
    ActiveFrame f;
    HWND active = docGetView(f.doc);
    ASSERT_NE(active, nullptr);
    ASSERT_EQ(mwGetActiveWs(), active);
    wsAttachForm(active, formWith(1), 0);
    wsSetZoomPercent(active, 200);
    wsSetScrollOrigin(active, 30, 40);
    dcSetZoom(nullptr, 50);
    dcSetScrollOrg(7, 9);
    wsUseMapping(active, 1);
    EXPECT_EQ(dcGetZoom(), 200);
    // Nothing was pushed, so nothing is popped: the view's mapping stays.
    wsUseMapping(active, 0);
    EXPECT_EQ(dcGetZoom(), 200);
    int32_t x = 0, y = 0;
    dcGetScrollOrg(&x, &y);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 40);
}

TEST_F(OriginView, SnapMovesTheWholeRectangleByItsCorner)
{
    struct Case {
        bool snap;
        int16_t divisions;
        int16_t zoom;
        PageRect in, out;
        int moved;
    } cases[] = {
        {true, 16, 100, {1000, 1000, 3000, 2000}, {990, 990, 2990, 1990}, 1},   // a grid of 90
        {true, 16, 100, {1440, 720, 3000, 2000}, {1440, 720, 3000, 2000}, 0},   // already on it
        {true, 4, 200, {1000, 100, 1500, 400}, {1080, 0, 1580, 300}, 1},        // a grid of 360
        {false, 16, 100, {1000, 1000, 3000, 2000}, {1000, 1000, 3000, 2000}, 0},
        {true, 0, 100, {1000, 1000, 3000, 2000}, {1000, 1000, 3000, 2000}, 0},
    };
    for (const Case& c : cases) {
        wsSetSnap(view, c.snap);
        pgSetSnapDivs(wsGetState(view), c.divisions);
        wsSetZoomPercent(view, c.zoom);
        wsSetUnit(view, kUnitInches);
        // The grid counts from the page's corner, not the window's.
        wsSetScrollOrigin(view, 10, 7);
        PageRect r = c.in;
        EXPECT_EQ(wsSnapRectOrigin(view, &r), c.moved) << c.in.left << " at " << c.zoom;
        EXPECT_EQ(r.left, c.out.left) << c.in.left << " at " << c.zoom;
        EXPECT_EQ(r.top, c.out.top) << c.in.left << " at " << c.zoom;
        EXPECT_EQ(r.right, c.out.right) << c.in.left << " at " << c.zoom;
        EXPECT_EQ(r.bottom, c.out.bottom) << c.in.left << " at " << c.zoom;
    }
    PageRect r = {1000, 1000, 3000, 2000};
    EXPECT_EQ(wsSnapRectOrigin(host, &r), 0);
    EXPECT_EQ(wsSnapRectOrigin(nullptr, &r), 0);
    EXPECT_EQ(wsSnapRectOrigin(view, nullptr), 0);
    EXPECT_EQ(r.left, 1000);
}
