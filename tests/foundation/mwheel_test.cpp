// The wheel messages of systems without native wheel support.
#include <gtest/gtest.h>
#include <windows.h>
#include "foundation/mwheel.h"

namespace {
// Plays the wheel window by answering its two queries. Registering the same message name again
// returns the same id, so the procedure needs no ids from the code under test.
LRESULT CALLBACK fakeWheelProc(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    if (m == RegisterWindowMessageA("MSH_WHEELSUPPORT_MSG")) return 1;
    if (m == RegisterWindowMessageA("MSH_SCROLL_LINES_MSG")) return 7;
    return DefWindowProcA(w, m, wp, lp);
}

TEST(MouseWheelLegacy, AsksTheWheelWindowWhenThereIsOne)
{
    mwheelInitLegacy();
    EXPECT_EQ(RegisterWindowMessageA("MSWHEEL_ROLLMSG"), mwheelRollMsg());
    EXPECT_EQ(RegisterWindowMessageA("MSH_WHEELSUPPORT_MSG"), mwheelSupportMsg());
    EXPECT_EQ(RegisterWindowMessageA("MSH_SCROLL_LINES_MSG"), mwheelScrollLinesMsg());
    EXPECT_NE(0u, mwheelRollMsg());
    EXPECT_FALSE(mwheelIsSupported());
    // With no wheel window to ask, the line count falls back to 3.
    EXPECT_EQ(3, mwheelScrollLines());

    WNDCLASSA wc = {};
    wc.lpfnWndProc = fakeWheelProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    // Class and title together identify the wheel window, so both must match what the lookup
    // expects.
    wc.lpszClassName = "MouseZ";
    ASSERT_TRUE(RegisterClassA(&wc));
    HWND wheel = CreateWindowA("MouseZ", "Magellan MSWHEEL", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                               wc.hInstance, nullptr);
    ASSERT_TRUE(wheel);
    mwheelInitLegacy();
    EXPECT_TRUE(mwheelIsSupported());
    EXPECT_EQ(7, mwheelScrollLines());
    DestroyWindow(wheel);
    UnregisterClassA("MouseZ", wc.hInstance);
    // Asking again after the window is gone must reset both answers and not keep the 7.
    mwheelInitLegacy();
    EXPECT_FALSE(mwheelIsSupported());
    EXPECT_EQ(3, mwheelScrollLines());
}
}  // namespace
