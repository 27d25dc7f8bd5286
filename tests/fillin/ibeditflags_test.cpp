// The edit flags of the boxes: a field's text flags and a table cell's edit
// options are read and replaced through the box; other boxes have none.
#include <gtest/gtest.h>
#include "fillin/fisbuild.h"
#include "fillin/ibinplace.h"
#include "tables/tbops.h"
#include "tests/fillin/ibtest_util.h"

using namespace fistest;
using namespace ibtest;

TEST(IbEditFlags, FieldsAndCellsKeepThemOtherBoxesHaveNone)
{
    HWND host = newHost();
    GmHandle name = field("Name", 3, at(720, 720));
    dataIn<EntryFieldData>(name)->textFlags = 0x4049;
    GmHandle grid = entryTable("Grid", 2, 1, 720, 1440);   // cells' edit options 536
    GmHandle tick = control(kObtCheckbox, "Tick", at(720, 2880));
    HWND v = pageWindow(host, formOf({{name, grid, tick}}));
    fisBuildPage(v, -1, false);
    fisEnterPage(v);
    // Name, the table's head, its two cells, Tick.
    ASSERT_EQ(Names({"Name", "Grid(255,255)", "Grid(0,0)", "Grid(1,0)", "Tick"}), shownNames(v));
    const struct {
        int16_t box;
        int32_t before, after;
    } cases[] = {
        {0, 0x4049, 0x4009},   // the field: select-all taken off
        {2, 536, 536 | 0x40},  // cell A1: select-all put on
        {1, 0, 0},             // the table's head has none
        {4, 0, 0},             // nor has a check box
        {9, 0, 0},             // nor a box that is not there
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        EXPECT_EQ(c.before, ibGetEditFlags(v, c.box));
        ibSetEditFlags(v, c.box, c.before ^ kIbEditSelectAll);
        EXPECT_EQ(c.after, ibGetEditFlags(v, c.box));
    }
    EXPECT_EQ(0x4009, dataIn<EntryFieldData>(name)->textFlags);
    TbCell a1, b1;
    ASSERT_TRUE(tbGetCell(grid, 0, 0, &a1));
    ASSERT_TRUE(tbGetCell(grid, 1, 0, &b1));
    EXPECT_EQ(536 | 0x40, a1.editOpts);
    EXPECT_EQ(536, b1.editOpts);
    DestroyWindow(host);
}
