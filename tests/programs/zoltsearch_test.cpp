// A record found by a word, as a new user finds it in the runtime: "Search
// Current Database..." opens the "Search Database" dialog on the order
// form's database, a word typed there and "Search Now" report the hits in
// the dialog's status line and list them in the DataView window, and a
// double click on a listed record brings it back into the emptied form.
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

// The names the DataView lists, in order.
std::vector<std::string> listed(HWND list)
{
    std::vector<std::string> names;
    const LRESULT n = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
        // Asked in wide characters: the text crosses to this process as such.
        wchar_t name[64] = L"";
        DWORD_PTR got = 0;
        SendMessageTimeoutW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(name), SMTO_ABORTIFHUNG,
                            5000, &got);
        std::string narrow;
        for (const wchar_t* c = name; *c; ++c) narrow += static_cast<char>(*c);
        names.push_back(narrow);
    }
    return names;
}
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

    // The DataView lists the record found.
    HWND dv = progtest::waitTop(z.pid(), "kz_dataview", "DataView");
    ASSERT_NE(nullptr, dv);
    HWND list = FindWindowExA(dv, nullptr, "ListBox", nullptr);
    ASSERT_NE(nullptr, list);
    EXPECT_TRUE(poll([&] { return listed(list) == std::vector<std::string>{"First"}; }))
        << listed(list).size() << (listed(list).empty() ? "" : listed(list)[0]);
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
    const int row = static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
    progtest::postDoubleClick(list, POINT{20, row / 2});
    EXPECT_TRUE(shows("Harbour")) << z.openDialogs();
    EXPECT_EQ(0u, z.close()) << z.openDialogs();
}
