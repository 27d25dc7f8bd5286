// Cell commands as a new user gives them: qzedit opens a copy of the sample
// form on its "Tables" page and the 3 x 4 table opens for cell editing by
// a double click; a drag selects B2:B4 and Table > Set Entry > On, answered
// OK, draws the red outlines of entry cells (their texts go); a double
// click on one of them opens its properties; Field > Equation on B4 stores
// "B2+B3" and "#eq#" appears; Field > Align right-aligns the text of A3.
// Saved and read back, the cells hold what was set.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "tests/programs/sampletable.h"
#include "tests/programs/zoltuser.h"

using namespace designuser;

namespace {
using progtest::grabClient;
using sampletable::countIn;
using sampletable::inside;
using sampletable::Mapping;
using sampletable::TableUser;

const char kClearQuestion[] =
    "Setting the selected cells to entry cells will clear the text in the selected cells.  OK to continue?";

struct SavedCells {
    bool found = false;
    bool entry[3] = {};          // B2, B3, B4
    std::string texts[3];
    std::string b4Equation;
    int16_t b4Type = 0;
    int16_t a3Align = -1;
};

SavedCells savedCells(const std::string& path)
{
    SavedCells out;
    sampletable::readSavedTable(path, [&](const TbAreas& a) {
        if (a.head->columns != 3 || a.head->rows != 4) return;
        out.found = true;
        for (int r = 1; r <= 3; ++r) {
            const TbCell& c = a.cells[r * 3 + 1];
            out.entry[r - 1] = c.extraOffset >= 0;
            out.texts[r - 1] = sampletable::cellText(a, 1, r);
        }
        out.b4Equation = sampletable::cellEquation(a, 1, 3);
        const TbCell& b4 = a.cells[3 * 3 + 1];
        if (b4.extraOffset >= 0 && b4.extraOffset + 16 <= a.head->extraBytes) {
            TbCellExtra x;
            memcpy(&x, a.extras + b4.extraOffset, sizeof x);
            out.b4Type = x.dataType;
        }
        out.a3Align = a.cells[2 * 3].align;
    });
    return out;
}

// Columns of dark pixels (text) in the area: the leftmost and rightmost.
bool darkSpan(const progtest::Shot& s, const RECT& area, int* left, int* right)
{
    *left = area.right;
    *right = area.left - 1;
    for (int y = area.top; y < area.bottom && y < s.h; ++y)
        for (int x = area.left; x < area.right && x < s.w; ++x) {
            const uint32_t p = s.at(x, y);
            if (((p >> 16) & 0xFF) < 80 && ((p >> 8) & 0xFF) < 80 && (p & 0xFF) < 80) {
                if (x < *left) *left = x;
                if (x > *right) *right = x;
            }
        }
    return *right >= *left;
}
}  // namespace

TEST(ProgramTableCells, EntryCellsEquationAndAlignmentAreSetAndSaved)
{
    KeptPointer pointer;
    obkRegisterAll();
    TableUser u("tbcells");
    ASSERT_TRUE(u.folder.addSample());
    const std::string path = u.folder.file("sample.qz");
    ASSERT_TRUE(u.openTables(path)) << u.openDialogs() << windowTextOf(u.doc);
    RECT alt = {};
    ASSERT_TRUE(u.steadyBand(&alt, 40)) << "no table rows seen" << u.openDialogs();
    const Mapping m = Mapping::ofBand(alt);
    auto area = [&](int32_t l, int32_t t, int32_t r, int32_t b) { return m.area(l, t, r, b); };
    // Columns of 1440 from 720, rows of 480 from 720.
    const RECT b2 = area(2160, 1200, 3600, 1680), b3 = area(2160, 1680, 3600, 2160), b4 = area(2160, 2160, 3600, 2640);
    const RECT a3 = area(720, 1680, 2160, 2160);
    for (const RECT& r : {b2, b3, b4})
        ASSERT_EQ(countIn(grabClient(u.pageView()), inside(r, 1), 0xFF0000), 0) << "red before the command";

    // A click selects the table, a double click on B2 opens its cells.
    u.clickAt(m.client(2880, 1440));
    Sleep(GetDoubleClickTime() + 100);
    progtest::postDoubleClick(u.pageView(), m.client(2880, 1440));
    ASSERT_TRUE(poll([&] { return u.caretIn(b2); })) << "no cell opened " << u.openDialogs();

    // A drag from B4 up to B2 (a press inside the open B2 would select its
    // text), then Table > Set Entry > On, answered OK.
    progtest::postDrag(u.pageView(), m.client(2880, 2400), m.client(2880, 1440));
    Sleep(300);
    // The Table menu sets entry cells; the Field menu aligns and frames
    // the plain cells, its entry-cell items wait for entry cells.
    EXPECT_EQ(u.lit({677, 678, 522, 467, 520, 526, 528, 523, 527}),
              "677:1 678:1 522:1 467:1 520:0 526:0 528:0 523:0 527:0");
    u.post(677);
    HWND box = u.waitBox(kClearQuestion);
    ASSERT_NE(box, nullptr) << u.openDialogs();
    progtest::press(box, IDOK);
    ASSERT_TRUE(poll([&] { return !IsWindow(box); })) << u.openDialogs();
    // Each of the three cells is outlined in red.
    for (const RECT& r : {b2, b3, b4})
        EXPECT_TRUE(poll([&] { return countIn(grabClient(u.pageView()), inside(r, 1), 0xFF0000) > 20; }))
            << countIn(grabClient(u.pageView()), inside(r, 1), 0xFF0000) << " " << u.openDialogs();

    // A double click on the entry cell B3 opens its properties.
    progtest::postDoubleClick(u.pageView(), m.client(2880, 1920));
    HWND props = u.waitDialog("Entry Cell");
    ASSERT_NE(props, nullptr) << u.openDialogs();
    progtest::press(props, 2);
    ASSERT_TRUE(poll([&] { return !IsWindow(props); })) << u.openDialogs();

    // B4 selected, Field > Equation: "B2+B3"; "#eq#" appears in red
    // inside the outline.
    const RECT b4Inner = inside(b4, 6);
    EXPECT_EQ(countIn(grabClient(u.pageView()), b4Inner, 0xFF0000), 0);
    u.clickAt(m.client(2880, 2400));
    Sleep(GetDoubleClickTime() + 100);
    // One entry cell: every entry-cell item of the Field menu.
    EXPECT_EQ(u.lit({520, 526, 528, 523, 527}), "520:1 526:1 528:1 523:1 527:1");
    u.post(528);
    HWND eq = u.waitDialog("Enter Equation");
    ASSERT_NE(eq, nullptr) << u.openDialogs();
    ASSERT_TRUE(setControlText(GetDlgItem(eq, 100), "B2+B3"));
    progtest::press(eq, IDOK);
    ASSERT_TRUE(poll([&] { return !IsWindow(eq); })) << u.openDialogs();
    EXPECT_TRUE(poll([&] { return countIn(grabClient(u.pageView()), b4Inner, 0xFF0000) > 10; }))
        << "no #eq# in B4";

    // A3 ("Pens") opened, Field > Align: Right. Once another cell is open,
    // the table draws A3's text at the right.
    // Clear of the table's double frame on the left and the cell lines.
    const RECT a3Inner = {a3.left + 6, a3.top + 4, a3.right - 4, a3.bottom - 4};
    int leftBefore = 0, rightBefore = 0;
    ASSERT_TRUE(darkSpan(grabClient(u.pageView()), a3Inner, &leftBefore, &rightBefore)) << "no text in A3";
    const int middle = (a3Inner.left + a3Inner.right) / 2;
    EXPECT_LT(rightBefore, middle);
    u.clickAt(m.client(1440, 1920));
    ASSERT_TRUE(poll([&] { return u.caretIn(a3); })) << "A3 did not open";
    u.post(522);
    HWND align = u.waitDialog("Cell Align");
    ASSERT_NE(align, nullptr) << u.openDialogs();
    SendMessageA(GetDlgItem(align, 202), BM_CLICK, 0, 0);
    progtest::press(align, IDOK);
    ASSERT_TRUE(poll([&] { return !IsWindow(align); })) << u.openDialogs();
    u.clickAt(m.client(4320, 1920));
    ASSERT_TRUE(poll([&] { return !u.caretIn(a3); })) << "A3 stayed open";
    int left = 0, right = 0;
    EXPECT_TRUE(poll([&] {
        return darkSpan(grabClient(u.pageView()), a3Inner, &left, &right) && left > middle &&
               right > a3Inner.right - 20;
    })) << "A3 text at " << left << "-" << right << ", cell " << a3Inner.left << "-" << a3Inner.right;

    // Saved and read back.
    ASSERT_TRUE(u.save(path, [&] { return savedCells(path).found; })) << u.openDialogs();
    const SavedCells s = savedCells(path);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(s.entry[i]) << "B" << i + 2;
        EXPECT_EQ(s.texts[i], "") << "B" << i + 2;
    }
    EXPECT_EQ(s.b4Equation, "B2+B3");
    EXPECT_EQ(s.b4Type, 7);
    EXPECT_EQ(s.a3Align & 0x103, 2);
    EXPECT_EQ(u.close(), 0u);

    // The runtime shows the table's last page with the new entry cells
    // framed in red, which the sample's own page does not have.
    zoltuser::Install in("tbcellsrt");
    ASSERT_TRUE(in.copyIn(u.folder.file("sample.qz"), "t.qz"));
    ASSERT_TRUE(in.copyIn(sampleFile("sample.qz"), "plain.qz"));
    auto redOnLastPage = [&](const char* name) {
        zoltuser::Zolt z(in.exe);
        if (!z.open(in.file(name))) return -1;
        PostMessageA(z.frame, WM_COMMAND, 1221, 0);   // Go > Last Page
        int red = 0, last = -1, still = 0;
        poll([&] {
            const progtest::Shot shot = grabClient(z.view);
            red = 0;
            for (int y = 0; y < shot.h; ++y)
                for (int x = 0; x < shot.w; ++x) red += shot.at(x, y) == 0xFF0000;
            still = red == last && windowTextOf(z.frame).find("Page 5") != std::string::npos ? still + 1 : 0;
            last = red;
            return still >= 3;
        });
        PostMessageA(z.frame, WM_COMMAND, 9110, 0);
        z.waitExit();
        return red;
    };
    const int plain = redOnLastPage("plain.qz"), entries = redOnLastPage("t.qz");
    EXPECT_GT(entries, plain + 60) << "red on the plain page " << plain << ", with entry cells " << entries;
}
