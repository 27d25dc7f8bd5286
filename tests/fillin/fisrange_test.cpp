// Box ranges: selecting whole boxes, copying, clearing, saving and putting
// back values, the move test of blocks of cells and the moves themselves,
// and the range frame on a real device context.
#include "tests/fillin/ibtest_util.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "fillin/fisrange.h"
#include "fillin/ibvalue.h"
#include "foundation/plist.h"

using namespace ibtest;
using namespace fistest;

namespace {
// Rows r0 .. r1 of column c0 .. c1 as a drag rectangle.
PageRect cells(int c0, int r0, int c1, int r1)
{
    // Columns are 1440 wide and start at 720, rows are 450 high and start at 2160. Both ends are
    // included, hence the + 1: cells(0, 0, 1, 1) gives {720, 2160, 3600, 3060}.
    return PageRect{720 + 1440 * c0, 2160 + 450 * r0, 720 + 1440 * (c1 + 1), 2160 + 450 * (r1 + 1)};
}

// Puts one page of eight boxes into the view. A test selects with select() and then reads the
// outcome through range(), rangeRect() and text().
struct FisRange : PageBoxesTest {
    // Box 0 a field "F" at (720, 720, 4320, 1200); box 1 the head of table
    // T; boxes 2 to 7 its cells row by row, two columns and three rows, each
    // 1440 x 450 from (720, 2160); values "<column><row>" ("a0", "b0", ...).
    void installTable(int16_t oddType = -1, int oddBox = -1)
    {
        std::vector<BoxSpec> spec = {{3, "F", textValue("field")}, {0, "T", nullptr, kObtTable}};
        // Rows are the outer loop, so the cell in column c and row r becomes box 2 + 2 * r + c:
        // "b1" is box 5.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 2; ++c) {
                const std::string v = std::string(1, static_cast<char>('a' + c)) + std::to_string(r);
                spec.push_back({3, "T", textValue(v.c_str()), kObtTable});
            }
        GmHandle b = boxes({spec[0], spec[1], spec[2], spec[3], spec[4], spec[5], spec[6], spec[7]});
        {
            GmLock<InputBoxRec> x(b);
            // The same mark in column and row is what makes box 1 the head and not a cell.
            x.get()[1].column = x.get()[1].row = kIbTableHead;
            for (int i = 2; i < 8; ++i) {
                InputBoxRec& cell = x.get()[i];
                // The inverse of the order above: box 5 gives column 1 and row 1, with the
                // rectangle (2160, 2610, 3600, 3060).
                cell.column = static_cast<int16_t>((i - 2) % 2);
                cell.row = static_cast<int16_t>((i - 2) / 2);
                cell.rect[0] = 720 + 1440 * cell.column;
                cell.rect[1] = 2160 + 450 * cell.row;
                cell.rect[2] = cell.rect[0] + 1440;
                cell.rect[3] = cell.rect[1] + 450;
            }
            // Changes the data type of one box alone; its value stays the text put in above.
            if (oddBox >= 0) x.get()[oddBox].dataType = oddType;
        }
        installPages({{b, 8}});
    }
    std::string text(int16_t n) { return textOf(ibGetValue(view, n)); }
    bool select(PageRect r) { return fisSelectBoxes(view, &r); }
    std::vector<int16_t> range()
    {
        // Sixteen places are ample for the eight boxes of the table. Without a range the answer is
        // an empty vector.
        int16_t idx[16] = {0}, count = 0;
        if (!fisRangeBoxes(view, idx, 16, &count)) return {};
        return std::vector<int16_t>(idx, idx + count);
    }
    PageRect rangeRect()
    {
        PageRect r = {0, 0, 0, 0};
        fisRangeRect(view, &r);
        return r;
    }
};

bool sameRect(const PageRect& a, const PageRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
}  // namespace

TEST_F(FisRange, WholeBoxesOnlyAndEdgesCount)
{
    installTable();
    // The rectangle ends exactly on the outer edges of the four cells, and a box that touches the
    // edge still counts as inside.
    ASSERT_TRUE(select(cells(0, 0, 1, 1)));
    EXPECT_EQ((std::vector<int16_t>{2, 3, 4, 5}), range());
    EXPECT_TRUE(sameRect(PageRect{720, 2160, 3600, 3060}, rangeRect()));
    {
        GmLock<BoxRangeRec> r(fisGetBoxRange(view));
        // The block is 46 bytes plus two for each box index, here 54.
        EXPECT_EQ(46 + 2 * 4, r->length);
        EXPECT_EQ(4, r->count);
    }
    // One unit short on the right holds no cell of column 1 whole.
    const PageRect shortOne = {720, 2160, 3599, 3060};
    ASSERT_TRUE(select(shortOne));
    EXPECT_EQ((std::vector<int16_t>{2, 4}), range());
    // A rectangle that holds no box whole leaves no range, the earlier freed.
    const PageRect across = {1000, 2000, 2000, 2500};
    // This rectangle cuts through cell (0, 0), which spans 720 to 2160 across and 2160 to 2610
    // down, but holds no box whole.
    EXPECT_FALSE(select(across));
    EXPECT_EQ(nullptr, fisGetBoxRange(view));
    // With no range the call answers false, and a null rectangle is accepted.
    EXPECT_FALSE(fisRangeRect(view, nullptr));
    EXPECT_EQ(0, fisRangeMoves(view));
    EXPECT_EQ(nullptr, fisCopyRangeValues(view));
}

TEST_F(FisRange, CopyOfThreeBoxesWithAnEmptyMiddle)
{
    installTable();
    {
        // ibLockBox is paired with ibUnlockList; the lock is given back before the selection works
        // on the same list.
        InputBoxRec* b = ibLockBox(view, 4);
        ibFreeValue(b);
        ibUnlockList(view);
    }
    ASSERT_TRUE(select(cells(0, 0, 0, 2)));
    // The other column lies outside the rectangle, so the indexes step by two.
    EXPECT_EQ((std::vector<int16_t>{2, 4, 6}), range());
    EXPECT_TRUE(fisRangeHasValue(view));
    // The empty box keeps its place as a bare six-byte entry, so the position of a value still
    // tells its box. The length is 8 for the header plus 9 + 6 + 9, that is 32 or 0x20, stored low
    // byte first; 32 bytes are the 64 hex digits compared below.
    GmHandle list = fisCopyRangeValues(view);
    ASSERT_NE(nullptr, list);
    EXPECT_TRUE(plValidate(list));
    // {30, 1025, 3}, "a0" (9 bytes), the empty {6, 0}, "a2" (9 bytes).
    EXPECT_EQ("20000000" "0104" "0300"
              "090000002C01" "613000"
              "060000000000"
              "090000002C01" "613200",
              hexOf(blockBytes(list)).substr(0, 64));
    gmFree(list);
    // One box copies its value alone.
    ASSERT_TRUE(select(cells(1, 2, 1, 2)));
    // A single box gives no list around the value, so the block reads directly as text.
    GmHandle one = fisCopyRangeValues(view);
    EXPECT_EQ("b2", textOf(one));
    gmFree(one);
}

TEST_F(FisRange, ClearSaveAndRestore)
{
    installTable();
    ASSERT_TRUE(select(cells(0, 1, 1, 1)));
    // The saved block is independent of the boxes: clearing them below does not empty it. The
    // range stays selected and tells the restore which boxes to fill.
    GmHandle saved = fisSaveRangeValues(view);
    ASSERT_NE(nullptr, saved);
    EXPECT_TRUE(fisClearRangeValues(view));
    EXPECT_EQ(nullptr, ibGetValue(view, 4));
    EXPECT_EQ(nullptr, ibGetValue(view, 5));
    EXPECT_FALSE(fisRangeHasValue(view));
    EXPECT_EQ("a0", text(2));
    EXPECT_TRUE(fisRestoreRangeValues(view, saved));
    EXPECT_EQ("a1", text(4));
    EXPECT_EQ("b1", text(5));
    fisFreeSavedValues(saved);
    // The box still reads "b1" after the saved block is freed, so the restored values do not
    // depend on it.
    EXPECT_EQ("b1", text(5));
}

TEST_F(FisRange, WhichWaysABlockMoves)
{
    installTable();
    // A block moves by changing places with the row next to it, so it needs a cell row there. The
    // head does not count as one: the first row cannot go up.
    struct Case {
        PageRect rect;
        uint16_t moves;
        const char* what;
    } cases[] = {
        {cells(0, 0, 1, 0), kRangeMovesDown, "two cells of the first row: not up"},
        {cells(0, 1, 1, 1), kRangeMovesUp | kRangeMovesDown, "the middle row: both"},
        {cells(0, 2, 1, 2), kRangeMovesUp, "the last row: not down"},
        {cells(0, 0, 1, 2), 0, "the whole table: neither"},
        {cells(1, 1, 1, 1), kRangeMovesUp | kRangeMovesDown, "one cell"},
        {PageRect{720, 720, 4320, 2610}, 0, "a field and cells never move"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(select(c.rect)) << c.what;
        EXPECT_EQ(c.moves, fisRangeMoves(view)) << c.what;
    }
    // The field and two cells: the mixed range refuses both moves.
    ASSERT_TRUE(select(cases[5].rect));
    EXPECT_EQ((std::vector<int16_t>{0, 1, 2, 3}), range());   // the head box lies inside too
    // A refused move answers 0 and leaves the values where they were.
    EXPECT_EQ(0, fisMoveRangeUp(view));
    EXPECT_EQ(0, fisMoveRangeDown(view));
    EXPECT_EQ("field", text(0));
    EXPECT_EQ("a0", text(2));
}

TEST_F(FisRange, AnotherDataTypeAboveStopsTheMoveUp)
{
    installTable(4, 2);   // cell (0, 0) holds short integers
    ASSERT_TRUE(select(cells(0, 1, 1, 1)));
    // One differing column is enough to stop the whole row: box 3 above "b1" would accept it, box
    // 2 above "a1" does not. The row below has matching types, so down stays open.
    EXPECT_EQ(kRangeMovesDown, fisRangeMoves(view));
    EXPECT_EQ(0, fisMoveRangeUp(view));
    EXPECT_EQ("a1", text(4));
}

TEST_F(FisRange, MovingUpTwiceMovesTwoRowsAndTheRangeFollows)
{
    installTable();
    ASSERT_TRUE(select(cells(0, 2, 1, 2)));
    // The answer is the set of moves open after the step: from the middle row both, and from the
    // first row just down.
    EXPECT_EQ(kRangeMovesUp | kRangeMovesDown, fisMoveRangeUp(view));
    EXPECT_EQ((std::vector<int16_t>{4, 5}), range());
    EXPECT_EQ(kRangeMovesDown, fisMoveRangeUp(view));
    EXPECT_EQ((std::vector<int16_t>{2, 3}), range());
    EXPECT_TRUE(sameRect(cells(0, 0, 1, 0), rangeRect()));
    // Column a runs a0 a1 a2, then a0 a2 a1, then a2 a0 a1. The rows passed over keep their order
    // and each slide down one place.
    const char* expected[] = {"a2", "b2", "a0", "b0", "a1", "b1"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(expected[i], text(static_cast<int16_t>(2 + i))) << i;
    EXPECT_EQ(0, fisMoveRangeUp(view));
    EXPECT_EQ("a2", text(2));
}

TEST_F(FisRange, MovingDownSwapsWithTheRowBelow)
{
    installTable();
    ASSERT_TRUE(select(cells(0, 0, 1, 1)));
    // The row below goes over the whole block: a2 moves from the third row to the first, and a0
    // and a1 go down one. The block now ends on the last row, so only up is left.
    EXPECT_EQ(kRangeMovesUp, fisMoveRangeDown(view));
    EXPECT_EQ((std::vector<int16_t>{4, 5, 6, 7}), range());
    const char* expected[] = {"a2", "b2", "a0", "b0", "a1", "b1"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(expected[i], text(static_cast<int16_t>(2 + i))) << i;
    EXPECT_TRUE(sameRect(cells(0, 1, 1, 2), rangeRect()));
}

// The frame in not-xor blue: drawn once it shows, drawn again it is gone;
// a clip that misses it draws nothing.
TEST_F(FisRange, FrameDrawnTwiceIsGone)
{
    installTable();
    ASSERT_TRUE(select(cells(0, 0, 0, 0)));   // (720, 2160, 2160, 2610)
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = 3000;
    // A negative height makes the bitmap top-down, so y grows downwards as on the page and pixel
    // (x, y) is page unit (x, y).
    bi.bmiHeader.biHeight = -3000;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(nullptr, bmp);
    HGDIOBJ old = SelectObject(dc, bmp);
    const RECT all = {0, 0, 3000, 3000};
    // The expected colours depend on a white ground. Not-xor of blue on white gives blue, since
    // the inverse of white xor blue is blue; the second pass inverts blue xor blue, which is zero,
    // and gives white again.
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const PageRect away = {0, 0, 100, 100};
    fisDrawRangeFrame(view, dc, &away);
    EXPECT_EQ(RGB(255, 255, 255), GetPixel(dc, 720, 2300));
    fisDrawRangeFrame(view, dc, nullptr);
    // One point on the left edge and one on the top edge are blue; the point inside the cell stays
    // white, so the frame is an outline.
    EXPECT_EQ(RGB(0, 0, 255), GetPixel(dc, 720, 2300));
    EXPECT_EQ(RGB(0, 0, 255), GetPixel(dc, 1500, 2160));
    EXPECT_EQ(RGB(255, 255, 255), GetPixel(dc, 1500, 2300));
    fisDrawRangeFrame(view, dc, nullptr);
    EXPECT_EQ(RGB(255, 255, 255), GetPixel(dc, 720, 2300));
    // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
}
