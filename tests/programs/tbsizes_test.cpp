// A column widened as a new user widens it: qzedit opens a copy of the
// sample form on its "Tables" page; a double click opens cell B2, Table >
// Column Width > Change Selected Columns shows B's width, 1.5 inches typed
// and OK widen column B: the table's alternate-row band now ends 0.5 inch
// further right, and the saved table holds the new width.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdlib>
#include <string>
#include <vector>
#include "tests/programs/sampletable.h"

using namespace designuser;
using sampletable::Mapping;
using sampletable::TableUser;

namespace {
// The saved 3 x 4 table's column widths; none when it is not there.
std::vector<int32_t> savedWidths(const std::string& path)
{
    std::vector<int32_t> out;
    sampletable::readSavedTable(path, [&](const TbAreas& a) {
        if (a.head->columns == 3) out.assign(a.widths, a.widths + a.head->columns);
    });
    return out;
}
}  // namespace

TEST(ProgramTableSizes, ChangeSelectedColumnsWidensColumnB)
{
    KeptPointer pointer;
    obkRegisterAll();
    TableUser u("tbsizes");
    ASSERT_TRUE(u.folder.addSample());
    const std::string path = u.folder.file("sample.qz");
    ASSERT_TRUE(u.openTables(path)) << u.openDialogs() << windowTextOf(u.doc);
    // The alternate rows (1 and 3) run from (720, 1200) to (5040, 2640).
    RECT band = {};
    ASSERT_TRUE(u.steadyBand(&band, 40)) << "no table rows seen" << u.openDialogs();
    const Mapping m = Mapping::ofBand(band);

    // A click selects the table, a double click on B2 opens that cell.
    u.clickAt(m.client(2880, 1440));
    Sleep(GetDoubleClickTime() + 100);
    progtest::postDoubleClick(u.pageView(), m.client(2880, 1440));
    ASSERT_TRUE(poll([&] { return u.caretIn(m.area(2160, 1200, 3600, 1680)); })) << "no cell opened";

    // Table > Column Width > Change Selected Columns: B's inch, typed 1.5.
    u.post(648);
    HWND dlg = u.waitDialog("Column Width");
    ASSERT_NE(dlg, nullptr) << u.openDialogs();
    EXPECT_EQ(controlText(GetDlgItem(dlg, 103)), "1.00");
    ASSERT_TRUE(setControlText(GetDlgItem(dlg, 103), "1.50"));
    progtest::press(dlg, 999);
    ASSERT_TRUE(poll([&] { return !IsWindow(dlg); })) << u.openDialogs();

    // The band now ends at 5760: half an inch further right.
    RECT wider = {};
    ASSERT_TRUE(u.steadyBand(&wider, 0)) << u.openDialogs();
    EXPECT_EQ(wider.left, band.left);
    EXPECT_NEAR(wider.right, m.client(5760, 1200).x, 2);

    // Leaving the cells and saving: B is 2160 wide.
    progtest::postDoubleClick(u.pageView(), m.client(3000, 5000));
    Sleep(500);
    ASSERT_TRUE(u.save(path, [&] { return !savedWidths(path).empty(); })) << u.openDialogs();
    EXPECT_EQ(savedWidths(path), (std::vector<int32_t>{1440, 2160, 1440}));
    EXPECT_EQ(u.close(), 0u);
}

// On the table selected as an object, Column Width sets every column: the
// default of 1.2 inches for all widens the table to 3.6 inches, and Undo
// brings the old table back.
TEST(ProgramTableSizes, ColumnWidthOnTheSelectedTableSetsEveryColumn)
{
    KeptPointer pointer;
    obkRegisterAll();
    TableUser u("tbsizes");
    ASSERT_TRUE(u.folder.addSample());
    const std::string path = u.folder.file("sample.qz");
    ASSERT_TRUE(u.openTables(path)) << u.openDialogs() << windowTextOf(u.doc);
    RECT band = {};
    ASSERT_TRUE(u.steadyBand(&band, 40)) << "no table rows seen" << u.openDialogs();
    const Mapping m = Mapping::ofBand(band);
    u.clickAt(m.client(2880, 1440));
    Sleep(GetDoubleClickTime() + 100);

    u.post(648);
    HWND dlg = u.waitDialog("Column Width");
    ASSERT_NE(dlg, nullptr) << u.openDialogs();
    // The whole-table dialog: no value of its own, the default shown.
    EXPECT_EQ(GetDlgItem(dlg, 103), nullptr);
    EXPECT_EQ(controlText(GetDlgItem(dlg, 105)), "1.00");
    SendMessageA(GetDlgItem(dlg, 101), BM_SETCHECK, BST_UNCHECKED, 0);
    SendMessageA(GetDlgItem(dlg, 102), BM_SETCHECK, BST_CHECKED, 0);
    ASSERT_TRUE(setControlText(GetDlgItem(dlg, 105), "1.20"));
    progtest::press(dlg, 999);
    ASSERT_TRUE(poll([&] { return !IsWindow(dlg); })) << u.openDialogs();

    RECT wider = {};
    ASSERT_TRUE(u.steadyBand(&wider, 0)) << u.openDialogs();
    EXPECT_EQ(wider.left, band.left);
    EXPECT_NEAR(wider.right, m.client(720 + 3 * 1728, 1200).x, 2);

    // Undo: the table as it was.
    u.post(200);
    RECT undone = {};
    ASSERT_TRUE(poll([&] { return u.steadyBand(&undone, 0) && std::abs(undone.right - band.right) <= 1; }))
        << undone.right << " " << band.right;
    EXPECT_EQ(u.close(), 0u);
}
