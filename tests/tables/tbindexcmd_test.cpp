// The Indexing command on the edit table: the visiting orders, entry and
// covered cells passed over, one label for one cell, the undo step and the
// modified mark, no selection, Cancel, and memory failures that leave the
// cells as they were.
#include <gtest/gtest.h>
#include "tables/tbindexcmd.h"
#include "tables/tbjoin.h"
#include "tests/support/dlgdriver.h"
#include "tests/tables/tblinetest.h"
#include "tests/tables/tbtesthelp.h"

namespace {
// Each test opens a small table, selects a range and runs tbIndexCells while a DialogDriver plays
// the user in the dialog. The driver has to be built before the command, since the command opens
// the dialog itself. Afterwards the tests compare the cell texts, which are listed row by row, and
// in several cases the pending undo, the modified mark and the recorded message boxes. Columns and
// rows count from 0, so (2, 3) is cell C4.
enum { kBaseBox = 100, kIncrementBox = 101, kPrefixBox = 110, kWidthBox = 120, kPadZeroBox = 200 };

// The dialog answered with these values.
DlgStep answer(const char* base, const char* increment, const char* width, bool zeros, const char* prefix)
{
    // Button 1 accepts the dialog; the Cancel test presses 2 instead.
    return DlgStep()
        .set(kBaseBox, base)
        .set(kIncrementBox, increment)
        .set(kWidthBox, width)
        .check(kPadZeroBox, zeros)
        .set(kPrefixBox, prefix)
        .press(1);
}

struct TbIndexCmd : TbLineTest {
    // Lets one test run several cases, each on a fresh table. The undo step and the edit are
    // closed before the table's memory is freed, and the null pointer keeps it from being freed
    // twice.
    void reopen(const TbSpec& s)
    {
        if (table) {
            tbUndoClear();
            tbCloseEdit();
            gmFree(table);
            table = nullptr;
        }
        open(s);
    }
};

TEST_F(TbIndexCmd, CellsAreNumberedInTheTablesTabOrder)
{
    const struct {
        const char* what;
        // tabSeq 1 numbers along the rows and 0 down the columns. Flag 0x80 matters with tabSeq 0,
        // where the columns are then taken from right to left: B1 and B2 get 1 and 2, A1 and A2
        // get 3 and 4. With tabSeq 1 the order stays left to right.
        uint8_t tabSeq, flags;
        int c0, r0, c1, r1;
        const char *base, *increment;
        Strings texts;
    } cases[] = {
        {"left to right", 1, 0, 0, 0, 1, 1, "1", "1",
         {"1", "2", "c1", "3", "4", "c2", "a3", "b3", "c3", "a4", "b4", "c4"}},
        {"up and down", 0, 0, 0, 0, 1, 1, "1", "1",
         {"1", "3", "c1", "2", "4", "c2", "a3", "b3", "c3", "a4", "b4", "c4"}},
        {"vertical text", 0, 0x80, 0, 0, 1, 1, "1", "1",
         {"3", "1", "c1", "4", "2", "c2", "a3", "b3", "c3", "a4", "b4", "c4"}},
        {"vertical text along the rows", 1, 0x80, 1, 2, 2, 3, "1", "1",
         {"a1", "b1", "c1", "a2", "b2", "c2", "a3", "1", "2", "a4", "3", "4"}},
        {"counting down", 0, 0, 2, 0, 2, 3, "10", "-2",
         {"a1", "b1", "10", "a2", "b2", "8", "a3", "b3", "6", "a4", "b4", "4"}},
        {"one cell", 1, 0, 1, 2, 1, 2, "7", "5",
         {"a1", "b1", "c1", "a2", "b2", "c2", "a3", "7", "c3", "a4", "b4", "c4"}},
    };
    for (const auto& k : cases) {
        reopen(lettered(3, 4));
        // The order comes from the edited table's header, so it is set after opening and before
        // the command.
        tbEditHead()->tabSeq = k.tabSeq;
        tbEditHead()->flags = k.flags;
        // The counter is cleared so that the check below sees this case's command alone.
        tbFake().modified = 0;
        select(k.c0, k.r0, k.c1, k.r1);
        DialogDriver d({answer(k.base, k.increment, "0", false, "")});
        EXPECT_TRUE(tbIndexCells(view)) << k.what;
        EXPECT_EQ(texts(), k.texts) << k.what;
        EXPECT_EQ(tbUndoPendingKind(), kTbUdCells) << k.what;
        EXPECT_EQ(tbFake().modified, 1) << k.what;
        // The selection must survive the command.
        EXPECT_EQ(range(), (std::vector<int>{k.c0, k.r0, k.c1, k.r1})) << k.what;
    }
    EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(TbIndexCmd, LabelsTakeTheFormatOfTheDialog)
{
    const struct {
        const char *width, *prefix;
        bool zeros;
        Strings column;
    } cases[] = {
        {"3", "No.", true, {"a1", "No.001", "No.002", "No.003"}},
        {"3", "No.", false, {"a1", "No.  1", "No.  2", "No.  3"}},
        {"0", "#", false, {"a1", "#1", "#2", "#3"}},
    };
    for (const auto& k : cases) {
        reopen(lettered(3, 4));
        // The selection starts at the second row, so "a1" must stay.
        select(0, 1, 0, 3);
        DialogDriver d({answer("1", "1", k.width, k.zeros, k.prefix)});
        EXPECT_TRUE(tbIndexCells(view));
        EXPECT_EQ(column(0), k.column);
    }
}

TEST_F(TbIndexCmd, NegativeLabelsWithAWidthCountTheSign)
{
    open(lettered(3, 4));
    select(1, 0, 1, 3);
    DialogDriver d({answer("1", "-1", "2", true, "")});
    EXPECT_TRUE(tbIndexCells(view));
    // The values run 1, 0, -1, -2. The minus sign already fills one of the two places, so -1 gets
    // no zero.
    EXPECT_EQ(column(1), (Strings{"01", "00", "-1", "-2"}));
}

TEST_F(TbIndexCmd, EntryAndCoveredCellsKeepTheirContentAndUseNoNumber)
{
    // A1 joined over A1:B2; C2 an entry cell.
    TbSpec s = lettered(3, 4);
    // A join is given as column, row, columns and rows; an entry as column, row and its equation.
    s.joins = {{0, 0, 2, 2}};
    s.entries = {{2, 1, "A1+1"}};
    open(s);
    tbEditHead()->tabSeq = 1;
    // The texts of the cells to be passed over are noted first, so the rows below can be compared
    // with what those cells really held.
    const std::string b1 = tbVisible(1, 0), a2 = tbVisible(0, 1), b2 = tbVisible(1, 1), c2 = tbVisible(2, 1);
    select(0, 0, 2, 2);
    DialogDriver d({answer("1", "1", "0", false, "")});
    EXPECT_TRUE(tbIndexCells(view));
    // A1 gets 1, B1 is covered, C1 gets 2. Nothing in the second row takes a number, so A3 goes on
    // with 3.
    EXPECT_EQ(row(0), (Strings{"1", b1, "2"}));
    EXPECT_EQ(row(1), (Strings{a2, b2, c2}));
    EXPECT_EQ(row(2), (Strings{"3", "4", "5"}));
    EXPECT_EQ(row(3), (Strings{"a4", "b4", "c4"}));
    EXPECT_EQ(tbEquationAt(2, 1), "A1+1");
    EXPECT_TRUE(tbIsCovered(1, 0));
    EXPECT_TRUE(tbIsCovered(1, 1));
    EXPECT_TRUE(tbCellIsEntry(2, 1));
}

TEST_F(TbIndexCmd, UndoPutsTheTextsBack)
{
    open(lettered(3, 4));
    const Strings before = texts();
    select(0, 0, 2, 3);
    DialogDriver d({answer("1", "1", "3", true, "No.")});
    ASSERT_TRUE(tbIndexCells(view));
    // C4 is the last of twelve cells whether the numbering runs along rows or down columns.
    EXPECT_EQ(tbVisible(2, 3), "No.012");
    EXPECT_TRUE(tbUndo(view));
    EXPECT_EQ(texts(), before);
}

TEST_F(TbIndexCmd, WithoutASelectionTheUserIsTold)
{
    open(lettered(3, 4));
    const Strings before = texts();
    tbSelReset();
    // The step is there in case a dialog opens; stepsRun must stay 0 to show that none did.
    DialogDriver d({dlgPress(1)});
    EXPECT_FALSE(tbIndexCells(view));
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, "Must select cells to do indexing.");
    EXPECT_EQ(boxes.last().type & MB_ICONMASK, static_cast<unsigned>(MB_ICONINFORMATION));
    EXPECT_EQ(d.stepsRun(), 0u);
    EXPECT_EQ(texts(), before);
    EXPECT_FALSE(tbUndoPending());
    EXPECT_EQ(tbFake().modified, 0);
}

TEST_F(TbIndexCmd, CancelChangesNothing)
{
    open(lettered(3, 4));
    const Strings before = texts();
    select(0, 0, 1, 1);
    // The base is changed first, so Cancel has something to discard.
    DialogDriver d({DlgStep().set(kBaseBox, "5").press(2)});
    EXPECT_FALSE(tbIndexCells(view));
    EXPECT_EQ(texts(), before);
    EXPECT_FALSE(tbUndoPending());
    EXPECT_EQ(tbFake().modified, 0);
}

TEST_F(TbIndexCmd, AMemoryFailureLeavesTheCellsAsTheyWere)
{
    open(lettered(3, 4));
    const Strings before = texts();
    int failed = 0;
    // Each round moves the failure one step later until the command gets through. The table is not
    // reopened, so a failed round must leave it whole for the next one.
    for (int n = 1; n <= 30; ++n) {
        select(0, 0, 2, 3);
        bool done;
        {
            DialogDriver d({answer("1", "1", "3", true, "Label number ")});
            // Armed after the driver is built and switched off right after the command, so that
            // neither the driver's setup nor the checks below run into the failure.
            gmFailAfter(n);
            done = tbIndexCells(view);
            gmFailAfter(0);
        }
        if (done) break;
        ++failed;
        EXPECT_EQ(texts(), before) << n;
        EXPECT_FALSE(tbUndoPending()) << n;
    }
    EXPECT_GT(failed, 0);
    // The command must succeed within the 30 rounds; otherwise the loop would end without testing
    // success.
    EXPECT_LT(failed, 30);
    EXPECT_EQ(tbVisible(0, 0), "Label number 001");
}
}  // namespace
