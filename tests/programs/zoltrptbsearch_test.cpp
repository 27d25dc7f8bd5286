// Searching, sorting and graphing a report table, and sorting a table's
// entry cells, as a new user does it: on the order form's page "Report",
// Get All fills the table Orders, a right click ▸ New Search through the
// "Search" sheet keeps the customers holding "Harbour", ▸ Sort by Qty
// descending reorders them, ▸ Graphing → Bar Chart → Qty → Finish opens the
// "Graph" window of 5 by 4 inches whose Copy to Clipboard puts the chart
// there, "rptbsortst Orders Customer + Qty" typed in the command window
// adds the subtotal rows, and the entry-cell table Stock, typed by hand, is
// sorted by Edit > Sort Column and put back by Edit > Undo.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <string>
#include <vector>
#include "tests/programs/userinput.h"
#include "tests/programs/zoltdbfiles.h"
#include "tests/programs/zoltpage.h"
#include "tests/programs/zoltuser.h"

using namespace zoltuser;
using namespace zoltdb;
using namespace zoltpage;

namespace {
// The Customer cell of data row i of Orders (from 0): the table starts at
// page (720, 720), its header row is 240 high, rows 360, the first column
// 2400 wide; a few pixels kept off each edge.
Ink cellInk(const std::vector<uint32_t>& px, int w, const Layout& l, int i)
{
    const int top = 960 + 360 * i, bottom = top + 360;
    return inkOf(px, w, l.x(740) + 3, l.y(top) + 3, l.x(3120) - 3, l.y(bottom) - 3);
}

bool cellShows(const Zolt& z, const Layout& l, int i, const std::string& text, std::string* why)
{
    int w = 0, h = 0;
    const std::vector<uint32_t> px = z.grab(&w, &h);
    const Ink shown = cellInk(px, w, l, i);
    const int inch = static_cast<int>(l.scale * 1440 + 0.5);
    for (int d : {0, 1, -1, 2, -2})
        if (sameInk(shown, drawnInk(text, inch + d))) return true;
    *why = "row " + std::to_string(i) + " shows " + inkText(shown) + "drawn " + inkText(drawnInk(text, inch));
    return false;
}

bool rowsShow(const Zolt& z, const Layout& l, const std::vector<std::string>& rows, std::string* why)
{
    for (size_t i = 0; i < rows.size(); ++i)
        if (!cellShows(z, l, static_cast<int>(i), rows[i], why)) return false;
    int w = 0, h = 0;
    const std::vector<uint32_t> px = z.grab(&w, &h);
    if (cellInk(px, w, l, static_cast<int>(rows.size())).w != 0) {
        *why = "a row after the last";
        return false;
    }
    return true;
}

// The ink of the Stock cell (column, row): the table lies at page (720,
// 7200), its columns 1440 wide and its rows 360 high; a few pixels kept off
// each edge so that the grid and the red input frames stay out.
Ink stockInk(const Zolt& z, const Layout& l, int column, int row)
{
    int w = 0, h = 0;
    const std::vector<uint32_t> px = z.grab(&w, &h);
    const int left = 720 + 1440 * column, top = 7200 + 360 * row;
    return inkOf(px, w, l.x(left) + 4, l.y(top) + 4, l.x(left + 1440) - 4, l.y(top + 360) - 4);
}

// Stock's cells show, row by row, the inks of the rows given (from the
// first look): rows[i] is the row of that look shown now in row i.
bool stockShows(const Zolt& z, const Layout& l, const std::vector<std::vector<Ink>>& first,
                const std::vector<int>& rows, std::string* why)
{
    for (int i = 0; i < 3; ++i)
        for (int c = 0; c < 2; ++c) {
            const Ink now = stockInk(z, l, c, i);
            if (!sameInk(now, first[rows[i]][c])) {
                *why = "cell (" + std::to_string(c) + ", " + std::to_string(i) + ") shows " + inkText(now) +
                       "wanted " + inkText(first[rows[i]][c]);
                return false;
            }
        }
    return true;
}

// The report table's popup at the point, the item reached with n Down keys
// chosen with Enter.
bool popupChoose(const Zolt& z, POINT at, int downs)
{
    PostMessageA(z.view, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
    PostMessageA(z.view, WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    HWND menu = nullptr;
    if (!poll([&] { return (menu = z.popupMenu()) != nullptr; })) return false;
    for (int i = 0; i < downs; ++i) {
        PostMessageA(menu, WM_KEYDOWN, VK_DOWN, 0);
        PostMessageA(menu, WM_KEYUP, VK_DOWN, 0);
    }
    PostMessageA(menu, WM_KEYDOWN, VK_RETURN, 0);
    PostMessageA(menu, WM_KEYUP, VK_RETURN, 0);
    return poll([&] { return z.popupMenu() == nullptr; });
}

HWND currentPage(HWND sheet)
{
    DWORD_PTR page = 0;
    SendMessageTimeoutA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0, SMTO_ABORTIFHUNG, 5000, &page);
    return reinterpret_cast<HWND>(page);
}

HWND pageWith(HWND sheet, int id)
{
    HWND found = nullptr;
    poll([&] {
        HWND p = currentPage(sheet);
        found = p && GetDlgItem(p, id) && IsWindowVisible(p) ? p : nullptr;
        return found != nullptr;
    });
    return found;
}

bool setText(HWND w, const std::string& text)
{
    DWORD_PTR got = 0;
    return w && SendMessageTimeoutA(w, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_ABORTIFHUNG, 5000,
                                    &got) &&
           got;
}

bool clipboardHoldsSomething()
{
    if (!OpenClipboard(nullptr)) return false;
    const int n = CountClipboardFormats();
    CloseClipboard();
    return n > 0;
}
}  // namespace

TEST(ZoltReportSearch, SearchSortAndGraph)
{
    Install in("rptbsearch");
    ASSERT_TRUE(in.copyIn(sampleFile("order.qz"), "order.qz"));
    const char* names[] = {"Harbour Inn", "Alder", "Old Harbour", "Birch", "Harbour Bay"};
    ASSERT_TRUE(writeDatabase(in.file("order.qz"), in.file("order.xdb"), {{"Customer", names[0]}, {"Qty", "1"}}, "R1"));
    for (int i = 1; i < 5; ++i)
        ASSERT_TRUE(appendRecord(in.file("order.qz"), in.file("order.xdb"),
                                 {{"Customer", names[i]}, {"Qty", std::to_string(i + 1)}},
                                 ("R" + std::to_string(i + 1)).c_str()));
    Zolt z(in.exe);
    ASSERT_TRUE(z.open(in.file("order.qz"))) << z.openDialogs();
    mouseAside(z);
    Layout l;
    ASSERT_TRUE(steadyLayout(z, &l)) << "no red frames on the page";
    z.post(685);
    // The report page: the only red left is that of Stock's entry cells,
    // below page y 7000.
    Layout now;
    ASSERT_TRUE(poll([&] {
        now = layoutNow(z);
        return now.reds < 20 || now.top > l.y(7000);
    })) << z.openDialogs() << " reds " << now.reds << " from " << now.top;
    const POINT table = l.at(2000, 3000);

    // Get All, then New Search for "Harbour" through the "Search" sheet.
    ASSERT_TRUE(popupChoose(z, table, 3)) << "no popup menu";
    std::string why;
    EXPECT_TRUE(poll([&] { return rowsShow(z, l, {"Alder", "Birch", "Harbour Bay", "Harbour Inn", "Old Harbour"}, &why); }))
        << why << z.openDialogs();
    ASSERT_TRUE(popupChoose(z, table, 1));
    HWND sheet = z.waitDialogWhere([](HWND d) { return GetDlgItem(d, 0x3024) != nullptr; });
    ASSERT_NE(nullptr, sheet) << z.openDialogs();
    ASSERT_NE(nullptr, pageWith(sheet, 300)) << z.openDialogs();
    PostMessageA(sheet, PSM_PRESSBUTTON, PSBTN_NEXT, 0);
    HWND page = pageWith(sheet, 200);
    ASSERT_NE(nullptr, page) << z.openDialogs();
    ASSERT_TRUE(setText(GetDlgItem(page, 200), "Harbour"));
    PostMessageA(sheet, PSM_PRESSBUTTON, PSBTN_FINISH, 0);
    ASSERT_TRUE(poll([&] { return !IsWindow(sheet); })) << z.openDialogs();
    EXPECT_TRUE(poll([&] { return rowsShow(z, l, {"Harbour Bay", "Harbour Inn", "Old Harbour"}, &why); }))
        << why << z.openDialogs();
    z.post(9227);
    EXPECT_TRUE(z.answerBox("The report table has 3 rows", IDOK)) << z.openDialogs();

    // Sort: Qty, Descending Order.
    ASSERT_TRUE(popupChoose(z, table, 4));
    HWND sort = z.waitDialog("Sort");
    ASSERT_NE(nullptr, sort) << z.openDialogs();
    ASSERT_TRUE(setText(GetDlgItem(sort, 102), "Qty"));
    SendMessageA(GetDlgItem(sort, 200), BM_CLICK, 0, 0);
    progtest::press(sort, IDOK);
    ASSERT_TRUE(poll([&] { return !IsWindow(sort); })) << z.openDialogs();
    EXPECT_TRUE(poll([&] { return rowsShow(z, l, {"Harbour Bay", "Old Harbour", "Harbour Inn"}, &why); }))
        << why << z.openDialogs();

    // Graphing: Bar Chart, Qty, Finish; the graph window's Copy to Clipboard.
    ASSERT_TRUE(popupChoose(z, table, 6));
    HWND wizard = z.waitDialogWhere([](HWND d) { return GetDlgItem(d, 0x3024) != nullptr; });
    ASSERT_NE(nullptr, wizard) << z.openDialogs();
    page = pageWith(wizard, 110);
    ASSERT_NE(nullptr, page) << z.openDialogs();
    EXPECT_EQ(4, SendMessageA(GetDlgItem(page, 110), LB_GETCOUNT, 0, 0));
    ASSERT_GE(SendMessageA(GetDlgItem(page, 110), LB_SELECTSTRING, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>("Bar Chart")),
              0);
    PostMessageA(wizard, PSM_PRESSBUTTON, PSBTN_NEXT, 0);
    page = pageWith(wizard, 100);
    ASSERT_NE(nullptr, page) << z.openDialogs();
    EXPECT_EQ(nullptr, GetDlgItem(page, 101));
    ASSERT_GE(SendMessageA(GetDlgItem(page, 100), CB_SELECTSTRING, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>("Qty")),
              0);
    PostMessageA(wizard, PSM_PRESSBUTTON, PSBTN_FINISH, 0);
    ASSERT_TRUE(poll([&] { return !IsWindow(wizard); })) << z.openDialogs();
    HWND graph = progtest::waitTop(z.pid(), "graphwin", "Graph");
    ASSERT_NE(nullptr, graph) << z.openDialogs();
    RECT client;
    GetClientRect(graph, &client);
    // 5 by 4 inches.
    const int dpi = 96;
    EXPECT_NEAR(5 * dpi, client.right, 2);
    EXPECT_NEAR(4 * dpi, client.bottom, 2);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    PostMessageA(graph, WM_RBUTTONUP, 0, MAKELPARAM(50, 50));
    HWND menu = nullptr;
    ASSERT_TRUE(poll([&] { return (menu = z.popupMenu()) != nullptr; })) << "no graph menu";
    for (int i = 0; i < 2; ++i) {
        PostMessageA(menu, WM_KEYDOWN, VK_DOWN, 0);
        PostMessageA(menu, WM_KEYUP, VK_DOWN, 0);
    }
    PostMessageA(menu, WM_KEYDOWN, VK_RETURN, 0);
    PostMessageA(menu, WM_KEYUP, VK_RETURN, 0);
    EXPECT_TRUE(poll([&] { return clipboardHoldsSomething(); })) << z.openDialogs();
    PostMessageA(graph, WM_CLOSE, 0, 0);
    ASSERT_TRUE(poll([&] { return !IsWindow(graph); }));

    // The command window: rptbsortst sorts by Customer and adds subtotals
    // of Qty.
    z.post(9430);
    HWND cwin = nullptr;
    ASSERT_TRUE(poll([&] {
        for (HWND c = GetWindow(z.frame, GW_CHILD); c && !cwin; c = GetWindow(c, GW_HWNDNEXT))
            if (progtest::className(c) == "#32770" && GetDlgItem(c, 100)) cwin = c;
        return cwin != nullptr;
    })) << "no command window";
    HWND line = GetDlgItem(cwin, 100);
    ASSERT_TRUE(setText(line, "rptbsortst Orders Customer + Qty"));
    PostMessageA(line, WM_CHAR, VK_RETURN, 0);
    EXPECT_TRUE(poll([&] {
        return rowsShow(z, l, {"Harbour Bay", "Subtotal", "Harbour Inn", "Subtotal", "Old Harbour", "Subtotal"}, &why);
    })) << why << z.openDialogs();
    z.post(9227);
    EXPECT_TRUE(z.answerBox("The report table has 6 rows", IDOK)) << z.openDialogs();

    // Edit > Sort Column on a report page with no current cell sorts
    // nothing and asks nothing.
    z.post(9205);
    Sleep(500);
    EXPECT_EQ("(no dialog)", z.openDialogs());

    // Stock's entry cells typed row by row: b 1, A 2, c 3; then the Item
    // of the last row is current.
    progtest::postClick(z.view, l.at(1440, 7380));
    ASSERT_TRUE(poll([&] { return messageLine(z) == "Stock (0, 0)"; })) << messageLine(z) << z.openDialogs();
    ASSERT_TRUE(typeUntil(z, "b tab", "Stock (1, 0)")) << messageLine(z) << z.openDialogs();
    ASSERT_TRUE(typeUntil(z, "1 tab", "Stock (0, 1)")) << messageLine(z) << z.openDialogs();
    ASSERT_TRUE(typeUntil(z, "A tab", "Stock (1, 1)")) << messageLine(z) << z.openDialogs();
    ASSERT_TRUE(typeUntil(z, "2 tab", "Stock (0, 2)")) << messageLine(z) << z.openDialogs();
    ASSERT_TRUE(typeUntil(z, "c tab", "Stock (1, 2)")) << messageLine(z) << z.openDialogs();
    ASSERT_TRUE(typeUntil(z, "3 shift+tab", "Stock (0, 2)")) << messageLine(z) << z.openDialogs();
    std::vector<std::vector<Ink>> typed(3, std::vector<Ink>(2));
    ASSERT_TRUE(poll([&] {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 2; ++c) typed[r][c] = stockInk(z, l, c, r);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 2; ++c)
                if (typed[r][c].w == 0) return false;
        return true;
    })) << "the typed cells show no text";
    // Six different texts.
    for (int r = 0; r < 3; ++r)
        for (int q = r + 1; q < 3; ++q) {
            EXPECT_FALSE(sameInk(typed[r][0], typed[q][0])) << r << " " << q;
            EXPECT_FALSE(sameInk(typed[r][1], typed[q][1])) << r << " " << q;
        }

    // Edit > Sort Column > Ascending: A 2, b 1, c 3 (the Qty cells move
    // with their row).
    ASSERT_TRUE(progtest::typeKeys(z.frame, "alt+e s a"));
    progtest::saveBmp(progtest::grabClient(z.view), "Z:\\tmp\\rptb103b-1.bmp");
    ASSERT_TRUE(z.answerBox("OK to sort the current column?", IDOK)) << z.openDialogs();
    Sleep(1500);
    progtest::saveBmp(progtest::grabClient(z.view), "Z:\\tmp\\rptb103b-2.bmp");
    printf("LAYOUT x720=%d y7200=%d scale=%f\n", l.x(720), l.y(7200), l.scale);
    if (getenv("RPTB_TMP")) return;
    EXPECT_TRUE(poll([&] { return stockShows(z, l, typed, {1, 0, 2}, &why); })) << why << z.openDialogs();
    // Edit > Undo puts every row back.
    ASSERT_TRUE(progtest::typeKeys(z.frame, "alt+e u"));
    EXPECT_TRUE(poll([&] { return stockShows(z, l, typed, {0, 1, 2}, &why); })) << why << z.openDialogs();
    // Descending: c 3, b 1, A 2; Cancel on the question first changes nothing.
    ASSERT_TRUE(progtest::typeKeys(z.frame, "alt+e s d"));
    ASSERT_TRUE(z.answerBox("OK to sort the current column?", IDCANCEL)) << z.openDialogs();
    EXPECT_TRUE(stockShows(z, l, typed, {0, 1, 2}, &why)) << why;
    ASSERT_TRUE(progtest::typeKeys(z.frame, "alt+e s d"));
    ASSERT_TRUE(z.answerBox("OK to sort the current column?", IDOK)) << z.openDialogs();
    EXPECT_TRUE(poll([&] { return stockShows(z, l, typed, {2, 0, 1}, &why); })) << why << z.openDialogs();

    PostMessageA(z.frame, WM_CLOSE, 0, 0);
    EXPECT_TRUE(z.answerBox("Save current record?", IDNO)) << z.openDialogs();
    EXPECT_EQ(0u, z.close()) << z.openDialogs();
}
