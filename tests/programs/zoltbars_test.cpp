// zolt's rulers and tool bar as a user meets them, read from the screen:
// Preference > Ruler shows the rulers with their scales; hiding and showing
// the tool bar leaves them drawn; the tool bar's Select Page list turns to
// the page chosen and leaves the rulers as they were.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "tests/programs/progrun.h"
#include "tests/programs/progshot.h"

using namespace progtest;

namespace {
const int kCmdRuler = 606, kCmdToolBar = 609, kCmdSelectPage = 625, kPageListId = 960;

// zolt on a copy of the sample, rulers shown.
struct ZoltRulers {
    UserFolder folder{"zoltbars"};
    Program zolt{kRuntime};
    HWND hruler = nullptr, corner = nullptr, bar = nullptr;

    bool start()
    {
        if (!folder.addSample()) return false;
        zolt.exe = folder.addProgram("zolt.exe");
        zolt.dir = folder.dir;
        if (!zolt.start("\"" + folder.file("sample.qz") + "\"")) return false;
        bar = FindWindowExA(zolt.frame, nullptr, "ToolbarWindow32", nullptr);
        zolt.post(kCmdRuler);
        return poll([&] {
            corner = FindWindowExA(zolt.doc, nullptr, "qz_rulerbtn", nullptr);
            hruler = horizontalRuler();
            return corner && IsWindowVisible(corner) && hruler && IsWindowVisible(hruler);
        });
    }

    // The ruler along the top: the wider of the two.
    HWND horizontalRuler() const
    {
        HWND best = nullptr;
        int widest = 0;
        for (HWND c = FindWindowExA(zolt.doc, nullptr, "qz_ruler", nullptr); c;
             c = FindWindowExA(zolt.doc, c, "qz_ruler", nullptr)) {
            RECT r;
            GetClientRect(c, &r);
            if (r.right > widest) {
                widest = r.right;
                best = c;
            }
        }
        return best;
    }

    // Dark pixels of the top ruler as the screen shows it: its scale.
    size_t scaleMarks() const
    {
        Shot s = grabClient(hruler);
        size_t n = 0;
        for (uint32_t v : s.px) n += ((v >> 16) & 255) < 80 && ((v >> 8) & 255) < 80 && (v & 255) < 80;
        return n;
    }

    // Waits until the scale shows at least that many marks.
    bool scaleShows(size_t marks) const
    {
        return poll([&] { return scaleMarks() >= marks; }, 10000);
    }
};
}  // namespace

TEST(ZoltBars, RulerShowsItsScaleFromTheMenu)
{
    ZoltRulers z;
    ASSERT_TRUE(z.start());
    // An inch scale over the page: ticks and numbers, well over a hundred pixels.
    EXPECT_TRUE(z.scaleShows(120)) << z.scaleMarks();
    EXPECT_EQ(0u, z.zolt.close());
}

TEST(ZoltBars, HidingAndShowingTheToolBarLeavesTheRulersDrawn)
{
    ZoltRulers z;
    ASSERT_TRUE(z.start());
    ASSERT_TRUE(z.scaleShows(120)) << z.scaleMarks();
    const size_t before = z.scaleMarks();
    // The corner as it settles once the page is drawn (two looks alike).
    std::vector<uint32_t> cornerBefore;
    poll([&] {
        const std::vector<uint32_t> first = grabClient(z.corner).px;
        Sleep(200);
        cornerBefore = grabClient(z.corner).px;
        return first == cornerBefore;
    });
    z.zolt.post(kCmdToolBar);
    ASSERT_TRUE(poll([&] { return !IsWindowVisible(z.bar); }));
    EXPECT_TRUE(z.scaleShows(before * 9 / 10)) << z.scaleMarks() << " of " << before << " with the bar hidden";
    z.zolt.post(kCmdToolBar);
    ASSERT_TRUE(poll([&] { return IsWindowVisible(z.bar) != 0; }));
    EXPECT_TRUE(z.scaleShows(before * 9 / 10)) << z.scaleMarks() << " of " << before << " with the bar back";
    EXPECT_TRUE(poll([&] { return grabClient(z.corner).px == cornerBefore; }, 10000)) << "the ruler corner";
    EXPECT_EQ(0u, z.zolt.close());
}

TEST(ZoltBars, SelectPageListTurnsThePageAndLeavesNoSmear)
{
    ZoltRulers z;
    ASSERT_TRUE(z.start());
    ASSERT_TRUE(z.scaleShows(120)) << z.scaleMarks();
    ASSERT_NE(std::string::npos, windowTextOf(z.zolt.frame).find("Page 1 of 5"));
    // The button as the tool bar reports a press of it, the pointer over
    // the bar where the button sits.
    RECT barRect = {};
    GetWindowRect(z.bar, &barRect);
    SetCursorPos(barRect.left + 300, (barRect.top + barRect.bottom) / 2);
    z.zolt.post(kCmdSelectPage);
    HWND list = nullptr;
    ASSERT_TRUE(poll([&] { return (list = GetDlgItem(z.zolt.view, kPageListId)) != nullptr && IsWindowVisible(list); }));
    // The list drops below the pointer, over the ruler; a click on its
    // third line chooses the third page.
    HWND drop = nullptr;
    ASSERT_TRUE(poll([&] { return (drop = findTop(z.zolt.pid(), "ComboLBox", nullptr, true)) != nullptr; }));
    RECT dropRect = {};
    GetWindowRect(drop, &dropRect);
    const int line = static_cast<int>(SendMessageA(drop, LB_GETITEMHEIGHT, 0, 0));
    ASSERT_GT(line, 0);
    SetCursorPos(dropRect.left + 30, dropRect.top + 2 + line * 2 + line / 2);
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    EXPECT_TRUE(poll([&] { return windowTextOf(z.zolt.frame).find("Page 3 of 5") != std::string::npos; }))
        << windowTextOf(z.zolt.frame);
    EXPECT_TRUE(poll([&] { return !IsWindow(list) || !IsWindowVisible(list); })) << "the list stays";
    // The list went away without a trace: the rulers show what they draw.
    // Whatever is waiting to be drawn is drawn first. The program repaints
    // what the list uncovered when the screen tells it so, a moment after
    // the list is hidden: the rulers are read once they stand still, and a
    // smear stands still as well.
    for (HWND w : {z.hruler, z.corner, z.zolt.view}) UpdateWindow(w);
    for (HWND w : {z.hruler, z.corner}) {
        std::vector<uint32_t> shown = grabClient(w).px;
        poll([&] {
            Sleep(250);
            const std::vector<uint32_t> again = grabClient(w).px;
            const bool still = again == shown;
            shown = again;
            return still;
        }, 5000);
        RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        EXPECT_TRUE(grabClient(w).px == shown) << className(w) << " showed something else";
    }
    EXPECT_EQ(0u, z.zolt.close());
}
