// The sample form shown full screen as a new user meets it: Full Screen
// (877) covers the screen with a captionless window and hides the frame;
// the strip's close button shows at the bottom right; keys turn the pages;
// a double click turns the pen on and a drag leaves blue; Refresh wipes it;
// Escape brings the frame back. A second 877 only shows the same show.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdlib>
#include <string>
#include <vector>
#include "tests/programs/progshot.h"
#include "tests/programs/userinput.h"
#include "tests/programs/zoltuser.h"

using namespace zoltuser;

namespace {
const uint32_t kPenBlue = 0x0000FF;
const uint32_t kCrossRed = 0xC80000;   // the close button's cross

struct ShowCount {
    DWORD pid;
    int n;
    HWND last;
};

BOOL CALLBACK countShows(HWND w, LPARAM lp)
{
    ShowCount* c = reinterpret_cast<ShowCount*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    char cls[32] = "";
    GetClassNameA(w, cls, sizeof cls);
    if (pid == c->pid && lstrcmpiA(cls, "vxkz_ws") == 0 && IsWindowVisible(w)) {
        ++c->n;
        c->last = w;
    }
    return TRUE;
}

// The show windows (top-level page windows) of the process.
ShowCount showsOf(const Zolt& z)
{
    ShowCount c = {z.pid(), 0, nullptr};
    EnumWindows(countShows, reinterpret_cast<LPARAM>(&c));
    return c;
}

HWND waitShow(const Zolt& z)
{
    HWND w = nullptr;
    poll([&] { return (w = showsOf(z).last) != nullptr; });
    return w;
}

std::vector<uint32_t> screenOf(HWND w)
{
    RECT r;
    GetClientRect(w, &r);
    POINT o = {0, 0};
    ClientToScreen(w, &o);
    return progtest::grabScreen(RECT{o.x, o.y, o.x + r.right, o.y + r.bottom});
}

size_t zoltShowCountIn(const std::vector<uint32_t>& px, int w, uint32_t rgb, int x0, int y0, int x1, int y1)
{
    size_t n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += px[y * w + x] == rgb;
    return n;
}

// Two grabs a moment apart agree (the page painted whole).
std::vector<uint32_t> steadyScreen(HWND w)
{
    std::vector<uint32_t> before, now;
    poll([&] {
        Sleep(300);
        now = screenOf(w);
        const bool same = !before.empty() && now == before;
        before = now;
        return same;
    });
    return now;
}

void key(HWND w, UINT vk) { PostMessageA(w, WM_KEYDOWN, vk, 0); }
}  // namespace

TEST(ZoltShow, FullScreenTurnsDrawsAndReturns)
{
    Install in("show");
    ASSERT_TRUE(in.addSample());
    Zolt z(in.exe);
    ASSERT_TRUE(z.open(in.file("sample.qz"))) << z.openDialogs();

    z.post(877);
    HWND show = waitShow(z);
    ASSERT_NE(nullptr, show) << z.openDialogs();
    EXPECT_TRUE(poll([&] { return !IsWindowVisible(z.frame); }));
    EXPECT_EQ(0, GetWindowLongA(show, GWL_STYLE) & WS_CAPTION);
    RECT r;
    GetClientRect(show, &r);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), r.right);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), r.bottom);
    const int W = r.right, H = r.bottom;

    const std::vector<uint32_t> page1 = steadyScreen(show);
    ASSERT_EQ(static_cast<size_t>(W) * H, page1.size());
    if (const char* dir = getenv("QUILLVANE_SHOTS")) {
        progtest::Shot shot;
        shot.w = W;
        shot.h = H;
        shot.px = page1;
        progtest::saveBmp(shot, std::string(dir) + "\\zoltshow-page1.bmp");
    }
    // The close button's red cross in its 32 x 32 square left of the turns.
    EXPECT_GT(zoltShowCountIn(page1, W, kCrossRed, W - 108, H - 32, W - 76, H), 20u);
    EXPECT_EQ(0u, zoltShowCountIn(page1, W, kPenBlue, 0, 0, W, H));

    // A second 877 brings back the same show.
    z.post(877);
    Sleep(500);
    EXPECT_EQ(1, showsOf(z).n);
    EXPECT_EQ(show, showsOf(z).last);

    // Enter and Page Down turn, Page Up goes back.
    key(show, VK_NEXT);
    const std::vector<uint32_t> page2 = steadyScreen(show);
    EXPECT_NE(page1, page2);
    key(show, VK_RETURN);
    const std::vector<uint32_t> page3 = steadyScreen(show);
    EXPECT_NE(page2, page3);
    key(show, VK_PRIOR);
    EXPECT_EQ(page2, steadyScreen(show));
    key(show, VK_PRIOR);
    EXPECT_EQ(page1, steadyScreen(show));

    // The pen: a double click away from the strip, then a drag.
    PostMessageA(show, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(200, H - 200));
    PostMessageA(show, WM_LBUTTONUP, 0, MAKELPARAM(200, H - 200));
    PostMessageA(show, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(300, H - 200));
    for (int x = 320; x <= 600; x += 20) PostMessageA(show, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, H - 200));
    PostMessageA(show, WM_LBUTTONUP, 0, MAKELPARAM(600, H - 200));
    std::vector<uint32_t> drawn;
    EXPECT_TRUE(poll([&] {
        drawn = screenOf(show);
        return zoltShowCountIn(drawn, W, kPenBlue, 300, H - 203, 601, H - 196) >= 3u * 280;
    })) << zoltShowCountIn(drawn, W, kPenBlue, 300, H - 203, 601, H - 196);
    // Three pixels wide: nothing blue two pixels off the line.
    EXPECT_EQ(0u, zoltShowCountIn(drawn, W, kPenBlue, 300, H - 204, 601, H - 203));
    EXPECT_EQ(0u, zoltShowCountIn(drawn, W, kPenBlue, 300, H - 197, 601, H - 196));

    // Refresh paints the page again without the strokes.
    PostMessageA(show, WM_COMMAND, 216, 0);
    EXPECT_TRUE(poll([&] { return zoltShowCountIn(screenOf(show), W, kPenBlue, 0, 0, W, H) == 0; }));

    // Escape closes the show; the frame is back.
    key(show, VK_ESCAPE);
    EXPECT_TRUE(poll([&] { return !IsWindow(show); }));
    EXPECT_TRUE(poll([&] { return IsWindowVisible(z.frame) != FALSE; }));
    EXPECT_EQ(0, showsOf(z).n);
    EXPECT_EQ(0u, z.close());
}
