// The DataView as a new user meets it: the order form with three stored
// records, Database > Data View opens the grid of its database, Down, Down
// and Enter bring the second record into the form, and a column edge dragged
// wider stays wider after the view is closed and opened again. The layout
// file and the database go to dataview-out in the build folder, where the
// host-side readers check them.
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
const uint32_t kGray = 0xC0C0C0, kDataViewBlack = 0x000000;

// The header row's height and the x of every black line crossing it whole.
struct Header {
    int height = 0;
    std::vector<int> edges;
};

Header headerOf(const progtest::Shot& s)
{
    Header h;
    if (s.w < 10 || s.h < 10) return h;
    // The gray run from the top most columns show (header texts cut some
    // runs short), then the black line under the header.
    std::vector<int> runs(static_cast<size_t>(s.h + 1), 0);
    for (int x = 0; x < s.w; ++x) {
        int y = 1;
        while (y < s.h && s.at(x, y) == kGray) ++y;
        ++runs[static_cast<size_t>(y)];
    }
    int best = 1;
    for (int y = 2; y < s.h; ++y)
        if (runs[static_cast<size_t>(y)] > runs[static_cast<size_t>(best)]) best = y;
    h.height = best + 1;
    if (h.height < 6) return h;
    for (int cx = 0; cx < s.w; ++cx) {
        bool whole = true;
        for (int cy = 1; cy < h.height - 1 && whole; ++cy) whole = s.at(cx, cy) == kDataViewBlack;
        if (whole) h.edges.push_back(cx);
    }
    return h;
}

// A DataView showing its grid: the header found with at least three edges.
bool steadyHeader(HWND dv, Header* out)
{
    Header last;
    return poll([&] {
        const Header h = headerOf(progtest::grabClient(dv));
        const bool same = h.height == last.height && h.edges == last.edges && h.edges.size() >= 4;
        last = h;
        *out = h;
        return same;
    });
}

void postTo(HWND w, UINT msg, WPARAM wp, int x, int y) { PostMessageA(w, msg, wp, MAKELPARAM(x, y)); }
}  // namespace

TEST(ZoltDataView, DownDownEnterShowsTheSecondRecordAndAWiderColumnStays)
{
    Install in("dataview");
    ASSERT_TRUE(in.copyIn(sampleFile("order.qz"), "order.qz"));
    const std::string form = in.file("order.qz"), db = in.file("order.xdb");
    ASSERT_TRUE(writeDatabase(form, db, {{"Customer", "Harbour"}, {"Qty", "2"}}, "First"));
    ASSERT_TRUE(appendRecord(form, db, {{"Customer", "Alder"}, {"Qty", "4"}}, "Second"));
    ASSERT_TRUE(appendRecord(form, db, {{"Customer", "Zed"}, {"Qty", "6"}}, "Third"));
    Zolt z(in.exe);
    ASSERT_TRUE(z.open(form)) << z.openDialogs();
    mouseAside(z);

    // Database > Data View.
    z.post(9210);
    HWND dv = progtest::waitTop(z.pid(), "kz_dataview");
    ASSERT_NE(nullptr, dv) << z.openDialogs();
    EXPECT_TRUE(poll([&] { return windowTextOf(dv) == "DataView - " + db; })) << windowTextOf(dv);
    Header before;
    ASSERT_TRUE(steadyHeader(dv, &before)) << before.edges.size();
    // Number, name, then Customer's right edge.
    const int edge = before.edges[2] + 1;

    // Down, Down, Enter: the second record comes into the form.
    postTo(dv, WM_KEYDOWN, VK_DOWN, 0, 0);
    postTo(dv, WM_KEYDOWN, VK_DOWN, 0, 0);
    postTo(dv, WM_KEYDOWN, VK_RETURN, 0, 0);
    EXPECT_TRUE(poll([&] { return windowTextOf(z.doc).find("[Rec=Second]") != std::string::npos; }))
        << windowTextOf(z.doc) << z.openDialogs();

    // Customer's edge dragged 60 pixels to the right.
    const int y = before.height / 2;
    postTo(dv, WM_LBUTTONDOWN, MK_LBUTTON, edge, y);
    postTo(dv, WM_MOUSEMOVE, MK_LBUTTON, edge + 30, y);
    postTo(dv, WM_MOUSEMOVE, MK_LBUTTON, edge + 60, y);
    postTo(dv, WM_LBUTTONUP, 0, edge + 60, y);
    Header wider;
    EXPECT_TRUE(poll([&] {
        return steadyHeader(dv, &wider) && wider.edges.size() >= 3 && wider.edges[2] == before.edges[2] + 60;
    })) << (wider.edges.size() > 2 ? wider.edges[2] : -1) << " " << before.edges[2];
    const std::string out = progtest::builtFile("dataview-out");
    CreateDirectoryA(out.c_str(), nullptr);
    progtest::saveBmp(progtest::grabWindow(dv), out + "\\dataview.bmp");

    // Closed and opened again: the edge is where it was left.
    PostMessageA(dv, WM_CLOSE, 0, 0);
    ASSERT_TRUE(poll([&] { return !IsWindow(dv); }));
    z.post(9210);
    dv = progtest::waitTop(z.pid(), "kz_dataview", ("DataView - " + db).c_str());
    ASSERT_NE(nullptr, dv);
    Header again;
    EXPECT_TRUE(poll([&] { return steadyHeader(dv, &again) && again.edges.size() >= 3 && again.edges[2] == before.edges[2] + 60; }))
        << (again.edges.size() > 2 ? again.edges[2] : -1);
    PostMessageA(dv, WM_CLOSE, 0, 0);
    ASSERT_TRUE(poll([&] { return !IsWindow(dv); }));

    // Handed on to the host-side readers.
    EXPECT_TRUE(CopyFileA(in.file("order.DVE").c_str(), (out + "\\order.DVE").c_str(), FALSE));
    EXPECT_TRUE(CopyFileA(db.c_str(), (out + "\\order.xdb").c_str(), FALSE));
    EXPECT_EQ(0u, z.close()) << z.openDialogs();
}
