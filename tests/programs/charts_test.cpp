// Charts on a page as both programs show them: a copy of the sample whose
// first page holds an XY plot, a TS plot, a bar chart and a pie chart made
// from data texts is painted by the design program and by the runtime,
// probed where the slices, bars and points must lie; saved and opened
// again, every record reads back the same. The chart tool, its "Graph
// Type" dialog driven to "Bar Chart", a drag and OK in the chart's sheet
// make an empty bar chart.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "graphics/grfdata.h"
#include "graphics/grfnew.h"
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
#include "tests/programs/zoltuser.h"

using namespace designuser;

namespace {
using progtest::grabClient;
using progtest::Shot;

// The slice and bar colours the data texts name (0x00RRGGBB).
const uint32_t kChartsRed = 0xFF0000, kLime = 0x00FF00, kChartsBlue = 0x0000FF, kMagenta = 0xC800C8;

const PageRect kXY = {720, 720, 5400, 3960}, kTS = {5760, 720, 10440, 3960};
const PageRect kBar = {720, 4320, 5400, 7560}, kPie = {5760, 4320, 10440, 7560};

// Page 1 of a copy of the sample: its objects gone, the four charts put on it.
bool chartsWriteFixture(const std::string& path)
{
    GmHandle page = nullptr;
    GmHandle form = qzfOpenForm(nullptr, path.c_str(), 0, &page);
    if (!form || !page) {
        frmFree(form);
        return false;
    }
    obFreeListTrees(pgGetFirstObj(page));
    pgSetFirstObj(page, nullptr);
    pgAppendObj(page, grfCreateFromText(&kXY, kObtXYPlot, "1\t2\r\n2\t4\r\n3\t3", "Growth", "Y", "X"));
    // The TS plot's points in a colour of their own.
    GmHandle ts = grfCreateFromText(&kTS, kObtTSPlot, "1\r\n3\r\n2", "Series", "Y", "T");
    {
        GmLock<ObjRec> r(ts);
        unsigned char* data = grfTypeData(r.get());
        if (!data) return false;
        int32_t own = 0;
        memcpy(&own, data, 4);
        ChartSeries* series = reinterpret_cast<ChartSeries*>(data + own + sizeof(ChartSeriesList));
        series->style.color = RGB(200, 0, 200);
    }
    pgAppendObj(page, ts);
    pgAppendObj(page, grfCreateFromText(&kBar, kObtBarChart, "5 red North\r\n10 lime South\r\n7.5 blue East",
                                        "Sales", "Units", "Region"));
    pgAppendObj(page, grfCreateFromText(&kPie, kObtPieChart, "1 red North\r\n1 lime South\r\n2 blue West", "Share",
                                        "", ""));
    const bool saved = qzfSaveForm(nullptr, path.c_str(), form, false, false);
    frmFree(form);
    return saved;
}

// Every record of the first page byte for byte but for the links (offsets
// 62 to 81), which are the reading process's handles.
std::vector<std::string> chartsSavedRecords(const std::string& path)
{
    std::vector<std::string> out;
    GmHandle page = nullptr;
    GmHandle form = qzfOpenForm(nullptr, path.c_str(), 0, &page);
    for (GmHandle h = page ? pgGetFirstObj(page) : nullptr; h; h = obGetNext(h)) {
        GmLock<ObjRec> r(h);
        std::string b(reinterpret_cast<const char*>(r.get()), static_cast<size_t>(r->length));
        b.replace(62, 20, 20, '\0');
        out.push_back(b);
    }
    frmFree(form);
    return out;
}

// The box of the pixels of the colour within the area of the shot.
RECT boxIn(const Shot& s, uint32_t rgb, RECT area)
{
    RECT r = {s.w, s.h, -1, -1};
    for (int y = std::max<LONG>(area.top, 0); y < area.bottom && y < s.h; ++y)
        for (int x = std::max<LONG>(area.left, 0); x < area.right && x < s.w; ++x)
            if (s.at(x, y) == rgb) {
                r.left = std::min<LONG>(r.left, x);
                r.top = std::min<LONG>(r.top, y);
                r.right = std::max<LONG>(r.right, x + 1);
                r.bottom = std::max<LONG>(r.bottom, y + 1);
            }
    return r.right < 0 ? RECT{0, 0, 0, 0} : r;
}

// What a shot of a page shows of the charts: the pie's slices probed at
// both ends of each computed angle (values 1, 1, 2: 0-90, 90-180 and
// 180-360 degrees, counter-clockwise from three o'clock), 10 degrees in
// and 0.85 of the radius out (clear of the labels at the middle), and
// the bars: three of equal width, equally spaced, heights 5 : 10 : 7.5.
// The TS plot's three points (values 1, 3, 2 at x = 1, 2, 3): magenta
// symbols equally spaced across, the second highest, the third half-way
// between the first and the second.
bool tsPointsShow(const Shot& s, std::string* why)
{
    std::vector<int> columns;
    for (int x = 0; x < s.w; ++x)
        for (int y = 0; y < s.h; ++y)
            if (s.at(x, y) == kMagenta) {
                columns.push_back(x);
                break;
            }
    // Runs of neighbouring columns are one symbol each.
    std::vector<std::pair<int, int>> runs;
    for (int x : columns) {
        if (runs.empty() || x > runs.back().second + 1) runs.push_back({x, x});
        else runs.back().second = x;
    }
    char buf[200];
    snprintf(buf, sizeof buf, "; %d magenta symbols", static_cast<int>(runs.size()));
    *why += buf;
    if (runs.size() != 3) return false;
    int cx[3], cy[3];
    for (int i = 0; i < 3; ++i) {
        const RECT b = boxIn(s, kMagenta, RECT{runs[i].first, 0, runs[i].second + 1, s.h});
        cx[i] = (b.left + b.right) / 2;
        cy[i] = (b.top + b.bottom) / 2;
    }
    snprintf(buf, sizeof buf, " at %d,%d %d,%d %d,%d", cx[0], cy[0], cx[1], cy[1], cx[2], cy[2]);
    *why += buf;
    return std::abs((cx[1] - cx[0]) - (cx[2] - cx[1])) <= 2 && cx[1] > cx[0] && cy[1] < cy[2] && cy[2] < cy[0] &&
           std::abs(2 * cy[2] - (cy[0] + cy[1])) <= 3;
}

struct Seen {
    bool pie = false, bars = false, points = false;
    std::string why;
};
Seen look(const Shot& s)
{
    Seen seen;
    const RECT all = {0, 0, s.w, s.h};
    // The pie: the disc is the union of its three slices.
    RECT r = boxIn(s, kChartsRed, all), g = boxIn(s, kLime, all), b = boxIn(s, kChartsBlue, all);
    // The bars and the slices share colours: the pie is the right-hand one.
    const int split = s.w > 0 ? (std::max(r.right, std::max(g.right, b.right)) + std::min(r.left, std::min(g.left, b.left))) / 2 : 0;
    const RECT right = {split, 0, s.w, s.h}, left = {0, 0, split, s.h};
    RECT disc = boxIn(s, kChartsRed, right);
    for (uint32_t c : {kLime, kChartsBlue}) {
        const RECT one = boxIn(s, c, right);
        if (one.right > one.left) UnionRect(&disc, &disc, &one);
    }
    const int cx = (disc.left + disc.right) / 2, cy = (disc.top + disc.bottom) / 2;
    const int radius = (disc.right - disc.left) / 2;
    auto at = [&](double deg) {
        const int x = cx + static_cast<int>(std::lround(radius * 0.85 * std::cos(deg * 3.14159265358979 / 180)));
        const int y = cy - static_cast<int>(std::lround(radius * 0.85 * std::sin(deg * 3.14159265358979 / 180)));
        return x >= 0 && y >= 0 && x < s.w && y < s.h ? s.at(x, y) : 0xFFFFFFFF;
    };
    seen.pie = radius > 20 && at(10) == kChartsRed && at(80) == kChartsRed && at(100) == kLime && at(170) == kLime &&
               at(190) == kChartsBlue && at(350) == kChartsBlue;
    char buf[200];
    snprintf(buf, sizeof buf, "pie centre %d,%d radius %d: %06X %06X %06X %06X %06X %06X", cx, cy, radius, at(10),
             at(80), at(100), at(170), at(190), at(350));
    seen.why = buf;
    // The bars.
    const RECT br = boxIn(s, kChartsRed, left), bg = boxIn(s, kLime, left), bb = boxIn(s, kChartsBlue, left);
    const int w1 = br.right - br.left, w2 = bg.right - bg.left, w3 = bb.right - bb.left;
    const int h1 = br.bottom - br.top, h2 = bg.bottom - bg.top, h3 = bb.bottom - bb.top;
    const int c1 = (br.left + br.right) / 2, c2 = (bg.left + bg.right) / 2, c3 = (bb.left + bb.right) / 2;
    seen.bars = w1 > 4 && std::abs(w1 - w2) <= 1 && std::abs(w2 - w3) <= 1 && std::abs((c2 - c1) - (c3 - c2)) <= 2 &&
                c1 < c2 && std::abs(2 * h1 - h2) <= 3 && std::abs(4 * h3 - 3 * h2) <= 4 &&
                std::abs(br.bottom - bg.bottom) <= 1 && std::abs(bg.bottom - bb.bottom) <= 1;
    snprintf(buf, sizeof buf, "; bars at %d, %d, %d wide %d, %d, %d high %d, %d, %d, bottoms %ld, %ld, %ld", c1, c2,
             c3, w1, w2, w3, h1, h2, h3, br.bottom, bg.bottom, bb.bottom);
    seen.why += buf;
    seen.points = tsPointsShow(s, &seen.why);
    return seen;
}

struct ChartUser : PageUser {
    ChartUser() : PageUser("charts") {}
};

// The charts of the saved form's first page: kind and the top, left and
// bottom titles.
struct SavedChart {
    int16_t type;
    std::string top, left, bottom;
};
std::vector<SavedChart> savedCharts(const std::string& path)
{
    std::vector<SavedChart> out;
    GmHandle page = nullptr;
    GmHandle form = qzfOpenForm(nullptr, path.c_str(), 0, &page);
    for (GmHandle h = page ? pgGetFirstObj(page) : nullptr; h; h = obGetNext(h)) {
        GmLock<ObjRec> r(h);
        if (!grfIsChart(r->type)) continue;
        auto text = [&](uint32_t tag) {
            const char* t = grfTagText(r.get(), tag);
            return std::string(t ? t : "<none>");
        };
        out.push_back({r->type, text(kGrfTagTop), text(kGrfTagLeft), text(kGrfTagBottom)});
    }
    frmFree(form);
    return out;
}
}  // namespace

TEST(ProgramCharts, FourChartsArePaintedByBothProgramsAndSavedAsTheyWere)
{
    KeptPointer pointer;
    obkRegisterAll();
    ChartUser u;
    ASSERT_TRUE(u.folder.addSample("charts.qz"));
    const std::string fixture = u.folder.file("charts.qz");
    ASSERT_TRUE(chartsWriteFixture(fixture));
    const std::vector<std::string> written = chartsSavedRecords(fixture);
    ASSERT_EQ(4u, written.size());

    ASSERT_TRUE(u.start("\"" + fixture + "\"")) << u.openDialogs();
    WaitForInputIdle(u.pi.hProcess, 10000);
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    RECT page = {};
    ASSERT_TRUE(u.steadyPage(&page)) << u.steadyWhy;
    // The whole page in the view.
    SendMessageA(u.pageView(), WM_COMMAND, 189, 0);
    Seen design;
    Shot shot;
    EXPECT_TRUE(poll([&] {
        u.front();
        u.moveAside();
        shot = grabClient(u.pageView());
        design = look(shot);
        return design.pie && design.bars && design.points;
    }, 2 * progtest::kPatience)) << design.why;
    if (const char* dir = getenv("QUILLVANE_SHOTS")) progtest::saveBmp(shot, std::string(dir) + "\\charts-design.bmp");

    // Saved under another name and read back: the same records.
    const std::string again = u.folder.file("again.qz");
    u.post(103);
    ASSERT_TRUE(u.answerFileDialog("Save As", again)) << u.failure;
    ASSERT_TRUE(poll([&] { return windowTextOf(u.activeDoc()).rfind(again, 0) == 0; })) << windowTextOf(u.activeDoc());
    EXPECT_EQ(0u, u.closeBack());
    EXPECT_EQ(written, chartsSavedRecords(again));

    // The runtime paints them the same way.
    zoltuser::Install in("chartsrt");
    ASSERT_TRUE(in.copyIn(again, "again.qz"));
    zoltuser::Zolt z(in.exe);
    ASSERT_TRUE(z.open(in.file("again.qz"))) << z.openDialogs();
    z.post(189);
    Seen run;
    EXPECT_TRUE(poll([&] {
        shot = grabClient(z.view);
        run = look(shot);
        return run.pie && run.bars && run.points;
    }, 2 * progtest::kPatience)) << run.why;
    if (const char* dir = getenv("QUILLVANE_SHOTS")) progtest::saveBmp(shot, std::string(dir) + "\\charts-zolt.bmp");
    EXPECT_EQ(0u, z.close());
}

TEST(ProgramCharts, TheChartToolMakesAnEmptyBarChartOfTheTypeChosen)
{
    KeptPointer pointer;
    obkRegisterAll();
    ChartUser u;
    ASSERT_TRUE(u.folder.addSample());
    ASSERT_TRUE(u.start("\"" + u.folder.file("sample.qz") + "\"")) << u.openDialogs();
    WaitForInputIdle(u.pi.hProcess, 10000);
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    RECT page = {};
    ASSERT_TRUE(u.steadyPage(&page)) << u.steadyWhy;

    // The chart tool asks for the graph type first.
    progtest::postCommand(u.pageView(), 1358);
    HWND dlg = u.waitDialog("Graph Type");
    ASSERT_TRUE(dlg) << u.openDialogs();
    HWND list = GetDlgItem(dlg, 100);
    ASSERT_NE(LB_ERR, SendMessageA(list, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("Bar Chart")));
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(100, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    press(dlg, IDOK);
    ASSERT_TRUE(poll([&] { return !IsWindow(dlg); })) << u.openDialogs();

    // A drag over an empty stretch of the page makes the chart there.
    const POINT from = {page.left + 100, page.top + 420}, to = {page.left + 380, page.top + 620};
    const RECT area = {from.x, from.y, to.x, to.y};
    const Shot before = grabClient(u.pageView());
    auto blackIn = [&](const Shot& s) {
        int n = 0;
        for (int y = area.top; y < area.bottom && y < s.h; ++y)
            for (int x = area.left; x < area.right && x < s.w; ++x) n += s.at(x, y) == 0x000000;
        return n;
    };
    const int blackBefore = blackIn(before);
    PostMessageA(u.pageView(), WM_MOUSEMOVE, 0, progtest::packedPoint(from));
    progtest::postDrag(u.pageView(), from, to);
    // Its property sheet, OK on the empty Data page, and OK to the question.
    HWND sheet = u.waitDialog("Bar Chart Properties");
    ASSERT_TRUE(sheet) << u.openDialogs();
    press(sheet, IDOK);
    HWND box = u.waitBox("No data provided.  OK to exit?");
    ASSERT_TRUE(box) << u.openDialogs();
    press(box, IDOK);
    ASSERT_TRUE(poll([&] { return !IsWindow(sheet); })) << u.openDialogs();
    // Saved once the chart shows: its frame, axis and titles.
    int blackAfter = 0;
    const bool shown = poll([&] {
        u.front();
        u.moveAside();
        blackAfter = blackIn(grabClient(u.pageView()));
        return blackAfter > blackBefore + 40;
    });
    if (const char* dir = getenv("QUILLVANE_SHOTS"))
        progtest::saveBmp(grabClient(u.pageView()), std::string(dir) + "\\chart-tool.bmp");
    ASSERT_TRUE(shown) << blackBefore << " black pixels before, " << blackAfter << " after" << u.openDialogs();
    const std::string path = u.folder.file("withchart.qz");
    std::vector<SavedChart> charts;
    u.post(103);
    ASSERT_TRUE(u.answerFileDialog("Save As", path)) << u.failure;
    ASSERT_TRUE(poll([&] { return windowTextOf(u.activeDoc()).rfind(path, 0) == 0; })) << windowTextOf(u.activeDoc());
    EXPECT_EQ(0u, u.closeBack());
    charts = savedCharts(path);
    ASSERT_EQ(1u, charts.size());
    EXPECT_EQ(kObtBarChart, charts[0].type);
    EXPECT_EQ("Bar Chart", charts[0].top);
    EXPECT_EQ("Y-Value", charts[0].left);
    EXPECT_EQ("X-Value", charts[0].bottom);
}
