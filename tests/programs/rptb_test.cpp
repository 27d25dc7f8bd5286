// A report table made as a new user makes one: in qzedit the Report Table
// button of "More Objects" is clicked with the real mouse, a rectangle is
// dragged on the page with the real mouse, "Define Report Table" proposes
// rptb001 and is confirmed with three columns and row dividers; the table's
// lines show on the page. Saved, the form holds the report table with its
// heading row and its row of entry cells; opened again and saved as a copy,
// it reads back byte for byte.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "model/frm.h"
#include "model/obj.h"
#include "model/objtree.h"
#include "model/pfile.h"
#include "model/pg.h"
#include "tables/tbblock.h"
#include "tables/tbkinds.h"
#include "tables/tbops.h"
#include "tests/programs/designuser.h"
#include "tests/programs/progshot.h"
#include "tests/programs/userinput.h"

using namespace designuser;

namespace {
using progtest::grabClient;
using progtest::Shot;

const uint32_t kRptbDesignBlack = 0x000000;
enum { kName = 100, kColumns = 101, kRowGuide = 104, kOk = 999 };
const int kMoreObjects = 331;
// The Report Table button: the sixth of "More Objects", whose buttons stand
// 25 pixels apart, eight to a row.
const POINT kReportButton = {5 * 25 + 12, 12};

// The saved form's report table: its record byte for byte and its values.
struct SavedReport {
    bool found = false;
    std::vector<unsigned char> bytes;
    std::string name;
    int16_t columns = 0, rows = 0;
    std::vector<int32_t> extras;      // row by row
    std::vector<int16_t> borders;
};

SavedReport savedReport(const std::string& path)
{
    SavedReport out;
    GmHandle page = nullptr;
    GmHandle form = qzfOpenForm(nullptr, path.c_str(), 0, &page);
    for (GmHandle h = page ? pgGetFirstObj(page) : nullptr; h && !out.found; h = obGetNext(h)) {
        GmLock<ObjRec> r(h);
        TbAreas a;
        if (!r || r->type != 54 || !tbAreasOf(r.get(), &a)) continue;
        out.found = true;
        const unsigned char* b = reinterpret_cast<const unsigned char*>(r.get());
        out.bytes.assign(b, b + r->length);
        // The links to the neighbours are this process's handles.
        std::fill(out.bytes.begin() + 62, out.bytes.begin() + 70, 0);
        char n[32] = "";
        obGetName(h, n);
        out.name = n;
        out.columns = a.head->columns;
        out.rows = a.head->rows;
        for (int i = 0; i < out.columns * out.rows; ++i) {
            out.extras.push_back(a.cells[i].extraOffset);
            out.borders.push_back(a.cells[i].border);
        }
    }
    frmFree(form);
    return out;
}

// The longest run of black pixels along a row inside the area, kept clear
// of its edge (the page's own border and shadow lie there).
int longestBlackRow(const Shot& s, const RECT& area)
{
    int best = 0;
    for (int y = std::max<LONG>(area.top + 8, 0); y < std::min<LONG>(area.bottom - 8, s.h); ++y) {
        int run = 0;
        for (int x = std::max<LONG>(area.left + 8, 0); x < std::min<LONG>(area.right - 8, s.w); ++x) {
            run = s.at(x, y) == kRptbDesignBlack ? run + 1 : 0;
            best = std::max(best, run);
        }
    }
    return best;
}
}  // namespace

TEST(ProgramReportTable, ClickedDraggedDefinedShownSavedAndReadBack)
{
    KeptPointer pointer;
    obkRegisterAll();
    PageUser u("rptbmake");
    ASSERT_TRUE(u.start());
    WaitForInputIdle(u.pi.hProcess, 10000);
    ASSERT_TRUE(poll([&] { return windowTextOf(u.activeDoc()).rfind("Untitled", 0) == 0; }));
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    RECT page = {};
    ASSERT_TRUE(u.steadyPage(&page)) << u.steadyWhy;
    ASSERT_LT(longestBlackRow(grabClient(u.pageView()), page), 20) << "black on the empty page";

    // "More Objects" opens over the page's lower right; its Report Table
    // button is clicked.
    RECT view;
    GetWindowRect(u.pageView(), &view);
    u.post(kMoreObjects, MAKELPARAM(view.right - 260, view.bottom - 140));
    HWND more = nullptr;
    ASSERT_TRUE(poll([&] {
        more = progtest::findTop(u.pid(), "qz_btnlist", "More Objects", true);
        return more && IsWindowVisible(more);
    }));
    // A list an earlier start left open keeps its place, which may be one the
    // page was cleared to: it is brought over the page's lower right.
    u.front();
    SetWindowPos(more, HWND_TOPMOST, view.right - 260, view.bottom - 140, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    Sleep(300);
    realClick(more, kReportButton);
    Sleep(500);

    // A drag three inches wide and one inch high with the real mouse.
    const double inch = (page.right - page.left) / 8.5;
    const POINT from = {page.left + static_cast<LONG>(inch), page.top + static_cast<LONG>(inch)};
    const POINT to = {from.x + static_cast<LONG>(3 * inch), from.y + static_cast<LONG>(inch)};
    realDrag(u.pageView(), from, to);
    HWND dlg = u.waitDialog("Define Report Table");
    ASSERT_NE(dlg, nullptr) << u.openDialogs();
    char text[64] = "";
    GetDlgItemTextA(dlg, kName, text, sizeof text);
    EXPECT_STREQ(text, "rptb001");
    GetDlgItemTextA(dlg, kColumns, text, sizeof text);
    EXPECT_GE(atoi(text), 2);
    ASSERT_TRUE(setControlText(GetDlgItem(dlg, kColumns), "3"));
    SendMessageA(GetDlgItem(dlg, kRowGuide), BM_SETCHECK, BST_CHECKED, 0);
    PostMessageA(dlg, WM_COMMAND, kOk, 0);
    ASSERT_TRUE(poll([&] { return !IsWindow(dlg); })) << u.openDialogs();
    if (HWND m = progtest::findTop(u.pid(), "qz_btnlist", "More Objects", true))
        SetWindowPos(m, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    // The report table shows: its lines run across the dragged width.
    int shown = 0;
    EXPECT_TRUE(poll([&] {
        u.moveAside();
        shown = longestBlackRow(grabClient(u.pageView()), page);
        return shown >= (to.x - from.x) * 8 / 10;
    })) << shown;

    // Saved as r.qz: rptb001 with its two rows, the second of entry cells
    // with the row dividers.
    const std::string path = u.folder.file("r.qz");
    u.post(103);
    ASSERT_TRUE(u.answerFileDialog("Save As", path)) << u.failure;
    ASSERT_TRUE(poll([&] { return windowTextOf(u.activeDoc()).rfind(path, 0) == 0; })) << windowTextOf(u.activeDoc());
    const SavedReport saved = savedReport(path);
    ASSERT_TRUE(saved.found);
    EXPECT_EQ(saved.name, "rptb001");
    EXPECT_EQ(saved.columns, 3);
    EXPECT_EQ(saved.rows, 2);
    EXPECT_EQ(saved.extras, (std::vector<int32_t>{-1, -1, -1, 0, 16, 32}));
    EXPECT_EQ(saved.borders, (std::vector<int16_t>{2, 2, 2, 10, 10, 10}));
    EXPECT_EQ(0u, u.closeBack());

    // Opened again and saved as a copy: the same report table, byte for byte.
    ASSERT_TRUE(u.start("\"" + path + "\""));
    WaitForInputIdle(u.pi.hProcess, 10000);
    RECT page2 = {};
    ASSERT_TRUE(u.steadyPage(&page2)) << u.steadyWhy;
    const std::string copy = u.folder.file("s.qz");
    u.post(103);
    ASSERT_TRUE(u.answerFileDialog("Save As", copy)) << u.failure;
    ASSERT_TRUE(poll([&] { return windowTextOf(u.activeDoc()).rfind(copy, 0) == 0; }));
    const SavedReport reread = savedReport(copy);
    ASSERT_TRUE(reread.found);
    EXPECT_EQ(reread.bytes, saved.bytes);
    EXPECT_EQ(0u, u.closeBack());
}
