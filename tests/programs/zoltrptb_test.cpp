// A report table filled from the form's database as a new user fills it:
// the order form's page "Report" holds the table Orders over order.xdb; a
// right click on it offers the table's popup menu, Get All shows the five
// records sorted by Customer, and "Number of Records" counts them.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "tests/programs/zoltdbfiles.h"
#include "tests/programs/zoltpage.h"
#include "tests/programs/zoltuser.h"

using namespace zoltuser;
using namespace zoltdb;
using namespace zoltpage;

namespace {
// The Customer cell of data row i (from 0): the table starts at page
// (720, 720), its header row is 240 high, rows 360 (12-point font x 1.5),
// the first column 2400 wide. A few pixels are kept off each edge so that
// the guide and column lines stay out.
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
}  // namespace

TEST(ZoltReportTable, GetAllShowsTheRecordsSortedByCustomer)
{
    Install in("rptbdata");
    ASSERT_TRUE(in.copyIn(sampleFile("order.qz"), "order.qz"));
    const char* names[] = {"Eve", "Bob", "Dan", "Ann", "Cid"};
    ASSERT_TRUE(writeDatabase(in.file("order.qz"), in.file("order.xdb"), {{"Customer", names[0]}, {"Qty", "1"}}, "R1"));
    for (int i = 1; i < 5; ++i)
        ASSERT_TRUE(appendRecord(in.file("order.qz"), in.file("order.xdb"),
                                 {{"Customer", names[i]}, {"Qty", std::to_string(i + 1)}},
                                 ("R" + std::to_string(i + 1)).c_str()));
    Zolt z(in.exe);
    ASSERT_TRUE(z.open(in.file("order.qz"))) << z.openDialogs();
    mouseAside(z);
    // The order page's layout gives the page's scale and place; the report
    // page lies the same way.
    Layout l;
    ASSERT_TRUE(steadyLayout(z, &l)) << "no red frames on the page";
    z.post(685);
    // Before any fill the first data row is empty.
    int reds = -1, inkW = -1;
    ASSERT_TRUE(poll([&] {
        int w = 0, h = 0;
        const std::vector<uint32_t> px = z.grab(&w, &h);
        // The only red of the report page is that of Stock's entry cells,
        // below page y 7000.
        const Layout now = layoutOf(px, w, h);
        reds = now.top > l.y(7000) ? 0 : now.reds;
        inkW = cellInk(px, w, l, 0).w;
        return reds < 20 && inkW == 0;
    })) << z.openDialogs() << " reds " << reds << " ink " << inkW << " scale " << l.scale << " at " << l.left << ","
        << l.top;

    // A right click on the table: its popup menu.
    const POINT at = l.at(2000, 3000);
    PostMessageA(z.view, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
    PostMessageA(z.view, WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    HWND menu = nullptr;
    ASSERT_TRUE(poll([&] { return (menu = z.popupMenu()) != nullptr; })) << "no popup menu";
    // Get All: the third item (New Search, Refine Search greyed without
    // data, Get All), chosen with the keyboard.
    for (WPARAM key : {VK_DOWN, VK_DOWN, VK_DOWN}) {
        PostMessageA(menu, WM_KEYDOWN, key, 0);
        PostMessageA(menu, WM_KEYUP, key, 0);
    }
    PostMessageA(menu, WM_KEYDOWN, VK_RETURN, 0);
    PostMessageA(menu, WM_KEYUP, VK_RETURN, 0);
    EXPECT_TRUE(poll([&] { return z.popupMenu() == nullptr; }));

    const char* sorted[] = {"Ann", "Bob", "Cid", "Dan", "Eve"};
    for (int i = 0; i < 5; ++i) {
        std::string why;
        EXPECT_TRUE(poll([&] { return cellShows(z, l, i, sorted[i], &why); })) << why << z.openDialogs();
    }
    {
        int w = 0, h = 0;
        const std::vector<uint32_t> px = z.grab(&w, &h);
        EXPECT_EQ(0, cellInk(px, w, l, 5).w);
    }
    // Number of Records.
    z.post(9227);
    EXPECT_TRUE(z.answerBox("The report table has 5 rows", IDOK)) << z.openDialogs();
    // The filled table changed the form: closing asks about the record.
    PostMessageA(z.frame, WM_CLOSE, 0, 0);
    EXPECT_TRUE(z.answerBox("Save current record?", IDNO)) << z.openDialogs();
    EXPECT_EQ(0u, z.close()) << z.openDialogs();
}
