// The Insert, Delete and Cut commands on whole columns and rows, with their
// dialogs driven and their messages recorded.
#include <gtest/gtest.h>
#include "tables/tbjoin.h"
#include "tables/tblinecmd.h"
#include "tests/support/dlgdriver.h"
#include "tests/tables/tblinetest.h"
#include "tests/tables/tbtesthelp.h"

namespace {
// Each test opens a table whose cells hold their own names, selects a range and runs the insert,
// delete or cut command. The shape of the selection decides the outcome: whole columns or rows are
// handled as such, a single cell makes the command ask, and other ranges are cleared by a cut and
// ignored by a delete. Where a dialog is expected, a DialogDriver with its steps is set up before
// the command. The results are read back as cell texts, table size, selection, undo state and
// recorded messages.
enum { kLineBefore = 100, kLineAfter = 101, kLineCount = 102, kLineColumn = 110, kLineRow = 111, kLineOk = 999, kLineCancel = 998 };
struct TbLineCmd : TbLineTest {
    // Gives each case of a test a fresh table. The undo step and the edit are ended before the old
    // table's memory is freed.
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

TEST_F(TbLineCmd, InsertAfterTheSelectedColumnsInsertsAndSelectsThem)
{
    open(lettered());
    TbCell b = cell(1, 0);
    // A colour that marks B1, the first cell of the selection, so that its spread to the new
    // columns can be seen.
    b.frameColor = 0xABCDEF;
    tbSetCellRec(&b, 1, 0);
    select(1, 0, 2, 3);
    DialogDriver d({DlgStep().check(kLineBefore, false).check(kLineAfter).set(kLineCount, "3").press(kLineOk)});
    ASSERT_TRUE(tbInsertCmd(view));
    const DlgSnapshot& s = d.seen(0).before;
    EXPECT_EQ(s.caption, "Table Insert");
    // Whole columns are selected, so the dialog must open with Column chosen.
    EXPECT_EQ(s.at(kLineColumn).checked, BST_CHECKED);
    EXPECT_EQ(s.at(kLineRow).checked, BST_UNCHECKED);
    EXPECT_EQ(tbEditHead()->columns, 7);
    EXPECT_EQ(row(0), (Strings{"a1", "b1", "c1", "<none>", "<none>", "<none>", "d1"}));
    EXPECT_EQ(row(3), (Strings{"a4", "b4", "c4", "<none>", "<none>", "<none>", "d4"}));
    // The new columns, indexes 3 to 5 over the full height, become the selection.
    EXPECT_EQ(range(), (std::vector<int>{3, 0, 5, 3}));
    // Checked in the third row, although just B1 was given the colour: the inserted cells take it
    // from the selection's first cell.
    for (int c = 3; c <= 5; ++c) EXPECT_EQ(cell(c, 2).frameColor, 0xABCDEF) << c;
    PageRect r;
    // The table's rectangle has to widen with the inserted columns.
    tbEditRect(&r);
    EXPECT_EQ(r.right, 150 + 6300);
    EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(TbLineCmd, AOneCellSelectionOffersRowsBeforeOnce)
{
    open(lettered());
    select(1, 1, 1, 1);
    DialogDriver d({dlgPress(kLineOk)});
    ASSERT_TRUE(tbInsertCmd(view));
    const DlgSnapshot& s = d.seen(0).before;
    EXPECT_EQ(s.at(kLineRow).checked, BST_CHECKED);
    EXPECT_EQ(s.at(kLineBefore).checked, BST_CHECKED);
    EXPECT_EQ(s.text(kLineCount), "1");
    EXPECT_EQ(tbEditHead()->rows, 5);
    // The new row goes in above the selected cell, at index 1, and is then selected across the
    // four columns.
    EXPECT_EQ(column(0), (Strings{"a1", "<none>", "a2", "a3", "a4"}));
    EXPECT_EQ(range(), (std::vector<int>{0, 1, 3, 1}));
}

TEST_F(TbLineCmd, ACountOfNothingOrZeroIsRefusedAndCancelInsertsNothing)
{
    open(lettered());
    select(1, 1, 1, 1);
    // A zero, an empty field and "x2" all count as nothing to insert. The dialog stays open after
    // each refusal, so a Cancel is needed to end it.
    DialogDriver d({dlgSetPress(kLineCount, "0", kLineOk), dlgSetPress(kLineCount, "", kLineOk), dlgSetPress(kLineCount, "x2", kLineOk),
                    dlgPress(kLineCancel)});
    EXPECT_FALSE(tbInsertCmd(view));
    EXPECT_TRUE(d.seen(0).after.open);
    EXPECT_TRUE(d.seen(1).after.open);
    EXPECT_EQ(messages(), (Strings{"Must be greater than 0", "Must be greater than 0", "Must be greater than 0"}));
    EXPECT_EQ(tbEditHead()->rows, 4);
    EXPECT_EQ(tbEditHead()->columns, 4);
}

TEST_F(TbLineCmd, MoreThan128ColumnsAreRefusedWithTheCountFocused)
{
    TbSpec s;
    // Two below the limit of 128: a count of 3 would give 129 and is refused, while 2 fits
    // exactly.
    s.columns = 126;
    s.rows = 2;
    s.width = 100;
    open(s);
    select(0, 0, 0, 1);
    bool focused = false;
    // The focus is looked at before the second count is typed, so it shows where the refusal left
    // it.
    DialogDriver d({dlgSetPress(kLineCount, "3", kLineOk),
                    DlgStep().run([&](HWND dlg) { focused = GetFocus() == GetDlgItem(dlg, kLineCount); }).set(kLineCount, "2").press(kLineOk)});
    ASSERT_TRUE(tbInsertCmd(view));
    EXPECT_TRUE(focused);
    EXPECT_EQ(messages(), (Strings{"A table can have at most 128 columns. Only 2 more can be inserted."}));
    EXPECT_EQ(tbEditHead()->columns, 128);
}

TEST_F(TbLineCmd, ReportTableInsertsColumnsWhoseDataCellsAreEntryCells)
{
    TbSpec s = lettered(3, 3);
    // With this type the command shows its own caption and adds a column, although a one-cell
    // selection in the other tables offers rows.
    s.type = 54;
    open(s);
    select(1, 1, 1, 1);
    DialogDriver d({DlgStep().check(kLineBefore, false).check(kLineAfter).press(kLineOk)});
    ASSERT_TRUE(tbInsertCmd(view));
    EXPECT_EQ(d.seen(0).before.caption, "Insert Column");
    EXPECT_EQ(tbEditHead()->columns, 4);
    EXPECT_EQ(tbEditHead()->rows, 3);
    // The top cell of the new column stays plain, and the two below it become entry cells.
    EXPECT_FALSE(tbCellIsEntry(2, 0));
    EXPECT_TRUE(tbCellIsEntry(2, 1));
    EXPECT_TRUE(tbCellIsEntry(2, 2));
    // The neighbouring column that was there before must not be turned into entries.
    EXPECT_FALSE(tbCellIsEntry(1, 1));
    EXPECT_EQ(row(1), (Strings{"a2", "b2", "<none>", "c2"}));
}

TEST_F(TbLineCmd, AMemoryFailureInInsertLeavesTheTableAsItWas)
{
    open(lettered());
    int failed = 0;
    // The failure comes one step later in each round until the insert succeeds. The same table is
    // used throughout, so a partial insert would show in the next checks.
    for (int n = 1; n <= 20; ++n) {
        select(1, 0, 2, 3);
        DialogDriver d({DlgStep().check(kLineBefore, false).check(kLineAfter).set(kLineCount, "3").press(kLineOk)});
        gmFailAfter(n);
        const bool done = tbInsertCmd(view);
        // Switched off before the table is read, so that the checks cannot fail for lack of
        // memory.
        gmFailAfter(0);
        if (done) break;
        ++failed;
        EXPECT_EQ(tbEditHead()->columns, 4) << n;
        EXPECT_EQ(row(1), (Strings{"a2", "b2", "c2", "d2"})) << n;
    }
    // More than one round must fail, so that the insert is stopped at different points.
    EXPECT_GT(failed, 1);
    EXPECT_LT(failed, 20);
    EXPECT_EQ(tbEditHead()->columns, 7);
}

TEST_F(TbLineCmd, DeletingWholeColumnsOrRows)
{
    const struct {
        int c0, r0, c1, r1;
        Strings first;   // row 1 (columns) or column A (rows) afterwards
        // The pending undo's kind: 16 after deleting columns, 17 after deleting rows.
        int kind;
        // The header counts start at 1. Deleting column A takes the header column with it and
        // leaves hdrCol at 0, while deleting B and C leaves it at 1; rows work the same way.
        int hdrCol, hdrRow;
    } cases[] = {
        {1, 0, 2, 3, {"a1", "d1"}, 16, 1, 1},
        {0, 0, 0, 3, {"b1", "c1", "d1"}, 16, 0, 1},
        {0, 1, 3, 2, {"a1", "a4"}, 17, 1, 1},
        {0, 0, 3, 0, {"a2", "a3", "a4"}, 17, 1, 0},
    };
    for (const auto& k : cases) {
        TbSpec s = lettered();
        s.hdrCol = s.hdrRow = 1;
        reopen(s);
        tbFake().modified = 0;
        select(k.c0, k.r0, k.c1, k.r1);
        ASSERT_TRUE(tbDeleteCmd(view));
        // A column deletion is seen along the first row, a row deletion down column A.
        EXPECT_EQ(k.kind == 16 ? row(0) : column(0), k.first);
        EXPECT_EQ(tbUndoPendingKind(), k.kind);
        // Four times -1 means no selection, since the selected lines are gone.
        EXPECT_EQ(range(), (std::vector<int>{-1, -1, -1, -1}));
        EXPECT_EQ(tbEditHead()->hdrCol, k.hdrCol);
        EXPECT_EQ(tbEditHead()->hdrRow, k.hdrRow);
        EXPECT_EQ(tbFake().modified, 1);
    }
    EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(TbLineCmd, UndoPutsDeletedColumnsBack)
{
    open(lettered());
    select(1, 0, 2, 3);
    ASSERT_TRUE(tbDeleteCmd(view));
    EXPECT_TRUE(tbUndo(view));
    // The third row is read because it crosses both restored columns and shows their order too.
    EXPECT_EQ(row(2), (Strings{"a3", "b3", "c3", "d3"}));
}

TEST_F(TbLineCmd, AOneCellDeleteAsksColumnOrRow)
{
    const struct {
        // Controls 111 and 112 are Column and Row. Column is the preset choice, so a plain OK
        // removes a column.
        DlgStep step;
        bool done;
        int columns, rows;
    } cases[] = {
        {dlgPress(1), true, 3, 4},
        {DlgStep().check(111, false).check(112).press(1), true, 4, 3},
        {dlgPress(2), false, 4, 4},
    };
    for (const auto& k : cases) {
        // The accepted cases change the table, so the sizes can be compared just on a new one.
        reopen(lettered());
        select(1, 1, 1, 1);
        DialogDriver d({k.step});
        EXPECT_EQ(tbDeleteCmd(view), k.done);
        EXPECT_EQ(d.seen(0).before.caption, "Delete");
        EXPECT_EQ(tbEditHead()->columns, k.columns);
        EXPECT_EQ(tbEditHead()->rows, k.rows);
    }
    EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(TbLineCmd, DeleteRefusalsShowTheirMessageAndChangeNothing)
{
    const struct {
        int columns, rows;
        // A join is column, row, columns and rows: {1, 2, 2, 1} covers B3:C3. It blocks deleting
        // column B from B1 as well as from the joined cell itself. {3, 0, 1, 2} covers D1:D2 and
        // blocks deleting the second row, though the selected cell A2 lies outside the join.
        std::vector<TbSpec::Join> joins;
        int c0, r0, c1, r1;
        DlgStep step;
        const char* text;
    } cases[] = {
        {4, 4, {}, 0, 0, 3, 3, dlgPress(0), "Can not delete the entire table in edit mode"},
        {4, 4, {{1, 2, 2, 1}}, 1, 0, 1, 0, dlgPress(1), "Can not delete the column because it contains joined cells"},
        {4, 4, {{1, 2, 2, 1}}, 1, 2, 2, 2, dlgPress(1), "Can not delete the column because it contains joined cells"},
        {4, 4, {{3, 0, 1, 2}}, 0, 1, 0, 1, DlgStep().check(111, false).check(112).press(1),
         "Can not delete the row because it contains joined cells"},
        {1, 3, {}, 0, 1, 0, 1, dlgPress(1), "Can not delete all the columns in edit mode"},
        {3, 1, {}, 1, 0, 1, 0, DlgStep().check(111, false).check(112).press(1),
         "Can not delete all the rows in edit mode"},
    };
    for (const auto& k : cases) {
        TbSpec s = lettered(k.columns, k.rows);
        s.joins = k.joins;
        reopen(s);
        // Drops the messages of earlier cases, since the check below expects exactly one.
        boxes.clear();
        const Strings before = texts();
        select(k.c0, k.r0, k.c1, k.r1);
        DialogDriver d({k.step});
        EXPECT_FALSE(tbDeleteCmd(view)) << k.text;
        EXPECT_EQ(messages(), (Strings{k.text}));
        EXPECT_EQ(texts(), before);
        EXPECT_EQ(tbEditHead()->columns, k.columns);
        EXPECT_FALSE(tbUndoPending());
    }
}

TEST_F(TbLineCmd, DeleteOnAPlainRangeDoesNothing)
{
    open(lettered());
    // B2:C3 is neither whole columns nor whole rows, so the command returns false without asking
    // or telling.
    select(1, 1, 2, 2);
    EXPECT_FALSE(tbDeleteCmd(view));
    EXPECT_EQ(tbEditHead()->columns, 4);
    EXPECT_EQ(tbEditHead()->rows, 4);
    EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(TbLineCmd, CutDeletesWholeRowsButClearsAPlainRange)
{
    open(lettered());
    // Full width, so the cut removes the second and third rows and two rows remain.
    select(0, 1, 3, 2);
    ASSERT_TRUE(tbCutCells(view));
    EXPECT_EQ(column(1), (Strings{"b1", "b4"}));
    EXPECT_EQ(range(), (std::vector<int>{-1, -1, -1, -1}));
    // B1:C1 spans neither the full width nor the full height: the texts go and the table keeps its
    // size.
    select(1, 0, 2, 0);
    ASSERT_TRUE(tbCutCells(view));
    EXPECT_EQ(texts(), (Strings{"a1", "<none>", "<none>", "d1", "a4", "b4", "c4", "d4"}));
    // With two rows left this is the whole table, which the cut refuses with the same message as
    // the delete.
    select(0, 0, 3, 1);
    EXPECT_FALSE(tbCutCells(view));
    EXPECT_EQ(messages(), (Strings{"Can not delete the entire table in edit mode"}));
    // The same two rows make B1:B2 a whole column, so this cut deletes it and leaves three.
    select(1, 0, 1, 1);
    ASSERT_TRUE(tbCutCells(view));
    EXPECT_EQ(tbEditHead()->columns, 3);
    EXPECT_EQ(row(1), (Strings{"a4", "c4", "d4"}));
}
}  // namespace
