// A table pasted from the clipboard: one made from a copied range still
// stores the range's places in its cells, and the paste puts them in place.
#include <gtest/gtest.h>
#include "editing/clipfmt.h"
#include "editing/edtbhooks.h"
#include "editing/udstep.h"
#include "model/obpack.h"
#include "model/objtree.h"
#include "tables/tbhooks.h"
#include "tables/tbops.h"
#include "tests/editing/edtest_util.h"
#include "tests/tables/tbtest_util.h"

namespace {
struct TbPaste : ActiveView {
    UdRestorers saved;
    void SetUp() override
    {
        ActiveView::SetUp();
        saved = udGetRestorers();
        edInstallTbHooks();
    }
    void TearDown() override
    {
        udSetRestorers(&saved);
        tbSetViewHooks(nullptr);
        ActiveView::TearDown();
    }
};
}  // namespace

TEST_F(TbPaste, ATableMadeFromARangeIsPutInPlaceWhenPasted)
{
    // As copied from (1, 2) on: every cell one column and two rows on, the
    // entry cell at (0, 1) with an equation naming C4 from where it stood.
    TbSpec s;
    s.texts = {"a", "", "", "c"};
    s.joins = {{0, 0, 2, 1}};
    s.entries = {{0, 1, "C4+1"}};
    GmHandle t = tbMakeTable(s);
    {
        GmLock<ObjRec> r(t);
        TbAreas a;
        ASSERT_TRUE(tbAreasOf(r.get(), &a));
        for (int i = 0; i < 12; ++i) {
            a.cells[i].column = static_cast<uint8_t>(a.cells[i].column + 1);
            a.cells[i].row = static_cast<uint8_t>(a.cells[i].row + 2);
        }
    }
    GmHandle packed = obPackTree(t);
    gmFree(t);
    ASSERT_NE(packed, nullptr);
    GmHandle pasted;
    {
        GmLock<unsigned char> p(packed);
        pasted = clipUnpackObjBytes(view, p.get(), gmSize(packed));
    }
    gmFree(packed);
    ASSERT_NE(pasted, nullptr);
    const struct { int16_t c, r; uint8_t sc, sr; } cells[] = {{0, 0, 0, 0}, {1, 0, 0, 0}, {0, 1, 0, 1}, {2, 3, 2, 3}};
    for (const auto& c : cells) {
        TbCell x;
        ASSERT_TRUE(tbGetCell(pasted, c.c, c.r, &x));
        EXPECT_EQ(x.column, c.sc) << c.c << "," << c.r;
        EXPECT_EQ(x.row, c.sr) << c.c << "," << c.r;
    }
    GmHandle x = tbGetCellExtra(pasted, 0, 1);
    ASSERT_NE(x, nullptr);
    char eq[32];
    {
        GmLock<unsigned char> p(x);
        tbExtraGetEquation(eq, sizeof eq, p.get());
    }
    gmFree(x);
    EXPECT_STREQ(eq, "B2+1");
    obFreeTree(pasted);
}
