// A record found by a word, as a new user finds it in the runtime: "Search
// Current Database..." opens the "Search Database" dialog on the order
// form's database, a word typed there and "Search Now" report the hits in
// the dialog's status line and show them in the DataView window, and a
// double click on a record's number brings it back into the emptied form.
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
const char kFound[] =
    "Found 1 records, displayed in the DataView window.\r\nYou can double-click the record number to import the record.";

}  // namespace

TEST(ZoltSearch, AWordFindsTheRecordAndItsDoubleClickBringsItBack)
{
    Install in("searchdb");
    ASSERT_TRUE(in.copyIn(sampleFile("order.qz"), "order.qz"));
    ASSERT_TRUE(writeDatabase(in.file("order.qz"), in.file("order.xdb"), {{"Customer", "Harbour"}, {"Qty", "2"}},
                              "First"));
    Zolt z(in.exe);
    ASSERT_TRUE(z.open(in.file("order.qz"))) << z.openDialogs();
    mouseAside(z);
    Layout l;
    ASSERT_TRUE(poll([&] {
        int w = 0, h = 0;
        const std::vector<uint32_t> px = z.grab(&w, &h);
        l = layoutOf(px, w, h);
        return l.found && l.scale > 0.02;
    })) << "no red frames on the page";
    const RECT customer = {2160, 720, 7200, 1200};
    auto shows = [&](const char* text) {
        return poll([&] {
            int w = 0, h = 0;
            const std::vector<uint32_t> px = z.grab(&w, &h);
            return text ? boxShows(px, w, h, l, customer, text) : darkInside(px, w, h, l, 2160, 720, 7200, 1200) == 0;
        });
    };

    // Edit > Search Current Database...: the dialog opens on the form's database.
    z.post(9080);
    HWND dlg = z.waitDialog("Search Database");
    ASSERT_NE(nullptr, dlg) << z.openDialogs();
    EXPECT_EQ(in.file("order.xdb"), progtest::controlText(GetDlgItem(dlg, 102)));
    // The words are typed where the focus is: the search text.
    bool typed = false;
    ASSERT_TRUE(poll([&] {
        if (!typed) typed = progtest::typeKeys(dlg, "h a r b o u r");
        return typed && progtest::controlText(GetDlgItem(dlg, 100)) == "harbour";
    })) << progtest::controlText(GetDlgItem(dlg, 100));
    press(dlg, IDOK);
    EXPECT_TRUE(poll([&] { return progtest::controlText(GetDlgItem(dlg, 111)) == kFound; }))
        << progtest::controlText(GetDlgItem(dlg, 111)) << z.openDialogs();

    // The DataView shows the record found.
    HWND dv = progtest::waitTop(z.pid(), "kz_dataview");
    ASSERT_NE(nullptr, dv);
    EXPECT_TRUE(poll([&] { return windowTextOf(dv) == "DataView - " + in.file("order.xdb"); })) << windowTextOf(dv);
    RECT r, area;
    GetWindowRect(dv, &r);
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    EXPECT_EQ(area.right - 500, r.left);
    EXPECT_EQ(area.bottom - 260, r.top);
    EXPECT_EQ(500, r.right - r.left);
    EXPECT_EQ(260, r.bottom - r.top);
    press(dlg, IDCANCEL);
    EXPECT_TRUE(poll([&] { return !IsWindow(dlg); }));

    // New Record empties the form; a double click on First brings Harbour back.
    z.post(9118);
    EXPECT_TRUE(shows(nullptr)) << z.openDialogs();
    // The first row's number, under the header row.
    int header = 0;
    ASSERT_TRUE(poll([&] {
        const progtest::Shot shot = progtest::grabClient(dv);
        header = 0;
        for (int y = 1; y < shot.h && !header; ++y)
            if (shot.at(1, y) == 0x000000) header = y;
        return header > 4;
    }));
    progtest::postDoubleClick(dv, POINT{6, header + header / 2});
    EXPECT_TRUE(shows("Harbour")) << z.openDialogs();
    EXPECT_EQ(0u, z.close()) << z.openDialogs();
}
