// The design program's rulers and page commands on the sample form: both
// rulers show with the inch tick an inch from the page's edge, the tracking
// line follows the pointer, "&Remove" gives the rulers' room to the page
// view, Insert After and Delete Current Page change the page count, Page
// Numbers draws the number at the page's foot and Tip of the Day shows the
// first tip.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>
#include "tests/programs/progrun.h"
#include "tests/programs/progsettings.h"
#include "tests/programs/progshot.h"

using namespace progtest;

namespace {
// The design program on the sample form, with the document's bottom bar
// (the page edit 110) and both rulers.
struct WithRulers : Program {
    HWND bottom = nullptr, hRuler = nullptr, vRuler = nullptr;
    bool start()
    {
        return Program::start(sampleForm(), [&] {
            bottom = childHolding(doc, 110);
            hRuler = vRuler = nullptr;
            for (HWND c = doc ? GetWindow(doc, GW_CHILD) : nullptr; c; c = GetWindow(c, GW_HWNDNEXT)) {
                RECT r;
                GetClientRect(c, &r);
                if (className(c) == "qz_ruler") (r.right > r.bottom ? hRuler : vRuler) = c;
            }
            return view && bottom && hRuler && vRuler;
        });
    }
};

// The unit ticks of the horizontal ruler: shadow-coloured pixels on row 6,
// which only whole-unit ticks reach.
std::vector<int> unitTicks(HWND ruler)
{
    Shot s = grabClient(ruler);
    std::vector<int> out;
    const uint32_t shadow = rgbOf(GetSysColor(COLOR_BTNSHADOW));
    for (int x = 2; x < s.w && s.h > 6; ++x)
        if (s.at(x, 6) == shadow) out.push_back(x);
    return out;
}

// The tracking line: the red pen NOT-XORed onto the ruler's face.
int trackingX(HWND ruler)
{
    Shot s = grabClient(ruler);
    const uint32_t face = rgbOf(GetSysColor(COLOR_BTNFACE));
    const uint32_t line = ~(0xFF0000u ^ face) & 0xFFFFFF;
    for (int x = 0; x < s.w && s.h > 4; ++x)
        if (s.at(x, 3) == line) return x;
    return -1;
}

// Ink of small smoothed text: any clearly grey or darker pixel.
bool rulersDark(uint32_t rgb)
{
    return ((rgb >> 16) & 0xFF) < 0xD0 && ((rgb >> 8) & 0xFF) < 0xD0 && (rgb & 0xFF) < 0xD0;
}
}  // namespace

TEST(ProgramRulers, RulersPageCommandsNumbersAndTips)
{
    // Forgets the tip state of earlier runs, so the first tip shows (and
    // none at start-up).
    quietStart();
    WithRulers p;
    ASSERT_TRUE(p.start());
    SetWindowPos(p.frame, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // The page's width is measured whole: the right strip of a first start
    // would narrow the view.
    if (GetDlgItem(p.frame, 32)) {
        PostMessageA(p.frame, WM_COMMAND, 750, 0);
        EXPECT_TRUE(poll([&] { return GetDlgItem(p.frame, 32) == nullptr; }));
        Sleep(200);
    }
    HWND edit = GetDlgItem(p.bottom, 110);
    EXPECT_TRUE(poll([&] { return controlText(edit) == "1 of 5"; })) << controlText(edit);
    SendMessageA(p.view, WM_COMMAND, 440, 0);
    SendMessageA(p.view, WM_COMMAND, 185, 0);   // 100 %
    EXPECT_TRUE(IsWindowVisible(p.hRuler));
    EXPECT_TRUE(IsWindowVisible(p.vRuler));

    // The rulers line up with the view: 16 px above and left of it.
    RECT rv, rh;
    GetWindowRect(p.view, &rv);
    GetWindowRect(p.hRuler, &rh);
    EXPECT_EQ(rh.left, rv.left);
    EXPECT_EQ(rh.bottom, rv.top);

    // The inch tick lies 96 px from the page's left edge, and the next one
    // 96 px further.
    RECT header = {0, 0, 0, 0};
    ASSERT_TRUE(poll([&] {
        header = boxOf(grabClient(p.view), kHeaderFill);
        return header.right > 0;
    }));
    int pageEdge = header.left - 1 - 72;
    std::vector<int> ticks;
    // The view may still settle (centring after a layout change): the page
    // edge is read again with the ruler.
    ASSERT_TRUE(poll([&] {
        const RECT h = boxOf(grabClient(p.view), kHeaderFill);
        if (h.right > 0) pageEdge = h.left - 1 - 72;
        ticks = unitTicks(p.hRuler);
        return std::find_if(ticks.begin(), ticks.end(), [&](int x) { return std::abs(x - pageEdge - 96) <= 1; }) !=
               ticks.end();
    })) << "page edge " << pageEdge << ", first tick " << (ticks.empty() ? -1 : ticks[0]);
    EXPECT_TRUE(std::find(ticks.begin(), ticks.end(), pageEdge + 96 + 96) != ticks.end() ||
                std::find(ticks.begin(), ticks.end(), pageEdge + 96 + 97) != ticks.end() ||
                std::find(ticks.begin(), ticks.end(), pageEdge + 96 + 95) != ticks.end());

    // The red tracking line follows the pointer over the page view.
    POINT at = {200, 120};
    ClientToScreen(p.view, &at);
    SetCursorPos(at.x, at.y);
    int x1 = -1;
    int nudge = 0;
    // The rulers follow the pointer only while the view has the focus; a
    // window of another test may have taken it, and the move with it.
    auto takeBack = [&] {
        if (GetForegroundWindow() != p.frame) SetForegroundWindow(p.frame);
    };
    EXPECT_TRUE(poll([&] {
        takeBack();
        SetCursorPos(at.x, at.y + (++nudge & 1));
        x1 = trackingX(p.hRuler);
        return x1 >= 0 && std::abs(x1 - 200) <= 6;
    })) << x1;
    SetCursorPos(at.x + 150, at.y + 10);
    int x2 = -1;
    EXPECT_TRUE(poll([&] {
        takeBack();
        SetCursorPos(at.x + 150, at.y + 10 + (++nudge & 1));
        x2 = trackingX(p.hRuler);
        return std::abs(x2 - 350) <= 6;
    })) << x2;

    // "&Remove" gives the rulers' room to the page view.
    RECT before;
    GetWindowRect(p.view, &before);
    PostMessageA(p.hRuler, WM_COMMAND, 2105, 0);
    RECT after = before;
    EXPECT_TRUE(poll([&] {
        GetWindowRect(p.view, &after);
        return after.left == before.left - 16 && after.top == before.top - 16;
    })) << after.left - before.left << "," << after.top - before.top;
    EXPECT_FALSE(IsWindowVisible(p.hRuler));

    // Insert After, then Delete Current Page.
    PostMessageA(p.view, WM_COMMAND, 612, 0);
    EXPECT_TRUE(answerPageSheet(p.pid(), "Create New Page"));
    EXPECT_TRUE(poll([&] { return controlText(edit) == "2 of 6"; })) << controlText(edit);
    PostMessageA(p.view, WM_COMMAND, 780, 0);
    HWND box = waitTop(p.pid(), "#32770", nullptr);
    ASSERT_NE(box, nullptr);
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(poll([&] {
        std::string t = controlText(edit);
        return t.size() > 4 && t.compare(t.size() - 4, 4, "of 5") == 0;
    })) << controlText(edit);

    // Page Numbers on page 1, seen whole: "1" at the page's foot.
    PostMessageA(p.view, WM_COMMAND, 619, 0);
    EXPECT_TRUE(poll([&] { return controlText(edit) == "1 of 5"; }));
    PostMessageA(p.view, WM_COMMAND, 189, 0);   // fit window
    // Other programs share the display: take the screen back and wait
    // until the whole page shows and stays.
    SetWindowPos(p.frame, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    Shot plain;
    RECT mark = {0, 0, 0, 0}, hb = {0, 0, 0, 0};
    ASSERT_TRUE(poll([&] {
        Sleep(200);
        plain = grabClient(p.view);
        RECT m = boxOf(plain, kOrangeMark), h = boxOf(plain, kHeaderFill);
        const bool same = m.right > 0 && h.right > 0 && EqualRect(&m, &mark) && EqualRect(&h, &hb);
        mark = m;
        hb = h;
        return same;
    }));
    PostMessageA(p.view, WM_COMMAND, 624, 0);
    HWND dlg = waitTop(p.pid(), "#32770", "Page Numbers");
    ASSERT_NE(dlg, nullptr);
    SendMessageA(GetDlgItem(dlg, 99), BM_SETCHECK, BST_CHECKED, 0);
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(99, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dlg, 99)));
    PostMessageA(dlg, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(poll([&] { return !IsWindow(dlg); }));
    Sleep(300);
    RECT diff = {0, 0, 0, 0}, lastDiff = {0, 0, 0, 0};
    // Under load a grab can catch the view half repainted; only a difference
    // that two grabs in a row agree on counts.
    EXPECT_TRUE(poll([&] {
        Shot now = grabClient(p.view);
        if (now.w != plain.w || now.h != plain.h) return false;
        RECT h = boxOf(now, kHeaderFill);
        if (!EqualRect(&h, &hb)) {
            SetWindowPos(p.frame, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
            return false;
        }
        diff = RECT{now.w, now.h, -1, -1};
        // Below everything the page holds, across the header's width.
        for (int y = mark.bottom + 10; y < now.h; ++y)
            for (int x = std::max<int>(0, hb.left); x < std::min<int>(now.w, hb.right); ++x)
                if (now.at(x, y) != plain.at(x, y) && rulersDark(now.at(x, y))) {
                    diff.left = std::min<LONG>(diff.left, x);
                    diff.top = std::min<LONG>(diff.top, y);
                    diff.right = std::max<LONG>(diff.right, x + 1);
                    diff.bottom = std::max<LONG>(diff.bottom, y + 1);
                }
        // A foreign window over the view (tests share the display) shows
        // as a large difference; wait until only the number differs.
        const bool small = diff.right - diff.left < 12 && diff.top > mark.bottom &&
                           std::abs((diff.left + diff.right) / 2 - (hb.left + hb.right) / 2) <= 4;
        const bool settled = diff.right > 0 && small && EqualRect(&diff, &lastDiff);
        lastDiff = diff;
        if (!settled) Sleep(150);
        return settled;
    }));
    // Centred under the header, below everything on the page, and small.
    EXPECT_NEAR((diff.left + diff.right) / 2, (hb.left + hb.right) / 2, 4);
    EXPECT_GT(diff.top, mark.bottom);
    EXPECT_LT(diff.right - diff.left, 12);
    PostMessageA(p.view, WM_COMMAND, 185, 0);

    // Tip of the Day shows the first tip.
    PostMessageA(p.frame, WM_COMMAND, 981, 0);
    HWND tip = waitTop(p.pid(), "#32770", "Tip of the Day");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(controlText(GetDlgItem(tip, 100)),
              "Drag from the corner box where the two rulers meet to pull a new guide onto the page.");
    PostMessageA(tip, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(poll([&] { return !IsWindow(tip); }));
    // Closing asks whether to save the changed form: answer No.
    PostMessageA(p.frame, WM_CLOSE, 0, 0);
    if (HWND ask = waitTop(p.pid(), "#32770", nullptr)) PostMessageA(ask, WM_COMMAND, IDNO, 0);
    EXPECT_EQ(WaitForSingleObject(p.pi.hProcess, 20000), WAIT_OBJECT_0);
}
