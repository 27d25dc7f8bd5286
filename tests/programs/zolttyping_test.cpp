// Typing into the order form in the real runtime window: the Date shows
// today; a click in Customer opens it for typing, Tab goes on to Qty, a
// letter is not taken by a number box, Price is shown in its format and
// Total follows Qty and Price; the Summary page's WithTax follows Total; a
// quantity of 0 is refused with the rule's message and the caret stays in
// Qty. What a box shows is compared with the text drawn here at the page's
// scale.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdlib>
#include <string>
#include <vector>
#include "tests/programs/userinput.h"
#include "tests/programs/zoltpage.h"
#include "tests/programs/zoltuser.h"

using namespace zoltuser;
using namespace zoltpage;

namespace {
// The order page's rows (page units), top to bottom.
RECT typingRow(int i) { return RECT{2160, 720 + i * 720, 7200, 720 + i * 720 + 480}; }
const RECT kTypingCustomer = typingRow(0), kTypingQty = typingRow(1), kTypingPrice = typingRow(2),
           kTypingTotal = typingRow(3), kDate = typingRow(5);
const RECT kWithTax = {2160, 1440, 7200, 1920};   // on the Summary page

const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};

// Today as the runtime stamps a date box: "December 14, 2026".
std::string today()
{
    SYSTEMTIME t;
    GetLocalTime(&t);
    char text[40];
    wsprintfA(text, "%s %d, %04d", kMonths[t.wMonth - 1], t.wDay, t.wYear);
    return text;
}

// Where the runtime's caret lies, in the page window's client pixels; false
// when it is not in that window.
bool typingCaretIn(const Zolt& z, RECT* at)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(z.view, nullptr), &info) || info.hwndCaret != z.view) return false;
    *at = info.rcCaret;
    return true;
}
}  // namespace

TEST(ZoltTyping, OrderFormTakesTypingValidatesAndComputes)
{
    Install in("typing");
    ASSERT_TRUE(in.copyIn(sampleFile("order.qz"), "order.qz"));
    Zolt z(in.exe);
    ASSERT_TRUE(z.open(in.file("order.qz"))) << z.openDialogs();
    mouseAside(z);
    Layout l;
    ASSERT_TRUE(steadyLayout(z, &l)) << "no red frames on the page";
    // A new record's date is today.
    EXPECT_TRUE(comesToShow(z, l, kDate, today())) << today();
    // A click in Customer opens it for typing; Tab goes on to Qty.
    progtest::postClick(z.view, l.at(4000, 960));
    ASSERT_TRUE(poll([&] { return messageLine(z) == "Customer"; })) << messageLine(z) << z.openDialogs();
    mouseAside(z);
    ASSERT_TRUE(typeUntil(z, "shift+a shift+c shift+m shift+e tab", "Qty")) << messageLine(z) << z.openDialogs();
    EXPECT_TRUE(comesToShow(z, l, kTypingCustomer, "ACME"));
    // Qty takes no letter: only the 3 typed after it is there.
    ASSERT_TRUE(typeUntil(z, "x 3 tab", "Price")) << messageLine(z) << z.openDialogs();
    EXPECT_TRUE(comesToShow(z, l, kTypingQty, "3"));
    ASSERT_TRUE(typeUntil(z, "2 . 5 tab", "Notes")) << messageLine(z) << z.openDialogs();
    EXPECT_TRUE(comesToShow(z, l, kTypingPrice, "2.50"));
    EXPECT_TRUE(comesToShow(z, l, kTypingTotal, "7.50"));
    // The Summary page computes from Total.
    ASSERT_TRUE(z.pressCtrl(VK_NEXT));
    EXPECT_TRUE(comesToShow(z, l, kWithTax, "8.25")) << z.openDialogs();
    // Back on the order page, which shows its end when turned back to: the
    // user scrolls to its top.
    ASSERT_TRUE(z.pressCtrl(VK_PRIOR));
    // (Once: scrolling up at the page's top turns to the page before.)
    ASSERT_TRUE(poll([&] { return layoutNow(z).found; })) << z.openDialogs();
    PostMessageA(z.view, WM_VSCROLL, SB_TOP, 0);
    // The page comes back at the top, placed anew: its layout is found again
    // once all its red shows as at first.
    const int reds = l.reds;
    ASSERT_TRUE(poll([&] { return steadyLayout(z, &l) && std::abs(l.reds - reds) * 50 <= reds; }))
        << l.reds << " red pixels for " << reds << z.openDialogs();
    EXPECT_TRUE(comesToShow(z, l, kTypingTotal, "7.50")) << z.openDialogs();
    // Back in Qty a 0 is refused by its rule: the message, and the caret
    // stays in Qty.
    progtest::postClick(z.view, l.at(4000, 1680));
    ASSERT_TRUE(poll([&] { return messageLine(z) == "Qty"; })) << messageLine(z) << z.openDialogs();
    mouseAside(z);
    ASSERT_TRUE(progtest::typeKeys(z.frame, "end back 0 tab"));
    EXPECT_TRUE(z.answerBox("Quantity must be positive", IDOK)) << z.openDialogs();
    RECT caret = {};
    EXPECT_TRUE(poll([&] {
        return typingCaretIn(z, &caret) && caret.top >= l.y(kTypingQty.top) - 2 &&
               caret.bottom <= l.y(kTypingQty.bottom) + 2;
    })) << "caret "
        << caret.left << "," << caret.top << "-" << caret.right << "," << caret.bottom << " for Qty at "
        << l.y(kTypingQty.top) << "-" << l.y(kTypingQty.bottom);
    EXPECT_EQ("Qty", messageLine(z));
    z.end();
}
