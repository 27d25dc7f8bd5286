// The sample form's Panoramic View in the runtime as a new user meets it:
// View > Panoramic View shows the five pages as thumbnails in a floating
// grid, a double click on the third turns the form to page 3, the frame's
// page commands wait while it is shown, and once the grid is closed the
// command opens a fresh one.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "tests/programs/userinput.h"
#include "tests/programs/zoltuser.h"

using namespace zoltuser;

namespace {
const int kCell = 160;   // the grids' cell size until a user picks another
const int kTitleH = 16;  // the title strip over each thumbnail

int panoramicTitlePage(const Zolt& z)
{
    const std::string t = windowTextOf(z.doc);
    const size_t at = t.find(" - Page ");
    return at == std::string::npos ? 0 : atoi(t.c_str() + at + 8);
}

HWND waitGrid(const Zolt& z) { return progtest::waitTop(z.pid(), "qzgridwin", nullptr); }

// Black title-strip pixels in the cell at column c, row r, inside the
// grid's cell lines.
size_t titleInk(const progtest::Shot& s, int c, int r)
{
    size_t n = 0;
    for (int y = r * kCell; y < r * kCell + kTitleH && y < s.h; ++y)
        for (int x = c * kCell + 4; x < (c + 1) * kCell - 4 && x < s.w; ++x) n += s.px[y * s.w + x] == 0;
    return n;
}
}  // namespace

TEST(ZoltPanoramic, ThumbnailsTurnToTheChosenPage)
{
    Install in("panoramic");
    ASSERT_TRUE(in.addSample());
    Zolt z(in.exe);
    ASSERT_TRUE(z.open(in.file("sample.qz"))) << z.openDialogs();
    ASSERT_TRUE(poll([&] { return panoramicTitlePage(z) == 1; })) << windowTextOf(z.doc);

    ASSERT_TRUE(progtest::typeKeys(z.frame, "alt+v p"));
    HWND grid = waitGrid(z);
    ASSERT_NE(nullptr, grid) << z.openDialogs();
    EXPECT_NE(std::string::npos, windowTextOf(grid).find("sample.qz")) << windowTextOf(grid);
    RECT c;
    GetClientRect(grid, &c);
    // Five pages: four columns, two rows.
    EXPECT_GE(c.right, 4 * kCell);
    EXPECT_GE(c.bottom, 2 * kCell);

    // Each of the five thumbnails has its title; the three cells after them are empty.
    progtest::Shot shot;
    ASSERT_TRUE(poll([&] {
        shot = progtest::grabClient(grid);
        return shot.w >= 4 * kCell && titleInk(shot, 0, 1) > 0;
    })) << "no fifth thumbnail";
    for (int i = 0; i < 5; ++i) EXPECT_GT(titleInk(shot, i % 4, i / 4), 0u) << "thumbnail " << i + 1;
    for (int i = 5; i < 8; ++i) EXPECT_EQ(titleInk(shot, i % 4, i / 4), 0u) << "cell " << i + 1;

    // A double click on the third thumbnail turns to page 3.
    progtest::postDoubleClick(grid, POINT{2 * kCell + kCell / 2, kCell / 2});
    EXPECT_TRUE(poll([&] { return panoramicTitlePage(z) == 3; })) << windowTextOf(z.doc);
    EXPECT_TRUE(IsWindow(grid));

    // While the grid is shown the frame's page commands are held back: Last
    // Page does nothing. Closed, it is forgotten, and Previous Page (posted
    // after the close) turns from page 3 to 2 (from 5 it would reach 4).
    z.post(685);
    PostMessageA(grid, WM_CLOSE, 0, 0);
    ASSERT_TRUE(poll([&] { return !IsWindow(grid); }));
    z.post(617);
    EXPECT_TRUE(poll([&] { return panoramicTitlePage(z) == 2; })) << windowTextOf(z.doc);

    // The command opens a new grid.
    z.post(866);
    HWND again = waitGrid(z);
    ASSERT_NE(nullptr, again);
    PostMessageA(again, WM_CLOSE, 0, 0);
    EXPECT_TRUE(poll([&] { return !IsWindow(again); }));
    EXPECT_EQ(0u, z.close());
}
