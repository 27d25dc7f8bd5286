// Frame command 943 (Alt+C) opens the popup calendar owned by the frame;
// the picked date it sends back (944, 946) stops at the frame, while the
// text editor's own command 946 still reaches the page view.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "designer/mwcmd.h"
#include "formlogic/calobj.h"
#include "foundation/dt.h"
#include "foundation/map.h"
#include "model/obj.h"
#include "workspace/pcal.h"

namespace {
HWND g_calView = nullptr;
std::vector<LRESULT> g_calAnswers;

LRESULT CALLBACK viewProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_COMMAND) return 7000 + LOWORD(wp);
    return DefWindowProcA(w, msg, wp, lp);
}

// A frame that hands its commands to the design frame's dispatcher.
LRESULT CALLBACK calFrameProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_COMMAND) {
        const LRESULT r = mwCommand(w, nullptr, g_calView, wp, lp);
        if (LOWORD(wp) == 944 || LOWORD(wp) == 946) g_calAnswers.push_back(r);
        return r;
    }
    return DefWindowProcA(w, msg, wp, lp);
}

time_t fixedNoon() { return 1773576000; }   // 2026-03-15 12:00 UTC
}  // namespace

TEST(FramePopupCalendar, CommandOpensItAndItsDateStopsAtTheFrame)
{
    DtClockFn old = dtSetClock(fixedNoon);
    HINSTANCE inst = GetModuleHandleA(nullptr);
    WNDCLASSA wc = {};
    wc.hInstance = inst;
    wc.lpfnWndProc = viewProc;
    wc.lpszClassName = "PcalFakeView";
    RegisterClassA(&wc);
    wc.lpfnWndProc = calFrameProc;
    wc.lpszClassName = "PcalFakeFrame";
    RegisterClassA(&wc);
    g_calView = CreateWindowA("PcalFakeView", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, inst, nullptr);
    HWND frame = CreateWindowA("PcalFakeFrame", "", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr, inst, nullptr);
    g_calAnswers.clear();

    EXPECT_EQ(7946, mwCommand(frame, nullptr, g_calView, 946, 0));
    SendMessageA(frame, WM_COMMAND, 943, 0);
    HWND popup = FindWindowA("qzcalendar", nullptr);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(GetWindow(popup, GW_OWNER), frame);
    char title[64];
    GetWindowTextA(popup, title, sizeof title);
    EXPECT_STREQ(title + strlen(title) - 5, " 2026");   // the month name as loaded
    // Centred on the work area.
    RECT work, r;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    GetWindowRect(popup, &r);
    EXPECT_LE(std::abs((r.left + r.right) - (work.left + work.right)), 1);
    EXPECT_LE(std::abs((r.top + r.bottom) - (work.top + work.bottom)), 1);

    // Day 1 of March 2026 is the first cell.
    GmHandle cal = pcalCalendarOf(popup);
    PageRect grid;
    {
        GmLock<ObjRec> rec(cal);
        calGridRect(rec.get(), &grid);
    }
    const int x = unPageToScreenX(grid.left + 50), y = unPageToScreenY(grid.top + 50);
    SendMessageA(popup, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(x, y));
    ASSERT_EQ(g_calAnswers.size(), 2u);
    EXPECT_EQ(g_calAnswers[0], 0);   // handled by the frame, not 7944 from the view
    EXPECT_EQ(g_calAnswers[1], 0);
    DestroyWindow(popup);
    DestroyWindow(frame);
    DestroyWindow(g_calView);
    UnregisterClassA("PcalFakeFrame", inst);
    UnregisterClassA("PcalFakeView", inst);
    UnregisterClassA("qzcalendar", inst);
    pcalResetSettings();
    dtSetClock(old);
}
