// A column widened as a new user widens it: qzedit opens a copy of the
// sample form on its "Tables" page; a double click opens cell B2, Table >
// Column Width > Change Selected Columns shows B's width, 1.5 inches typed
// and OK widen column B: the table's alternate-row band now ends 0.5 inch
// further right, and the saved table holds the new width.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdlib>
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

// Page units to client pixels from the table's corner (720, 1200).
struct Mapping {
    double ox, oy, sx, sy;
    POINT client(int32_t x, int32_t y) const
    {
        return POINT{static_cast<LONG>(ox + (x - 720) * sx + 0.5), static_cast<LONG>(oy + (y - 1200) * sy + 0.5)};
    }
};

struct SizeUser : PageUser {
    SizeUser() : PageUser("tbsizes") {}
    bool caretIn(const RECT& area) const
    {
        GUITHREADINFO gi = {};
        gi.cbSize = sizeof gi;
        const DWORD tid = GetWindowThreadProcessId(pageView(), nullptr);
        if (!GetGUIThreadInfo(tid, &gi) || gi.hwndCaret != pageView()) return false;
        const RECT& c = gi.rcCaret;
        return c.right > c.left && c.left >= area.left && c.left < area.right && c.top >= area.top - 2 &&
               c.top < area.bottom;
    }
};

ULONGLONG writeTime(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA d = {};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &d)) return 0;
    return (static_cast<ULONGLONG>(d.ftLastWriteTime.dwHighDateTime) << 32) | d.ftLastWriteTime.dwLowDateTime;
}

// The saved 3 x 4 table's column widths; none when it is not there.
std::vector<int32_t> savedWidths(const std::string& path)
{
    std::vector<int32_t> out;
    GmHandle page = nullptr;
    GmHandle form = qzfOpenForm(nullptr, path.c_str(), 4, &page);
    for (GmHandle h = pgGetFirstObj(page); h; h = obGetNext(h)) {
        char n[32] = "";
        obGetName(h, n);
        if (strcmp(n, "Table") != 0) continue;
        GmLock<ObjRec> r(h);
        TbAreas a;
        if (r && tbAreasOf(r.get(), &a) && a.head->columns == 3)
            out.assign(a.widths, a.widths + a.head->columns);
    }
    frmFree(form);
    return out;
}

// The alternate-row band's box, once it stays the same five looks running.
bool steadyBand(SizeUser& u, RECT* band, int zoomEvery)
{
    RECT last = {1, 1, 1, 1};
    int still = 0, looks = 0;
    return poll([&] {
        if (zoomEvery && looks++ % zoomEvery == 0) SendMessageA(u.pageView(), WM_COMMAND, 189, 0);
        u.front();
        u.moveAside();
        const bool seen = progtest::boxOf(grabClient(u.pageView()), 0xE0F0FF, 0, band) && band->right - band->left > 100;
        still = seen && EqualRect(band, &last) ? still + 1 : 0;
        last = *band;
        return still >= 5;
    }, 2 * progtest::kPatience);
}
}  // namespace

TEST(ProgramTableSizes, ChangeSelectedColumnsWidensColumnB)
{
    KeptPointer pointer;
    obkRegisterAll();
    SizeUser u;
    ASSERT_TRUE(u.folder.addSample());
    const std::string path = u.folder.file("sample.qz");
    ASSERT_TRUE(u.start("\"" + path + "\"")) << u.openDialogs();
    WaitForInputIdle(u.pi.hProcess, 10000);
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    int asked = 0;
    ASSERT_TRUE(poll([&] {
        if (asked++ % 20 == 0) progtest::postCommand(u.pageView(), 619, 4);
        return u.doc && windowText(u.doc).find("Page 5 of 5") != std::string::npos;
    })) << windowText(u.doc);
    // The alternate rows (1 and 3) run from (720, 1200) to (5040, 2640).
    RECT band = {};
    ASSERT_TRUE(steadyBand(u, &band, 40)) << "no table rows seen" << u.openDialogs();
    const Mapping m = {static_cast<double>(band.left), static_cast<double>(band.top),
                       (band.right - band.left) / 4320.0, (band.bottom - band.top) / 1440.0};

    // A click selects the table, a double click on B2 opens that cell.
    u.clickAt(m.client(2880, 1440));
    Sleep(GetDoubleClickTime() + 100);
    progtest::postDoubleClick(u.pageView(), m.client(2880, 1440));
    const POINT b2a = m.client(2160, 1200), b2z = m.client(3600, 1680);
    ASSERT_TRUE(poll([&] { return u.caretIn(RECT{b2a.x, b2a.y, b2z.x, b2z.y}); })) << "no cell opened";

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
    ASSERT_TRUE(steadyBand(u, &wider, 0)) << u.openDialogs();
    EXPECT_EQ(wider.left, band.left);
    EXPECT_NEAR(wider.right, m.client(5760, 1200).x, 2);

    // Leaving the cells and saving: B is 2160 wide.
    progtest::postDoubleClick(u.pageView(), m.client(3000, 5000));
    Sleep(500);
    const ULONGLONG before = writeTime(path);
    Sleep(20);
    u.post(102);
    ASSERT_TRUE(poll([&] { return writeTime(path) != before && !savedWidths(path).empty(); })) << u.openDialogs();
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
    SizeUser u;
    ASSERT_TRUE(u.folder.addSample());
    const std::string path = u.folder.file("sample.qz");
    ASSERT_TRUE(u.start("\"" + path + "\"")) << u.openDialogs();
    WaitForInputIdle(u.pi.hProcess, 10000);
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    int asked = 0;
    ASSERT_TRUE(poll([&] {
        if (asked++ % 20 == 0) progtest::postCommand(u.pageView(), 619, 4);
        return u.doc && windowText(u.doc).find("Page 5 of 5") != std::string::npos;
    })) << windowText(u.doc);
    RECT band = {};
    ASSERT_TRUE(steadyBand(u, &band, 40)) << "no table rows seen" << u.openDialogs();
    const Mapping m = {static_cast<double>(band.left), static_cast<double>(band.top),
                       (band.right - band.left) / 4320.0, (band.bottom - band.top) / 1440.0};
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
    ASSERT_TRUE(steadyBand(u, &wider, 0)) << u.openDialogs();
    EXPECT_EQ(wider.left, band.left);
    EXPECT_NEAR(wider.right, m.client(720 + 3 * 1728, 1200).x, 2);

    // Undo: the table as it was.
    u.post(200);
    RECT undone = {};
    ASSERT_TRUE(poll([&] { return steadyBand(u, &undone, 0) && std::abs(undone.right - band.right) <= 1; }))
        << undone.right << " " << band.right;
    EXPECT_EQ(u.close(), 0u);
}
