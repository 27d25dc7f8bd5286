// A text edited in place as a new user meets it: qzedit opens the sample of
// texts, a click selects the wrapped paragraph in its fixed frame and the
// Edit Text command opens it. The paragraph then shows as it did before,
// now drawn by the editor, with a 2-pixel caret at the end of its text; a
// click at the start of the second line puts the caret there; Down typed on
// the keyboard past the last line scrolls the view; ended, the edit leaves
// the page as it was.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>
#include "editing/edcmds.h"
#include "editor/txanywnd.h"
#include "tests/programs/designuser.h"
#include "tests/programs/progshot.h"
#include "tests/programs/userinput.h"

using namespace designuser;

namespace {
using progtest::grabClient;
using progtest::PageMapping;
using progtest::Shot;

const uint32_t kTxShowWhite = 0xFFFFFF;

struct TxShowEditUser : PageUser {
    TxShowEditUser() : PageUser("txshow") {}
    // The caret of the program's window thread, in the view's client
    // pixels; empty when the view has none.
    RECT caret() const
    {
        GUITHREADINFO gi = {};
        gi.cbSize = sizeof gi;
        const DWORD tid = GetWindowThreadProcessId(pageView(), nullptr);
        if (!GetGUIThreadInfo(tid, &gi) || gi.hwndCaret != pageView()) return RECT{0, 0, 0, 0};
        return gi.rcCaret;
    }
};

std::string txShowText(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// Pixels of the area that differ between two shots of one size, leaving
// out those in the hole.
int txShowDiffering(const Shot& a, const Shot& b, const RECT& area, const RECT& hole = RECT{0, 0, 0, 0})
{
    if (a.w != b.w || a.h != b.h) return -1;
    int n = 0;
    for (int y = std::max<LONG>(area.top, 0); y < std::min<LONG>(area.bottom, a.h); ++y)
        for (int x = std::max<LONG>(area.left, 0); x < std::min<LONG>(area.right, a.w); ++x) {
            const POINT p = {x, y};
            if (!PtInRect(&hole, p) && a.at(x, y) != b.at(x, y)) ++n;
        }
    return n;
}

// Whether the shot shows the caret: the caret's rectangle dark, with white
// at either side of it.
bool showsCaret(const Shot& s, const RECT& c)
{
    if (c.right <= c.left || c.left < 1 || c.right >= s.w || c.top < 0 || c.bottom > s.h) return false;
    for (int y = c.top; y < c.bottom; ++y) {
        for (int x = c.left; x < c.right; ++x)
            if (s.at(x, y) != 0) return false;
    }
    const int mid = (c.top + c.bottom) / 2;
    return s.at(c.left - 1, mid) == kTxShowWhite && s.at(c.right, mid) == kTxShowWhite;
}

// The top row of black pixels in the area.
int inkTop(const Shot& s, const RECT& area)
{
    for (int y = std::max<LONG>(area.top, 0); y < std::min<LONG>(area.bottom, s.h); ++y)
        for (int x = std::max<LONG>(area.left, 0); x < std::min<LONG>(area.right, s.w); ++x)
            if (s.at(x, y) == 0) return y;
    return -1;
}
}  // namespace

TEST(ProgramTextShow, EditedParagraphShowsWithItsCaretTakesClicksAndKeysAndEndsAsItWas)
{
    struct KeptPointer {
        POINT at = {0, 0};
        KeptPointer() { GetCursorPos(&at); }
        ~KeptPointer() { SetCursorPos(at.x, at.y); }
    } pointer;
    TxShowEditUser u;
    ASSERT_TRUE(u.folder.copyIn(sampleFile("text.qz"), "text.qz"));
    const std::string path = u.folder.file("text.qz");
    ASSERT_TRUE(u.start("\"" + path + "\"")) << u.openDialogs();
    WaitForInputIdle(u.pi.hProcess, 10000);
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    RECT page = {};
    ASSERT_TRUE(u.steadyPage(&page)) << u.steadyWhy;
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    const PageMapping m = PageMapping::anchored(100, dpi, POINT{0, 0}, POINT{page.left, page.top});
    auto area = [&](int32_t l, int32_t t, int32_t r, int32_t b) {
        const POINT a = m.client(l, t), z = m.client(r, b);
        return RECT{a.x, a.y, z.x, z.y};
    };
    // The paragraph's frame: 3000 by 1620 page units from (4320, 720), six
    // lines of 270.
    const RECT para = area(4320, 720, 7320, 2340);
    const Shot before = grabClient(u.pageView());
    ASSERT_GT(para.bottom, para.top);
    ASSERT_GE(inkTop(before, para), para.top) << "no paragraph at " << txShowText(para);

    // A click selects it (its handles show), Edit Text opens it.
    const RECT handles = {para.left - 4, para.top - 4, para.right + 4, para.bottom + 4};
    u.clickAt(m.client(5000, 1000));
    // Taken once the handles show and the view stays the same between two
    // looks (a look in the middle of painting would never come back).
    Shot selected;
    ASSERT_TRUE(poll([&] {
        selected = grabClient(u.pageView());
        if (txShowDiffering(before, selected, handles) == 0) return false;
        Sleep(200);
        return txShowDiffering(selected, grabClient(u.pageView()), handles) == 0;
    })) << "no handles";
    progtest::postCommand(u.pageView(), kEdCmdEditText);
    // The caret stands at the end of the text: after "follows." (810 page
    // units) on the last line, 2 pixels wide.
    // The editor may make its caret before it places it: wait until it
    // stands within the paragraph.
    RECT c = {};
    ASSERT_TRUE(poll([&] {
        c = u.caret();
        return c.right > c.left && c.left >= para.left && c.top >= para.top && c.bottom <= para.bottom + 20;
    })) << "no caret in the paragraph: " << txShowText(c);
    const POINT end = m.client(4320 + 810, 720 + 5 * 270);
    EXPECT_EQ(2, c.right - c.left) << txShowText(c);
    EXPECT_NEAR(end.x, c.left, 1) << txShowText(c);
    EXPECT_GE(c.top, end.y) << txShowText(c);
    EXPECT_LE(c.bottom, end.y + 18 + 1) << txShowText(c);
    EXPECT_GE(c.bottom - c.top, 16) << txShowText(c);
    // The screen shows the caret (it blinks) and, outside it, the paragraph
    // as before.
    Shot editing;
    EXPECT_TRUE(poll([&] {
        u.front();
        editing = grabClient(u.pageView());
        return showsCaret(editing, c);
    })) << "caret " << txShowText(c);
    EXPECT_EQ(0, txShowDiffering(before, editing, para, c)) << txShowText(para);

    // A click at the start of the second line moves the caret there.
    const POINT second = m.client(4320, 720 + 270);
    u.clickAt(POINT{second.x, second.y + 9});
    EXPECT_TRUE(poll([&] {
        c = u.caret();
        return std::abs(c.left - second.x) <= 1 && c.top >= second.y && c.bottom <= second.y + 19;
    })) << txShowText(c) << " for " << second.x << "," << second.y;

    // Down typed four times reaches the last line; once more finds no line
    // below it: a beep, and neither the caret nor the view moves.
    const RECT band = {para.left, para.top - 40, para.right, para.bottom};
    const int top = inkTop(grabClient(u.pageView()), band);
    const POINT last = m.client(4320, 720 + 5 * 270);
    bool typed = false;
    EXPECT_TRUE(poll([&] {
        if (!typed) typed = progtest::typeKeys(u.frame, "down down down down down");
        u.front();
        c = u.caret();
        return typed && c.top >= last.y && c.bottom <= last.y + 19;
    })) << "typed " << typed << " caret " << txShowText(c) << " for " << last.x << "," << last.y;
    EXPECT_EQ(top, inkTop(grabClient(u.pageView()), band));

    // Ended (the edit sends the view its end command, kEdCmdEndTextEdit)
    // and scrolled back to the top: the page shows as it did with the
    // paragraph selected.
    PostMessageA(u.pageView(), kTxMsgEndEdit, 0, 0);
    EXPECT_TRUE(poll([&] { return u.caret().right == 0; }));
    SendMessageA(u.pageView(), WM_VSCROLL, SB_TOP, 0);
    Shot after;
    EXPECT_TRUE(poll([&] {
        u.front();
        after = grabClient(u.pageView());
        return txShowDiffering(selected, after, handles) == 0;
    })) << txShowDiffering(selected, after, handles) << " pixels differ in " << txShowText(handles);
    EXPECT_EQ(0u, u.close());
}
