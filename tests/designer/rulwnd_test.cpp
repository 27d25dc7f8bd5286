// Rulers on real windows and DCs: the drawn scale, the pair of windows with
// its corner, markers, tracking, popup commands and the "Ruler" dialog.
#include "tests/workspace/wstest_util.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"
#include "workspace/rulpaint.h"
#include "workspace/rulpair.h"
#include "workspace/rulstate.h"
#include "foundation/wnd.h"
#include "tests/support/dib32.h"

namespace {
// The paint surface with pixels read as COLORREF, as the system colours
// they are compared with.
struct Dib : Dib32 {
    Dib(int width, int height) : Dib32(width, height, 0) {}
    COLORREF at(int x, int y) const
    {
        // Dib32 keeps red in bits 16 to 23 while a COLORREF keeps it in the low byte, so red and
        // blue change places: navy, 0x000080 in the bitmap, comes out as RGB(0, 0, 128), which is
        // 0x800000.
        uint32_t v = Dib32::at(x, y);
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
};

// Builds a host with a view and a ruler pair in a 300 by 200 rectangle. The tests hold only the
// corner and reach the rulers through it: 1 is the horizontal one, 2 the vertical one.
struct Pair : testing::Test {
    HWND host = nullptr;
    HWND view = nullptr;
    HWND corner = nullptr;
    void SetUp() override
    {
        appSetRuntime(0);
        ASSERT_TRUE(rulRegisterClasses(GetModuleHandleA(nullptr)));
        host = newHost();
        view = newView(host);
        RECT r = {0, 0, 300, 200};
        corner = rulPairCreate(host, &r, nullptr, true, false, 0);
        ASSERT_NE(corner, nullptr);
        rulPairSetWorkspace(corner, view);
    }
    // Windows destroys child windows along with their parent, so the windows under the host need
    // no calls of their own.
    void TearDown() override { DestroyWindow(host); }
    // Returns a copy, so the lock is released before the caller compares anything. If the lock
    // fails the copy stays zeroed, and a check such as orient being 1 then fails instead of
    // reading a null pointer.
    RulState state(int which)
    {
        RulState s = {};
        GmLock<RulState> p(rulGetState(rulPairRuler(corner, which)));
        if (p) s = *p.get();
        return s;
    }
};
}  // namespace

TEST(RulPaint, InchScaleOnADib)
{
    Dib d(200, 16);
    // 96 pixels to the unit in 16 divisions put a tick every 6 pixels. Pixel 6 is therefore the
    // first sixteenth, 24 the quarter, 48 the half and 96 the unit, and the larger the fraction,
    // the higher its tick starts.
    RulScale s = {96, 16, 0, 200, false, nullptr};
    rulDrawScale(d.dc, s);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), light = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(d.at(24, 11), shadow);    // quarter tick, 10 .. 15
    EXPECT_EQ(d.at(24, 9), face);
    EXPECT_EQ(d.at(6, 13), shadow);     // sixteenth, 12 .. 15
    EXPECT_EQ(d.at(6, 11), face);
    EXPECT_EQ(d.at(48, 8), shadow);     // half, from 7
    EXPECT_EQ(d.at(96, 7), shadow);     // unit, from 6
    EXPECT_EQ(d.at(95, 7), light);      // the highlight one pixel before
    EXPECT_EQ(d.at(50, 15), shadow);    // bottom line
    // The number 1 ends just before x = 95.
    const COLORREF ink = GetSysColor(COLOR_MENUTEXT);
    int right = -1, left = 1000;
    // Rows 1 to 5 lie above the unit tick, which starts at row 6, so only the digit's ink is met
    // here. With no digit drawn, right stays -1 and the lower bound below fails.
    for (int x = 60; x < 96; ++x)
        for (int y = 1; y < 6; ++y)
            if (d.at(x, y) == ink) {
                right = std::max(right, x);
                left = std::min(left, x);
            }
    EXPECT_GE(right, 88);
    EXPECT_LE(right, 94);
}

TEST(RulPaint, ScrolledScaleAndTrackingLine)
{
    Dib d(200, 16);
    // The third value scrolls the scale by 150 pixels, so a mark at scale position p is drawn at p
    // - 150. Unit 2 is at 2 * 96 = 192, and 1 3/4 at 144 + 24 = 168.
    RulScale s = {96, 16, 150, 200, false, nullptr};
    rulDrawScale(d.dc, s);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    EXPECT_EQ(d.at(192 - 150, 7), shadow);   // unit 2 at 42
    EXPECT_EQ(d.at(144 - 150 + 24, 11), shadow);   // 1 3/4 at 18
    // Window x 100 is scale position 250, between the ticks at 246 and 252, so the pixel in row 5
    // changes only through the tracking line.
    rulDrawTrack(d.dc, 100, false);
    EXPECT_NE(d.at(100, 5), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(d.at(100, 0), GetSysColor(COLOR_BTNHIGHLIGHT));
    rulDrawTrack(d.dc, 100, false);          // twice removes it
    EXPECT_EQ(d.at(100, 5), GetSysColor(COLOR_BTNFACE));
}

TEST(RulPaint, MarkersNavyAndLockedEdgesOlive)
{
    Dib d(200, 16);
    // The last argument locks the edges, which are the first and last marker. They are sampled one
    // pixel inwards, at 21 and 149, and the marker at 80 between them stays navy.
    rulDrawMarkers(d.dc, {20, 80, 150}, false, true);
    EXPECT_EQ(d.at(80, 8), RGB(0, 0, 128));
    EXPECT_EQ(d.at(21, 7), RGB(128, 128, 0));
    EXPECT_EQ(d.at(149, 7), RGB(128, 128, 0));
    // Drawn over the olive markers without clearing the surface, so the new colour has to replace
    // the old one.
    rulDrawMarkers(d.dc, {20, 80, 150}, false, false);
    EXPECT_EQ(d.at(21, 7), RGB(0, 0, 128));
}

TEST_F(Pair, WindowsPlacesAndCorner)
{
    HWND h = rulPairRuler(corner, 1), v = rulPairRuler(corner, 2);
    ASSERT_TRUE(h && v);
    char cls[32];
    GetClassNameA(h, cls, sizeof cls);
    EXPECT_STREQ(cls, "qz_ruler");
    GetClassNameA(corner, cls, sizeof cls);
    EXPECT_STREQ(cls, "qz_rulerbtn");
    EXPECT_EQ(GetDlgCtrlID(corner), 2100);
    RECT rh, rv;
    wndGetRectInParent(host, h, &rh);
    wndGetRectInParent(host, v, &rv);
    // The corner takes the first 16 pixels both ways, so the horizontal ruler runs from 16 to 300
    // and the vertical one from 16 to 200.
    EXPECT_EQ(rh.left, 16);
    EXPECT_EQ(rh.right, 300);
    EXPECT_EQ(rh.bottom - rh.top, 16);
    EXPECT_EQ(rv.top, 16);
    EXPECT_EQ(rv.bottom, 200);
    EXPECT_EQ(state(1).orient, 1);
    EXPECT_EQ(state(2).orient, 2);
    EXPECT_EQ(state(1).divisions, 16);   // 0 reads as 16, snap off
    EXPECT_EQ(state(1).snap, 0);
    EXPECT_EQ(state(1).trackPos, kRulNoTrack);
    EXPECT_EQ(state(2).view, view);
    EXPECT_EQ(GetWindowWord(corner, kRulCornerHGuide), 1);
    EXPECT_EQ(GetWindowWord(corner, kRulCornerHMarks), 0);
    EXPECT_FALSE(IsWindowVisible(h));
    rulPairShow(corner, nullptr, true);
    // The style bit is read because IsWindowVisible would also require every parent window to be
    // visible.
    for (HWND w : {h, v, corner}) EXPECT_TRUE(GetWindowLongA(w, GWL_STYLE) & WS_VISIBLE);
    // The horizontal ruler again starts 16 pixels right of the rectangle, at 10 + 16 = 26, and the
    // corner sits at its left edge.
    RECT moved = {10, 20, 210, 220};
    rulPairPlace(corner, &moved, 3);
    wndGetRectInParent(host, h, &rh);
    EXPECT_EQ(rh.left, 26);
    EXPECT_EQ(rh.top, 20);
    wndGetRectInParent(host, corner, &rh);
    EXPECT_EQ(rh.left, 10);
}

TEST_F(Pair, MarkersModesAndTracking)
{
    const int32_t m[] = {0, 720, 1440};
    rulPairSetMarks(corner, 1, m, 3, 360);
    int32_t out[8] = {};
    int32_t step = 0;
    // The result is the number of markers, and the step given with them comes back through the
    // last argument, which may be null. Each ruler has its own list, so ruler 2 still reports
    // none.
    EXPECT_EQ(rulPairGetMarks(corner, 1, out, 8, &step), 3);
    EXPECT_EQ(out[1], 720);
    EXPECT_EQ(step, 360);
    EXPECT_EQ(rulPairGetMarks(corner, 2, out, 8, &step), 0);
    rulPairClearMarks(corner, 1);
    EXPECT_EQ(rulPairGetMarks(corner, 1, out, 8, nullptr), 0);
    rulPairSetMarkMode(corner, 1, 1);
    EXPECT_EQ(GetWindowWord(corner, kRulCornerHMarks), 1);
    // Bit 0 of the flags means locked, the opposite of the argument: movable false sets it and
    // true clears it.
    rulPairSetEdgesMovable(corner, 2, false);
    EXPECT_EQ(state(2).flags & 1, 1);
    rulPairSetEdgesMovable(corner, 2, true);
    EXPECT_EQ(state(2).flags & 1, 0);
    // The low word is x and goes to the horizontal ruler, the high word is y and goes to the
    // vertical one.
    rulPairTrack(corner, MAKELPARAM(40, 70));
    EXPECT_EQ(state(1).trackPos, 40);
    EXPECT_EQ(state(2).trackPos, 70);
    rulPairSetSnap(corner, true, 8);
    EXPECT_EQ(state(2).snap, 1);
    EXPECT_EQ(state(2).divisions, 8);
    // Hiding the pair also drops the tracking position.
    rulPairShow(corner, nullptr, false);
    EXPECT_EQ(state(1).trackPos, kRulNoTrack);
    // Operations without a corner do nothing.
    rulPairTrack(nullptr, 0);
    EXPECT_EQ(rulPairGetMarks(nullptr, 1, out, 8, &step), 0);
}

TEST_F(Pair, PopupCommandsGoToTheViewAndTheFrame)
{
    HWND h = rulPairRuler(corner, 1);
    // Throws away what creating the windows posted, so the list read after the command holds only
    // its results.
    drainPosted(view);
    SendMessageA(h, WM_COMMAND, 2105, 0);
    std::vector<Posted> got = drainPosted(view);
    EXPECT_TRUE(hasCommand(got, 2105));
}

TEST(RulPairCreate, FailureIsReported)
{
    MsgRecorder rec;
    HINSTANCE inst = GetModuleHandleA(nullptr);
    HWND host = newHost();
    // Without its class no ruler window can be created. Windows refuses to unregister a class that
    // still has windows, so every earlier pair must be destroyed by now.
    UnregisterClassA("qz_ruler", inst);
    RECT r = {0, 0, 100, 100};
    EXPECT_EQ(rulPairCreate(host, &r, nullptr, true, false, 0), nullptr);
    ASSERT_EQ(rec.boxes().size(), 1u);
    EXPECT_EQ(rec.boxes()[0].text, "Can not create ruler windows");
    EXPECT_EQ(rec.boxes()[0].caption, "Error");
    // A failed creation must leave nothing behind, so the host may have no child.
    EXPECT_EQ(GetWindow(host, GW_CHILD), nullptr);
    DestroyWindow(host);
    // Puts the class back for tests that run later in the same process.
    EXPECT_TRUE(rulRegisterClasses(inst));
}

TEST(RulDialog, CheckOfTheDivisions)
{
    // 0 and -3 are numbers but fail the range; the next three fail as input, "8x" because of its
    // trailing letter. Spaces around a number are accepted. The value is compared only in rows
    // without an error.
    struct Row {
        const char* text;
        const char* error;
        int value;
    } rows[] = {{"0", "Frquency must be greater than 0", 0}, {"-3", "Frquency must be greater than 0", 0},
                {"abc", "Incorrect input.  Please re-enter", 0}, {"", "Incorrect input.  Please re-enter", 0},
                {"8x", "Incorrect input.  Please re-enter", 0}, {" 12 ", nullptr, 12}, {"100", nullptr, 100}};
    for (const Row& r : rows) {
        int v = 0;
        const char* e = rulCheckDivisions(r.text, &v);
        if (r.error) {
            ASSERT_NE(e, nullptr) << r.text;
            EXPECT_STREQ(e, r.error);
        } else {
            EXPECT_EQ(e, nullptr) << r.text;
            EXPECT_EQ(v, r.value);
        }
    }
}

TEST(RulDialog, BadValuesKeepItOpenAndOkReturnsAll)
{
    MsgRecorder rec;
    // All three steps act on one dialog: the first two press OK with a bad value and must leave it
    // open, and the third sets every control and closes it.
    DialogDriver d({dlgSetPress(1200, "0", IDOK), dlgSetPress(1200, "x", IDOK),
                    DlgStep().set(1200, "100").scroll(1201, SB_LINEUP).check(102, false).check(200, false)
                        .check(202, true).press(IDOK)});
    int16_t div = 16;
    bool shown = true;
    int grid = 0;
    EXPECT_EQ(rulShowDialog(nullptr, &div, &shown, &grid), 1);
    ASSERT_EQ(rec.boxes().size(), 2u);
    EXPECT_EQ(rec.boxes()[0].text, "Frquency must be greater than 0");
    EXPECT_EQ(rec.boxes()[0].caption, "Error");
    EXPECT_EQ(rec.boxes()[1].text, "Incorrect input.  Please re-enter");
    EXPECT_TRUE(d.seen(0).after.open);
    EXPECT_EQ(d.seen(0).before.caption, "Ruler");
    // The before snapshot is taken after the step has typed its text but before the button press,
    // so it shows "0" and not the 16 passed in.
    EXPECT_EQ(d.seen(0).before.text(1200), "0");
    EXPECT_EQ(div, 1);   // 100 + 1 wraps to 1
    EXPECT_FALSE(shown);
    // Button 200 stands for grid 0 and 202 for grid 2, so the changed choice comes back as 2.
    EXPECT_EQ(grid, 2);
}
