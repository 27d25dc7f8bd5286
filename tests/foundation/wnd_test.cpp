/*
 * Checks window helpers against real windows, cursors, scroll bars and a memory bitmap. The
 * rectangle, scroll and point helpers are mostly run through tables of input and expected output,
 * while click tracking is fed by messages posted beforehand, so that it finds them in the queue.
 * Some helpers keep state between calls: the wait cursor must be ended as often as it was begun,
 * the wheel settings hold what the last whlInit found, and the clock measures from the last
 * clkStart. Windows are destroyed by the test or helper that made them, and children go with their
 * parent.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "foundation/wnd.h"
#include "tests/support/msgrecorder.h"

namespace {
HWND makeWindow(const char* cls, const char* title, DWORD style, HWND parent = nullptr)
{
    return CreateWindowExA(0, cls, title, style, 100, 100, 200, 150, parent, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

bool sameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
}  // namespace

TEST(WndWait, NestedWaitsRestoreTheFirstCursorAndFreeTheStack)
{
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW), wait = LoadCursorA(nullptr, IDC_WAIT);
    SetCursor(arrow);
    LeakCheck leaks;
    wndBeginWait();
    EXPECT_EQ(GetCursor(), wait);
    // One block is held while a wait is open. The last matching end must free it as well as
    // restore the cursor.
    EXPECT_EQ(leaks.delta(), 1);
    wndBeginWait();
    wndEndWait();
    EXPECT_EQ(GetCursor(), wait);
    wndEndWait();
    EXPECT_EQ(GetCursor(), arrow);
    EXPECT_EQ(leaks.delta(), 0);
    wndEndWait();  // unmatched: nothing happens
    EXPECT_EQ(GetCursor(), arrow);
}

TEST(WndPlace, FitToAreaShiftsWithATenPixelMargin)
{
    const RECT area = {0, 0, 1024, 740};
    struct Case {
        RECT in, out;
    } cases[] = {
        {{900, 100, 1100, 300}, {814, 100, 1014, 300}},
        {{-50, -20, 150, 180}, {10, 10, 210, 210}},
        {{0, 0, 1024, 740}, {0, 0, 1024, 740}},      // edges included: unchanged
        {{100, 700, 300, 800}, {100, 630, 300, 730}},
        {{0, 50, 1100, 150}, {10, 50, 1110, 150}},   // wider than the area
        {{50, 0, 150, 800}, {50, 10, 150, 810}},     // higher than the area
    };
    for (const Case& c : cases) {
        RECT r = c.in;
        // A rectangle that sticks out is moved, not resized: right edge 1100 goes to 1024 - 10 =
        // 1014, and the left edge to 814. When it is too large to fit, the left or top margin wins
        // and the far edge stays outside. The two directions are handled apart, so an axis that
        // fits keeps its place.
        wndFitToArea(&r, area);
        EXPECT_TRUE(sameRect(r, c.out)) << c.in.left << "," << c.in.top << " -> " << r.left << ","
                                        << r.top << "," << r.right << "," << r.bottom;
    }
}

TEST(WndPlace, AFirstFrameTakesNineTenthsOfTheAreaCentred)
{
    struct Case {
        RECT area, out;
    } cases[] = {
        {{0, 0, 1280, 1024}, {64, 51, 1216, 973}},
        {{0, 0, 1024, 738}, {51, 36, 973, 702}},
        {{0, 30, 800, 600}, {40, 58, 760, 572}},     // a task bar above
        {{-1280, 0, 0, 1024}, {-1216, 51, -64, 973}},
    };
    for (const Case& c : cases) {
        RECT r = {};
        // The margin on each side is a twentieth of the area, rounded down. For the area 30 to 600
        // that is 570 / 20 = 28, giving 58 to 572. The margins count from the area's own corner,
        // so areas with negative coordinates work too.
        wndFirstFrameRect(c.area, &r);
        EXPECT_TRUE(sameRect(r, c.out)) << c.area.right << "x" << c.area.bottom << " -> " << r.left << ","
                                        << r.top << "," << r.right << "," << r.bottom;
    }
    // A null target is accepted and nothing is written.
    wndFirstFrameRect(cases[0].area, nullptr);
}

TEST(WndPlace, CentreOnTheWorkAreaKeepsTheSize)
{
    RECT area;
    wndGetWorkArea(&area);
    // Odd sizes make the halving round, so the expected values fix where the spare pixel goes.
    RECT r = {0, 0, 101, 51};
    rcCenterOnWorkArea(&r);
    EXPECT_EQ(r.left, (area.left + area.right - 101) / 2);
    EXPECT_EQ(r.top, (area.top + area.bottom - 51) / 2);
    EXPECT_EQ(r.right - r.left, 101);
    EXPECT_EQ(r.bottom - r.top, 51);
}

TEST(WndPlace, RectInParentAndSizeForClient)
{
    HWND parent = makeWindow("STATIC", "p", WS_POPUP | WS_VISIBLE);
    HWND child = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 12, 7, 30, 20, parent,
                                 nullptr, GetModuleHandleA(nullptr), nullptr);
    RECT r;
    // The answer is in the parent's coordinates: 12 + 30 = 42 and 7 + 20 = 27.
    wndGetRectInParent(parent, child, &r);
    EXPECT_TRUE(sameRect(r, RECT{12, 7, 42, 27}));
    // Packs the outer width in the low word and the height in the high word. A plain popup has no
    // frame to add, so only the scroll bars count: the vertical one widens, the horizontal one
    // heightens.
    uint32_t size = wndSizeForClient(300, 200, WS_POPUP, 0, false, true, true);
    EXPECT_EQ(size & 0xFFFF, 300u + GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(size >> 16, 200u + GetSystemMetrics(SM_CYHSCROLL));
    EXPECT_EQ(wndMoveToRect(nullptr, r, false), 0);
    DestroyWindow(parent);
}

TEST(WndScroll, DeltaPerScrollCode)
{
    struct Case {
        int code;
        int16_t thumb;
        int32_t pos, line, page, expected;
    } cases[] = {
        {SB_LINEDOWN, 0, 95, 10, 40, 5},     // limited to the maximum
        {SB_LINEUP, 0, 50, 10, 40, -10},
        {SB_PAGEUP, 0, 0, 10, 40, 0},        // nothing above the minimum
        {SB_PAGEDOWN, 0, 50, 10, 3, 10},     // never less than a line
        {SB_PAGEUP, 0, 50, 10, 30, -30},
        {SB_THUMBPOSITION, 70, 50, 10, 40, 20},
        {SB_THUMBPOSITION, -10, 50, 10, 40, -50},  // signed high word, limited
        {SB_TOP, 0, 50, 10, 40, -50},
        {SB_BOTTOM, 0, 50, 10, 40, 50},
        {SB_THUMBTRACK, 70, 50, 10, 40, 0},
        {SB_ENDSCROLL, 0, 50, 10, 40, 0},
    };
    for (const Case& c : cases) {
        // The cast through 16 bits keeps the bit pattern of a negative thumb, so -10 travels as
        // 0xFFF6 and must be read back as signed.
        WPARAM wp = MAKEWPARAM(c.code, static_cast<uint16_t>(c.thumb));
        // The answer is the distance to move, not the new position, and the target is first
        // limited to 0..100. Thumb -10 becomes target 0, so from 50 the delta is -50. Dragging the
        // thumb gives 0, and only its release moves the content.
        EXPECT_EQ(sbScrollDelta(wp, nullptr, 0, 100, c.pos, c.line, c.page), c.expected)
            << "code " << c.code << " pos " << c.pos;
    }
}

TEST(WndScroll, ThumbFromAControlAndFromAWindowBar)
{
    HWND w = makeWindow("STATIC", "s", WS_POPUP | WS_VSCROLL | WS_HSCROLL);
    HWND bar = CreateWindowExA(0, "SCROLLBAR", "", WS_CHILD | SBS_HORZ, 0, 0, 100, 16, w, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    SetScrollRange(bar, SB_CTL, 0, 100, FALSE);
    SetScrollPos(bar, SB_CTL, 60, FALSE);
    // With a control the position is asked from the control itself: 60 - 50 = 10. The 90 in the
    // message would have given 40.
    EXPECT_EQ(sbScrollDelta(MAKEWPARAM(SB_THUMBPOSITION, 90), bar, 0, 100, 50, 1, 1), 10);

    SetScrollRange(w, SB_VERT, 5, 50, FALSE);
    EXPECT_EQ(sbWindowScrollDelta(w, SB_VERT, SB_BOTTOM, 10, 1, 1), 40);
    EXPECT_EQ(sbWindowScrollDelta(w, SB_VERT, SB_TOP, 10, 1, 1), -5);
    // The limits come from the window's own range of 5 to 50. One line up from 7 would be 3, so it
    // stops at 5 and the delta is -2.
    EXPECT_EQ(sbWindowScrollDelta(w, SB_VERT, SB_LINEUP, 7, 4, 1), -2);
    DestroyWindow(w);
}

TEST(WndScroll, RangesFollowTheClientSize)
{
    HWND w = makeWindow("STATIC", "s", WS_POPUP | WS_VSCROLL | WS_HSCROLL);
    RECT client;
    GetClientRect(w, &client);
    wndSetScrollRanges(w, 0, client.right + 300, 0, 10);
    int lo, hi;
    GetScrollRange(w, SB_HORZ, &lo, &hi);
    // The maximum is what does not fit in the client area, so the last position shows the end of
    // the content.
    EXPECT_EQ(hi, 300);
    GetScrollRange(w, SB_VERT, &lo, &hi);
    EXPECT_EQ(hi, 0);  // content smaller than the client: the minimum
    DestroyWindow(w);
}

TEST(WndPoints, PackedPointsAreSigned)
{
    struct Case {
        uint32_t packed;
        LONG x, y;
    } cases[] = {
        {0xFFF6000Au, 10, -10},
        {0x0014FFFFu, -1, 20},
        {0x80007FFFu, 32767, -32768},
        {0, 0, 0},
    };
    for (const Case& c : cases) {
        POINT p;
        // x is the low word and y the high word, each extended with its sign: 0xFFF6000A gives 10
        // and -10.
        ptFromLParam(static_cast<LPARAM>(c.packed), &p);
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
        // Only the low 32 bits are compared, as LPARAM may be wider.
        EXPECT_EQ(static_cast<uint32_t>(ptToLParam(p)), c.packed);
    }
}

namespace {
// A message to post, with its place given as an offset from the press point.
struct Posted {
    UINT msg;
    int dx, dy;
};

// Posts the messages to a fresh window, then tracks a press at (50, 50).
int trackAfter(std::initializer_list<Posted> msgs)
{
    HWND w = makeWindow("STATIC", "track", WS_POPUP | WS_VISIBLE);
    POINT screen = {50, 50};
    ClientToScreen(w, &screen);
    SetCursorPos(screen.x, screen.y);  // so that a real move lands on the press point
    // Messages that came from showing the window are cleared out first, so the tracker meets the
    // posted ones in the order given.
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
    // Everything is posted before tracking starts, because the call answers only when it has
    // decided. The release carries no button flag, since the button is up by then.
    for (const Posted& p : msgs)
        PostMessageA(w, p.msg, p.msg == WM_LBUTTONUP ? 0 : MK_LBUTTON,
                     MAKELPARAM(50 + p.dx, 50 + p.dy));
    int result = wndTrackLeftClick(w, MAKELPARAM(50, 50));
    DestroyWindow(w);
    return result;
}
}  // namespace

TEST(WndTrack, ClicksDoubleClicksAndDrags)
{
    // The limit applies to the sum of both distances: 5 + 4 = 9 is a drag, while 4 + 4 = 8 still
    // counts as a click.
    EXPECT_EQ(trackAfter({{WM_MOUSEMOVE, 5, 4}}), 0);                      // 9 > 8: drag
    EXPECT_EQ(trackAfter({{WM_MOUSEMOVE, 4, 4}, {WM_LBUTTONUP, 4, 4}}), 1);  // click
    EXPECT_EQ(trackAfter({{WM_LBUTTONUP, 0, 0}, {WM_LBUTTONDBLCLK, 0, 0}}), 2);
    EXPECT_EQ(trackAfter({{WM_LBUTTONUP, 0, 0}, {WM_MOUSEMOVE, 40, 0}}), 1);  // moved after release
    EXPECT_EQ(trackAfter({}), 0);                                           // held
}

TEST(WndFind, ClassAndTitleIgnoreCase)
{
    HWND top = makeWindow("STATIC", "top", WS_POPUP);
    HWND group = CreateWindowExA(0, "STATIC", "group", WS_CHILD, 0, 0, 50, 50, top, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    HWND button = CreateWindowExA(0, "BUTTON", "OK", WS_CHILD, 0, 0, 20, 20, group, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    HWND edit = CreateWindowExA(0, "EDIT", "", WS_CHILD, 0, 0, 20, 20, top, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    // Both names are compared without case, and a null title stands for any title.
    EXPECT_TRUE(wndIsClass(button, "button", "ok"));
    EXPECT_FALSE(wndIsClass(button, "button", "Cancel"));
    EXPECT_FALSE(wndIsClass(nullptr, "button", nullptr));
    EXPECT_EQ(wndFindChild(top, "Button", nullptr), button);  // a grandchild
    EXPECT_EQ(wndFindChild(top, "Button", "Cancel"), nullptr);
    EXPECT_EQ(wndFindEditChild(top), edit);
    // The search goes down from the given window only. The edit field is a sibling of the group,
    // so it is not found there.
    EXPECT_EQ(wndFindEditChild(group), nullptr);
    EXPECT_EQ(wndGetInstance(top), GetModuleHandleA(nullptr));
    DestroyWindow(top);
}

TEST(WndDraw, SeparatorIsShadowOverHighlight)
{
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO bi = {};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 20, -10, 1, 32, BI_RGB};
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bmp);
    PatBlt(dc, 0, 0, 20, 10, WHITENESS);
    wndDrawSeparator(dc, 2, 15, 4);
    GdiFlush();
    // The colours are mapped to what this bitmap can hold before they are compared with the
    // pixels. The line at y is the shadow and the one at y + 1 the highlight.
    EXPECT_EQ(GetPixel(dc, 5, 4), GetNearestColor(dc, GetSysColor(COLOR_BTNSHADOW)));
    EXPECT_EQ(GetPixel(dc, 5, 5), GetNearestColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT)));
    // One pixel left of the start and one row above stay white, so the line keeps to its range.
    EXPECT_EQ(GetPixel(dc, 1, 4), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 5, 3), RGB(255, 255, 255));
    // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
}

namespace {
// Stands in for the wheel driver. Registering the same message name gives the same number to
// everyone, so the answers reach the code that asks.
LRESULT CALLBACK wheelDriver(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == RegisterWindowMessageA("MSH_WHEELSUPPORT_MSG")) return 1;
    if (msg == RegisterWindowMessageA("MSH_SCROLL_LINES_MSG")) return 7;
    return DefWindowProcA(w, msg, wp, lp);
}
}  // namespace

TEST(WndWheel, SettingsComeFromTheDriverWindow)
{
    whlInit();
    UINT roll = RegisterWindowMessageA("MSWHEEL_ROLLMSG");
    EXPECT_FALSE(whlIsRollMsg(roll));  // no driver window
    EXPECT_EQ(whlGetScrollLines(), 0);

    WNDCLASSA wc = {};
    wc.lpfnWndProc = wheelDriver;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "MouseZ";
    RegisterClassA(&wc);
    HWND driver = makeWindow("MouseZ", "Magellan MSWHEEL", WS_POPUP);
    // The driver is looked up during init only, so init must run again once its window exists.
    whlInit();
    EXPECT_TRUE(whlIsRollMsg(roll));
    EXPECT_FALSE(whlIsRollMsg(WM_MOUSEWHEEL));
    EXPECT_EQ(whlGetScrollLines(), 7);
    DestroyWindow(driver);
    UnregisterClassA("MouseZ", wc.hInstance);
    // Init runs once more with the driver gone, so that the settings do not go on naming a
    // destroyed window.
    whlInit();
    whlTerm();
}

TEST(WndClock, ElapsedMilliseconds)
{
    uint32_t start = clkStart();
    EXPECT_NE(start, 0u);
    Sleep(60);
    uint32_t e = clkElapsed();
    // The lower bound lies below the 60 ms slept, to allow for a coarse tick, and the upper bound
    // leaves room for a busy machine.
    EXPECT_GE(e, 50u);
    EXPECT_LT(e, 5000u);
}
