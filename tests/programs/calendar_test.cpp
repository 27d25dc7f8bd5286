// The popup calendar as a user meets it: Alt+C typed on the keyboard opens
// it in both programs, owned by the frame and painted in the colours the
// setting "Calendar_Win" holds; a double click on a day leaves it open, Esc
// closes it, and the design program writes the setting back at exit.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "tests/programs/freshdesign.h"
#include "tests/programs/progrun.h"
#include "tests/programs/progsettings.h"
#include "tests/programs/progshot.h"
#include "tests/programs/userinput.h"
#include "tests/programs/zoltuser.h"

using namespace progtest;
using freshdesign::FreshDesign;
using freshdesign::waitFor;

namespace {
const char kGreenOnRed[] = "255 65280 16711680 1";   // red text, green ground, blue lines

// Alt+C until the popup shows (other programs share the display).
HWND openByKeys(HWND frame, DWORD pid)
{
    HWND popup = nullptr;
    for (int attempt = 0; attempt < 4 && !popup; ++attempt) {
        typeKeys(frame, "alt+c");
        popup = progtest::waitTop(pid, "qzcalendar", nullptr, 5000);
    }
    return popup;
}

int calCountColour(const Shot& sh, uint32_t rgb)
{
    int n = 0;
    for (uint32_t p : sh.px) n += p == rgb ? 1 : 0;
    return n;
}
}  // namespace

TEST(ProgramCalendar, AltCInTheDesignProgram)
{
    KeptValue kept("Calendar_Win");
    setSetting("Calendar_Win", kGreenOnRed);
    FreshDesign d("calendar");
    ASSERT_NE(nullptr, d.frame);
    HWND popup = openByKeys(d.frame, d.pid());
    ASSERT_NE(nullptr, popup);
    EXPECT_EQ(d.frame, GetWindow(popup, GW_OWNER));
    const std::string title = windowTextOf(popup);
    EXPECT_GE(title.size(), 6u);
    Shot sh;
    // The background first, then the grid lines and the day numbers: the
    // picture is waited for whole.
    EXPECT_TRUE(waitFor([&] {
        sh = grabClient(popup);
        return calCountColour(sh, 0x00FF00) > sh.w * sh.h / 4 && calCountColour(sh, 0x0000FF) > 20 &&
               calCountColour(sh, 0xFF0000) > 20;
    })) << calCountColour(sh, 0x00FF00) << " " << calCountColour(sh, 0x0000FF) << " " << calCountColour(sh, 0xFF0000);
    RECT c;
    GetClientRect(popup, &c);
    PostMessageA(popup, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(c.right / 2, c.bottom / 2));
    Sleep(500);
    EXPECT_TRUE(IsWindow(popup));
    PostMessageA(popup, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_TRUE(waitFor([&] { return !IsWindow(popup); }));
    PostMessageA(d.frame, WM_COMMAND, 109, 0);
    EXPECT_EQ(0u, d.waitExit());
    EXPECT_EQ(kGreenOnRed, setting("Calendar_Win"));
}

TEST(ProgramCalendar, AltCInTheRuntime)
{
    KeptValue kept("Calendar_Win", kRuntimeSettingsKey);
    setSetting("Calendar_Win", kGreenOnRed, kRuntimeSettingsKey);
    zoltuser::Install in("calendar");
    zoltuser::Zolt z(in.exe);
    ASSERT_TRUE(z.start());
    HWND popup = openByKeys(z.frame, z.pid());
    ASSERT_NE(nullptr, popup);
    EXPECT_EQ(z.frame, GetWindow(popup, GW_OWNER));
    Shot sh;
    EXPECT_TRUE(waitFor([&] {
        sh = grabClient(popup);
        return calCountColour(sh, 0x00FF00) > sh.w * sh.h / 4;
    }));
    PostMessageA(popup, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_TRUE(waitFor([&] { return !IsWindow(popup); }));
    PostMessageA(z.frame, WM_COMMAND, 9110, 0);
    EXPECT_EQ(0u, z.waitExit());
}
