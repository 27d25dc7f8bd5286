// The frame's splitters: the pure seam moves, and a test frame with real
// child windows for the seams, the cursors, the tracking capture and drags
// fed point by point; the frame procedure's rows without a splitter.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "designer/mwframe.h"
#include "foundation/mwrec.h"
#include "shell/mwsplit.h"

namespace {
std::string rectStr(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// A frame with its records and, in its client area: a pane at the left
// (0..100), beside it an upper window (104..400, 0..100) above the MDI
// client slot (104..400, 104..300).
struct SplitFrame {
    HWND frame = nullptr, pane = nullptr, upper = nullptr, client = nullptr;
    explicit SplitFrame(bool registerSplitters = true)
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.cbWndExtra = kMwExtraBytes;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "SplitTestFrame";
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        RegisterClassA(&wc);
        RECT outer = {0, 0, 400, 300};
        AdjustWindowRect(&outer, WS_OVERLAPPEDWINDOW, FALSE);
        frame = CreateWindowA("SplitTestFrame", "", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 50, 50,
                              outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
        pane = child(0, 0, 100, 300);
        upper = child(104, 0, 296, 100);
        client = child(104, 104, 296, 196);
        mwCreateFrameInfo(frame);
        mwSetMDIClient(frame, client);
        if (registerSplitters) {
            mwSetSplitPaneH(frame, pane);
            mwSetSplitPaneV(frame, upper, client);
        }
        ShowWindow(frame, SW_SHOWNOACTIVATE);
    }
    ~SplitFrame()
    {
        if (GetCapture() == frame) ReleaseCapture();
        mwFreeFrameInfo(frame);
        DestroyWindow(frame);
    }
    HWND child(int x, int y, int w, int h)
    {
        return CreateWindowA("STATIC", "", WS_CHILD | WS_VISIBLE, x, y, w, h, frame, nullptr, nullptr, nullptr);
    }
    RECT at(HWND w) const
    {
        RECT r;
        GetWindowRect(w, &r);
        MapWindowPoints(nullptr, frame, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
};
}  // namespace

TEST(FrameSplitMoves, SideBySideKeepFortyPixels)
{
    struct Case {
        int d;
        int moved;
        const char* left;
        const char* right;
    } cases[] = {
        {30, 30, "0,0,130,50", "134,0,300,50"},
        {-30, -30, "0,0,70,50", "74,0,300,50"},
        {-60, -60, "0,0,40,50", "44,0,300,50"},     // the left one exactly 40
        {-61, -60, "0,0,40,50", "44,0,300,50"},     // stops there
        {-500, -60, "0,0,40,50", "44,0,300,50"},
        {156, 156, "0,0,256,50", "260,0,300,50"},   // the right one exactly 40
        {200, 156, "0,0,256,50", "260,0,300,50"},
        {0, 0, "0,0,100,50", "104,0,300,50"},
    };
    for (const Case& c : cases) {
        RECT l = {0, 0, 100, 50}, r = {104, 0, 300, 50};
        EXPECT_EQ(c.moved, mwSplitMoveH(&l, &r, c.d, kMwSplitMinWidth)) << c.d;
        EXPECT_EQ(c.left, rectStr(l)) << c.d;
        EXPECT_EQ(c.right, rectStr(r)) << c.d;
    }
    // A window already narrower than the minimum may grow but never shrink.
    RECT l = {0, 0, 30, 50}, r = {34, 0, 300, 50};
    EXPECT_EQ(0, mwSplitMoveH(&l, &r, -5, 40));
    EXPECT_EQ(10, mwSplitMoveH(&l, &r, 10, 40));
    EXPECT_EQ("0,0,40,50", rectStr(l));
    EXPECT_EQ(0, mwSplitMoveH(nullptr, &r, 10, 40));
}

TEST(FrameSplitMoves, StackedKeepTwentyPixels)
{
    struct Case {
        int d;
        int moved;
        const char* upper;
        const char* lower;
    } cases[] = {
        {10, 10, "0,0,50,110", "0,114,50,200"},
        {-80, -80, "0,0,50,20", "0,24,50,200"},
        {-81, -80, "0,0,50,20", "0,24,50,200"},
        {76, 76, "0,0,50,176", "0,180,50,200"},
        {90, 76, "0,0,50,176", "0,180,50,200"},
    };
    for (const Case& c : cases) {
        RECT u = {0, 0, 50, 100}, lo = {0, 104, 50, 200};
        EXPECT_EQ(c.moved, mwSplitMoveV(&u, &lo, c.d, kMwSplitMinHeight)) << c.d;
        EXPECT_EQ(c.upper, rectStr(u)) << c.d;
        EXPECT_EQ(c.lower, rectStr(lo)) << c.d;
    }
}

TEST(FrameSplitMoves, SeamIsTheGapBetweenTheRectangles)
{
    RECT gap;
    ASSERT_TRUE(mwSplitSeamRect(RECT{0, 0, 100, 300}, RECT{104, 104, 400, 300}, true, &gap));
    EXPECT_EQ("100,104,104,300", rectStr(gap));
    // Either order.
    ASSERT_TRUE(mwSplitSeamRect(RECT{104, 104, 400, 300}, RECT{0, 0, 100, 300}, true, &gap));
    EXPECT_EQ("100,104,104,300", rectStr(gap));
    ASSERT_TRUE(mwSplitSeamRect(RECT{104, 0, 400, 100}, RECT{104, 104, 400, 300}, false, &gap));
    EXPECT_EQ("104,100,400,104", rectStr(gap));
    // Touching or overlapping windows leave no seam.
    EXPECT_FALSE(mwSplitSeamRect(RECT{0, 0, 100, 50}, RECT{100, 0, 200, 50}, true, &gap));
    EXPECT_FALSE(mwSplitSeamRect(RECT{0, 0, 100, 50}, RECT{0, 40, 100, 90}, false, &gap));
}

TEST(FrameSplitters, SeamsAndTheirCursors)
{
    SplitFrame f;
    ASSERT_NE(nullptr, f.client);
    EXPECT_TRUE(mwSplitIsRegistered(f.frame));
    struct Case {
        int x, y, seam;
    } cases[] = {{101, 150, kMwSeamH}, {100, 299, kMwSeamH}, {103, 104, kMwSeamH}, {200, 101, kMwSeamV},
                 {104, 103, kMwSeamV}, {399, 100, kMwSeamV}, {50, 50, kMwSeamNone}, {104, 150, kMwSeamNone},
                 {101, 50, kMwSeamNone}};   // beside the pane but above the client: no gap between the two
    for (const Case& c : cases) EXPECT_EQ(c.seam, mwSplitHitTest(f.frame, POINT{c.x, c.y})) << c.x << "," << c.y;
    EXPECT_EQ(LoadCursor(nullptr, IDC_SIZEWE), mwSplitCursor(kMwSeamH));
    EXPECT_EQ(LoadCursor(nullptr, IDC_SIZENS), mwSplitCursor(kMwSeamV));
}

TEST(FrameSplitters, TrackingTakesTheMouseOverASeamOnly)
{
    SplitFrame f;
    HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    SetCursor(arrow);
    mwWndProc(f.frame, WM_MOUSEMOVE, 0, MAKELPARAM(102, 200));
    EXPECT_EQ(f.frame, GetCapture());
    EXPECT_EQ(LoadCursor(nullptr, IDC_SIZEWE), GetCursor());
    mwWndProc(f.frame, WM_MOUSEMOVE, 0, MAKELPARAM(300, 102));
    EXPECT_EQ(f.frame, GetCapture());
    EXPECT_EQ(LoadCursor(nullptr, IDC_SIZENS), GetCursor());
    // Off both seams: the mouse goes back with the cursor it had.
    mwWndProc(f.frame, WM_MOUSEMOVE, 0, MAKELPARAM(300, 200));
    EXPECT_NE(f.frame, GetCapture());
    EXPECT_EQ(arrow, GetCursor());
    // A right click over a seam only ends the tracking.
    mwWndProc(f.frame, WM_MOUSEMOVE, 0, MAKELPARAM(102, 200));
    ASSERT_EQ(f.frame, GetCapture());
    mwWndProc(f.frame, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(102, 200));
    EXPECT_NE(f.frame, GetCapture());
    EXPECT_EQ("0,0,100,300", rectStr(f.at(f.pane)));
}

TEST(FrameSplitters, DraggingTheFirstSeamMovesThePaneAndTheStack)
{
    SplitFrame f;
    MwSplitDrag drag;
    ASSERT_TRUE(mwSplitDragBegin(f.frame, POINT{102, 200}, &drag));
    EXPECT_EQ(kMwSeamH, drag.seam);
    EXPECT_EQ(30, mwSplitDragTo(&drag, POINT{132, 180}));
    EXPECT_EQ("0,0,130,300", rectStr(f.at(f.pane)));
    EXPECT_EQ("134,104,400,300", rectStr(f.at(f.client)));
    // The window above the client takes its new left edge.
    EXPECT_EQ("134,0,400,100", rectStr(f.at(f.upper)));
    // Too far left: the pane stops at 40 and stays there however far the
    // pointer goes; coming back the seam follows it again.
    EXPECT_EQ(-90, mwSplitDragTo(&drag, POINT{0, 180}));
    EXPECT_EQ("0,0,40,300", rectStr(f.at(f.pane)));
    EXPECT_EQ("44,104,400,300", rectStr(f.at(f.client)));
    EXPECT_EQ("44,0,400,100", rectStr(f.at(f.upper)));
    EXPECT_EQ(0, mwSplitDragTo(&drag, POINT{-50, 180}));
    EXPECT_EQ(10, mwSplitDragTo(&drag, POINT{52, 180}));
    EXPECT_EQ("0,0,50,300", rectStr(f.at(f.pane)));
    // Too far right: the client keeps 40.
    mwSplitDragTo(&drag, POINT{390, 180});
    EXPECT_EQ("0,0,356,300", rectStr(f.at(f.pane)));
    EXPECT_EQ("360,104,400,300", rectStr(f.at(f.client)));
}

TEST(FrameSplitters, DraggingTheSecondSeamKeepsTwentyPixels)
{
    SplitFrame f;
    MwSplitDrag drag;
    ASSERT_TRUE(mwSplitDragBegin(f.frame, POINT{250, 101}, &drag));
    EXPECT_EQ(kMwSeamV, drag.seam);
    EXPECT_EQ(30, mwSplitDragTo(&drag, POINT{240, 131}));
    EXPECT_EQ("104,0,400,130", rectStr(f.at(f.upper)));
    EXPECT_EQ("104,134,400,300", rectStr(f.at(f.client)));
    mwSplitDragTo(&drag, POINT{240, 500});
    EXPECT_EQ("104,0,400,276", rectStr(f.at(f.upper)));
    EXPECT_EQ("104,280,400,300", rectStr(f.at(f.client)));
    mwSplitDragTo(&drag, POINT{240, -40});
    EXPECT_EQ("104,0,400,20", rectStr(f.at(f.upper)));
    EXPECT_EQ("104,24,400,300", rectStr(f.at(f.client)));
    EXPECT_EQ("0,0,100,300", rectStr(f.at(f.pane)));
}

TEST(FrameSplitters, AClickOffTheSeamsStartsNoDrag)
{
    SplitFrame f;
    MwSplitDrag drag;
    EXPECT_FALSE(mwSplitDragBegin(f.frame, POINT{50, 50}, &drag));
    EXPECT_FALSE(mwSplitOnLButtonDown(f.frame, POINT{50, 50}));
    // The pane alone is no splitter once its neighbour is gone.
    DestroyWindow(f.client);
    mwSetSplitPaneV(f.frame, nullptr, nullptr);
    EXPECT_FALSE(mwSplitIsRegistered(f.frame));
    EXPECT_EQ(kMwSeamNone, mwSplitHitTest(f.frame, POINT{102, 200}));
}

TEST(FrameSplitters, TheRealLoopFollowsQueuedMovesUntilRelease)
{
    SplitFrame f;
    // The loop reads the moves queued for the frame, as the captured mouse
    // would deliver them, and ends at the release.
    PostMessageA(f.frame, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(112, 200));
    PostMessageA(f.frame, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(122, 200));
    PostMessageA(f.frame, WM_LBUTTONUP, 0, MAKELPARAM(122, 200));
    PostMessageA(f.frame, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(182, 200));   // after the release
    EXPECT_EQ(0, mwWndProc(f.frame, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(102, 200)));
    EXPECT_EQ("0,0,120,300", rectStr(f.at(f.pane)));
    EXPECT_EQ("124,104,400,300", rectStr(f.at(f.client)));
}

TEST(FrameSplitters, WithoutASplitterTheMouseRowsDoNothing)
{
    SplitFrame f(false);
    EXPECT_FALSE(mwSplitIsRegistered(f.frame));
    EXPECT_EQ(0, mwWndProc(f.frame, WM_MOUSEMOVE, 0, MAKELPARAM(102, 200)));
    EXPECT_NE(f.frame, GetCapture());
    PostMessageA(f.frame, WM_LBUTTONUP, 0, MAKELPARAM(130, 200));
    EXPECT_EQ(0, mwWndProc(f.frame, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(102, 200)));
    EXPECT_EQ("0,0,100,300", rectStr(f.at(f.pane)));
    EXPECT_EQ("104,104,400,300", rectStr(f.at(f.client)));
    // The release is still queued: no loop ran.
    MSG m;
    EXPECT_TRUE(PeekMessageA(&m, f.frame, WM_LBUTTONUP, WM_LBUTTONUP, PM_REMOVE));
}
