// A whole table changed as a new user changes it: qzedit opens a copy of
// the sample form on its "Tables" page, a click selects the 3 x 4 table,
// Field > Align answered with Right and Bottom and the question "Change all
// the cell align?" answered OK moves every cell's text to the right (the
// word "Pens" leaves the left half of A3); Undo brings it back. Table >
// Frame with the first alternate row set to 1 moves the coloured band up
// to rows 1 and 3 (rows 0 and 2); saved, every cell keeps its alignment
// and the table its alternate-row entry.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "tests/programs/sampletable.h"

using namespace designuser;
using sampletable::Mapping;
using sampletable::TableUser;

namespace {
bool tbWholeDark(uint32_t rgb)
{
    return ((rgb >> 16) & 0xFF) < 0x80 && ((rgb >> 8) & 0xFF) < 0x80 && (rgb & 0xFF) < 0x80;
}

// Dark (text) pixels in the area of the client.
int inkIn(const progtest::Shot& s, const RECT& area)
{
    int n = 0;
    for (int y = std::max<LONG>(area.top, 0); y < std::min<LONG>(area.bottom, s.h); ++y)
        for (int x = std::max<LONG>(area.left, 0); x < std::min<LONG>(area.right, s.w); ++x)
            n += tbWholeDark(s.at(x, y));
    return n;
}

struct Halves {
    int left, right;
};

// The ink of cell A3 ("Pens"; 720 to 2160 across, 1680 to 2160 down) in its
// left and right halves, the borders left out.
Halves penInk(TableUser& u, const Mapping& m)
{
    u.front();
    u.moveAside();
    const progtest::Shot s = progtest::grabClient(u.pageView());
    return Halves{inkIn(s, sampletable::inside(m.area(720, 1680, 1440, 2160), 3)),
                  inkIn(s, sampletable::inside(m.area(1440, 1680, 2160, 2160), 3))};
}

// The saved table's alignment words, row by row, and its first alternate
// row (-1 without the entry).
struct TbWholeSaved {
    std::vector<int> aligns;
    int altFirst = -2;
};
TbWholeSaved readBack(const std::string& path)
{
    TbWholeSaved out;
    sampletable::readSavedTable(path, [&](const TbAreas& a) {
        for (int i = 0; i < a.head->columns * a.head->rows; ++i) out.aligns.push_back(a.cells[i].align);
        COLORREF c = 0;
        int16_t first = 0;
        out.altFirst = tbGetAltRowLocked(a.head, &c, &first) ? first : -1;
    });
    return out;
}
}  // namespace

TEST(ProgramTableWhole, AlignEveryCellUndoThenMoveTheAlternateRows)
{
    KeptPointer pointer;
    obkRegisterAll();
    TableUser u("tbwhole");
    ASSERT_TRUE(u.folder.addSample());
    const std::string path = u.folder.file("sample.qz");
    ASSERT_TRUE(u.openTables(path)) << u.openDialogs() << windowTextOf(u.doc);
    // The alternate rows (1 and 3) run from (720, 1200) to (5040, 2640).
    RECT band = {};
    ASSERT_TRUE(u.steadyBand(&band, 40)) << "no table rows seen" << u.openDialogs();
    const Mapping m = Mapping::ofBand(band);
    const Halves before = penInk(u, m);
    ASSERT_GT(before.left, 0);
    ASSERT_EQ(before.right, 0);

    // A click selects the table as an object.
    u.clickAt(m.client(2880, 1440));
    Sleep(GetDoubleClickTime() + 100);
    // The Field menu sets every cell; the cells' own commands wait for the
    // table's edit mode; the Table menu reaches the database interface and
    // the data commit.
    EXPECT_EQ(u.lit({522, 467, 529, 528, 694, 698}), "522:1 467:1 529:1 528:0 694:1 698:1");

    // Field > Align: Right and Bottom, OK, and the question answered OK.
    u.post(522);
    HWND dlg = u.waitDialog("Cell Align");
    ASSERT_NE(dlg, nullptr) << u.openDialogs();
    progtest::press(dlg, 202);
    progtest::press(dlg, 205);
    progtest::press(dlg, IDOK);
    HWND box = u.waitBox("Change all the cell align?");
    ASSERT_NE(box, nullptr) << u.openDialogs();
    progtest::press(box, IDOK);
    ASSERT_TRUE(poll([&] { return !IsWindow(box); })) << u.openDialogs();
    Halves moved = {};
    ASSERT_TRUE(poll([&] {
        moved = penInk(u, m);
        return moved.left == 0 && moved.right > 0;
    })) << moved.left << " " << moved.right;

    // Undo: the word is back on the left.
    u.post(200);
    Halves undone = {};
    ASSERT_TRUE(poll([&] {
        undone = penInk(u, m);
        return undone.left > 0 && undone.right == 0;
    })) << undone.left << " " << undone.right;

    // Align again, then Table > Frame: the first alternate row becomes 1.
    u.post(522);
    dlg = u.waitDialog("Cell Align");
    ASSERT_NE(dlg, nullptr) << u.openDialogs();
    progtest::press(dlg, 202);
    progtest::press(dlg, 205);
    progtest::press(dlg, IDOK);
    box = u.waitBox("Change all the cell align?");
    ASSERT_NE(box, nullptr) << u.openDialogs();
    progtest::press(box, IDOK);
    ASSERT_TRUE(poll([&] { return !IsWindow(box); })) << u.openDialogs();

    u.post(631);
    dlg = u.waitDialog("Table Frame");
    ASSERT_NE(dlg, nullptr) << u.openDialogs();
    EXPECT_EQ(controlText(GetDlgItem(dlg, 303)), "2");
    ASSERT_TRUE(setControlText(GetDlgItem(dlg, 303), "1"));
    progtest::press(dlg, IDOK);
    ASSERT_TRUE(poll([&] { return !IsWindow(dlg); })) << u.openDialogs();

    // Rows 0 and 2 now: the band runs from 720 to 2160 down the page.
    RECT up = {};
    ASSERT_TRUE(poll([&] {
        return u.steadyBand(&up, 0) && std::abs(up.top - m.client(720, 720).y) <= 2;
    })) << up.top << " " << up.bottom;
    EXPECT_EQ(up.left, band.left);
    EXPECT_EQ(up.right, band.right);
    EXPECT_NEAR(up.bottom, m.client(720, 2160).y, 2);

    // Saved: every cell right and bottom (2 | 16), first alternate row 0.
    ASSERT_TRUE(u.save(path, [&] { return !readBack(path).aligns.empty(); })) << u.openDialogs();
    const TbWholeSaved s = readBack(path);
    EXPECT_EQ(s.aligns, std::vector<int>(12, 18));
    EXPECT_EQ(s.altFirst, 0);
    EXPECT_EQ(u.close(), 0u);
}
