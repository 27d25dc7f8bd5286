// Copying a cell range into a table object and pasting such a table back:
// the copy's header, areas and places, the size check, equations moved with
// their cells, inserted lines, and running out of memory midway.
#include <gtest/gtest.h>
#include <windows.h>
#include <vector>
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "tables/tblines.h"
#include "tables/tbrange.h"
#include "tests/support/msgrecorder.h"
#include "tests/tables/tbcelltest.h"
#include "tests/tables/tbrange_test.h"

namespace {
// The helpers work on the table that is open for editing, so open() has to run before copyOf() or
// texts(). The recorder lets a test check which message boxes an operation raised, or that it
// raised none.
struct TbRange : TbCellTest {
    MsgRecorder boxes;
    // A 4 x 4 table with texts in every cell: "A1".."D4".
    TbSpec lettered()
    {
        // The texts go in row by row, so index r * 4 + c belongs to column c, row r: (1, 3) holds
        // "b4".
        TbSpec s;
        s.columns = 4;
        s.rows = 4;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) s.texts.push_back(std::string(1, static_cast<char>('a' + c)) + std::to_string(r + 1));
        return s;
    }
    // Both corners belong to the range. The result is an object of its own, which the caller frees
    // with obFreeTree.
    static GmHandle copyOf(int c0, int r0, int c1, int r1)
    {
        const TbCell a = cell(c0, r0), e = cell(c1, r1);
        return tbCopySelectedToObj(&a, &e);
    }
    std::vector<std::string> texts()
    {
        std::vector<std::string> v;
        const TbHead* h = tbEditHead();
        for (int r = 0; r < h->rows; ++r)
            for (int c = 0; c < h->columns; ++c) v.push_back(tbVisible(c, r));
        return v;
    }
};

// hdrCol survives only in a range that starts at column 0, hdrRow only in one that starts at row
// 0, each decided on its own: the range from (0, 2) keeps the first and loses the second.
TEST_F(TbRange, TheCopyKeepsHeaderDividersOnlyFromColumnAndRowZero)
{
    struct Case { int c0, r0, c1, r1; uint8_t hdrCol, hdrRow; };
    const Case cases[] = {
        {2, 1, 3, 2, 0, 0},
        {0, 0, 1, 1, 1, 1},
        {0, 2, 1, 3, 1, 0},
        {1, 0, 2, 0, 0, 1},
    };
    for (const Case& k : cases) {
        TbSpec s = lettered();
        s.hdrCol = s.hdrRow = 1;
        // Gives the source an extension entry, without which the empty extension checked below
        // would prove nothing.
        s.altRow = true;
        open(s);
        GmHandle copy = copyOf(k.c0, k.r0, k.c1, k.r1);
        ASSERT_NE(copy, nullptr);
        {
            GmLock<ObjRec> r(copy);
            TbAreas a;
            ASSERT_TRUE(tbAreasOf(r.get(), &a));
            EXPECT_EQ(a.head->hdrCol, k.hdrCol) << k.c0 << "," << k.r0;
            EXPECT_EQ(a.head->hdrRow, k.hdrRow) << k.c0 << "," << k.r0;
            EXPECT_EQ(a.head->columns, k.c1 - k.c0 + 1);
            EXPECT_EQ(a.head->rows, k.r1 - k.r0 + 1);
            // The alternate-row entry stays behind.
            EXPECT_EQ(a.head->extSize, 16);
            TbExtHead x;
            memcpy(&x, a.ext, sizeof x);
            EXPECT_EQ(x.mask, 0u);
            EXPECT_EQ(x.count, 0);
            EXPECT_EQ(x.bytes, 0);
            EXPECT_EQ(r->nameLen, 0);
            EXPECT_EQ(r->flags, 0u);
            EXPECT_TRUE(tbCheckBlock(a.head, r->length - kObHeaderSize));
        }
        obFreeTree(copy);
        // The edit is closed before its table is freed, and the handle is cleared so that no stale
        // one is left when the next pass opens another table.
        tbCloseEdit();
        gmFree(table);
        table = nullptr;
    }
}

// The copy's pools are filled in cell order, whatever the order in the source. Its cells 0 to 3
// are (1, 1), (2, 1), (1, 2) and (2, 2): "xy" with its terminator takes bytes 0 to 2, so the text
// of cell 2 starts at 3. The records still name their places in the source table, and the
// rectangle stays where the range was on the page.
TEST_F(TbRange, TheCopyPacksTextsAndExtrasInCellOrderAndKeepsPlaces)
{
    TbSpec s;
    s.texts = {"", "", "", "", "xy", "", "", "z"};   // (1, 1) and (1, 2)
    s.entries = {{2, 1, "A1"}};
    open(s);
    // The entry cell's block came first in the pool; texts were added later.
    tbPutText(1, 2, "long text");
    GmHandle copy = copyOf(1, 1, 2, 2);
    ASSERT_NE(copy, nullptr);
    PageRect rc;
    obGetRect(copy, &rc);
    EXPECT_EQ(rc.left, 150 + 900);
    EXPECT_EQ(rc.top, 150 + 450);
    EXPECT_EQ(rc.right, 150 + 2700);
    EXPECT_EQ(rc.bottom, 150 + 1350);
    GmLock<ObjRec> r(copy);
    TbAreas a;
    ASSERT_TRUE(tbAreasOf(r.get(), &a));
    EXPECT_EQ(a.widths[0], 900);
    EXPECT_EQ(a.heights[1], 450);
    EXPECT_EQ(a.head->cellBytes, 4 * 90);
    EXPECT_EQ(a.head->extraBytes, 16 + 9);   // one equation entry: tag, length, "A1"
    EXPECT_EQ(a.cells[0].column, 1);
    EXPECT_EQ(a.cells[0].row, 1);
    EXPECT_EQ(a.cells[3].column, 2);
    EXPECT_EQ(a.cells[3].row, 2);
    EXPECT_EQ(a.cells[0].textOffset, 0);
    EXPECT_EQ(a.cells[1].extraOffset, 0);
    EXPECT_EQ(a.cells[1].textOffset, kTbNoText);
    EXPECT_EQ(a.cells[2].textOffset, 3);
    EXPECT_STREQ(a.texts, "xy");
    EXPECT_EQ(r->length, kObHeaderSize + 122 + 16 + 16 + 360 + 25 + a.head->textBytes);
}

// The corners ask for one row of a 2 x 2 join, and the copy takes both. Its cell 3 is covered:
// kTbCovered stands in place of a text offset, and its column is that of the anchor, 1, not its
// own place, 2.
TEST_F(TbRange, AJoinedRangeCopiesWithItsCoveredCells)
{
    TbSpec s = lettered();
    s.joins = {{1, 1, 2, 2}};
    open(s);
    GmHandle copy = copyOf(1, 1, 2, 1);   // grows over the whole join
    ASSERT_NE(copy, nullptr);
    {
        GmLock<ObjRec> r(copy);
        TbAreas a;
        ASSERT_TRUE(tbAreasOf(r.get(), &a));
        EXPECT_EQ(a.head->columns, 2);
        EXPECT_EQ(a.head->rows, 2);
        EXPECT_EQ(a.cells[0].colSpan, 2);
        EXPECT_EQ(a.cells[3].textOffset, kTbCovered);
        EXPECT_EQ(a.cells[3].column, 1);
        // A block whose covered cells name the anchor by its old place is sound.
        EXPECT_TRUE(tbCheckBlock(a.head, r->length - kObHeaderSize));
    }
    obFreeTree(copy);
}

// kTbPasteSelSize demands a selection of exactly the source's size; the message names columns
// first, then rows. kTbPasteSourceSize takes the size from the source instead, but the range must
// still fit: three rows from row 2 would end at row 4, and the last one is 3.
TEST_F(TbRange, APasteOfAnotherSizeWarnsAndChangesNothing)
{
    open(lettered());
    GmHandle copy = copyOf(0, 0, 1, 2);   // 2 columns, 3 rows
    ASSERT_NE(copy, nullptr);
    const std::vector<std::string> before = texts();
    TbCell a = cell(1, 1), e = cell(3, 2);   // 3 columns, 2 rows
    EXPECT_FALSE(tbPasteInto(view, &a, &e, copy, kTbPasteSelSize));
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, "You must select a 2x3 area before you can paste from the current clipboard");
    EXPECT_EQ(texts(), before);
    // By the source's size the range would pass the last row.
    a = cell(2, 2);
    e = a;
    EXPECT_FALSE(tbPasteInto(view, &a, &e, copy, kTbPasteSourceSize));
    EXPECT_EQ(boxes.count(), 2u);
    EXPECT_EQ(texts(), before);
    obFreeTree(copy);
}

// References move by the distance between the source's old place and the target. From (0, 0) to
// (2, 3) that is two columns and three rows, so A1 becomes C4.
TEST_F(TbRange, PastingMovesCellsAndShiftsEquationsByTheDistance)
{
    TbSpec s = lettered();
    s.entries = {{1, 0, "A1*2"}};   // B1 names the cell to its left
    open(s);
    GmHandle copy = copyOf(0, 0, 1, 0);
    ASSERT_NE(copy, nullptr);
    TbCell a = cell(2, 3), e = cell(3, 3);
    ASSERT_TRUE(tbPasteInto(view, &a, &e, copy, kTbPasteSelSize));
    EXPECT_EQ(tbEquationAt(3, 3), "C4*2");     // two columns right, three rows down
    EXPECT_EQ(tbVisible(2, 3), "a1");
    EXPECT_EQ(tbEquationAt(1, 0), "A1*2");     // the source stays
    TbCell x;
    // The record is copied to x and the cells are unlocked again at once. It must name its new
    // place, not (1, 0) where it came from.
    tbGetCellRec(&x, 3, 3);
    tbUnlockCells();
    EXPECT_EQ(x.column, 3);
    EXPECT_EQ(x.row, 3);
    EXPECT_EQ(a.column, 2);
    EXPECT_EQ(e.column, 3);
    EXPECT_EQ(boxes.count(), 0u);
    obFreeTree(copy);
}

// The source is 1 x 1 like the selection, so its size cannot be what stops the paste; the type
// does, and without a message.
TEST_F(TbRange, ASourceOfTheOtherTableTypePastesNothing)
{
    open(lettered());
    TbSpec rs;
    rs.type = 54;
    rs.columns = 1;
    rs.rows = 1;
    rs.texts = {"report"};
    GmHandle report = tbMakeTable(rs);
    const std::vector<std::string> before = texts();
    select(0, 0, 0, 0);
    EXPECT_FALSE(tbPasteTable(view, report, kTbPasteSelSize));
    EXPECT_EQ(texts(), before);
    EXPECT_EQ(boxes.count(), 0u);
    gmFree(report);
}

TEST_F(TbRange, PasteTableSelectsThePastedRange)
{
    open(lettered());
    GmHandle copy = copyOf(0, 0, 0, 1);
    select(3, 2, 3, 2);
    EXPECT_TRUE(tbPasteTable(view, copy, kTbPasteSourceSize));
    EXPECT_EQ(range(), (std::vector<int>{3, 2, 3, 3}));
    EXPECT_EQ(tbVisible(3, 2), "a1");
    EXPECT_EQ(tbVisible(3, 3), "a2");
    obFreeTree(copy);
}

// Each pass starts with a fresh table and lets the paste get further before an allocation fails.
// Three results are allowed: refused with nothing changed, pasted with the equation still "A1*2",
// or pasted with it moved two columns and two rows to "C3*2", which ends the loop.
TEST_F(TbRange, RunningOutOfMemoryLeavesTheTableAsItWas)
{
    TbSpec s = lettered();
    s.entries = {{1, 0, "A1*2"}};
    int failures = 0, kept = 0;
    bool relocated = false;
    for (int n = 1; n < 60 && !relocated; ++n) {
        open(s);
        // The copy is taken while the long text is in place and the short one is then put back, so
        // the paste has to store more text than the table held.
        tbPutText(0, 0, "a text long enough to need a larger pool");
        GmHandle longer = copyOf(0, 0, 1, 1);
        tbPutText(0, 0, "a1");
        const std::vector<std::string> before = texts();
        TbCell a = cell(2, 2), e = cell(3, 3);
        gmFailAfter(n);
        const bool ok = tbPasteInto(view, &a, &e, longer, kTbPasteSelSize);
        // Failures are switched off before the checks, since reading texts and equations
        // duplicates blocks too.
        gmFailAfter(0);
        if (!ok) {
            ++failures;
            EXPECT_EQ(texts(), before) << n;
            EXPECT_EQ(tbEquationAt(3, 2), "<none>") << n;
        } else {
            EXPECT_EQ(tbVisible(2, 2), "a text long enough to need a larger pool") << n;
            // An equation that could not be written again stays as it was.
            const std::string eq = tbEquationAt(3, 2);
            relocated = eq == "C3*2";
            if (!relocated) {
                EXPECT_EQ(eq, "A1*2") << n;
                ++kept;
            }
        }
        obFreeTree(longer);
        tbCloseEdit();
        gmFree(table);
        table = nullptr;
    }
    EXPECT_TRUE(relocated);
    EXPECT_GT(failures, 0);
}

// The width of 1200 is set before the copy, so finding it again shows that it came from the source
// and not from a default. The widths then add up to 900 + 1200 + 900 + 900 = 3900, which the right
// edge must follow.
TEST_F(TbRange, InsertingLinesPutsTheSourcesColumnsBackWithTheirWidths)
{
    open(lettered());
    tbEditWidths()[1] = 1200;
    GmHandle copy = copyOf(1, 0, 1, 3);
    tbDeleteCol(1);
    ASSERT_EQ(tbEditHead()->columns, 3);
    const TbCell corner = cell(1, 0);
    ASSERT_TRUE(tbInsertLines(view, &corner, kTbLinesColumns, copy));
    EXPECT_EQ(tbEditHead()->columns, 4);
    EXPECT_EQ(std::vector<int32_t>(tbEditWidths(), tbEditWidths() + 4), (std::vector<int32_t>{900, 1200, 900, 900}));
    EXPECT_EQ(tbVisible(1, 3), "b4");
    EXPECT_EQ(tbVisible(2, 3), "c4");
    EXPECT_EQ(range(), (std::vector<int>{1, 0, 1, 3}));
    PageRect rc;
    tbEditRect(&rc);
    EXPECT_EQ(rc.right, 150 + 3900);
    obFreeTree(copy);
}

// Two columns go in before column 1, so the old ones move from 1 and 2 to 3 and 4 and "c4" is
// found in both 2 and 4. After a failure the column count, the texts and the right edge must all
// be the old ones, however far the insertion had got.
TEST_F(TbRange, InsertingLinesWithoutMemoryLeavesTheTableAsItWas)
{
    bool done = false;
    int failures = 0;
    for (int n = 1; n < 40 && !done; ++n) {
        open(lettered());
        GmHandle copy = copyOf(1, 0, 2, 3);
        const std::vector<std::string> before = texts();
        const TbCell corner = cell(1, 0);
        gmFailAfter(n);
        done = tbInsertLines(view, &corner, kTbLinesColumns, copy);
        gmFailAfter(0);
        if (done) {
            EXPECT_EQ(tbEditHead()->columns, 6) << n;
            EXPECT_EQ(tbVisible(2, 3), "c4") << n;
            EXPECT_EQ(tbVisible(4, 3), "c4") << n;
        } else {
            ++failures;
            EXPECT_EQ(tbEditHead()->columns, 4) << n;
            EXPECT_EQ(texts(), before) << n;
            PageRect rc;
            tbEditRect(&rc);
            EXPECT_EQ(rc.right, 150 + 3600) << n;
        }
        obFreeTree(copy);
        tbCloseEdit();
        gmFree(table);
        table = nullptr;
    }
    EXPECT_TRUE(done);
    // Several failing passes are wanted, so that more than the very first allocation is put to the
    // test.
    EXPECT_GT(failures, 2);
}

// With row 3 deleted, rows 0 to 2 are left. The corner names row 3, one past the last, which is
// accepted and appends.
TEST_F(TbRange, RowsGoBackAfterTheLastRow)
{
    open(lettered());
    GmHandle copy = copyOf(0, 3, 3, 3);
    tbDeleteRow(3);
    const TbCell corner = {0, 3};
    ASSERT_TRUE(tbInsertLines(view, &corner, kTbLinesRows, copy));
    EXPECT_EQ(tbEditHead()->rows, 4);
    EXPECT_EQ(tbVisible(3, 3), "d4");
    EXPECT_EQ(tbEditHeights()[3], 450);
    obFreeTree(copy);
}
}  // namespace
