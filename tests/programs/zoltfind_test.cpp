// Find in the runtime, as a user reaches it: Ctrl+F outside a text edit
// (the frame without a form) brings nothing; in the order form's Customer
// box, entered as the form opens and open for typing with
// three words typed, Ctrl+F brings the Find window, and a word typed into
// it with Find Next (searching from the beginning) is shown selected: the
// box's white under the word turns dark. A second Ctrl+F brings no second
// window; F3 runs Find Next again.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <string>
#include <vector>
#include "tests/programs/userinput.h"
#include "tests/programs/zoltpage.h"
#include "tests/programs/zoltuser.h"

using namespace zoltuser;
using namespace zoltpage;

namespace {
// The Customer box (page units).
const RECT kZoltFindCustomer = {2160, 720, 7200, 1200};

int findWindows(const Zolt& z)
{
    int n = 0;
    for (HWND d : dialogsOf(z.pid())) n += windowTextOf(d) == "Find";
    return n;
}

HWND findWindow(const Zolt& z)
{
    HWND found = nullptr;
    poll([&] {
        for (HWND d : dialogsOf(z.pid()))
            if (windowTextOf(d) == "Find") found = d;
        return found != nullptr;
    });
    return found;
}

// White pixels of the box on the screen, short of its frame.
int whiteIn(const Zolt& z, const Layout& l, const RECT& box)
{
    int w = 0, h = 0;
    const std::vector<uint32_t> px = z.grab(&w, &h);
    int n = 0;
    for (int y = std::max(l.y(box.top) + 4, 0); y < std::min(l.y(box.bottom) - 4, h); ++y)
        for (int x = std::max(l.x(box.left) + 4, 0); x < std::min(l.x(box.right) - 4, w); ++x)
            n += px[y * w + x] == 0xFFFFFF;
    return n;
}
}  // namespace

TEST(ZoltFind, CtrlFFindsAWordOfTheEditedText)
{
    Install in("find");
    ASSERT_TRUE(in.copyIn(sampleFile("order.qz"), "order.qz"));
    {
        // No text edit (no form at all): Ctrl+F brings nothing.
        Zolt bare(in.exe);
        ASSERT_TRUE(bare.start()) << bare.openDialogs();
        ASSERT_TRUE(bare.pressCtrl('F'));
        Sleep(700);
        EXPECT_EQ(0, findWindows(bare)) << bare.openDialogs();
        bare.end();
    }
    Zolt z(in.exe);
    ASSERT_TRUE(z.open(in.file("order.qz"))) << z.openDialogs();
    mouseAside(z);
    Layout l;
    ASSERT_TRUE(steadyLayout(z, &l)) << "no red frames on the page";

    // Customer open for typing, three words typed.
    progtest::postClick(z.view, l.at(4000, 960));
    ASSERT_TRUE(poll([&] { return messageLine(z) == "Customer"; })) << messageLine(z) << z.openDialogs();
    mouseAside(z);
    ASSERT_TRUE(progtest::typeKeys(z.frame, "a l p h a space b e t a space g a m m a"));
    ASSERT_TRUE(poll([&] { return whiteIn(z, l, kZoltFindCustomer) > 0; }));
    int plain = 0;
    // The typing is over once the box's white stays the same; the caret
    // blinks, so each look takes the most white seen over a second.
    auto mostWhite = [&] {
        int most = 0;
        for (int i = 0; i < 6; ++i) {
            most = std::max(most, whiteIn(z, l, kZoltFindCustomer));
            Sleep(200);
        }
        return most;
    };
    ASSERT_TRUE(poll([&] {
        const int before = mostWhite();
        plain = mostWhite();
        return plain == before;
    }));

    // Ctrl+F: the Find window; "BETA" from the beginning, Find Next.
    ASSERT_TRUE(z.pressCtrl('F'));
    HWND find = findWindow(z);
    ASSERT_NE(nullptr, find) << z.openDialogs();
    ASSERT_TRUE(SetWindowTextA(GetDlgItem(find, 100), "BETA"));
    SendMessageA(GetDlgItem(find, 111), BM_SETCHECK, BST_CHECKED, 0);
    press(find, 110);
    EXPECT_TRUE(poll([&] { return whiteIn(z, l, kZoltFindCustomer) < plain - 100; }))
        << "the word is not shown selected: " << plain << " white, now " << whiteIn(z, l, kZoltFindCustomer);
    EXPECT_TRUE(poll([&] { return SendMessageA(GetDlgItem(find, 111), BM_GETCHECK, 0, 0) == BST_UNCHECKED; }))
        << "Search from the beginning stayed ticked";

    // A second Ctrl+F brings no second window.
    ASSERT_TRUE(z.pressCtrl('F'));
    Sleep(500);
    EXPECT_EQ(1, findWindows(z)) << z.openDialogs();

    // F3 searches on from the selected word: there is no second one.
    ASSERT_TRUE(poll([&] {
        SetForegroundWindow(z.frame);
        return GetForegroundWindow() == z.frame && progtest::typeKeys(z.frame, "f3");
    }));
    EXPECT_TRUE(z.answerBox("End of text reached", IDOK)) << z.openDialogs();
    press(find, IDCANCEL);
    EXPECT_TRUE(poll([&] { return !IsWindow(find); }));
    z.end();
}
