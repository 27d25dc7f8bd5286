// A page's table and report table saved and read back, painted into a real
// window, then joined and committed through the edit table and repainted.
// The table lies at (150, 150): pixel (10, 10); columns 60 px, rows 30 px.
#include <gtest/gtest.h>
#include <windows.h>
#include <vector>
#include "foundation/map.h"
#include "model/obdraw.h"
#include "model/objtree.h"
#include "model/qzfobj.h"
#include "tables/tbedit.h"
#include "tables/tbjoin.h"
#include "tables/tbops.h"
#include "tables/tbsel.h"
#include "tests/foundation/dibcanvas.h"
#include "tests/support/damage.h"
#include "tests/support/msgrecorder.h"
#include "tests/tables/tbtest_util.h"
#include "tests/tables/tbtesthelp.h"

namespace {
// Sends a table through its file form, paints it into a real window and judges the result by
// counting coloured pixels. viewProc draws whatever g_shown names, pump makes the window paint and
// copies it into shot, and the count helpers read that copy. A change to the table therefore shows
// only after the window was invalidated and pumped again.
const uint32_t kWndRed = 0xFF0000, kWndGreen = 0x00A000, kWndYellow = 0xFFFF00;
GmHandle g_shown = nullptr;

LRESULT CALLBACK viewProc(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    if (m != WM_PAINT) return DefWindowProcA(w, m, wp, lp);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    // The window class has no background brush, so the white under the table comes from here. It
    // also removes what an earlier paint left.
    FillRect(dc, &ps.rcPaint, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // At this zoom 15 units make one pixel, which puts the table's 150 at pixel 10.
    dcSetZoomOnDC(dc, 100);
    obDraw(dc, g_shown);
    EndPaint(w, &ps);
    return 0;
}

// Writes the record in file form and reads it back; the copy must match.
GmHandle saveAndRead(GmHandle mem)
{
    GmHandle f = qzfObjToFile(mem);
    // Null tells the caller that a conversion failed. The file form is freed here, while mem stays
    // with the caller.
    if (!f) return nullptr;
    GmHandle back = obFromFileRecord(f);
    gmFree(f);
    if (back) {
        EXPECT_EQ(recordBytes(back), recordBytes(mem));
    }
    return back;
}

struct TbWindow : testing::Test {
    HWND view = nullptr;
    DibCanvas shot{220, 160};
    MsgRecorder boxes;
    void SetUp() override
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = viewProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "tbTestView";
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        RegisterClassA(&wc);
        // A popup without a border has a client area as large as the window, so it matches the 220
        // x 160 of shot.
        view = CreateWindowExA(0, "tbTestView", "Tables", WS_POPUP | WS_VISIBLE, 40, 40, 220, 160, nullptr, nullptr,
                               wc.hInstance, nullptr);
        ASSERT_NE(view, nullptr);
        dcSetScrollOrg(0, 0);
        dcInitMapping(view);
        HDC dc = GetDC(view);
        dcSetZoomOnDC(dc, 100);
        ReleaseDC(view, dc);
    }
    void TearDown() override
    {
        // The test has freed its table by now, so the handle is dropped before the window goes.
        g_shown = nullptr;
        DestroyWindow(view);
        dcExitMapping();
    }
    void pump()
    {
        // Paints at once if part of the window is invalid. The queue is then emptied, and only
        // after that are the pixels copied.
        UpdateWindow(view);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        HDC dc = GetDC(view);
        BitBlt(shot.dc(), 0, 0, 220, 160, dc, 0, 0, SRCCOPY);
        ReleaseDC(view, dc);
    }
    int countCol(int x, int y0, int y1, uint32_t colour) const
    {
        int n = 0;
        // Both ends count: y from 74 to 98 gives 25 pixels at most.
        for (int y = y0; y <= y1; ++y) n += shot.at(x, y) == colour;
        return n;
    }
    int countRow(int y, int x0, int x1, uint32_t colour) const
    {
        int n = 0;
        for (int x = x0; x <= x1; ++x) n += shot.at(x, y) == colour;
        return n;
    }
    int countDark(int x0, int y0, int x1, int y1) const
    {
        // Dark means low blue and low red. Green is not looked at, so the area has to keep clear
        // of kWndGreen lines, which would count too.
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) n += (shot.at(x, y) & 0xFF) < 0x60 && (shot.at(x, y) >> 16) < 0x60;
        return n;
    }
};

TEST_F(TbWindow, PageTablePaintsAndRepaintsAfterAJoinAndACommit)
{
    TbSpec s;
    s.frameStyle = 0x0301;   // a double frame
    s.hdrRow = 1;
    s.border = 0x000A;       // right and bottom
    s.altRow = true;
    s.texts = {"Head", "", "", "Item", "", "", "", "", "", "", "", ""};
    s.joins = {{0, 0, 3, 1}};
    s.entries = {{2, 3, "A2+B2"}};
    GmHandle made = tbMakeTable(s);
    TbSpec rs;
    rs.type = 54;
    rs.columns = 2;
    rs.rows = 2;
    rs.at = {6000, 150, 0, 0};
    rs.texts = {"Name", "Sum"};
    GmHandle report = tbMakeTable(rs);
    GmHandle table = saveAndRead(made);
    ASSERT_NE(table, nullptr);
    GmHandle reportBack = saveAndRead(report);
    ASSERT_NE(reportBack, nullptr);
    gmFree(made);
    gmFree(report);
    gmFree(reportBack);
    {
        GmLock<ObjRec> r(table);
        obClearLinks(r.get());
    }
    g_shown = table;
    InvalidateRect(view, nullptr, TRUE);
    pump();
    // Right borders of column 0 in rows 2 and 3; the header-row divider at
    // the inner top plus a row; alternate row 1 (y 40..70) where no text stands; the header text.
    EXPECT_GT(countCol(70, 74, 98, kWndRed), 20);
    // Column 0 ends at (150 + 900) / 15 = 70, and row 3 spans y 100 to 130; the range stays a
    // little inside it.
    EXPECT_GT(countCol(70, 104, 128, kWndRed), 20);
    // 640 / 15 is 42 and two thirds, so the line may fall on either pixel row and both are
    // counted.
    EXPECT_GT(countRow(42, 80, 120, kWndGreen) + countRow(43, 80, 120, kWndGreen), 35);   // (190 + 450) / 15
    EXPECT_EQ(shot.at(160, 60), kWndYellow);
    EXPECT_EQ(shot.at(100, 90), 0xFFFFFFu);
    EXPECT_GT(countDark(14, 14, 60, 38), 10);
    EXPECT_GT(countDark(14, 44, 60, 68), 10);

    // Join cells (0, 2) and (1, 2) and commit: their divide goes.
    ASSERT_TRUE(tbOpenEdit(table));
    TbCell a, e;
    tbGetCellRec(&a, 0, 2);
    tbGetCellRec(&e, 1, 2);
    tbUnlockCells();
    tbSelSet(&a, &e);
    ASSERT_TRUE(tbJoin(view));
    tbPutText(0, 2, "Joined");
    // The commit has to hand back the same handle, because g_shown still holds it.
    ASSERT_EQ(tbCommitEdit(view, table), table);
    // Without this the window would have nothing to repaint, and pump would copy the old picture.
    obInvalidate(view, table);
    pump();
    // The border is gone in the joined row 2 only; row 3 below keeps its own.
    EXPECT_EQ(countCol(70, 74, 98, kWndRed), 0);
    EXPECT_GT(countCol(70, 104, 128, kWndRed), 20);
    EXPECT_GT(countDark(14, 74, 120, 98), 10);
    tbCloseEdit();
    EXPECT_EQ(boxes.count(), 0u);
    gmFree(table);
}
}  // namespace
