// What the edit mode draws over the table, on a real DC at 100 %: the
// dotted red outlines of entry cells with "#eq#" on those with an
// equation, and the XOR frame of the selection.
#include "tests/tables/tbcelltest.h"
#include "tables/tbinval.h"
#include "tests/foundation/dibcanvas.h"

namespace {
const uint32_t kOverlayRed = 0xFF0000, kOverlayWhite = 0xFFFFFF;
const uint32_t kFrame = 0xFF4040;   // 0x004040FF as the DIB stores it

struct TbOverlay : TbCellTest {
    DibCanvas shot{220, 160};
    void SetUp() override
    {
        TbCellTest::SetUp();
        ASSERT_TRUE(shot.ok());
        shot.clear();
        dcSetZoomOnDC(shot.dc(), 100);
    }
    // Red pixels, smoothed text edges included.
    int red(int x0, int y0, int x1, int y1) const
    {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const uint32_t p = shot.at(x, y);
                n += (p >> 16) > 0xC0 && ((p >> 8) & 0xFF) < 0x90 && (p & 0xFF) < 0x90;
            }
        return n;
    }
};

TEST_F(TbOverlay, EntryCellsHaveDottedRedOutlinesAndEquationsAMark)
{
    TbSpec s;
    s.entries = {{0, 0, ""}, {1, 1, "A1+1"}};
    s.joins = {{2, 2, 1, 2}};
    s.entries.push_back({2, 2, "B2"});
    open(s);
    tbPaintEntryMarks(shot.dc());
    // Cell (0, 0) spans pixels 10..70 x 10..40: its outline 2 pixels inside.
    const int left = shot.countInColumn(12, 14, 36, kOverlayRed);
    EXPECT_GT(left, 5);
    EXPECT_LT(left, 23);   // dotted, not solid
    EXPECT_GT(shot.countInRow(12, 14, 66, kOverlayRed), 10);
    EXPECT_EQ(shot.countInColumn(10, 10, 40, kOverlayRed), 0);
    EXPECT_EQ(red(16, 16, 64, 34), 0);   // no mark without an equation
    // Cell (1, 1): pixels 70..130 x 40..70, "#eq#" in its middle.
    EXPECT_GT(shot.countInColumn(72, 44, 66, kOverlayRed), 5);
    EXPECT_GT(red(80, 46, 120, 64), 10);
    // The joined cell (2, 2) covers two rows: pixels 130..190 x 70..130.
    EXPECT_GT(shot.countInColumn(132, 74, 126, kOverlayRed), 12);
    EXPECT_GT(red(140, 90, 180, 110), 10);
    // Cells without an extra block stay white.
    EXPECT_EQ(red(72, 12, 128, 38), 0);
}

TEST_F(TbOverlay, TheSelectionFrameIsTwoXorOutlinesThatEraseThemselves)
{
    open(TbSpec{});
    const PageRect r = {150, 150, 1050, 600};   // pixels 10..70 x 10..40
    tbXorFrame(shot.dc(), &r);
    EXPECT_EQ(shot.at(11, 25), kFrame);
    EXPECT_EQ(shot.at(12, 25), kFrame);
    EXPECT_EQ(shot.at(10, 25), kOverlayWhite);
    EXPECT_EQ(shot.at(13, 25), kOverlayWhite);
    EXPECT_EQ(shot.at(40, 11), kFrame);
    tbXorFrame(shot.dc(), &r);
    EXPECT_EQ(shot.at(11, 25), kOverlayWhite);
    EXPECT_EQ(shot.at(12, 25), kOverlayWhite);
    EXPECT_EQ(shot.at(40, 11), kOverlayWhite);
}

TEST_F(TbOverlay, TheSelectionFrameFollowsTheSelection)
{
    open(TbSpec{});
    tbSelReset();
    tbDrawSelFrame(view, shot.dc());
    EXPECT_EQ(red(0, 0, 219, 159), 0);
    select(1, 1, 2, 2);   // pixels 70..190 x 40..100
    tbDrawSelFrame(view, shot.dc());
    EXPECT_EQ(shot.at(71, 70), kFrame);
    EXPECT_EQ(shot.at(188, 70), kFrame);
    EXPECT_EQ(shot.at(100, 41), kFrame);
    EXPECT_EQ(shot.at(100, 98), kFrame);
    EXPECT_EQ(shot.at(11, 25), kOverlayWhite);
}
}  // namespace

namespace {
struct InvalCase {
    int kind;   // 0 cell (1, 1), 1 to the end from (1, 1), 2 from column 2, 3 from row 3
    RECT inner;
};

TEST_F(TbCellTest, InvalidationCoversTheCellsAndLittleMore)
{
    open(TbSpec{});
    const InvalCase cases[] = {
        {0, {70, 40, 130, 70}},
        {1, {70, 40, 190, 130}},
        {2, {130, 10, 190, 130}},
        {3, {10, 100, 190, 130}},
    };
    for (const InvalCase& k : cases) {
        ValidateRect(view, nullptr);
        if (k.kind == 0) tbInvalidateCell(view, 1, 1, false);
        if (k.kind == 1) tbInvalidateToEnd(view, 1, 1, false);
        if (k.kind == 2) tbInvalidateFromCol(view, 2, false);
        if (k.kind == 3) tbInvalidateFromRow(view, 3, false);
        RECT r;
        ASSERT_TRUE(GetUpdateRect(view, &r, FALSE)) << k.kind;
        EXPECT_LE(r.left, k.inner.left) << k.kind;
        EXPECT_LE(r.top, k.inner.top) << k.kind;
        EXPECT_GE(r.right, k.inner.right) << k.kind;
        EXPECT_GE(r.bottom, k.inner.bottom) << k.kind;
        EXPECT_GT(r.left, k.inner.left - 10) << k.kind;
        EXPECT_GT(r.top, k.inner.top - 10) << k.kind;
        EXPECT_LT(r.right, k.inner.right + 10) << k.kind;
        EXPECT_LT(r.bottom, k.inner.bottom + 10) << k.kind;
    }
    ValidateRect(view, nullptr);
    tbInvalidateCell(view, static_cast<int16_t>(0x8000), 0, false);
    RECT r;
    EXPECT_FALSE(GetUpdateRect(view, &r, FALSE));
}
}  // namespace
