// A table edited in place as a new user edits it: qzedit opens a copy of
// the sample form on its "Tables" page; a double click on the 3 x 4 table
// opens its cell B2, real keys type "42" and Tab moves to C2; a drag from
// A1 to B3 shows the selection's frame and Join joins the range; the entry
// cell with an equation shows "#eq#" in red; a double click beside the
// table leaves the cells. Saved and read back before the join, B2 holds
// "42"; after it, A1 is one joined cell down to row 3.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "tests/programs/sampletable.h"

using namespace designuser;

namespace {
using progtest::grabClient;
using sampletable::countIn;
using sampletable::Mapping;
using sampletable::TableUser;

// What the saved table holds: B2's text and A1's spans.
struct TbEditSavedTable {
    bool found = false;
    std::string b2;
    int colSpan = 0, rowSpan = 0;
};

TbEditSavedTable tbEditSavedTable(const std::string& path)
{
    TbEditSavedTable out;
    sampletable::readSavedTable(path, [&](const TbAreas& a) {
        if (a.head->columns != 3 || a.head->rows != 4) return;
        out.found = true;
        out.b2 = sampletable::cellText(a, 1, 1);
        out.colSpan = a.cells[0].colSpan;
        out.rowSpan = a.cells[0].rowSpan;
    });
    return out;
}
}  // namespace

TEST(ProgramTableEdit, CellsAreTypedSelectedJoinedAndSaved)
{
    KeptPointer pointer;
    obkRegisterAll();
    TableUser u("tbedit");
    ASSERT_TRUE(u.folder.addSample());
    const std::string path = u.folder.file("sample.qz");
    ASSERT_TRUE(u.openTables(path)) << u.openDialogs() << windowTextOf(u.doc);
    // The whole page in view; the table's alternate rows give the mapping.
    RECT alt = {};
    ASSERT_TRUE(u.steadyBand(&alt, 40)) << "no table rows seen" << u.openDialogs();
    const Mapping m = Mapping::ofBand(alt);
    auto area = [&](int32_t l, int32_t t, int32_t r, int32_t b) { return m.area(l, t, r, b); };
    // Columns of 1440 from 720, rows of 480 from 720.
    const RECT b2 = area(2160, 1200, 3600, 1680), c2 = area(3600, 1200, 5040, 1680);
    const RECT c4 = area(3600, 2160, 5040, 2640);
    const RECT c4Inside = {c4.left + 1, c4.top + 1, c4.right - 1, c4.bottom - 1};
    ASSERT_EQ(countIn(grabClient(u.pageView()), c4Inside, 0xFF0000), 0) << "red before the edit";

    // A click selects the table, a double click on B2 opens that cell.
    u.clickAt(m.client(2880, 1440));
    Sleep(GetDoubleClickTime() + 100);
    progtest::postDoubleClick(u.pageView(), m.client(2880, 1440));
    const bool opened = poll([&] { return u.caretIn(b2); });
    if (!opened) progtest::saveBmp(grabClient(u.pageView()), "/tmp/tbedit.bmp");
    ASSERT_TRUE(opened) << "no cell opened " << u.openDialogs() << " caret " << u.caret().left << ","
                        << u.caret().top << " B2 " << b2.left << "," << b2.top << "-" << b2.right << "," << b2.bottom;

    // The entry cell with an equation shows "#eq#" in red.
    EXPECT_TRUE(poll([&] { return countIn(grabClient(u.pageView()), c4Inside, 0xFF0000) > 10; }))
        << countIn(grabClient(u.pageView()), c4Inside, 0xFF0000);

    // Typed over the cell's text; Tab moves on to C2.
    ASSERT_TRUE(u.keys("ctrl+a 4 2"));
    Sleep(300);
    ASSERT_TRUE(u.keys("tab"));
    ASSERT_TRUE(poll([&] { return u.caretIn(c2); })) << "Tab did not reach C2";

    // Saved while the cells are open: the typed text is written, the cell
    // edit goes on.
    auto save = [&] { return u.save(path, [&] { return tbEditSavedTable(path).found; }); };
    ASSERT_TRUE(save()) << u.openDialogs();
    const TbEditSavedTable typed = tbEditSavedTable(path);
    EXPECT_NE(typed.b2.find("42"), std::string::npos) << typed.b2;
    EXPECT_EQ(typed.b2.find("Count"), std::string::npos) << typed.b2;
    EXPECT_EQ(typed.rowSpan, 1);
    EXPECT_TRUE(poll([&] { return u.caretIn(c2); })) << "the save closed the cell";

    // A drag from A1 to B3: the range (over A1's join, A1 to C3) is framed.
    const POINT from = m.client(1440, 960), to = m.client(2880, 1920);
    progtest::postDrag(u.pageView(), from, to);
    const RECT range = area(720, 720, 5040, 2160);
    const RECT leftEdge = {range.left - 3, range.top + 4, range.left + 4, range.bottom - 4};
    EXPECT_TRUE(poll([&] { return countIn(grabClient(u.pageView()), leftEdge, 0xFF4040) > 10; }))
        << "no selection frame";
    EXPECT_FALSE(u.caretIn(area(720, 720, 5040, 2640))) << "a text stayed open";

    // Table > Join.
    u.post(671);
    Sleep(500);
    // A double click beside the table leaves the cells: the red marks go.
    progtest::postDoubleClick(u.pageView(), m.client(3000, 5000));
    EXPECT_TRUE(poll([&] { return countIn(grabClient(u.pageView()), c4Inside, 0xFF0000) == 0; }))
        << "still in the table";

    // Saved again: A1 is one cell down to row 3 (B2 is covered by it).
    ASSERT_TRUE(save()) << u.openDialogs();
    const TbEditSavedTable t = tbEditSavedTable(path);
    EXPECT_EQ(t.colSpan, 3);
    EXPECT_EQ(t.rowSpan, 3);
    EXPECT_EQ(u.close(), 0u);
}
