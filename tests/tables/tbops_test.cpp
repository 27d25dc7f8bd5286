// Object-level table operations: counts, names, the cell under a point,
// extension entries and header replacement.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "richtext/txcode.h"
#include "tables/tbops.h"
#include "tables/tbedit.h"
#include "tables/tbjoin.h"
#include "tests/support/msgrecorder.h"
#include "tests/tables/tbtest_util.h"

namespace {
// The table itself counts as one more box, but only when it has entry cells: no entries give 0,
// two give 2 + 1 = 3. A table of type 54 counts nothing even with the same entries.
TEST(TbOps, InputBoxCountCountsEntryCellsAndTheTable)
{
    TbSpec none;
    TbSpec two;
    two.entries = {{0, 1, ""}, {2, 3, "A1"}};
    TbSpec report = two;
    report.type = 54;
    const struct { const TbSpec* spec; int32_t boxes, entries; } cases[] = {
        {&none, 0, 0}, {&two, 3, 2}, {&report, 0, 0}};
    for (const auto& c : cases) {
        GmHandle t = tbMakeTable(*c.spec);
        EXPECT_EQ(tbInputBoxCount(t), c.boxes);
        EXPECT_EQ(tbCountEntryCells(t), c.entries);
        gmFree(t);
    }
    EXPECT_EQ(tbInputBoxCount(nullptr), 0);
    EXPECT_EQ(tbGetColCount(nullptr), 0);
    EXPECT_EQ(tbGetRowCount(nullptr), 0);
    EXPECT_EQ(tbCopyData(nullptr), nullptr);
}

// Column letters have no zero digit, so AA follows Z. Column 127 is 4 * 26 + 23: the first letter
// is number 4 - 1 = 3, D, the second number 23, X. Rows are held from 0 and named from 1.
TEST(TbOps, CellNames)
{
    const struct { int16_t c, r; const char* name; } cases[] = {
        {0, 0, "A1"}, {25, 0, "Z1"}, {26, 9, "AA10"}, {27, 1, "AB2"}, {51, 4, "AZ5"}, {52, 0, "BA1"}, {127, 127, "DX128"}};
    for (const auto& c : cases) {
        char buf[16];
        tbCellName(buf, c.c, c.r);
        EXPECT_STREQ(buf, c.name);
    }
}

// A border between columns belongs to the column on its right: x 1049 is column 0, 1050 column 1.
// The table's own right and bottom edges still belong to the last column and row, so y 1950 hits
// and 1951 misses. A point in a covered cell reports the anchor: (2000, 1300) lies in column 2,
// row 2, and gives (1, 1).
TEST(TbOps, CellAtPointTakesEdgesAndAnchors)
{
    TbSpec s;   // 3 x 4 of 900 x 450 at (150, 150): right 2850, bottom 1950
    s.joins = {{1, 1, 2, 2}};
    GmHandle t = tbMakeTable(s);
    const struct { int32_t x, y; bool hit; int16_t c, r; } cases[] = {
        {150, 150, true, 0, 0},   {2850, 500, true, 2, 0}, {500, 1950, true, 0, 3}, {2850, 1950, true, 2, 3},
        {2000, 1300, true, 1, 1}, {1500, 700, true, 1, 1}, {149, 500, false, 0, 0}, {500, 1951, false, 0, 0},
        {1049, 150, true, 0, 0},  {1050, 150, true, 1, 0}};
    for (const auto& c : cases) {
        // -9 is no cell index, so a hit that leaves its outputs unwritten shows up.
        int16_t col = -9, row = -9;
        EXPECT_EQ(tbCellAtPoint(t, PagePoint{c.x, c.y}, &col, &row), c.hit) << c.x << "," << c.y;
        if (c.hit) {
            EXPECT_EQ(col, c.c) << c.x << "," << c.y;
            EXPECT_EQ(row, c.r) << c.x << "," << c.y;
        }
    }
    EXPECT_FALSE(tbCellAtPoint(nullptr, PagePoint{0, 0}, nullptr, nullptr));
    gmFree(t);
}

// Indices are signed 16-bit numbers, so 0x8001 is negative and refused like -1. Column 3 is one
// past the end of a 3 x 4 table; (2, 3) is its last cell.
TEST(TbOps, CellsWithTheSignBitAreNoCells)
{
    GmHandle t = tbMakeTable(TbSpec());
    TbCell c;
    EXPECT_FALSE(tbGetCell(t, -1, 0, &c));
    EXPECT_FALSE(tbGetCell(t, 0, static_cast<int16_t>(0x8001), &c));
    EXPECT_FALSE(tbGetCell(t, 3, 0, &c));
    EXPECT_TRUE(tbGetCell(t, 2, 3, &c));
    EXPECT_EQ(c.column, 2);
    EXPECT_EQ(c.row, 3);
    EXPECT_EQ(tbGetCellExtra(t, -1, -1), nullptr);
    gmFree(t);
}

// The extension head directly follows the table head. It is copied out, so the result stays valid
// after the lock ends with the function.
TbExtHead extOf(GmHandle block)
{
    GmLock<unsigned char> p(block);
    TbExtHead h;
    memcpy(&h, p.get() + kTbHeadSize, sizeof h);
    return h;
}

TEST(TbOps, ReplacedEntryMovesToTheEndAndTheLastRemovedLeavesTheHead)
{
    GmHandle t = tbMakeTable(TbSpec());
    GmHandle block = tbCopyData(t);
    ASSERT_NE(block, nullptr);
    // Each setter hands back the block to go on with, so its result has to replace the handle.
    block = tbSetAltRowBlock(block, true, RGB(1, 2, 3), 1);
    const char commit[56] = {56};
    block = tbSetExtBlock(block, commit, sizeof commit, kTbExtCommit);
    block = tbSetAltRowBlock(block, true, RGB(4, 5, 6), 2);
    {
        GmLock<unsigned char> p(block);
        TbExtHead h;
        memcpy(&h, p.get() + kTbHeadSize, sizeof h);
        EXPECT_EQ(h.count, 2);
        EXPECT_EQ(h.mask, static_cast<uint32_t>(kTbExtAltRow | kTbExtCommit));
        int32_t firstTag;
        memcpy(&firstTag, p.get() + kTbHeadSize + 16, 4);
        EXPECT_EQ(firstTag, kTbExtCommit) << "the replaced entry went to the end";
        int32_t lastTag;
        // An entry has a 6-byte head that starts with its tag. After the 16-byte extension head
        // and the commit entry of 6 + 56 bytes, the second entry begins at byte 78.
        memcpy(&lastTag, p.get() + kTbHeadSize + 16 + 6 + 56, 4);
        EXPECT_EQ(lastTag, kTbExtAltRow);
        TbHead head;
        memcpy(&head, p.get(), sizeof head);
        EXPECT_EQ(head.extSize, 16 + 6 + 56 + 6 + 10);
        COLORREF colour = 0;
        int16_t first = 0;
        EXPECT_TRUE(tbGetAltRowLocked(reinterpret_cast<TbHead*>(p.get()), &colour, &first));
        EXPECT_EQ(colour, RGB(4, 5, 6));
        EXPECT_EQ(first, 2);
    }
    // Null data of length 0 removes an entry. The empty extension head of 16 bytes stays in the
    // block.
    block = tbSetExtBlock(block, nullptr, 0, kTbExtCommit);
    block = tbSetAltRowBlock(block, false, 0, 1);
    TbExtHead h = extOf(block);
    EXPECT_EQ(h.mask, 0u);
    EXPECT_EQ(h.count, 0);
    {
        GmLock<TbHead> p(block);
        EXPECT_EQ(p->extSize, 16);
        // Starts at 0 so that the 1 checked below is seen to come from the getter, which fills in
        // a default even when it returns false.
        int16_t first = 0;
        EXPECT_FALSE(tbGetAltRowLocked(p.get(), nullptr, &first));
        EXPECT_EQ(first, 1);
    }
    gmFree(block);
    gmFree(t);
}

TEST(TbOps, ReplaceDataWithALongerExtensionKeepsCellsAndTexts)
{
    MsgRecorder boxes;
    TbSpec s;
    s.texts = {"one", "", "three", "", "five"};
    s.entries = {{2, 2, "A1+1"}};
    GmHandle t = tbMakeTable(s);
    // Texts as stored: laid out for their cells already.
    ASSERT_TRUE(tbOpenEdit(t));
    // The texts are laid out before the length is taken, so that the difference measured below
    // comes from the extension alone.
    tbReflow(nullptr, nullptr, nullptr);
    ASSERT_EQ(tbFinishEdit(nullptr), t);
    int32_t length0;
    {
        GmLock<ObjRec> r(t);
        length0 = r->length;
    }
    GmHandle block = tbCopyData(t);
    block = tbSetAltRowBlock(block, true, RGB(9, 9, 9), 1);
    GmHandle out = tbReplaceData(nullptr, t, block);
    // tbReplaceData leaves the block with its caller, who still has to free it.
    gmFree(block);
    ASSERT_EQ(out, t);
    int32_t length1;
    {
        GmLock<ObjRec> r(t);
        length1 = r->length;
    }
    EXPECT_EQ(length1 - length0, 16) << "one 10-byte entry and its 6-byte head";
    COLORREF colour = 0;
    EXPECT_TRUE(tbGetAltRow(t, &colour, nullptr));
    EXPECT_EQ(colour, RGB(9, 9, 9));
    EXPECT_EQ(tbCountEntryCells(t), 1);
    ASSERT_TRUE(tbOpenEdit(t));
    for (const auto& c : std::initializer_list<std::pair<int, const char*>>{{0, "one"}, {2, "three"}, {4, "five"}}) {
        GmHandle x = tbTextDup(static_cast<int16_t>(c.first % 3), static_cast<int16_t>(c.first / 3));
        ASSERT_NE(x, nullptr);
        {
            GmLock<char> p(x);
            EXPECT_NE(std::string(p.get(), static_cast<size_t>(txstrlen(p.get()))).find(c.second), std::string::npos);
        }
        gmFree(x);
    }
    tbCloseEdit();
    EXPECT_EQ(boxes.count(), 0u);
    gmFree(t);
}
}  // namespace
