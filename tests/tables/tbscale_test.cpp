// Scaling a table object and fitting lengths between two edges.
#include <gtest/gtest.h>
#include <vector>
#include "foundation/gm.h"
#include "tables/tbedit.h"
#include "tables/tbobj.h"
#include "tables/tbsize.h"
#include "tests/support/msgrecorder.h"
#include "tests/tables/tbsize_util.h"
#include "tests/tables/tbtest_util.h"

namespace {
PageRect rectOf(GmHandle t)
{
    PageRect r;
    obGetRect(t, &r);
    return r;
}

// Lengths are laid end to end from the first edge. If they fall short of the second, the last one
// grows: 900 of 1000 makes the third 400. If they pass it, the one that crosses is cut and those
// after it become 0: with 700, 500 stays, 400 becomes 200 and 300 becomes 0. Only a cut returns
// false, so an empty run fits.
TEST(TbFitLengths, CutsOrStretchesTheRunToEndAtTheEdge)
{
    struct Case {
        int32_t a, b;
        std::vector<int32_t> in, out;
        bool fits;
    } cases[] = {
        {0, 1000, {300, 300, 300}, {300, 300, 400}, true},
        {100, 1000, {300, 300, 300}, {300, 300, 300}, true},
        {0, 1000, {500, 400, 300}, {500, 400, 100}, false},
        {0, 700, {500, 400, 300}, {500, 200, 0}, false},
        {50, 51, {1, 1}, {1, 0}, false},
        {0, 10, {}, {}, true},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> v = c.in;
        EXPECT_EQ(tbFitLengths(c.a, c.b, v.data(), static_cast<int32_t>(v.size())), c.fits) << c.b;
        EXPECT_EQ(v, c.out) << c.b;
    }
}

struct TbScale : testing::Test {
    MsgRecorder boxes;
    GmHandle t = nullptr;
    // The lengths are stored after the table is built, replacing those it was made with. An
    // earlier t is not freed here; a test that calls this again must do so first.
    void make(const std::vector<int32_t>& widths, const std::vector<int32_t>& heights)
    {
        TbSpec s;
        s.columns = static_cast<int16_t>(widths.size());
        s.rows = static_cast<int16_t>(heights.size());
        s.texts = {"one two three four", "", "five"};
        t = tbMakeTable(s);
        tbStoreLengths(t, widths, heights);
    }
    void TearDown() override
    {
        tbCloseEdit();
        gmFree(t);
    }
};

// Each length is scaled and rounded, and the last takes what remains, so the sum is exact. In the
// third case the factor is 914 / 609: 101 becomes 152, 203 becomes 305, and the last gets 914 -
// 457 = 457 where rounding alone would give 458. The default sizes scale by the same factor: 900
// becomes 1351.
TEST_F(TbScale, LengthsFollowTheNewRectangleAndAddUpExactly)
{
    struct Case {
        std::vector<int32_t> widths, heights;
        PageRect to;
        std::vector<int32_t> outWidths, outHeights;
        int32_t defWidth, defHeight;
    } cases[] = {
        // 150 %: 500, 500, 501 rounded; the last gives back the extra unit.
        {{333, 333, 334}, {450, 450}, {150, 150, 1650, 1050}, {500, 500, 500}, {450, 450}, 1350, 450},
        // Rounding short: the last takes up the difference.
        {{100, 100, 100}, {450, 450}, {150, 150, 451, 1050}, {100, 100, 101}, {450, 450}, 903, 450},
        {{101, 203, 305}, {300, 600}, {0, 0, 914, 450}, {152, 305, 457}, {150, 300}, 1351, 225},
        // The two points in any order.
        {{300, 300}, {450}, {750, 600, 150, 150}, {300, 300}, {450}, 900, 450},
    };
    for (const Case& c : cases) {
        make(c.widths, c.heights);
        tbScale(t, &c.to);
        EXPECT_EQ(tbWidthsOf(t), c.outWidths) << c.to.right;
        EXPECT_EQ(tbHeightsOf(t), c.outHeights) << c.to.right;
        EXPECT_EQ(tbDefWidthOf(t), c.defWidth) << c.to.right;
        EXPECT_EQ(tbDefHeightOf(t), c.defHeight) << c.to.right;
        const PageRect r = rectOf(t);
        const PageRect want = {std::min(c.to.left, c.to.right), std::min(c.to.top, c.to.bottom),
                               std::max(c.to.left, c.to.right), std::max(c.to.top, c.to.bottom)};
        EXPECT_EQ(r.left, want.left);
        EXPECT_EQ(r.top, want.top);
        EXPECT_EQ(r.right, want.right);
        EXPECT_EQ(r.bottom, want.bottom);
        EXPECT_EQ(tbGetEditTable(), nullptr);
        gmFree(t);
        t = nullptr;
    }
}

// The minimum of 1 wins over the requested rectangle: at a width of 2 the first two columns take 1
// each, nothing remains for the third, and it still gets 1, so the right edge is 153 and not 152.
// With a total width of 0 the columns and the default width stay, while the heights double.
TEST_F(TbScale, SizesStayAtLeastOneAndAZeroSizeIsNotDividedBy)
{
    // Narrower than one unit a column: every column keeps 1, the table is 3
    // wide.
    make({300, 300, 300}, {450, 450});
    PageRect to = {150, 150, 152, 1050};
    tbScale(t, &to);
    EXPECT_EQ(tbWidthsOf(t), (std::vector<int32_t>{1, 1, 1}));
    EXPECT_EQ(rectOf(t).right, 153);
    EXPECT_EQ(tbDefWidthOf(t), 2);
    gmFree(t);
    // Columns of no width: no factor; the widths are left alone and only the
    // heights follow.
    make({0, 0}, {450, 450});
    to = {150, 150, 1050, 1950};
    tbScale(t, &to);
    EXPECT_EQ(tbWidthsOf(t), (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(tbHeightsOf(t), (std::vector<int32_t>{900, 900}));
    EXPECT_EQ(rectOf(t).right, 150);
    EXPECT_EQ(tbDefWidthOf(t), 900);
}

// Only one table can be open for editing, and tbScale must not disturb it: it leaves its own
// object unchanged to the byte and the other table open.
TEST_F(TbScale, WhileAnotherTableIsEditedTheObjectStaysAsItWas)
{
    make({300, 300}, {450});
    GmHandle other = tbMakeTable(TbSpec());
    ASSERT_TRUE(tbOpenEdit(other));
    const std::string before = tbRecordBytes(t);
    const PageRect to = {0, 0, 1200, 900};
    tbScale(t, &to);
    EXPECT_EQ(tbRecordBytes(t), before);
    EXPECT_EQ(tbGetEditTable(), other);
    tbCloseEdit();
    gmFree(other);
}

TEST_F(TbScale, AFailedAllocationLeavesTheObjectAsItWas)
{
    make({333, 333, 334}, {450, 450});
    const std::string before = tbRecordBytes(t);
    const PageRect to = {150, 150, 1650, 1050};
    // The full result once, for comparison.
    tbScale(t, &to);
    const std::string after = tbRecordBytes(t);
    // If both records were equal, the either-or check in the loop could not tell a finished
    // scaling from an untouched object.
    ASSERT_NE(after, before);
    // Taken with one table alive, as in each pass of the loop, so a higher count there means a
    // leaked block.
    const int32_t live = gmLiveBlocks();
    int failed = 0;
    for (int n = 1; n < 60; ++n) {
        gmFree(t);
        make({333, 333, 334}, {450, 450});
        // Set only after make(), so that building the table neither fails nor uses up the count.
        gmFailAfter(n);
        tbScale(t, &to);
        gmFailAfter(0);
        const std::string got = tbRecordBytes(t);
        EXPECT_TRUE(got == before || got == after) << n;
        failed += got == before;
        EXPECT_EQ(tbGetEditTable(), nullptr) << n;
        EXPECT_EQ(gmLiveBlocks(), live) << n;
    }
    EXPECT_GT(failed, 0);
}
}  // namespace
