// The document bars of both programs on the sample form: the navigator reads
// the page, the bars scroll the page, a typed page is shown, the wheel with
// Ctrl zooms, fit window centres the page and the continuous view shows the
// next page below the first.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdlib>
#include <string>
#include "tests/programs/progrun.h"
#include "tests/programs/progshot.h"

using namespace progtest;

namespace {
// The program on the sample form, with the document's bottom bar (the page
// edit 110) and right bar (button 800).
struct WithBars : Program {
    HWND bottom = nullptr, right = nullptr;
    explicit WithBars(const ProgramKind& kind) : Program(kind) {}
    bool start()
    {
        return Program::start(sampleForm(), [&] {
            bottom = childHolding(doc, 110);
            right = childHolding(doc, 800);
            return view && bottom && right;
        });
    }
};

// Waits until the box of the colour satisfies the test.
template <class F>
RECT waitBox(HWND view, uint32_t rgb, F&& ok)
{
    RECT b = {0, 0, 0, 0};
    poll([&] {
        b = boxOf(grabClient(view), rgb);
        return ok(b);
    });
    return b;
}

bool waitText(HWND w, const char* want)
{
    return poll([&] { return controlText(w) == want; });
}
}  // namespace

TEST(ProgramBars, DesignProgramScrollsZoomsAndTurnsPages)
{
    WithBars p(kDesign);
    ASSERT_TRUE(p.start());
    HWND edit = GetDlgItem(p.bottom, 110);
    EXPECT_TRUE(waitText(edit, "1 of 5")) << controlText(edit);
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(p.bottom, 200)));
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(p.right, 800)));
    EXPECT_TRUE(IsWindowVisible(p.right));

    // A line to the left moves the mark 24 pixels to the right.
    // Other programs run beside this test on the same display: keep this
    // one on top while the screen is read.
    SetWindowPos(p.frame, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // The zoom a former run left in the set-up file is not this test's.
    SendMessageA(p.view, WM_COMMAND, 185, 0);
    SendMessageA(p.view, WM_COMMAND, 440, 0);
    // Wait until the mark is painted and stays where it is.
    RECT mark = {0, 0, 0, 0};
    for (int i = 0; i < 100; ++i) {
        RECT b = waitBox(p.view, kOrangeMark, [](const RECT& r) { return r.right > 0; });
        if (b.right > 0 && EqualRect(&b, &mark)) break;
        mark = b;
        Sleep(200);
    }
    ASSERT_GT(mark.right, 0);
    PostMessageA(p.bottom, WM_HSCROLL, MAKEWPARAM(SB_LINEUP, 0),
                 reinterpret_cast<LPARAM>(GetDlgItem(p.bottom, 200)));
    RECT moved = waitBox(p.view, kOrangeMark, [&](const RECT& b) { return b.right > 0 && b.right != mark.right; });
    EXPECT_EQ(moved.right - mark.right, 24);
    EXPECT_EQ(moved.top, mark.top);

    // Ctrl + wheel about a point of the view: 110 %.
    RECT wr;
    GetWindowRect(p.view, &wr);
    int w0 = moved.right - moved.left;
    PostMessageA(p.view, WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, 120), MAKELPARAM(wr.left + 200, wr.top + 150));
    RECT zoomed = waitBox(p.view, kOrangeMark, [&](const RECT& b) { return b.right > 0 && b.right - b.left != w0; });
    EXPECT_NEAR((zoomed.right - zoomed.left) * 100.0 / w0, 110.0, 6.0);

    // Fit window: the whole page centred (a loaded machine may take a
    // while to lay the fitted page out).
    PostMessageA(p.view, WM_COMMAND, 189, 0);
    Shot s;
    int left = 0, right = 0;
    auto measure = [&] {
        s = grabClient(p.view);
        if (s.w <= 0) return false;
        const uint32_t bg = s.at(0, s.h / 2);
        if (s.at(s.w - 1, s.h / 2) != bg || s.at(s.w / 2, s.h / 2) == bg) return false;
        left = 0;
        right = s.w - 1;
        while (left < s.w && s.at(left, s.h / 2) == bg) ++left;
        while (right > 0 && s.at(right, s.h / 2) == bg) --right;
        // The sheet's shadow falls to the right of the page: not part of it.
        const uint32_t shadow = s.at(right, s.h / 2);
        if (left < s.w && shadow != s.at(left, s.h / 2))
            while (right > 0 && s.at(right, s.h / 2) == shadow) --right;
        return std::abs(left - (s.w - 1 - right)) <= 3;
    };
    EXPECT_TRUE(poll(measure, 2 * progtest::kPatience)) << "left " << left << ", right " << s.w - 1 - right;
    EXPECT_GT(left, 0);

    // "2" and Enter shows page 2.
    PostMessageA(p.view, WM_COMMAND, 185, 0);   // back to 100 %
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("2"));
    SendMessageA(edit, WM_CHAR, 13, 0);
    RECT green = waitBox(p.view, kBox1Green, [](const RECT& b) { return b.right > 0; });
    EXPECT_GT(green.right, 0);
    EXPECT_TRUE(waitText(edit, "2 of 5"));

    // Back on page 1 at 25 %, the continuous view draws page 2 below it.
    PostMessageA(p.view, WM_COMMAND, 619, 0);
    EXPECT_TRUE(waitText(edit, "1 of 5"));
    PostMessageA(p.view, WM_COMMAND, 440, 0);   // one page at a time first
    PostMessageA(p.view, WM_COMMAND, 188, 0);
    RECT small = waitBox(p.view, kOrangeMark, [&](const RECT& b) { return b.right > 0 && b.right - b.left < w0 / 2; });
    EXPECT_EQ(waitBox(p.view, kBox1Green, [](const RECT& b) { return b.right == 0; }).right, 0);
    PostMessageA(p.view, WM_COMMAND, 442, 0);
    RECT below = waitBox(p.view, kBox1Green, [](const RECT& b) { return b.right > 0; });
    EXPECT_GT(below.top, small.bottom);
    EXPECT_EQ(controlText(edit), "1 of 5");
    PostMessageA(p.view, WM_COMMAND, 185, 0);
    EXPECT_EQ(p.close(), 0u);
}

TEST(ProgramBars, RuntimeShowsTheBars)
{
    WithBars p(kRuntime);
    ASSERT_TRUE(p.start());
    EXPECT_TRUE(waitText(GetDlgItem(p.bottom, 110), "1 of 5"));
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(p.bottom, 200)));
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(p.right, 800)));
    EXPECT_EQ(p.close(), 0u);
}

TEST(ProgramBars, DesignProgramShowsItsPalettesAndTheRuntimeNone)
{
    WithBars p(kDesign);
    ASSERT_TRUE(p.start());
    for (int area : {2, 8, 1024}) {
        HWND list = GetDlgItem(p.frame, area);
        ASSERT_NE(list, nullptr) << area;
        char cls[32] = {};
        GetClassNameA(list, cls, sizeof cls);
        EXPECT_STREQ(cls, "qz_btnlist");
        EXPECT_TRUE(IsWindowVisible(list)) << area;
    }
    EXPECT_EQ(p.close(), 0u);
    WithBars r(kRuntime);
    ASSERT_TRUE(r.start());
    EXPECT_EQ(FindWindowExA(r.frame, nullptr, "qz_btnlist", nullptr), nullptr);
    EXPECT_EQ(r.close(), 0u);
}
