// The table's own undo step: what each kind saves and how undoing puts it
// back, the editor's undo discarded on recording, kinds that record nothing,
// and a step that could not be saved.
#include <gtest/gtest.h>
#include <windows.h>
#include <vector>
#include "tables/tbcliphooks.h"
#include "tables/tbjoin.h"
#include "tables/tblines.h"
#include "tables/tbrange.h"
#include "tables/tbundo.h"
#include "tests/support/msgrecorder.h"
#include "tests/tables/tbcelltest.h"
#include "tests/tables/tbrange_test.h"

namespace {
// Each test opens a table, selects a range, records one undo step, changes the edit table directly
// and undoes, then compares texts, lengths, header or selection with what stood before. The
// fixture's clip hook counts in g_textUndoDrops how often recording has the editor's own undo
// cleared, and recordingProc gathers in g_commands what undoing sends to the view. Both globals
// outlive a test, so SetUp resets them.
int g_textUndoDrops = 0;
std::vector<WPARAM> g_commands;

// Takes the place of the view's window procedure: it notes the wParam of each WM_COMMAND and still
// hands every message on, so the window goes on working as a plain one.
LRESULT CALLBACK recordingProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_COMMAND) g_commands.push_back(wp);
    return DefWindowProcA(w, msg, wp, lp);
}

struct TbUndo : TbCellTest {
    MsgRecorder boxes;
    void SetUp() override
    {
        TbCellTest::SetUp();
        g_textUndoDrops = 0;
        g_commands.clear();
        // Zero-filled, so that the hooks not set here stay null. The lambda captures nothing, as
        // it must to become a plain function pointer, and that is why the counter is a global.
        TbClipHooks h = {};
        h.clearTextUndo = [](HWND) { ++g_textUndoDrops; };
        tbSetClipHooks(&h);
    }
    void TearDown() override
    {
        // The pending step goes first, while the table and the base fixture it was recorded under
        // still stand.
        tbUndoClear();
        tbSetClipHooks(nullptr);
        TbCellTest::TearDown();
    }
    TbSpec lettered()
    {
        TbSpec s;
        s.columns = 4;
        s.rows = 4;
        // The letter gives the column and the digit the row counted from one, so cell (2, 1) reads
        // "c2" and a misplaced cell shows where it came from.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) s.texts.push_back(std::string(1, static_cast<char>('a' + c)) + std::to_string(r + 1));
        return s;
    }
    std::vector<std::string> texts()
    {
        // Read row by row with the header's present counts, so a lost or added line changes the
        // length of the result as well.
        std::vector<std::string> v;
        const TbHead* h = tbEditHead();
        for (int r = 0; r < h->rows; ++r)
            for (int c = 0; c < h->columns; ++c) v.push_back(tbVisible(c, r));
        return v;
    }
    // The working array carries no length of its own; the header's column count ends the copy.
    std::vector<int32_t> widths() { return std::vector<int32_t>(tbEditWidths(), tbEditWidths() + tbEditHead()->columns); }
    std::vector<int32_t> heights() { return std::vector<int32_t>(tbEditHeights(), tbEditHeights() + tbEditHead()->rows); }
};

TEST_F(TbUndo, RangeKindsPasteTheSavedRangeBack)
{
    // Colour and cell commands, paste, clear, the four fills, and cut and
    // kind 8 of a plain range (their lines: none).
    const int kinds[] = {10, 11, 12, 20, 21, 22, 23, 9, 8};
    for (int kind : kinds) {
        TbSpec s = lettered();
        s.entries = {{2, 2, "B2+1"}};
        open(s);
        const std::vector<std::string> before = texts();
        select(1, 1, 2, 2);
        ASSERT_TRUE(tbUndoRecord(view, kind)) << kind;
        EXPECT_EQ(tbUndoPendingKind(), kind);
        tbClearRange(view);
        // The range is already empty; the colour is changed too, so undoing has to bring back the
        // cell records as well as texts and equation. The pointer is used only up to
        // tbUnlockCells.
        TbCell* c = tbCellAt(1, 1);
        c->backColor = RGB(255, 0, 0);
        tbUnlockCells();
        EXPECT_EQ(tbVisible(1, 1), "<none>");
        EXPECT_TRUE(tbUndo(view)) << kind;
        EXPECT_FALSE(tbUndoPending());
        EXPECT_EQ(texts(), before) << kind;
        EXPECT_EQ(tbEquationAt(2, 2), "B2+1") << kind;
        EXPECT_EQ(cell(1, 1).backColor, RGB(255, 255, 255)) << kind;
        // Each kind gets a fresh table. The handle is nulled after freeing, so that no stale one
        // is left for the teardown.
        tbCloseEdit();
        gmFree(table);
        table = nullptr;
    }
    // Nine kinds recorded once each make nine drops; undoing adds none.
    EXPECT_EQ(g_textUndoDrops, 9);
}

TEST_F(TbUndo, UndoAfterJoinRestoresTheSeparateCellsWithTheirTexts)
{
    open(lettered());
    select(1, 1, 2, 2);
    ASSERT_TRUE(tbUndoRecord(view, kTbUdJoin));
    ASSERT_TRUE(tbJoin(view));
    EXPECT_TRUE(tbIsCovered(2, 2));
    EXPECT_EQ(tbVisible(2, 1), "<none>");
    EXPECT_TRUE(tbUndo(view));
    EXPECT_FALSE(tbIsJoinedAt(1, 1));
    EXPECT_FALSE(tbIsCovered(2, 2));
    EXPECT_EQ(tbVisible(2, 1), "c2");
    EXPECT_EQ(tbVisible(1, 2), "b3");
    EXPECT_EQ(tbVisible(2, 2), "c3");
    // The selection comes back with the step, in the order select takes it: first column and row,
    // then last column and row.
    EXPECT_EQ(range(), (std::vector<int>{1, 1, 2, 2}));
}

TEST_F(TbUndo, UndoAfterUnjoinJoinsTheRangeAgain)
{
    TbSpec s = lettered();
    // First column and row, then the spans: two columns by three rows from (0, 1), which covers
    // columns 0 and 1 of rows 1 to 3.
    s.joins = {{0, 1, 2, 3}};
    open(s);
    select(0, 1, 1, 3);
    ASSERT_TRUE(tbUndoRecord(view, kTbUdUnjoin));
    ASSERT_TRUE(tbUnjoin(view));
    // Text put in after the step was recorded must vanish, since (1, 2) is covered again once the
    // join is back.
    tbPutText(1, 2, "typed later");
    EXPECT_FALSE(tbIsCovered(1, 3));
    EXPECT_TRUE(tbUndo(view));
    TbCell a = cell(0, 1);
    EXPECT_EQ(a.colSpan, 2);
    EXPECT_EQ(a.rowSpan, 3);
    EXPECT_TRUE(tbIsCovered(1, 3));
    EXPECT_EQ(tbVisible(1, 2), "<none>");
    EXPECT_EQ(tbVisible(0, 1), "a2");
}

TEST_F(TbUndo, WidthsHeightsAndDefaultsComeBack)
{
    open(lettered());
    select(1, 1, 1, 1);
    ASSERT_TRUE(tbUndoRecord(view, kTbUdWidths));
    tbEditWidths()[2] = 1500;
    tbCalcExtent();
    EXPECT_TRUE(tbUndo(view));
    EXPECT_EQ(widths(), (std::vector<int32_t>{900, 900, 900, 900}));
    PageRect rc;
    tbEditRect(&rc);
    // Column 2 at 1500 made the widths add up to 4200. The right edge is back at 150 plus four
    // times 900 without the test calling tbCalcExtent again, so the undo sees to the extent
    // itself.
    EXPECT_EQ(rc.right, 150 + 3600);

    ASSERT_TRUE(tbUndoRecord(view, kTbUdHeights));
    tbEditHeights()[0] = 80;
    tbCalcExtent();
    EXPECT_TRUE(tbUndo(view));
    EXPECT_EQ(heights(), (std::vector<int32_t>{450, 450, 450, 450}));
    tbEditRect(&rc);
    EXPECT_EQ(rc.bottom, 150 + 1800);

    ASSERT_TRUE(tbUndoRecord(view, kTbUdAllWidths));
    // The kinds for all lines save the header's default next to the array, so both are changed
    // here.
    tbEditHead()->defColWidth = 333;
    for (int i = 0; i < 4; ++i) tbEditWidths()[i] = 333;
    EXPECT_TRUE(tbUndo(view));
    EXPECT_EQ(tbEditHead()->defColWidth, 900);
    EXPECT_EQ(widths(), (std::vector<int32_t>{900, 900, 900, 900}));

    ASSERT_TRUE(tbUndoRecord(view, kTbUdAllHeights));
    tbEditHead()->defRowHeight = 100;
    tbEditHeights()[3] = 100;
    EXPECT_TRUE(tbUndo(view));
    EXPECT_EQ(tbEditHead()->defRowHeight, 450);
    EXPECT_EQ(heights(), (std::vector<int32_t>{450, 450, 450, 450}));
}

TEST_F(TbUndo, TheEditedRowKindRestoresOnlyTheCurrentCellsRow)
{
    open(lettered());
    ASSERT_TRUE(tbBeginCellEdit(view, 1, 2));
    // Counted from here, so that only the recording below is measured.
    g_textUndoDrops = 0;
    ASSERT_TRUE(tbUndoRecord(view, kTbUdEditRow));
    EXPECT_EQ(g_textUndoDrops, 0) << "the editor keeps its undo";
    tbEditHeights()[2] = 900;
    tbEditHeights()[0] = 700;
    EXPECT_TRUE(tbUndo(view));
    // Row 2, that of the edited cell, is back at 450, while the 700 given to row 0 stays.
    EXPECT_EQ(heights(), (std::vector<int32_t>{700, 450, 450, 450}));
    tbEndCellEdit(view);
}

TEST_F(TbUndo, TheHeaderKindPutsTheHeaderBack)
{
    TbSpec s = lettered();
    s.hdrRow = 1;
    open(s);
    ASSERT_TRUE(tbUndoRecord(view, kTbUdHeader));
    tbEditHead()->hdrRow = 0;
    // A second field, to show that more of the header than hdrRow is saved.
    tbEditHead()->frameStyle = 7;
    EXPECT_TRUE(tbUndo(view));
    EXPECT_EQ(tbEditHead()->hdrRow, 1);
    EXPECT_EQ(tbEditHead()->frameStyle, 0);
}

TEST_F(TbUndo, SwitchKindsSendTheOppositeSwitch)
{
    open(lettered());
    SetWindowLongPtrA(view, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(recordingProc));
    // Relies on the four switch kinds having consecutive values.
    for (int kind = kTbUdSwitchLeft; kind <= kTbUdSwitchDown; ++kind) {
        ASSERT_TRUE(tbUndoRecord(view, kind));
        EXPECT_TRUE(tbUndo(view));
    }
    EXPECT_EQ(g_commands, (std::vector<WPARAM>{636, 635, 638, 637}));
    SetWindowLongPtrA(view, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DefWindowProcA));
}

TEST_F(TbUndo, UndoAfterDeletingAColumnReinsertsItWithItsWidthAndCells)
{
    TbSpec s = lettered();
    s.entries = {{1, 2, "A3"}};
    open(s);
    // Unlike its neighbours, so a column reinserted at the default 900 would be noticed.
    tbEditWidths()[1] = 1200;
    tbCalcExtent();
    select(1, 0, 1, 3);
    ASSERT_TRUE(tbUndoRecord(view, kTbUdDeleteCols));
    tbDeleteCol(1);
    ASSERT_EQ(tbEditHead()->columns, 3);
    EXPECT_TRUE(tbUndo(view));
    EXPECT_EQ(tbEditHead()->columns, 4);
    EXPECT_EQ(widths(), (std::vector<int32_t>{900, 1200, 900, 900}));
    EXPECT_EQ(tbVisible(1, 0), "b1");
    EXPECT_EQ(tbVisible(2, 3), "c4");
    EXPECT_EQ(tbEquationAt(1, 2), "A3");
    EXPECT_EQ(range(), (std::vector<int>{1, 0, 1, 3}));
    PageRect rc;
    tbEditRect(&rc);
    // 900 + 1200 + 900 + 900 makes 3900.
    EXPECT_EQ(rc.right, 150 + 3900);
}

TEST_F(TbUndo, ASingleCellDeleteOfARowSavesTheWholeRow)
{
    open(lettered());
    // Only (2, 1) is selected, yet the whole of row 1 goes; the checks on columns 0 and 3 lie
    // outside the selection.
    select(2, 1, 2, 1);
    ASSERT_TRUE(tbUndoRecord(view, kTbUdDeleteRows));
    tbDeleteRow(1);
    ASSERT_EQ(tbEditHead()->rows, 3);
    EXPECT_TRUE(tbUndo(view));
    EXPECT_EQ(tbEditHead()->rows, 4);
    EXPECT_EQ(tbVisible(0, 1), "a2");
    EXPECT_EQ(tbVisible(3, 1), "d2");
    EXPECT_EQ(tbVisible(3, 2), "d3");
    EXPECT_EQ(range(), (std::vector<int>{2, 1, 2, 1}));
}

TEST_F(TbUndo, CutOfWholeRowsPutsTheRowsBack)
{
    open(lettered());
    select(0, 2, 3, 3);
    ASSERT_TRUE(tbUndoRecord(view, kTbUdCut));
    tbDeleteRow(2);
    // The old row 3 has moved up to 2, so the same index is deleted twice.
    tbDeleteRow(2);
    EXPECT_TRUE(tbUndoLines(view));
    EXPECT_FALSE(tbUndoPending());
    EXPECT_EQ(tbEditHead()->rows, 4);
    EXPECT_EQ(tbVisible(1, 3), "b4");
}

TEST_F(TbUndo, UndoAfterInsertTakesTheSelectedLinesOutAgain)
{
    open(lettered());
    select(1, 1, 1, 1);
    ASSERT_TRUE(tbUndoRecord(view, kTbUdInsert));
    TbCell t = cell(1, 1);
    ASSERT_TRUE(tbInsertCol(2, &t));
    ASSERT_TRUE(tbInsertCol(2, &t));
    // Undoing an insert removes the lines selected at that moment, so the two new columns have to
    // be selected first. Afterwards the selection recorded with the step is back.
    select(2, 0, 3, 3);
    EXPECT_TRUE(tbUndo(view));
    EXPECT_EQ(tbEditHead()->columns, 4);
    EXPECT_EQ(tbVisible(2, 0), "c1");
    EXPECT_EQ(tbVisible(3, 3), "d4");
    EXPECT_EQ(range(), (std::vector<int>{1, 1, 1, 1}));
}

TEST_F(TbUndo, RecordingUndoingAndDiscardingLeaveNoBlockBehind)
{
    TbSpec s = lettered();
    s.entries = {{0, 0, "B2"}};
    open(s);
    select(0, 0, 1, 1);
    // The pools exist before the count starts.
    tbUndoRecord(view, kTbUdCells);
    tbUndo(view);
    const LeakCheck leaks;
    for (int kind : {1, 6, 7, 10, 14, 16, 18, 19}) {
        ASSERT_TRUE(tbUndoRecord(view, kind)) << kind;
        // Discarded without undoing, so tbUndoClear alone has to release what the kind saved.
        tbUndoClear();
    }
    ASSERT_TRUE(tbUndoRecord(view, kTbUdClear));
    tbClearRange(view);
    EXPECT_TRUE(tbUndo(view));
    EXPECT_EQ(tbEquationAt(0, 0), "B2");
    EXPECT_EQ(leaks.delta(), 0);
}

TEST_F(TbUndo, KindsAbove24AndFailedSavesLeaveNoStep)
{
    open(lettered());
    select(0, 0, 1, 1);
    // A good step is recorded first, to show that a refused kind also discards the step already
    // pending.
    ASSERT_TRUE(tbUndoRecord(view, kTbUdCells));
    EXPECT_FALSE(tbUndoRecord(view, 25));
    EXPECT_FALSE(tbUndoPending());
    for (int n = 1; n <= 2; ++n) {
        // The failure is moved from the first point to the second and switched off with 0 before
        // the checks run.
        gmFailAfter(n);
        const bool ok = tbUndoRecord(view, kTbUdCells);
        gmFailAfter(0);
        EXPECT_FALSE(ok) << n;
        EXPECT_FALSE(tbUndoPending()) << n;
    }
    EXPECT_FALSE(tbUndo(view));
}
}  // namespace
