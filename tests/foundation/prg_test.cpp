// The progress window: made only once the work has run a while, then kept
// up to date at a pace; Cancel offered when asked; closed handles name
// nothing.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <cstring>
#include "foundation/prg.h"
#include "tests/support/prgstep.h"

namespace {
DWORD g_now = 0;
DWORD fixedClock() { return g_now; }

// The clock stands at `at` until a test moves g_now.
struct FixedClock {
    explicit FixedClock(DWORD at) : old((g_now = at, prgSetClock(fixedClock))) {}
    ~FixedClock() { prgSetClock(old); }
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;
    PrgClockFn old;
};

// Counts the dialogs set up on this thread while it lives.
int g_made = 0;
LRESULT CALLBACK countInit(int code, WPARAM wp, LPARAM lp)
{
    const CWPRETSTRUCT* m = reinterpret_cast<const CWPRETSTRUCT*>(lp);
    if (code == HC_ACTION && m->message == WM_INITDIALOG) ++g_made;
    return CallNextHookEx(nullptr, code, wp, lp);
}
struct MadeCount {
    MadeCount() : hook(SetWindowsHookExA(WH_CALLWNDPROCRET, countInit, nullptr, GetCurrentThreadId())) { g_made = 0; }
    ~MadeCount() { UnhookWindowsHookEx(hook); }
    MadeCount(const MadeCount&) = delete;
    MadeCount& operator=(const MadeCount&) = delete;
    int count() const { return g_made; }
    HHOOK hook;
};

int32_t barPos(HWND w) { return static_cast<int32_t>(SendDlgItemMessageA(w, 100, PBM_GETPOS, 0, 0)); }

void clickCancel(HWND w)
{
    PostMessageA(w, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(w, IDCANCEL)));
}
}  // namespace

// Work that ends within half a second of opening makes no window at all;
// the first call at or after it makes the window, whichever call it is.
TEST(ProgressWindow, ShortWorkMakesNoWindow)
{
    struct Case {
        DWORD opened;
        DWORD last;        // when the last step of the work calls
        bool asksCancel;   // that step asks about Cancel (else it moves the bar)
        int made;
    };
    const Case cases[] = {
        {5000, 5000, false, 0},        {5000, 5300, true, 0},        {5000, 5499, false, 0},
        {5000, 5499, true, 0},         {5000, 5500, false, 1},       {5000, 5500, true, 1},
        {5000, 9000, true, 1},         {0xFFFFFF00u, 0xF3u, false, 0},   // the clock wraps meanwhile: 499 ms
        {0xFFFFFF00u, 0xF4u, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last);
        FixedClock clock(c.opened);
        MadeCount made;
        PrgWindow p = prgOpen(nullptr, "Sorting...", 0, 100, true);
        ASSERT_TRUE(p);
        prgSetPos(p, 1);
        EXPECT_FALSE(prgCancelled(p));
        g_now = c.last;
        if (c.asksCancel) {
            EXPECT_FALSE(prgCancelled(p));
        } else {
            prgSetPos(p, 2);
        }
        EXPECT_EQ(c.made, made.count());
        EXPECT_EQ(c.made == 1, prgWindowOf(p) != nullptr);
        const HWND w = prgWindowOf(p);
        prgClose(p);
        EXPECT_FALSE(w && IsWindow(w));
        EXPECT_EQ(nullptr, prgWindowOf(p));
    }
}

// A window made late shows the last position the work gave, and from then
// on takes a position only a tenth of a second after the last.
TEST(ProgressWindow, AWindowMadeLateShowsTheLastPosition)
{
    FixedClock clock(5000);
    PrgWindow p = prgOpen(nullptr, "Reading records...", 0, 1000, true);
    g_now = 5100;
    prgSetPos(p, 10);
    g_now = 5300;
    prgSetPos(p, 20);
    EXPECT_EQ(nullptr, prgWindowOf(p));
    g_now = 5600;
    EXPECT_FALSE(prgCancelled(p));
    HWND w = prgWindowOf(p);
    ASSERT_TRUE(w);
    EXPECT_TRUE(IsWindowVisible(w));
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(w, IDCANCEL)));
    EXPECT_EQ(20, barPos(w));
    const struct { DWORD at; int32_t pos; int32_t shown; } steps[] = {{5650, 30, 20}, {5699, 40, 20}, {5700, 50, 50}};
    for (const auto& s : steps) {
        g_now = s.at;
        prgSetPos(p, s.pos);
        EXPECT_EQ(s.shown, barPos(w)) << s.at;
    }
    prgClose(p);
    EXPECT_FALSE(IsWindow(w));
}

// A loop that asks once a record: once shown, the bar takes a position and
// the window looks at its messages only when a tenth of a second has passed
// since it last did; a Cancel pressed between is seen at the next look.
TEST(ProgressWindow, UpdatesAndLooksForCancelAtMostTenTimesASecond)
{
    FixedClock clock(5000);
    PrgWindow p = prgOpen(nullptr, "Sorting...", 0, 1000, true);
    ASSERT_TRUE(p);
    const struct { DWORD at; int32_t pos; int32_t shown; } steps[] = {
        {5500, 10, 10}, {5599, 20, 10}, {5600, 30, 30}, {5650, 40, 30}, {5699, 50, 30}, {5700, 60, 60}, {5950, 70, 70},
    };
    for (const auto& s : steps) {
        g_now = s.at;
        prgSetPos(p, s.pos);
        ASSERT_TRUE(prgWindowOf(p));
        EXPECT_EQ(s.shown, barPos(prgWindowOf(p))) << s.at;
    }
    HWND w = prgWindowOf(p);
    // Cancel pressed: not seen until the next look is due.
    g_now = 6500;
    EXPECT_FALSE(prgCancelled(p));
    clickCancel(w);
    for (DWORD t : {6500u, 6550u, 6599u}) {
        g_now = t;
        EXPECT_FALSE(prgCancelled(p)) << t;
    }
    g_now = 6600;
    EXPECT_TRUE(prgCancelled(p));
    g_now = 6601;
    EXPECT_TRUE(prgCancelled(p));   // it stays asked between looks
    prgClose(p);
    EXPECT_FALSE(IsWindow(w));
    EXPECT_FALSE(prgCancelled(p));
}

TEST(ProgressWindow, BarFollowsThePosition)
{
    StepClock clock;
    HWND owner = CreateWindowExA(0, "STATIC", "owner", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(owner);
    PrgWindow p = prgOpen(owner, "Exporting...", 0, 40);
    ASSERT_TRUE(p);
    EXPECT_EQ(nullptr, prgWindowOf(p));
    prgSetPos(p, 25);
    HWND w = prgWindowOf(p);
    ASSERT_TRUE(w);
    EXPECT_EQ(owner, GetWindow(w, GW_OWNER));
    char caption[64];
    GetWindowTextA(w, caption, sizeof caption);
    EXPECT_STREQ(caption, "Exporting...");
    HWND bar = GetDlgItem(w, 100);
    ASSERT_TRUE(bar);
    EXPECT_EQ(SendMessageA(bar, PBM_GETRANGE, FALSE, 0), 40);
    EXPECT_EQ(SendMessageA(bar, PBM_GETRANGE, TRUE, 0), 0);
    EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 25);
    prgSetPos(p, 31);
    EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 31);
    prgClose(p);
    EXPECT_FALSE(IsWindow(w));
    DestroyWindow(owner);

    // Commands 1 and 2 end a window without Cancel; it is not made again.
    MadeCount made;
    PrgWindow plain = prgOpen(nullptr, nullptr, 0, 10);
    prgSetPos(plain, 1);
    HWND pw = prgWindowOf(plain);
    ASSERT_TRUE(pw);
    GetWindowTextA(pw, caption, sizeof caption);
    EXPECT_STREQ(caption, "Working...");
    SendMessageA(pw, WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(IsWindow(pw));
    EXPECT_EQ(nullptr, prgWindowOf(plain));
    prgSetPos(plain, 2);
    EXPECT_FALSE(prgCancelled(plain));
    EXPECT_EQ(nullptr, prgWindowOf(plain));
    EXPECT_EQ(1, made.count());
    prgClose(plain);
}

TEST(ProgressWindow, CancelIsOfferedOnlyWhenAskedAndKeepsTheWindowUntilTheLoopCloses)
{
    StepClock clock;
    PrgWindow plain = prgOpen(nullptr, "Sorting...", 0, 10);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(prgCancelled(plain));
    ASSERT_TRUE(prgWindowOf(plain));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(prgWindowOf(plain), IDCANCEL)));
    prgClose(plain);

    PrgWindow p = prgOpen(nullptr, "Sorting...", 0, 10, true);
    ASSERT_TRUE(p);
    EXPECT_FALSE(prgCancelled(p));
    HWND w = prgWindowOf(p);
    ASSERT_TRUE(w);
    HWND cancel = GetDlgItem(w, IDCANCEL);
    EXPECT_TRUE(IsWindowVisible(cancel));
    RECT button, client;
    GetWindowRect(cancel, &button);
    MapWindowPoints(nullptr, w, reinterpret_cast<POINT*>(&button), 2);
    GetClientRect(w, &client);
    EXPECT_LE(button.bottom, client.bottom);   // the window grew to hold it
    // A click waiting in the queue is handled by the question itself.
    PostMessageA(cancel, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    PostMessageA(cancel, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_TRUE(prgCancelled(p));
    EXPECT_TRUE(IsWindow(w));
    EXPECT_FALSE(IsWindowEnabled(cancel));
    EXPECT_TRUE(prgCancelled(p));   // it stays asked
    prgClose(p);
    EXPECT_FALSE(IsWindow(w));
    EXPECT_FALSE(prgCancelled(p));
    EXPECT_FALSE(prgCancelled(nullptr));
}

// A closed handle names nothing, even when its place serves another
// progress since; null is accepted everywhere.
TEST(ProgressWindow, ClosedHandlesNameNothing)
{
    StepClock clock;
    PrgWindow a = prgOpen(nullptr, "First", 0, 10, true);
    prgClose(a);
    PrgWindow b = prgOpen(nullptr, "Second", 0, 10, true);
    ASSERT_TRUE(b);
    EXPECT_NE(a, b);
    prgSetPos(b, 4);
    HWND w = prgWindowOf(b);
    ASSERT_TRUE(w);
    clickCancel(w);
    prgSetPos(a, 9);
    EXPECT_FALSE(prgCancelled(a));
    EXPECT_EQ(nullptr, prgWindowOf(a));
    prgClose(a);
    EXPECT_TRUE(IsWindow(w));
    EXPECT_EQ(4, barPos(w));
    EXPECT_TRUE(prgCancelled(b));   // the click was left for b's own look
    prgSetPos(nullptr, 1);
    prgClose(nullptr);
    EXPECT_EQ(nullptr, prgWindowOf(nullptr));
    prgClose(b);
    prgClose(b);   // a second close does nothing
    EXPECT_FALSE(IsWindow(w));

    // Several open at once, each its own window.
    PrgWindow one = prgOpen(nullptr, "One", 0, 10);
    PrgWindow two = prgOpen(nullptr, "Two", 0, 10);
    prgSetPos(one, 3);
    prgSetPos(two, 7);
    ASSERT_TRUE(prgWindowOf(one) && prgWindowOf(two));
    EXPECT_NE(prgWindowOf(one), prgWindowOf(two));
    EXPECT_EQ(3, barPos(prgWindowOf(one)));
    EXPECT_EQ(7, barPos(prgWindowOf(two)));
    prgClose(one);
    prgClose(two);
}
