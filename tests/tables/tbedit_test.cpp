// The edit table: pools and their offsets, ranges over joins, join and
// unjoin, repairing joins and equations, committing and its failures.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "foundation/app.h"
#include "foundation/gm.h"
#include "richtext/txcode.h"
#include "tables/tbedit.h"
#include "tables/tbjoin.h"
#include "tables/tbops.h"
#include "tables/tbsel.h"
#include "tests/support/msgrecorder.h"
#include "tests/tables/tbtest_util.h"
#include "tests/tables/tbtesthelp.h"

namespace {

// Exercises the working copies that tbOpenEdit makes of a table: cells, texts, extras and sizes
// are changed by cell address, and tbCommitEdit writes them back into the record. The tests call
// functions that take no table, so there is one open edit table at a time, and it must be opened
// before a change and closed before its record is freed. Texts and extras lie packed in pools and
// cells refer to them by offset, so most checks follow offsets and pool lengths through a change.
// The helpers here return copies and leave no lock behind.
std::string textOf(int16_t c, int16_t r)
{
    GmHandle x = tbTextDup(c, r);
    if (!x) return "";
    std::string s;
    {
        // Laid-out text holds codes with NUL bytes inside.
        GmLock<char> p(x);
        s.assign(p.get(), static_cast<size_t>(txstrlen(p.get())));
    }
    gmFree(x);
    return s;
}

// Returns a copy of a cell's record with the address asked for. A covered cell's own record names
// the anchor of its join, so column and row are overwritten; a test that wants the stored address
// calls tbGetCellRec itself.
TbCell at(int16_t c, int16_t r)
{
    TbCell x;
    tbGetCellRec(&x, c, r);
    tbUnlockCells();
    x.column = static_cast<uint8_t>(c);
    x.row = static_cast<uint8_t>(r);
    return x;
}

// Holds one table and the recorder for message boxes, so that a test can check which messages came
// up, or that none did.
struct TbEdit : testing::Test {
    MsgRecorder boxes;
    GmHandle t = nullptr;
    void open(const TbSpec& s)
    {
        t = tbMakeTable(s);
        ASSERT_TRUE(tbOpenEdit(t));
    }
    void TearDown() override
    {
        // The edit table goes before the record it was opened from. Some tests have closed it
        // already, so a second close must do no harm.
        tbCloseEdit();
        gmFree(t);
    }
};

TEST_F(TbEdit, EmptyTextOnACoveredCellKeepsItCovered)
{
    TbSpec s;
    s.joins = {{0, 0, 2, 1}};
    open(s);
    tbPutText(1, 0, "");
    // Cell (1, 0) lies under the join and must keep its covered mark; with kTbNoText it would look
    // like a separate empty cell. Cell (2, 0) is outside the join and takes the ordinary empty
    // value.
    EXPECT_EQ(at(1, 0).textOffset, kTbCovered);
    tbPutText(2, 0, "");
    EXPECT_EQ(at(2, 0).textOffset, kTbNoText);
}

TEST_F(TbEdit, LongerTextShiftsLaterOffsets)
{
    TbSpec s;
    s.texts = {"ab", "cd", "ef"};
    open(s);
    // Each text takes its characters and a NUL: 3 * (2 + 1) = 9.
    EXPECT_EQ(tbTextPoolLength(), 9);
    tbPutText(0, 0, "abcdef");
    EXPECT_EQ(at(0, 0).textOffset, 0);
    // The first text grows from 3 bytes to 7, so the offsets after it rise by 4: 3 becomes 7 and 6
    // becomes 10.
    EXPECT_EQ(at(1, 0).textOffset, 7);
    EXPECT_EQ(at(2, 0).textOffset, 10);
    EXPECT_EQ(tbTextPoolLength(), 7 + 3 + 3);
    EXPECT_EQ(textOf(1, 0), "cd");
    EXPECT_EQ(textOf(2, 0), "ef");
    tbPutText(1, 0, "");
    // Emptying B1 takes its 3 bytes out of the pool, so the text behind it moves down from 10 to
    // 7.
    EXPECT_EQ(at(2, 0).textOffset, 7);
    EXPECT_EQ(tbTextPoolLength(), 10);
    tbPutText(1, 2, "new");
    // A cell that had no text gets its new one at the end of the pool, whatever its place in the
    // table.
    EXPECT_EQ(at(1, 2).textOffset, 10);
    EXPECT_EQ(tbTextPoolLength(), 14);
    // A column of -1 names no cell, and the pool stays as it was.
    tbPutText(-1, 0, "x");
    EXPECT_EQ(tbTextPoolLength(), 14);
}

TEST_F(TbEdit, NormRangeGrowsOverJoins)
{
    TbSpec s;
    s.columns = 4;
    s.rows = 5;
    s.joins = {{1, 1, 2, 3}};   // columns 1-2, rows 1-3
    open(s);
    // Two corner cells, then the expected range as left, top, right, bottom. In the first case
    // columns 0-1 of row 2 touch the join over columns 1-2 and rows 1-3, so the range widens to
    // columns 0-2 and rows 1-3.
    const struct { int16_t c0, r0, c1, r1; int16_t e[4]; } cases[] = {
        {0, 2, 1, 2, {0, 1, 2, 3}},   // cuts the join on a row inside it
        {2, 3, 2, 3, {1, 1, 2, 3}},   // one covered cell: its anchor's range
        {0, 0, 3, 0, {0, 0, 3, 0}},   // above the join
        {3, 4, 0, 4, {0, 4, 3, 4}},   // below it, corners swapped
        {0, 0, 1, 1, {0, 0, 2, 3}},
    };
    for (const auto& c : cases) {
        TbCell a = at(c.c0, c.r0), b = at(c.c1, c.r1);
        int16_t r[4];
        tbNormRange(&a, &b, &r[0], &r[1], &r[2], &r[3]);
        EXPECT_EQ(std::vector<int16_t>(r, r + 4), std::vector<int16_t>(c.e, c.e + 4))
            << c.c0 << "," << c.r0 << " " << c.c1 << "," << c.r1;
    }
    TbCell none;
    tbDefaultCell(&none);
    int16_t r[4];
    // A default cell stands for no selection and gives -1, while two null corners, as below, give
    // the whole table of 4 columns and 5 rows.
    tbNormRange(&none, nullptr, &r[0], &r[1], &r[2], &r[3]);
    EXPECT_EQ(r[0], -1);
    tbNormRange(nullptr, nullptr, &r[0], &r[1], &r[2], &r[3]);
    EXPECT_EQ(std::vector<int16_t>(r, r + 4), (std::vector<int16_t>{0, 0, 3, 4}));
}

TEST_F(TbEdit, JoinKeepsTheAnchorsTextAndUnjoinLeavesEmptyDefaultCells)
{
    TbSpec s;
    s.texts = {"a", "b", "", "d", "e"};
    s.defEditOpts = 600;
    open(s);
    {
        TbCell* c = tbCellAt(1, 1);
        // A value other than the table's default of 600, so that the check after unjoining shows
        // the default was applied and not the old option kept.
        c->editOpts = 1;
        tbUnlockCells();
    }
    TbCell a = at(0, 0), e = at(1, 1);
    tbSelSet(&a, &e);
    ASSERT_TRUE(tbJoin(nullptr));
    EXPECT_EQ(at(0, 0).colSpan, 2);
    EXPECT_EQ(at(0, 0).rowSpan, 2);
    // Looked up with find because the joined text may carry layout codes around the letter.
    EXPECT_NE(textOf(0, 0).find("a"), std::string::npos);
    for (auto p : {std::make_pair(1, 0), std::make_pair(0, 1), std::make_pair(1, 1)}) {
        TbCell x = at(static_cast<int16_t>(p.first), static_cast<int16_t>(p.second));
        EXPECT_EQ(x.textOffset, kTbCovered);
        TbCell raw;
        // Read directly, since at() would replace the stored address; a covered cell's record
        // points to the anchor (0, 0).
        tbGetCellRec(&raw, static_cast<int16_t>(p.first), static_cast<int16_t>(p.second));
        tbUnlockCells();
        EXPECT_EQ(raw.column, 0);
        EXPECT_EQ(raw.row, 0);
    }
    // Only the anchor's text and its NUL are left, so the texts of the three covered cells have
    // gone from the pool as well.
    EXPECT_EQ(tbTextPoolLength(), static_cast<int32_t>(textOf(0, 0).size() + 1));
    // The selection is the join: joining it again is refused.
    TbCell sa, se;
    ASSERT_TRUE(tbSelGet(&sa, &se));
    EXPECT_FALSE(tbJoin(nullptr));
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, "Cell already joined");
    // The refused join has left the selection in place, so unjoining needs no new one.
    ASSERT_TRUE(tbUnjoin(nullptr));
    EXPECT_EQ(at(0, 0).colSpan, 0);
    for (auto p : {std::make_pair(1, 0), std::make_pair(0, 1), std::make_pair(1, 1)}) {
        TbCell x = at(static_cast<int16_t>(p.first), static_cast<int16_t>(p.second));
        EXPECT_EQ(x.textOffset, kTbNoText);
        EXPECT_EQ(x.editOpts, 600);
    }
    int16_t r[4];
    tbSelRange(&r[0], &r[1], &r[2], &r[3]);
    EXPECT_EQ(std::vector<int16_t>(r, r + 4), (std::vector<int16_t>{0, 0, 1, 1}));
}

TEST_F(TbEdit, FixJoinsRelocatesTheEquationOfAMovedEntryCell)
{
    TbSpec s;
    s.entries = {{0, 2, "A3*2"}};
    open(s);
    // As after a row was inserted above: the cell at row 2 still says row 1
    // (A2), whose equation named the cell below it (A3).
    {
        TbCell* c = tbCellAt(0, 2);
        c->row = 1;
        tbUnlockCells();
    }
    // The record says row 1 but lies at row 2, a move of one row down. The reference follows it,
    // A3 to A4, and the stored row is then corrected to 2.
    tbFixJoins();
    GmHandle x = tbExtraDup(0, 2);
    ASSERT_NE(x, nullptr);
    char eq[64];
    {
        GmLock<unsigned char> p(x);
        tbExtraGetEquation(eq, sizeof eq, p.get());
    }
    gmFree(x);
    EXPECT_STREQ(eq, "A4*2");
    EXPECT_EQ(at(0, 2).row, 2);
}

TEST_F(TbEdit, PoolLookupsPointIntoThePoolsAndFollowTheirChanges)
{
    TbSpec s;
    s.texts = {"one", "", "three"};
    s.entries = {{1, 1, "A1+1"}};
    open(s);
    const char* t = tbTextAt(2, 0);
    ASSERT_NE(t, nullptr);
    EXPECT_STREQ(t, "three");
    EXPECT_EQ(tbTextAt(1, 0), nullptr);
    EXPECT_EQ(tbTextAt(-1, 0), nullptr);
    // A longer first text moves the third one; a new lookup finds it.
    tbPutText(0, 0, "eleven");
    // The pointer from the first lookup is not used again, because putting a text may move the
    // pool's contents. The length is now 7 + 6 = 13.
    EXPECT_STREQ(tbTextAt(2, 0), "three");
    EXPECT_EQ(tbTextPoolLength(), 13);
    tbUnlockTexts();
    const unsigned char* x = tbExtraAt(1, 1);
    ASSERT_NE(x, nullptr);
    TbCellExtra e;
    // Copied out and not read in place, since entries of lengths such as 11 bytes give the next
    // one no alignment to rely on.
    memcpy(&e, x, sizeof e);
    EXPECT_EQ(e.dataType, 14);
    EXPECT_EQ(e.count, 1);
    EXPECT_EQ(e.bytes, 11);   // tag 4, length 2, "A1+1" and its NUL
    EXPECT_EQ(tbExtraAt(0, 0), nullptr);
    tbUnlockExtras();
}

TEST_F(TbEdit, NormCellsGivesTheRangesCornerRecords)
{
    TbSpec s;
    s.columns = 4;
    s.rows = 4;
    s.texts = {"", "", "", "", "", "anchor"};
    s.joins = {{1, 1, 2, 2}};   // columns 1-2, rows 1-2
    open(s);
    // Together the cells span columns 2-3 of row 2, which cuts the join, so the range becomes
    // columns 1-3 and rows 1-2. The first argument then receives the record of its top left cell,
    // the anchor, and the second that of its bottom right cell.
    TbCell a = at(3, 2), b = at(2, 2);   // b is covered by the join
    tbNormCells(&a, &b);
    EXPECT_EQ(a.column, 1);
    EXPECT_EQ(a.row, 1);
    EXPECT_EQ(a.colSpan, 2);
    EXPECT_EQ(a.textOffset, 0);
    EXPECT_EQ(b.column, 3);
    EXPECT_EQ(b.row, 2);
    TbCell none, other = at(0, 0);
    tbDefaultCell(&none);
    tbNormCells(&none, &other);
    EXPECT_EQ(none.column, 255);
    // One invalid corner makes both invalid. The column is an unsigned byte, so "no cell" reads as
    // 255 there.
    EXPECT_EQ(other.column, 255);
    EXPECT_EQ(other.textOffset, -1);
}

TEST_F(TbEdit, PutLengthsCopiesIntoTheArrayFromTheIndex)
{
    TbSpec s;
    open(s);
    const int32_t two[] = {500, 700};
    tbPutLengths(tbEditWidths(), 1, two, 2);
    // Column 0 lies before the index and keeps its width of 900.
    EXPECT_EQ(tbEditWidths()[0], 900);
    EXPECT_EQ(tbEditWidths()[1], 500);
    EXPECT_EQ(tbEditWidths()[2], 700);
    tbPutLengths(tbEditWidths(), -1, two, 2);   // no place: nothing
    tbPutLengths(nullptr, 0, two, 2);
    EXPECT_EQ(tbEditWidths()[0], 900);
}

TEST_F(TbEdit, FontFlagsTellWhichCellsKeepTheHeaderFont)
{
    TbSpec s;
    s.entries = {{2, 3, ""}};
    open(s);
    // Bit 0 says that the plain cells keep the header font, bit 1 that the entry cells do. One
    // cell with another height is enough to clear the bit of its kind.
    const struct { int16_t c, r; uint8_t flags; } cases[] = {
        {-1, -1, 3},   // every cell has the header font
        {0, 0, 2},     // a plain cell differs
        {2, 3, 1},     // an entry cell differs
    };
    for (const auto& k : cases) {
        // Each case starts from a new table so that the font changed before does not count; the
        // old one is freed first because open() overwrites the handle.
        tbCloseEdit();
        gmFree(t);
        open(s);
        if (k.c >= 0) {
            TbCell* c = tbCellAt(k.c, k.r);
            c->font.lfHeight = -300;
            tbUnlockCells();
        }
        tbCalcFontFlags();
        EXPECT_EQ(tbEditHead()->fontFlags, k.flags) << k.c;
    }
    EXPECT_EQ(tbStoreTexts(nullptr), nullptr);
    EXPECT_EQ(tbStoreExtras(nullptr), nullptr);
}

TEST_F(TbEdit, RelocCellEquationShiftsReferencesByTheCellsMove)
{
    TbSpec s;
    s.entries = {{2, 3, "A1+B2*2"}};
    open(s);
    TbCell old = at(2, 3);
    old.column = 1;   // as though the cell had stood at B2
    old.row = 1;
    // From B2 to C4 is one column right and two rows down, so A1 becomes B3 and B2 becomes C4. The
    // factor 2 is a number and stays.
    tbRelocCellEquation(2, 3, &old);
    GmHandle x = tbExtraDup(2, 3);
    ASSERT_NE(x, nullptr);
    char eq[64];
    {
        GmLock<unsigned char> p(x);
        tbExtraGetEquation(eq, sizeof eq, p.get());
    }
    gmFree(x);
    EXPECT_STREQ(eq, "B3+C4*2");
    tbRelocCellEquation(2, 3, nullptr);   // nothing to go by: nothing
}

TEST_F(TbEdit, CommitAfterRemovingTheLastTextEmptiesThePool)
{
    TbSpec s;
    s.texts = {"", "only"};
    open(s);
    const int32_t before = recLength(t);
    tbPutText(1, 0, "");
    EXPECT_EQ(tbTextPoolLength(), 0);
    ASSERT_EQ(tbCommitEdit(nullptr, t), t);
    // The record shrinks by exactly the text "only" and its NUL, 5 bytes.
    EXPECT_EQ(recLength(t), before - 5);
    GmLock<ObjRec> r(t);
    TbAreas a;
    ASSERT_TRUE(tbAreasOf(r.get(), &a));
    EXPECT_EQ(a.head->textBytes, 0);
    EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(TbEdit, CommitRebuildsADriftedPoolFromTheCells)
{
    TbSpec s;
    s.texts = {"ab", "", "cd"};
    s.entries = {{1, 1, "A1"}};
    open(s);
    tbPutText(0, 0, "");
    // The pool now holds "cd", then "xyz", so its order differs from the cells' order and a
    // rebuild can be told from a plain copy.
    tbPutText(0, 0, "xyz");   // now after "cd" in the pool
    tbSkewPoolLengths(3, 2);
    // Both lengths are wrong, so there is one message for each pool, and the commit still succeeds
    // on the same handle.
    ASSERT_EQ(tbCommitEdit(nullptr, t), t);
    ASSERT_EQ(boxes.count(), 2u);
    EXPECT_EQ(boxes.boxes()[0].text, "Table field size does not match");
    EXPECT_EQ(boxes.boxes()[1].text, "Table label data length does not match");
    tbCloseEdit();
    GmLock<ObjRec> r(t);
    TbAreas a;
    ASSERT_TRUE(tbAreasOf(r.get(), &a));
    EXPECT_EQ(a.head->textBytes, 7);
    EXPECT_EQ(a.cells[0].textOffset, 0) << "cell order";
    // The rebuild walks the cells in order: "xyz" takes bytes 0 to 3 and "cd" starts at 4, 7 bytes
    // in all.
    EXPECT_EQ(a.cells[2].textOffset, 4);
    EXPECT_STREQ(a.texts + a.cells[0].textOffset, "xyz");
    EXPECT_STREQ(a.texts + a.cells[2].textOffset, "cd");
    EXPECT_EQ(a.cells[4].extraOffset, 0);
    EXPECT_TRUE(tbCheckBlock(a.head, r->length - kObHeaderSize - 4));
}

TEST_F(TbEdit, TheRuntimeRebuildsADriftedPoolSilently)
{
    TbSpec s;
    s.texts = {"ab", "", "cd"};
    open(s);
    tbPutText(0, 0, "");
    tbPutText(0, 0, "xyz");
    tbSkewPoolLengths(4, 0);
    appSetRuntime(1);
    GmHandle out = tbCommitEdit(nullptr, t);
    // Switched back before the first check, so that a failed one cannot leave the runtime mode on
    // for later tests.
    appSetRuntime(0);
    ASSERT_EQ(out, t);
    EXPECT_EQ(boxes.count(), 0u);
    tbCloseEdit();
    GmLock<ObjRec> r(t);
    TbAreas a;
    ASSERT_TRUE(tbAreasOf(r.get(), &a));
    EXPECT_EQ(a.head->textBytes, 7);
    EXPECT_STREQ(a.texts + a.cells[0].textOffset, "xyz");
    EXPECT_STREQ(a.texts + a.cells[2].textOffset, "cd");
}

TEST(TbEditFail, EveryAllocationOfOpenFailsCleanly)
{
    MsgRecorder boxes;
    TbSpec s;
    s.texts = {"a"};
    s.entries = {{1, 1, "A1"}};
    GmHandle t = tbMakeTable(s);
    const int32_t live = gmLiveBlocks();
    int failures = 0;
    // Lets the n-th allocation fail. Opening makes six, so n from 1 to 6 fails and the later
    // rounds succeed; running on to 11 shows that no further allocation was overlooked.
    for (int n = 1; n < 12; ++n) {
        gmFailAfter(n);
        const bool ok = tbOpenEdit(t);
        gmFailAfter(0);
        if (!ok) {
            ++failures;
            EXPECT_EQ(tbGetEditTable(), nullptr) << n;
            EXPECT_EQ(tbEditHead(), nullptr) << n;
        }
        tbCloseEdit();
        // Holds after failed and successful opens alike: a failed open has given back the blocks
        // it had already got.
        EXPECT_EQ(gmLiveBlocks(), live) << n;
    }
    EXPECT_EQ(failures, 6) << "header, widths, heights, cells, extras, texts";
    // A commit that cannot grow the record answers null and keeps the copies.
    ASSERT_TRUE(tbOpenEdit(t));
    tbPutText(2, 3, "a much longer text than before");
    gmFailAfter(1);
    EXPECT_EQ(tbCommitEdit(nullptr, t), nullptr);
    gmFailAfter(0);
    EXPECT_NE(tbEditHead(), nullptr);
    // The copies survived the failure, so the same commit goes through once memory is available
    // again.
    EXPECT_EQ(tbCommitEdit(nullptr, t), t);
    tbCloseEdit();
    gmFree(t);
    // The count was taken with the table alive, so freeing it leaves one block less.
    EXPECT_EQ(gmLiveBlocks(), live - 1);
}
}  // namespace
