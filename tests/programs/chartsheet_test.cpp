// A pie chart made in the design program as a new user makes it: the chart
// tool, "Pie Chart" in the Graph Type dialog, a drag on the page, then its
// property sheet: two lines typed on the Data page, the percentage ticked
// on Parameters, OK; the red and blue slices show. The properties command
// opens the sheet again and Cancel keeps the chart; saved, the chart reads
// back with its data, and saved again after reopening it reads the same.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>
#include "graphics/grfdata.h"
#include "model/frm.h"
#include "model/obj.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "tables/tbkinds.h"
#include "tests/programs/designuser.h"
#include "tests/programs/progshot.h"
#include "tests/programs/userinput.h"

using namespace designuser;

namespace {
using progtest::grabClient;
using progtest::Shot;

const uint32_t kChartSheetRed = 0xFF0000, kChartSheetBlue = 0x0000FF;

struct SheetUser : PageUser {
    explicit SheetUser(const char* tag = "chartsheet") : PageUser(tag) {}
};

// The chart records of the saved form's first page, byte for byte but for
// the links (offsets 62 to 81), which are the reading process's handles.
std::vector<std::string> chartSheetSavedCharts(const std::string& path)
{
    std::vector<std::string> out;
    GmHandle page = nullptr;
    GmHandle form = qzfOpenForm(nullptr, path.c_str(), 0, &page);
    for (GmHandle h = page ? pgGetFirstObj(page) : nullptr; h; h = obGetNext(h)) {
        GmLock<ObjRec> r(h);
        if (!grfIsChart(r->type)) continue;
        std::string b(reinterpret_cast<const char*>(r.get()), static_cast<size_t>(r->length));
        b.replace(62, 20, 20, '\0');
        out.push_back(b);
    }
    frmFree(form);
    return out;
}

std::string objectsOf(const std::string& path)
{
    std::string out;
    GmHandle page = nullptr;
    GmHandle form = qzfOpenForm(nullptr, path.c_str(), 0, &page);
    for (GmHandle h = page ? pgGetFirstObj(page) : nullptr; h; h = obGetNext(h)) {
        GmLock<ObjRec> r(h);
        out += std::to_string(r->type) + " ";
    }
    frmFree(form);
    return out;
}

int chartSheetCountIn(const Shot& s, const RECT& area, uint32_t rgb)
{
    int n = 0;
    for (int y = std::max<LONG>(area.top, 0); y < area.bottom && y < s.h; ++y)
        for (int x = std::max<LONG>(area.left, 0); x < area.right && x < s.w; ++x) n += s.at(x, y) == rgb;
    return n;
}

HWND currentPage(HWND sheet) { return PropSheet_GetCurrentPageHwnd(sheet); }
}  // namespace

TEST(ProgramChartSheet, APieChartTypedInItsSheetShowsItsSlicesAndKeepsThemThroughCancelAndSaving)
{
    KeptPointer pointer;
    obkRegisterAll();
    SheetUser u;
    ASSERT_TRUE(u.folder.addSample());
    ASSERT_TRUE(u.start("\"" + u.folder.file("sample.qz") + "\"")) << u.openDialogs();
    WaitForInputIdle(u.pi.hProcess, 10000);
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    RECT page = {};
    ASSERT_TRUE(u.steadyPage(&page)) << u.steadyWhy;

    progtest::postCommand(u.pageView(), 1358);
    HWND dlg = u.waitDialog("Graph Type");
    ASSERT_TRUE(dlg) << u.openDialogs();
    HWND list = GetDlgItem(dlg, 100);
    ASSERT_NE(LB_ERR, SendMessageA(list, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("Pie Chart")));
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(100, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    press(dlg, IDOK);
    ASSERT_TRUE(poll([&] { return !IsWindow(dlg); })) << u.openDialogs();

    const POINT from = {page.left + 100, page.top + 420}, to = {page.left + 400, page.top + 680};
    const RECT area = {from.x, from.y, to.x, to.y};
    const Shot before = grabClient(u.pageView());
    const int redBefore = chartSheetCountIn(before, area, kChartSheetRed),
              blueBefore = chartSheetCountIn(before, area, kChartSheetBlue);
    PostMessageA(u.pageView(), WM_MOUSEMOVE, 0, progtest::packedPoint(from));
    progtest::postDrag(u.pageView(), from, to);

    // The sheet: the data typed, the percentage ticked, OK.
    HWND sheet = u.waitDialog("Pie Chart Properties");
    ASSERT_TRUE(sheet) << u.openDialogs();
    HWND data = currentPage(sheet);
    ASSERT_TRUE(data);
    SetDlgItemTextA(data, 200, "40 red North\r\n60 blue South");
    PropSheet_SetCurSel(sheet, nullptr, 1);
    HWND params = nullptr;
    ASSERT_TRUE(poll([&] { return (params = currentPage(sheet)) != data && params; })) << u.openDialogs();
    CheckDlgButton(params, 420, BST_CHECKED);
    press(sheet, IDOK);
    ASSERT_TRUE(poll([&] { return !IsWindow(sheet); })) << u.openDialogs();

    int red = 0, blue = 0;
    const bool shown = poll([&] {
        u.front();
        u.moveAside();
        const Shot s = grabClient(u.pageView());
        red = chartSheetCountIn(s, area, kChartSheetRed);
        blue = chartSheetCountIn(s, area, kChartSheetBlue);
        return red > redBefore + 200 && blue > blueBefore + 200;
    });
    if (const char* dir = getenv("QUILLVANE_SHOTS"))
        progtest::saveBmp(grabClient(u.pageView()), std::string(dir) + "\\chart-sheet.bmp");
    ASSERT_TRUE(shown) << red << " red, " << blue << " blue" << u.openDialogs();
    // 40 : 60: the blue slice is the larger.
    EXPECT_GT(blue, red);

    // The properties command on the selected chart; Cancel keeps it.
    progtest::postCommand(u.pageView(), 401);
    sheet = u.waitDialog("Pie Chart Properties");
    ASSERT_TRUE(sheet) << u.openDialogs();
    data = currentPage(sheet);
    char shownText[128] = "";
    GetDlgItemTextA(data, 200, shownText, sizeof shownText);
    EXPECT_STREQ(shownText, "40 red North\r\n60 blue South");
    SetDlgItemTextA(data, 200, "1 lime");
    press(sheet, IDCANCEL);
    ASSERT_TRUE(poll([&] { return !IsWindow(sheet); })) << u.openDialogs();

    const std::string path = u.folder.file("withpie.qz");
    u.post(103);
    ASSERT_TRUE(u.answerFileDialog("Save As", path)) << u.failure;
    ASSERT_TRUE(poll([&] { return windowTextOf(u.activeDoc()).rfind(path, 0) == 0; })) << windowTextOf(u.activeDoc());
    EXPECT_EQ(0u, u.closeBack());
    const std::vector<std::string> saved = chartSheetSavedCharts(path);
    ASSERT_EQ(1u, saved.size());
    {
        GmHandle h = gmFromBytes(saved[0].data(), static_cast<int32_t>(saved[0].size()));
        GmLock<ObjRec> r(h);
        ASSERT_TRUE(grfCheckRec(r.get()));
        EXPECT_EQ(r->type, kObtPieChart);
        EXPECT_STREQ(grfTagText(r.get(), kGrfTagData), "40 red North\r\n60 blue South");
        EXPECT_EQ(grfSeriesCount(r.get()), 2);
        EXPECT_EQ(grfPieData(r.get())->showPercent, 1);
        EXPECT_STREQ(grfItemLabel(grfSeriesItem(r.get(), 0)), "North");
    }

    // Opened again and saved under another name: the same record.
    // A folder of its own: the first run's folder stays as it is.
    SheetUser again("chartsheet2");
    ASSERT_TRUE(again.start("\"" + path + "\"")) << again.openDialogs();
    WaitForInputIdle(again.pi.hProcess, 10000);
    RECT page2 = {};
    ASSERT_TRUE(again.steadyPage(&page2)) << again.steadyWhy;
    const std::string path2 = u.folder.file("withpie2.qz");
    again.post(103);
    ASSERT_TRUE(again.answerFileDialog("Save As", path2)) << again.failure;
    ASSERT_TRUE(poll([&] { return windowTextOf(again.activeDoc()).rfind(path2, 0) == 0; }))
        << windowTextOf(again.activeDoc());
    EXPECT_EQ(0u, again.closeBack());
    EXPECT_EQ(chartSheetSavedCharts(path2), saved) << objectsOf(path) << " / " << objectsOf(path2);
}
