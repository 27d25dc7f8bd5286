// The report-table view: scrolling by rows within its range, and the view
// window's block.
#include "tests/runtime/rwstest_util.h"
#include "runtime/rtcview.h"
#include <vector>
#include "fillin/fisbuild.h"
#include "fillin/ibaccess.h"
#include "model/frm.h"
#include "model/objgeom.h"
#include "model/pg.h"
#include "rtdatabase/rptbbox.h"
#include "rtdatabase/rptbdata.h"
#include "shell/envfile.h"
#include "tests/rtdatabase/rdbtest_util.h"
#include "tests/rtdatabase/rptbtable.h"

TEST(RtcView, ScrollTargets)
{
    // With 30 rows and 10 lines the highest first row is 30 - 10 + 1 = 21, counted from 0. That is
    // one more than needed to show the last row, and leaves the bottom line empty.
    RtcData d = {};
    d.rowCount = 30;
    d.rowsShown = 10;
    struct Case {
        int32_t first;
        int code;
        int32_t thumb;
        int32_t want;
    };
    // A page is the ten lines shown: 5 goes to 15, while 15 would go to 25 and is held at 21, and
    // 3 going up is held at 0. The thumb value counts for SB_THUMBPOSITION, where 40 is held at
    // 21; SB_THUMBTRACK leaves row 7 where it is.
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
    // The maximum is the row count, not the last row index. Windows lets the thumb go up to nMax -
    // nPage + 1, here 30 - 10 + 1 = 21, which agrees with the target of SB_BOTTOM.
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

namespace {
// Rows of one text value "r01", "r02", ...
GmHandle rowsOf(int rows)
{
    GmHandle h = rptbNewEmptyData(2);
    for (int i = 0; i < rows; ++i) {
        char text[8];
        snprintf(text, sizeof text, "r%02d", i + 1);
        // A row starts with eight bytes of header, zeroed here and filled in below, and the text
        // block follows it.
        Bytes b(8);
        const Bytes v = rdbtest::textBlock(text);
        b.insert(b.end(), v.begin(), v.end());
        // The length covers header and value together, so it can be written only after the value
        // has been added.
        put32(b, 0, static_cast<int32_t>(b.size()));
        put16(b, 4, 141);
        put16(b, 6, 1);
        // Appending hands back the handle to use from then on; the old one must not be kept.
        h = rptbAppendRow(h, b.data());
    }
    return h;
}

// RGB keeps red in the low byte, giving 0x0000C8, while inkBands reads bitmap pixels with red on
// top and looks for 0xC80000. Both are the same colour and have to be changed together.
const COLORREF kRowInk = RGB(200, 0, 0);

// A page window over one report table whose body shows ten rows of 300
// (font -200, header 240), its text in kRowInk.
struct RtcBox : testing::Test {
    HWND host = nullptr;
    HWND view = nullptr;
    void SetUp() override
    {
        appSetRuntime(1);
        envLoadSetup(nullptr);
        // Zoom is fixed because the tests expect exact pixel sizes. At 100 percent and 96 pixels
        // to the inch, 15 page units make one pixel.
        envSetZoomCode(-1);
        envSetZoom(100);
        envSetFlags(0);
        host = newHost();
        ASSERT_NE(host, nullptr);
        GmHandle t = rptbtest::table(2, -200, 0, false);
        ASSERT_TRUE(t);
        // 2000 units wide; the height is the header of 240 plus ten rows of 300.
        const PageRect r = {1440, 1440, 3440, 1440 + 240 + 3000};
        obSetRect(t, &r);
        {
            // The inner block ends the lock before the table is appended to the page.
            GmLock<ObjRec> o(t);
            o->fillColor = static_cast<int32_t>(kRowInk);
        }
        GmHandle form = frmNew();
        GmHandle page = pgNewRecord(nullptr);
        pgAppendObj(page, t);
        frmAddPage(form, page);
        view = newRtView(host, form, WS_VISIBLE);
        ASSERT_NE(view, nullptr);
        wsSetZoomPercent(view, 100);
        fisCreate(view);
        fisBuildPage(view, 0, false);
        fisEnterPage(view);
        // The table must have become the page's single input box, since fill addresses it as box
        // 0.
        ASSERT_EQ(1, ibCount(view));
    }
    void TearDown() override
    {
        if (IsWindow(host)) DestroyWindow(host);
        envSetFlags(0);
        appSetRuntime(0);
    }
    // The box's view after its data became the rows.
    HWND fill(int rows)
    {
        InputBoxRec* b = ibLockBox(view, 0);
        if (!b) return nullptr;
        rptbSetBoxData(view, b, rowsOf(rows));
        // The box pointer is good only while the list is locked, so the window handle is copied
        // out first. A null result means either that the box could not be locked or that the rows
        // needed no view.
        HWND v = b->childWindow;
        ibUnlockList(view);
        return v;
    }
};

// Pixels of the row ink in each band of `band` pixel rows.
std::vector<int> inkBands(HWND v, int band, int bands)
{
    RECT c;
    GetClientRect(v, &c);
    // The view paints into a white bitmap of its client size, so nothing on the screen can disturb
    // the count. Pixels of exactly the ink colour are counted, which is why callers ask for more
    // than zero and not for a certain number.
    Dib32 d(c.right, c.bottom, 0xFFFFFF);
    EXPECT_TRUE(rtcPaint(v, d.dc, nullptr));
    std::vector<int> out(bands, 0);
    for (int y = 0; y < c.bottom && y < band * bands; ++y)
        for (int x = 0; x < c.right; ++x)
            if (d.at(x, y) == 0xC80000) ++out[y / band];
    return out;
}
}  // namespace

TEST_F(RtcBox, TenRowsMakeNoViewElevenDo)
{
    // Ten rows fill the ten lines of the body exactly and need no scrolling; the eleventh brings
    // the child window.
    EXPECT_EQ(nullptr, fill(10));
    HWND v = fill(11);
    ASSERT_NE(nullptr, v);
    char cls[16] = "";
    GetClassNameA(v, cls, sizeof cls);
    EXPECT_STREQ("kz_rtc", cls);
    EXPECT_EQ(view, GetParent(v));
    RtcData d = {};
    ASSERT_TRUE(rtcGetData(v, &d));
    EXPECT_EQ(0, d.box);
    EXPECT_EQ(300, d.rowHeight);
    EXPECT_EQ(11, d.rowCount);
    EXPECT_EQ(10, d.rowsShown);
}

TEST_F(RtcBox, BottomShowsRowsTwentyTwoToThirtyAndAnEmptyLine)
{
    HWND v = fill(30);
    ASSERT_NE(nullptr, v);
    RECT c;
    GetClientRect(v, &c);
    // Ten rows of 300 page units at 100 percent and 96 pixels to the inch.
    EXPECT_EQ(200, c.bottom);
    // A band is one row high: 300 units / 15 = 20 pixels.
    const std::vector<int> top = inkBands(v, 20, 10);
    for (int i = 0; i < 10; ++i) EXPECT_GT(top[i], 0) << "row " << i + 1;
    SendMessageA(v, WM_VSCROLL, SB_BOTTOM, 0);
    RtcData d = {};
    ASSERT_TRUE(rtcGetData(v, &d));
    EXPECT_EQ(21, d.firstRow);
    const std::vector<int> bottom = inkBands(v, 20, 10);
    for (int i = 0; i < 9; ++i) EXPECT_GT(bottom[i], 0) << "row " << i + 22;
    // With first row 21, the tenth line would be index 30, but the last of the 30 rows has index
    // 29.
    EXPECT_EQ(0, bottom[9]);
}

TEST_F(RtcBox, ZoomChangeLaysTheViewOutAgain)
{
    HWND v = fill(30);
    ASSERT_NE(nullptr, v);
    RECT before, after;
    GetClientRect(v, &before);
    wsSetZoomPercent(view, 200);
    // The message makes the view take its size from the new zoom. Being sent and not posted, it is
    // done before the rectangle is read.
    SendMessageA(v, kRtcMsgRelayout, 0, 0);
    GetClientRect(v, &after);
    EXPECT_EQ(200, before.bottom);
    EXPECT_EQ(400, after.bottom);
    EXPECT_EQ(133, before.right);   // 2000 page units
    // 2000 units are 133.3 pixels at 100 percent and 266.7 at 200, so the width is rounded from
    // the page units and not doubled from 133.
    EXPECT_EQ(267, after.right);
    RtcData d = {};
    ASSERT_TRUE(rtcGetData(v, &d));
    // Row height and body grow together, so the number of rows shown stays the same.
    EXPECT_EQ(10, d.rowsShown);
}

TEST_F(RtcBox, AViewWithoutRowsClosesItself)
{
    HWND v = fill(30);
    ASSERT_NE(nullptr, v);
    InputBoxRec* b = ibLockBox(view, 0);
    ASSERT_NE(nullptr, b);
    // The box emptied behind the view's back.
    GmHandle old = b->value;
    b->value = nullptr;
    // The handle is kept aside because the box is about to forget its window, and the test still
    // has to paint and watch it.
    HWND kept = b->childWindow;
    b->childWindow = nullptr;
    ibUnlockList(view);
    // The old rows are freed only after the box has let go of them and the list is unlocked.
    gmFree(old);
    Dib32 d(10, 10);
    EXPECT_FALSE(rtcPaint(kept, d.dc, nullptr));
    // Painted on the screen, it closes itself.
    ShowWindow(host, SW_SHOWNOACTIVATE);
    InvalidateRect(kept, nullptr, FALSE);
    // UpdateWindow delivers the paint at once, and pump then handles whatever that paint has
    // posted, before the window is checked.
    UpdateWindow(kept);
    pump();
    EXPECT_FALSE(IsWindow(kept));
}
