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
#include <algorithm>
#include <string>
#include <vector>
#include "tests/programs/userinput.h"
#include "tests/programs/zoltdbfiles.h"
#include "tests/programs/zoltpage.h"
#include "tests/programs/zoltuser.h"
#include "tests/support/cliplock.h"

using namespace zoltuser;
using namespace zoltdb;
using namespace zoltpage;

namespace {
// The Customer cell of data row i of Orders (from 0): the table starts at
// page (720, 720), its header row is 240 high, rows 360, the first column
// 2400 wide; a few pixels kept off each edge.
Ink rptbSearchCellInk(const std::vector<uint32_t>& px, int w, const Layout& l, int i)
{
    const int top = 960 + 360 * i, bottom = top + 360;
    return inkOf(px, w, l.x(740) + 3, l.y(top) + 3, l.x(3120) - 3, l.y(bottom) - 3);
}

bool rptbSearchCellShows(const Zolt& z, const Layout& l, int i, const std::string& text, std::string* why)
{
    int w = 0, h = 0;
    const std::vector<uint32_t> px = z.grab(&w, &h);
    const Ink shown = rptbSearchCellInk(px, w, l, i);
    const int inch = static_cast<int>(l.scale * 1440 + 0.5);
    for (int d : {0, 1, -1, 2, -2})
        if (sameInk(shown, drawnInk(text, inch + d))) return true;
    *why = "row " + std::to_string(i) + " shows " + inkText(shown) + "drawn " + inkText(drawnInk(text, inch));
    return false;
}

bool rptbSearchRowsShow(const Zolt& z, const Layout& l, const std::vector<std::string>& rows, std::string* why)
{
    for (size_t i = 0; i < rows.size(); ++i)
        if (!rptbSearchCellShows(z, l, static_cast<int>(i), rows[i], why)) return false;
    int w = 0, h = 0;
    const std::vector<uint32_t> px = z.grab(&w, &h);
    if (rptbSearchCellInk(px, w, l, static_cast<int>(rows.size())).w != 0) {
        *why = "a row after the last";
        return false;
    }
    return true;
}

// The ink of the Stock cell (column, row), found by the red input frames
// of Stock's cells (the only red below page y 7000; the report page may lie
// a few pixels aside of the first page's layout): the frames' whole extent
// cut into 2 columns and 3 rows, the grid's lines taken out of each cut.
Ink stockInk(const std::vector<uint32_t>& px, int w, int h, const Layout& l, int column, int row)
{
    int left = w, right = -1, top = h, bottom = -1;
    for (int y = std::max(0, l.y(7000)); y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (px[y * w + x] == kRed) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right <= left || bottom <= top) return Ink();
    const double cw = (right - left + 1) / 2.0, ch = (bottom - top + 1) / 3.0;
    const int x0 = left + static_cast<int>(column * cw), x1 = left + static_cast<int>((column + 1) * cw) - 1;
    const int y0 = top + static_cast<int>(row * ch), y1 = top + static_cast<int>((row + 1) * ch) - 1;
    const int cx = x1 - x0, cy = y1 - y0;
    std::vector<uint32_t> cut(static_cast<size_t>(cx) * cy);
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x) cut[y * cx + x] = px[(y0 + y) * w + x0 + x];
    // The grid's lines: dark across the whole cut.
    for (int x = 0; x < cx; ++x) {
        int n = 0;
        for (int y = 0; y < cy; ++y) n += dark(cut[y * cx + x]);
        if (n * 10 >= cy * 9)
            for (int y = 0; y < cy; ++y) cut[y * cx + x] = 0xFFFFFF;
    }
    for (int y = 0; y < cy; ++y) {
        int n = 0;
        for (int x = 0; x < cx; ++x) n += dark(cut[y * cx + x]);
        if (n * 10 >= cx * 9)
            for (int x = 0; x < cx; ++x) cut[y * cx + x] = 0xFFFFFF;
    }
    return inkOf(cut, cx, 0, 0, cx, cy);
}

// Stock's cells show, row by row, the inks of the rows given: rows[i] is
// the row of `first` shown now in row i; cells whose ink is unknown yet
// (width 0) and the current cell (Item of the last row) are not looked at. Pixel for pixel: "1.00" and "2.00" differ
// in a few pixels only.
bool stockShows(const Zolt& z, const Layout& l, const std::vector<std::vector<Ink>>& first,
                const std::vector<int>& rows, std::string* why)
{
    int w = 0, h = 0;
    const std::vector<uint32_t> px = z.grab(&w, &h);
    for (int i = 0; i < 3; ++i)
        for (int c = 0; c < 2; ++c) {
            const Ink& want = first[rows[i]][c];
            // The current cell's edit may show its caret.
            if (want.w == 0 || (i == 2 && c == 0)) continue;
            const Ink now = stockInk(px, w, h, l, c, i);
            if (now.w != want.w || now.h != want.h || now.rows != want.rows) {
                *why = "cell (" + std::to_string(c) + ", " + std::to_string(i) + ") shows " + inkText(now) +
                       "wanted " + inkText(want);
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

HWND rptbSearchCurrentPage(HWND sheet)
{
    DWORD_PTR page = 0;
    SendMessageTimeoutA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0, SMTO_ABORTIFHUNG, 5000, &page);
    return reinterpret_cast<HWND>(page);
}

HWND rptbSearchPageWith(HWND sheet, int id)
{
    HWND found = nullptr;
    poll([&] {
        HWND p = rptbSearchCurrentPage(sheet);
        found = p && GetDlgItem(p, id) && IsWindowVisible(p) ? p : nullptr;
        return found != nullptr;
    });
    return found;
}

bool rptbSearchSetText(HWND w, const std::string& text)
{
    DWORD_PTR got = 0;
    return w && SendMessageTimeoutA(w, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_ABORTIFHUNG, 5000,
                                    &got) &&
           got;
}

bool clipboardHoldsSomething()
{
    if (!testOpenClipboard(nullptr)) return false;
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
    EXPECT_TRUE(poll([&] { return rptbSearchRowsShow(z, l, {"Alder", "Birch", "Harbour Bay", "Harbour Inn", "Old Harbour"}, &why); }))
        << why << z.openDialogs();
    ASSERT_TRUE(popupChoose(z, table, 1));
    HWND sheet = z.waitDialogWhere([](HWND d) { return GetDlgItem(d, 0x3024) != nullptr; });
    ASSERT_NE(nullptr, sheet) << z.openDialogs();
    ASSERT_NE(nullptr, rptbSearchPageWith(sheet, 300)) << z.openDialogs();
    PostMessageA(sheet, PSM_PRESSBUTTON, PSBTN_NEXT, 0);
    HWND page = rptbSearchPageWith(sheet, 200);
    ASSERT_NE(nullptr, page) << z.openDialogs();
    ASSERT_TRUE(rptbSearchSetText(GetDlgItem(page, 200), "Harbour"));
    PostMessageA(sheet, PSM_PRESSBUTTON, PSBTN_FINISH, 0);
    ASSERT_TRUE(poll([&] { return !IsWindow(sheet); })) << z.openDialogs();
    EXPECT_TRUE(poll([&] { return rptbSearchRowsShow(z, l, {"Harbour Bay", "Harbour Inn", "Old Harbour"}, &why); }))
        << why << z.openDialogs();
    z.post(9227);
    EXPECT_TRUE(z.answerBox("The report table has 3 rows", IDOK)) << z.openDialogs();

    // Sort: Qty, Descending Order.
    ASSERT_TRUE(popupChoose(z, table, 4));
    HWND sort = z.waitDialog("Sort");
    ASSERT_NE(nullptr, sort) << z.openDialogs();
    ASSERT_TRUE(rptbSearchSetText(GetDlgItem(sort, 102), "Qty"));
    SendMessageA(GetDlgItem(sort, 200), BM_CLICK, 0, 0);
    progtest::press(sort, IDOK);
    ASSERT_TRUE(poll([&] { return !IsWindow(sort); })) << z.openDialogs();
    EXPECT_TRUE(poll([&] { return rptbSearchRowsShow(z, l, {"Harbour Bay", "Old Harbour", "Harbour Inn"}, &why); }))
        << why << z.openDialogs();

    // Graphing: Bar Chart, Qty, Finish; the graph window's Copy to Clipboard.
    ASSERT_TRUE(popupChoose(z, table, 6));
    HWND wizard = z.waitDialogWhere([](HWND d) { return GetDlgItem(d, 0x3024) != nullptr; });
    ASSERT_NE(nullptr, wizard) << z.openDialogs();
    page = rptbSearchPageWith(wizard, 110);
    ASSERT_NE(nullptr, page) << z.openDialogs();
    EXPECT_EQ(4, SendMessageA(GetDlgItem(page, 110), LB_GETCOUNT, 0, 0));
    ASSERT_GE(SendMessageA(GetDlgItem(page, 110), LB_SELECTSTRING, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>("Bar Chart")),
              0);
    PostMessageA(wizard, PSM_PRESSBUTTON, PSBTN_NEXT, 0);
    page = rptbSearchPageWith(wizard, 100);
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
    ASSERT_TRUE(testOpenClipboard(nullptr));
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
    ASSERT_TRUE(rptbSearchSetText(line, "rptbsortst Orders Customer + Qty"));
    PostMessageA(line, WM_CHAR, VK_RETURN, 0);
    EXPECT_TRUE(poll([&] {
        return rptbSearchRowsShow(
            z, l, {"Harbour Bay", "Subtotal", "Harbour Inn", "Subtotal", "Old Harbour", "Subtotal"}, &why);
    })) << why
        << z.openDialogs();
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
    ASSERT_TRUE(typeUntil(z, "b tab 1 tab A tab 2 tab c tab 3 shift+tab", "Stock (0, 2)"))
        << messageLine(z) << z.openDialogs();
    // The inks of the typed cells; the current cell's (c, with the
    // caret) is taken once Undo has ended its edit.
    std::vector<std::vector<Ink>> typed(3, std::vector<Ink>(2));
    ASSERT_TRUE(poll([&] {
        int w = 0, h = 0;
        const std::vector<uint32_t> px = z.grab(&w, &h);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 2; ++c) typed[r][c] = r == 2 && c == 0 ? Ink() : stockInk(px, w, h, l, c, r);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 2; ++c)
                if (typed[r][c].w == 0 && !(r == 2 && c == 0)) return false;
        return true;
    })) << "the typed cells show no text";
    EXPECT_FALSE(sameInk(typed[0][0], typed[1][0]));
    for (int r = 0; r < 3; ++r)
        for (int q = r + 1; q < 3; ++q) EXPECT_NE(typed[r][1].rows, typed[q][1].rows) << r << " " << q;

    // Edit > Sort Column > Ascending: A 2, b 1, c 3 (the Qty cells move
    // with their row).
    ASSERT_TRUE(progtest::typeKeys(z.frame, "alt+e s a"));
    ASSERT_TRUE(z.answerBox("OK to sort the current column?", IDOK)) << z.openDialogs();
    EXPECT_TRUE(poll([&] { return stockShows(z, l, typed, {1, 0, 2}, &why); })) << why << z.openDialogs();
    // Edit > Undo puts every row back; the last row's Item, c, shown
    // without an edit now, is kept for the descending sort.
    ASSERT_TRUE(progtest::typeKeys(z.frame, "alt+e u"));
    EXPECT_TRUE(poll([&] { return stockShows(z, l, typed, {0, 1, 2}, &why); })) << why << z.openDialogs();
    {
        int w = 0, h = 0;
        const std::vector<uint32_t> px = z.grab(&w, &h);
        typed[2][0] = stockInk(px, w, h, l, 0, 2);
    }
    ASSERT_NE(0, typed[2][0].w);
    EXPECT_NE(typed[2][0].rows, typed[0][0].rows);
    EXPECT_NE(typed[2][0].rows, typed[1][0].rows);
    // Descending: c 3, b 1, A 2.
    ASSERT_TRUE(progtest::typeKeys(z.frame, "alt+e s d"));
    ASSERT_TRUE(z.answerBox("OK to sort the current column?", IDOK)) << z.openDialogs();
    EXPECT_TRUE(poll([&] { return stockShows(z, l, typed, {2, 0, 1}, &why); })) << why << z.openDialogs();

    PostMessageA(z.frame, WM_CLOSE, 0, 0);
    EXPECT_TRUE(z.answerBox("Save current record?", IDNO)) << z.openDialogs();
    EXPECT_EQ(0u, z.close()) << z.openDialogs();
}
