// The design program's palettes at work on the sample form: a tip after the
// pointer rests on "Rectangle" (the screen put back after it), "Select Page"
// dropping the page list at its button, and the arrangement strip and the
// two tool grids coming and going on their commands.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "tests/programs/progrun.h"
#include "tests/programs/progsettings.h"
#include "tests/programs/progshot.h"

using namespace progtest;

namespace {
// The design program on the sample form, with the page edit of its
// document's bottom bar.
struct Designer : Program {
    HWND pageEdit = nullptr;
    bool start()
    {
        return Program::start(sampleForm(), [&] {
            pageEdit = GetDlgItem(childHolding(doc, 110), 110);
            return view && pageEdit;
        });
    }
};
}  // namespace

// Program tests run side by side on one display and one pointer: another
// test's window may take the front or the focus for a moment, so the probes
// below try again a few times.
TEST(ProgramPalettes, TipAfterTwoTicksOverRectangleAndTheScreenRestored)
{
    Designer p;
    ASSERT_TRUE(p.start());
    HWND draw = GetDlgItem(p.frame, 2);
    ASSERT_NE(draw, nullptr);
    // "Rectangle" is the tenth button of 22 x 22, centred in the row.
    RECT client;
    GetClientRect(draw, &client);
    int top = (client.bottom - 22 + 1) / 2;
    RECT item = {9 * 22, top, 10 * 22, top + 22};
    POINT centre = {item.left + 11, item.top + 11};
    // Where the tip hangs below the item, on the screen.
    POINT tipAt = {item.left, item.bottom + (11 / 7) * 7};
    ClientToScreen(draw, &tipAt);
    RECT probe = {tipAt.x, tipAt.y, tipAt.x + 120, tipAt.y + 30};
    POINT away = {5, 5};
    ClientToScreen(p.view, &away);
    POINT screen = centre;
    ClientToScreen(draw, &screen);
    COLORREF tipBack = GetSysColor(COLOR_INFOBK);
    bool shown = false, restored = false;
    for (int attempt = 0; attempt < 4 && !(shown && restored); ++attempt) {
        SetWindowPos(p.frame, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        SetForegroundWindow(p.frame);
        poll([&] { return GetForegroundWindow() == p.frame; }, 2000);
        SetCursorPos(away.x, away.y);
        Sleep(300);
        std::vector<uint32_t> before = grabScreen(probe);
        size_t backBefore = countColour(before, rgbOf(tipBack));
        SetCursorPos(screen.x, screen.y);
        PostMessageA(draw, WM_MOUSEMOVE, 0, MAKELPARAM(centre.x, centre.y));
        // Two ticks of 500 ms on the same button.
        shown = poll(
            [&] {
                std::vector<uint32_t> now = grabScreen(probe);
                int changed = 0;
                for (size_t i = 0; i < now.size(); ++i) changed += now[i] != before[i];
                return changed > 100 && countColour(now, rgbOf(tipBack)) > backBefore;
            },
            3000);
        // Any other message ends the tip and the pixels under it come back.
        PostMessageA(draw, WM_NULL, 0, 0);
        SetCursorPos(away.x, away.y);
        restored = poll([&] { return grabScreen(probe) == before; }, 3000);
    }
    EXPECT_TRUE(shown);
    EXPECT_TRUE(restored);
    EXPECT_EQ(p.close(), 0u);
}

TEST(ProgramPalettes, SelectPageDropsThePageListAtTheButton)
{
    Designer p;
    ASSERT_TRUE(p.start());
    ASSERT_TRUE(poll([&] { return controlText(p.pageEdit) == "1 of 5"; }));
    HWND bar = GetDlgItem(p.frame, 1024);
    ASSERT_NE(bar, nullptr);
    // "Select Page" is the seventh button of 24 x 24 on a wide screen.
    RECT client;
    GetClientRect(bar, &client);
    POINT press = {6 * 24 + 12, (client.bottom - 24 + 1) / 2 + 12};
    POINT screen = press;
    ClientToScreen(bar, &screen);
    bool dropped = false, found = false, shown = false;
    for (int attempt = 0; attempt < 4 && !shown; ++attempt) {
        PostMessageA(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(press.x, press.y));
        PostMessageA(bar, WM_LBUTTONUP, 0, MAKELPARAM(press.x, press.y));
        HWND combo = nullptr;
        if (!poll([&] { return (combo = GetDlgItem(p.view, 960)) != nullptr; }, 5000)) continue;
        RECT r;
        GetWindowRect(combo, &r);
        dropped = r.left == screen.x && r.top == screen.y;
        // The search text crosses to the other process; the answer is an index.
        LRESULT at = SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                  reinterpret_cast<LPARAM>("2. Details"));
        found = at == 1;
        SendMessageA(combo, CB_SETCURSEL, 1, 0);
        SendMessageA(p.view, WM_COMMAND, MAKEWPARAM(960, CBN_SELENDOK), reinterpret_cast<LPARAM>(combo));
        shown = poll([&] { return controlText(p.pageEdit) == "2 of 5"; }, 5000);
    }
    EXPECT_TRUE(dropped);
    EXPECT_TRUE(found);
    EXPECT_TRUE(shown) << controlText(p.pageEdit);
    EXPECT_TRUE(poll([&] { return GetDlgItem(p.view, 960) == nullptr; }));
    EXPECT_EQ(p.close(), 0u);
}

TEST(ProgramPalettes, ArrangementStripAndToolGridsComeAndGo)
{
    // The tool grids it opens are remembered at exit: the next start of
    // another test must not find them over its view.
    KeptValue moreTools("motool_Win"), textTools("txtool_Win");
    clearSetting("motool_Win");
    clearSetting("txtool_Win");
    Designer p;
    ASSERT_TRUE(p.start());
    DWORD pid = p.pid();
    HWND client = FindWindowExA(p.frame, nullptr, "MDICLIENT", nullptr);
    RECT wide;
    // A first start shows the strip: it goes first.
    if (GetDlgItem(p.frame, 32)) {
        RECT before;
        GetWindowRect(client, &before);
        PostMessageA(p.frame, WM_COMMAND, 750, 0);
        EXPECT_TRUE(poll([&] {
            GetWindowRect(client, &wide);
            return !GetDlgItem(p.frame, 32) && wide.right > before.right;
        }));
    }
    GetWindowRect(client, &wide);
    PostMessageA(p.frame, WM_COMMAND, 750, 0);
    HWND strip = nullptr;
    ASSERT_TRUE(poll([&] { return (strip = GetDlgItem(p.frame, 32)) != nullptr; }));
    RECT narrow, s;
    EXPECT_TRUE(poll([&] {
        GetWindowRect(client, &narrow);
        return narrow.right < wide.right;
    }));
    GetWindowRect(strip, &s);
    EXPECT_EQ(narrow.right, s.left);
    PostMessageA(p.frame, WM_COMMAND, 750, 0);
    EXPECT_TRUE(poll([&] { return GetDlgItem(p.frame, 32) == nullptr; }));

    PostMessageA(p.frame, WM_COMMAND, 749, 0);
    HWND textTool = nullptr;
    // The grid is named before it is placed and shown.
    ASSERT_TRUE(poll([&] {
        textTool = findTop(pid, "qz_btnlist", "Text Tool");
        return textTool && IsWindowVisible(textTool);
    }));
    RECT c;
    GetClientRect(textTool, &c);
    EXPECT_EQ(c.right, 7 * 25);
    EXPECT_EQ(c.bottom, 25);
    PostMessageA(p.frame, WM_COMMAND, 749, 0);
    EXPECT_TRUE(poll([&] { return findTop(pid, "qz_btnlist", "Text Tool") == nullptr; }));

    PostMessageA(p.frame, WM_COMMAND, 331, MAKELPARAM(100, 120));
    HWND more = nullptr;
    ASSERT_TRUE(poll([&] { return (more = findTop(pid, "qz_btnlist", "More Objects")) != nullptr; }));
    GetClientRect(more, &c);
    EXPECT_EQ(c.right, 200);
    EXPECT_EQ(c.bottom, 100);
    EXPECT_EQ(p.close(), 0u);
}
