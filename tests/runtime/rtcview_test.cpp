// The report-table view: scrolling by rows within its range, and the view
// window's block.
#include "tests/runtime/rwstest_util.h"
#include "runtime/rtcview.h"

TEST(RtcView, ScrollTargets)
{
    RtcData d = {};
    d.rowCount = 30;
    d.rowsShown = 10;
    struct Case {
        int32_t first;
        int code;
        int32_t thumb;
        int32_t want;
    };
    const Case cases[] = {
        {0, SB_BOTTOM, 0, 21},       // rows 22 to 30 shown, the last line empty
        {21, SB_TOP, 0, 0},
        {0, SB_LINEDOWN, 0, 1},
        {0, SB_LINEUP, 0, 0},
        {21, SB_LINEDOWN, 0, 21},
        {5, SB_PAGEDOWN, 0, 15},
        {15, SB_PAGEDOWN, 0, 21},
        {15, SB_PAGEUP, 0, 5},
        {3, SB_PAGEUP, 0, 0},
        {0, SB_THUMBPOSITION, 12, 12},
        {0, SB_THUMBPOSITION, 40, 21},
        {7, SB_THUMBTRACK, 12, 7},
    };
    for (const Case& k : cases) {
        d.firstRow = k.first;
        EXPECT_EQ(k.want, rtcScrollTarget(d, k.code, k.thumb)) << k.first << " " << k.code;
    }
}

TEST(RtcView, BottomShowsTheLastRowsInTheWindow)
{
    HWND host = newHost();
    ASSERT_NE(nullptr, host);
    RECT body = {10, 10, 210, 160};
    HWND v = rtcCreateView(host, 3, &body, 300, 30, 10);
    ASSERT_NE(nullptr, v);
    char cls[16] = "";
    GetClassNameA(v, cls, sizeof cls);
    EXPECT_STREQ("kz_rtc", cls);
    EXPECT_EQ(3, GetDlgCtrlID(v));
    SCROLLINFO si = {sizeof si, SIF_ALL};
    ASSERT_TRUE(GetScrollInfo(v, SB_VERT, &si));
    EXPECT_EQ(0, si.nMin);
    EXPECT_EQ(30, si.nMax);
    EXPECT_EQ(10u, si.nPage);
    SendMessageA(v, WM_VSCROLL, SB_BOTTOM, 0);
    RtcData d = {};
    ASSERT_TRUE(rtcGetData(v, &d));
    EXPECT_EQ(22, d.size);
    EXPECT_EQ(21, d.firstRow);
    SendMessageA(v, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(v));
    DestroyWindow(host);
}
