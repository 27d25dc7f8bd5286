// The cell commands of table edit mode on the selected cells: alignment,
// border and edit words, entry cells on and off, data type, number format,
// focus, the equation and all properties of the first cell, and the spell
// check of cell texts. Real dialogs answered by the driver, message boxes
// by the recorder.
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "editing/tbcellcmd.h"
#include "formlogic/cellstyledlg.h"
#include "formlogic/fldaligndlg.h"
#include "formlogic/flddefdlg.h"
#include "formlogic/stydlg.h"
#include "tables/tbcellentry.h"
#include "tables/tbcellfmt.h"
#include "tables/tbcellrange.h"
#include "tables/tbjoin.h"
#include "tables/tbops.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"
#include "tests/tables/tbcelltest.h"
#include "workspace/eqdlg.h"

namespace {
// The tests open a small table, select a range of cells, run a command on it and read cells, extra
// blocks and texts back. The table being edited is state outside the fixture, reached through free
// functions, so SetUp opens a new one for each test. Helpers address a cell as column, then row,
// both from 0: (1, 1) is B2. Pointers into the table are valid between a lookup and its unlock
// calls, which is why the helpers copy values out. Refused or cancelled commands are checked by
// comparing a snapshot from before with one from after.
const char kClearQuestion[] =
    "Setting the selected cells to entry cells will clear the text in the selected cells.  OK to continue?";

// 3 x 4: texts in A1, B1, A2, A3, A4 and C4; B2 an entry cell with the
// equation "A1"; C3 an entry cell without one; A4:B4 joined.
TbSpec cellsSpec()
{
    TbSpec s;
    // Row by row, three to a row, so the last three are A4, B4 and C4.
    s.texts = {"a1", "b1", "", "a2", "", "", "a3", "", "", "a4", "", "c4"};
    // Column, row, equation.
    s.entries = {{1, 1, "A1"}, {2, 2, ""}};
    // Column 0, row 3, then two columns wide and one row high.
    s.joins = {{0, 3, 2, 1}};
    return s;
}

struct TbCells : TbCellTest {
    // Catches the message boxes; an answer has to be queued before the command that asks.
    MsgRecorder boxes;
    void SetUp() override
    {
        TbCellTest::SetUp();
        open(cellsSpec());
    }
    // Copies the fixed head of a cell's extra block. A cell without one fails the check with its
    // position in the message.
    static TbCellExtra extra(int c, int r)
    {
        TbCellExtra x = {};
        EXPECT_TRUE(tbCellExtraHead(static_cast<int16_t>(c), static_cast<int16_t>(r), &x)) << c << "," << r;
        return x;
    }
    // Having an extra block is what makes a cell an entry cell here.
    static bool isEntry(int c, int r) { return tbExtraLength(static_cast<int16_t>(c), static_cast<int16_t>(r)) > 0; }
    // Tells three cases apart: "<no extra>" for an ordinary cell, "" for an entry cell without an
    // equation, and otherwise the equation.
    static std::string equation(int c, int r)
    {
        char eq[600] = "?";
        const unsigned char* x = tbExtraAt(static_cast<int16_t>(c), static_cast<int16_t>(r));
        if (x) tbExtraGetEquation(eq, sizeof eq, x);
        // Both unlocks run whether or not a block was found, and after the text has been copied.
        // From here on x is merely tested for null.
        tbUnlockExtras();
        tbUnlockCells();
        return x ? eq : "<no extra>";
    }
    static void setHead(int c, int r, int16_t type, int16_t focus, int32_t format)
    {
        // Starts from the stored head, so mask, count and bytes stay as they are and an equation
        // in the block survives.
        TbCellExtra x = extra(c, r);
        x.dataType = type;
        x.focus = focus;
        x.displayFormat = format;
        ASSERT_TRUE(tbPutExtraHead(static_cast<int16_t>(c), static_cast<int16_t>(r), x));
    }
    // The function changes the cell in place and must not keep the pointer, since the cells are
    // unlocked right after it.
    static void setCell(int c, int r, const std::function<void(TbCell*)>& f)
    {
        TbCell* x = tbCellAt(static_cast<int16_t>(c), static_cast<int16_t>(r));
        ASSERT_NE(x, nullptr);
        f(x);
        tbUnlockCells();
    }
    // Everything the commands may change: cells, extras and texts.
    static std::string snapshot()
    {
        std::string s;
        const TbHead* h = tbEditHead();
        for (int16_t r = 0; r < h->rows; ++r)
            for (int16_t c = 0; c < h->columns; ++c) {
                const TbCell x = cell(c, r);
                // The raw bytes take in fields that no test names, such as the text offset, so a
                // text that merely moved would show as well.
                s.append(reinterpret_cast<const char*>(&x), sizeof x);
                s += cellText(c, r) + "|";
                const unsigned char* e = tbExtraAt(c, r);
                // The bytes of the whole block are taken, head and entries together.
                if (e) s.append(reinterpret_cast<const char*>(e), static_cast<size_t>(tbExtraLength(c, r)));
                tbUnlockExtras();
                tbUnlockCells();
                s += "#";
            }
        return s;
    }
};

TEST_F(TbCells, WithoutASelectionNothingRunsOrChanges)
{
    tbSelReset();
    const std::string before = snapshot();
    // Ready with a Cancel in case a handler wrongly opens a dialog, which would otherwise wait for
    // input. The check on stepsRun() then shows that it was not needed.
    DialogDriver d({dlgPress(IDCANCEL)});
    const std::vector<std::pair<const char*, std::function<bool()>>> handlers = {
        {"align button", [&] { return tbCellsAlignCmd(view, 421); }},
        {"set align", [&] { return tbCellsSetAlign(view, 2); }},
        {"align dialog", [&] { return tbCellsAlignDlg(view); }},
        {"border", [&] { return tbCellsBorderDlg(view); }},
        {"edit option", [&] { return tbCellsEditOptDlg(view); }},
        {"edit bit", [&] { return tbCellsSetEditBit(view, 1); }},
        {"number", [&] { return tbCellsNumberDlg(view); }},
        {"data type", [&] { return tbCellsDataTypeDlg(view); }},
        {"entry on", [&] { return tbCellsSetEntry(view, kTbEntryOn); }},
        {"entry off", [&] { return tbCellsSetEntry(view, kTbEntryOff); }},
        {"focus", [&] { return tbCellsToggleFocus(view); }},
        {"equation", [&] { return tbCellEquationDlg(view); }},
        {"properties", [&] { return tbCellPropsDlg(view); }},
    };
    for (const auto& h : handlers) EXPECT_FALSE(h.second()) << h.first;
    EXPECT_EQ(d.stepsRun(), 0u);
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(snapshot(), before);
    // Returning false is not enough: the table must not be marked as modified either.
    EXPECT_EQ(tbFake().modified, 0);
}

TEST_F(TbCells, AlignmentButtonsTurnTheFirstCellsWordForEveryCell)
{
    struct Case {
        // The word of B1, the first cell, before the command.
        int16_t anchor;
        int command;
        int16_t expected;
    };
    const Case cases[] = {
        {0x0008, 421, 0x000A}, {0x0012, 420, 0x0010}, {0x0012, 422, 0x0006},
        {0x0001, 423, 0x0011}, {0x0002, 426, 0x0009}, {0x0000, 425, 0x0008},
    };
    for (const Case& k : cases) {
        setCell(1, 0, [&](TbCell* x) { x->align = k.anchor; });
        // C2 starts with a different word. It must end with the same value as B1, which shows that
        // the new word is worked out once from the first cell and not from each cell's own.
        setCell(2, 1, [&](TbCell* x) { x->align = 0x0102; });
        select(1, 0, 2, 1);
        EXPECT_TRUE(tbCellsAlignCmd(view, k.command)) << k.command;
        for (int r = 0; r <= 1; ++r)
            for (int c = 1; c <= 2; ++c) EXPECT_EQ(cell(c, r).align, k.expected) << k.command << " " << c << r;
        EXPECT_EQ(cell(0, 0).align, 0) << k.command;
    }
}

TEST_F(TbCells, AnOpenCellTextOpensAgainWithTheNewAlignment)
{
    select(0, 0, 0, 0);
    // Opens the text of the selected cell, the first of the two opens counted here.
    tbSelToCurCell(view);
    ASSERT_TRUE(tbIsCurCell(0, 0));
    ASSERT_EQ(tbFake().opens, 1);
    EXPECT_TRUE(tbCellsSetAlign(view, 0x0012));
    EXPECT_EQ(tbFake().closes, 1);
    // The open text holds its own copy of the alignment, so it is closed and opened once more to
    // take the new word.
    EXPECT_EQ(tbFake().opens, 2);
    EXPECT_TRUE(tbIsCurCell(0, 0));
    ASSERT_NE(tbFake().obj, nullptr);
    // Locks the text object, hence the gmUnlock below once the word has been read.
    TxFormat* f = txLockFormat(tbFake().obj);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->align, 0x0012);
    gmUnlock(tbFake().obj);
    EXPECT_EQ(cell(0, 0).align, 0x0012);
    // The text must survive being closed and opened again.
    EXPECT_NE(cellText(0, 0).find("a1"), std::string::npos);
}

TEST_F(TbCells, TheAlignDialogStartsFromTheFirstCellAndCancelKeepsAll)
{
    // 0x0008 has to come up in the dialog as Middle and Left.
    setCell(0, 0, [](TbCell* x) { x->align = 0x0008; });
    select(0, 0, 1, 1);
    const std::string before = snapshot();
    {
        DialogDriver d({dlgPress(IDCANCEL)});
        EXPECT_FALSE(tbCellsAlignDlg(view));
        ASSERT_EQ(d.stepsRun(), 1u);
        EXPECT_EQ(d.seen(0).before.caption, "Cell Align");
        EXPECT_EQ(d.seen(0).before.at(kAlnMiddle).checked, 1);
        EXPECT_EQ(d.seen(0).before.at(kAlnLeft).checked, 1);
    }
    EXPECT_EQ(snapshot(), before);
    DialogDriver d({DlgStep().command(kAlnRight, BN_CLICKED).command(kAlnBottom, BN_CLICKED).press(IDOK)});
    EXPECT_TRUE(tbCellsAlignDlg(view));
    // Right gives 0x02 and Bottom 0x10, together 0x12, in all four cells whatever they held
    // before.
    for (int r = 0; r <= 1; ++r)
        for (int c = 0; c <= 1; ++c) EXPECT_EQ(cell(c, r).align, 0x12) << c << r;
    EXPECT_EQ(cell(2, 0).align, 0);
    EXPECT_GT(tbFake().modified, 0);
}

TEST_F(TbCells, TheBorderDialogGivesEveryCellTheWord)
{
    // B4 gets a word of its own to show that it is not the one the dialog starts from.
    setCell(1, 3, [](TbCell* x) { x->border = 0x030F; });
    select(1, 3, 2, 3);   // B4:C4, over the join A4:C4
    const std::string before = snapshot();
    {
        // Button 998 leaves the dialog without a change; 999 below accepts it.
        DialogDriver d({dlgPress(998)});
        EXPECT_FALSE(tbCellsBorderDlg(view));
    }
    EXPECT_EQ(snapshot(), before);
    // The first cell is A4, border 0; the covered B4 changes too.
    DialogDriver d({DlgStep()
                                .check(kCsLeftBox)
                                .command(kCsLeftBox, BN_CLICKED)
                                .check(kCsBottomBox)
                                .command(kCsBottomBox, BN_CLICKED)
                                .press(999)});
    EXPECT_TRUE(tbCellsBorderDlg(view));
    // Left and bottom on top of A4's 0 make 0x0009. Had the dialog started from B4's 0x030F, other
    // bits would be left over.
    for (int c = 0; c <= 2; ++c) EXPECT_EQ(cell(c, 3).border, 0x0009) << c;
    EXPECT_EQ(cell(0, 2).border, 0);
}

TEST_F(TbCells, TheEditOptionKeepsNumericEntryCellsSingleLine)
{
    setHead(1, 1, 5, 1, 1);   // B2: long integer
    select(0, 1, 2, 1);
    {
        DialogDriver d({dlgPress(IDCANCEL)});
        EXPECT_FALSE(tbCellsEditOptDlg(view));
    }
    // 537 is 0x0219, the word these cells start with.
    EXPECT_EQ(cell(0, 1).editOpts, 537);
    DialogDriver d({DlgStep().check(kEoSelectAll).press(IDOK)});
    EXPECT_TRUE(tbCellsEditOptDlg(view));
    EXPECT_EQ(d.seen(0).before.at(kEoMultiline).checked, 1);
    // Select All adds 0x40 to 0x0219, which gives 0x0259.
    EXPECT_EQ(cell(0, 1).editOpts, 0x259);
    EXPECT_EQ(cell(2, 1).editOpts, 0x259);
    // The same 0x0259 adjusted for the numeric type: 0x09 is taken out and 0x20 added, which gives
    // 0x0270.
    EXPECT_EQ(cell(1, 1).editOpts, 0x270);
    EXPECT_EQ(cell(0, 0).editOpts, 537);
}

TEST_F(TbCells, BitFifteenIsSetAndClearedOnce)
{
    select(0, 0, 1, 0);
    EXPECT_TRUE(tbCellsSetEditBit(view, 1));
    // 0x0219 with 0x8000 added. Bit 15 is the sign bit of a 16-bit word, so the value is compared
    // as unsigned.
    EXPECT_EQ(static_cast<uint16_t>(cell(0, 0).editOpts), 0x8219);
    EXPECT_EQ(static_cast<uint16_t>(cell(1, 0).editOpts), 0x8219);
    EXPECT_EQ(cell(2, 0).editOpts, 537);
    // Setting the bit again changes nothing, and the command reports that with false.
    EXPECT_FALSE(tbCellsSetEditBit(view, 1));
    EXPECT_TRUE(tbCellsSetEditBit(view, 0));
    EXPECT_EQ(cell(0, 0).editOpts, 537);
    EXPECT_FALSE(tbCellsSetEditBit(view, 0));
}

TEST_F(TbCells, EntryOnAsksOnceAndCancelKeepsEverything)
{
    select(0, 0, 1, 1);
    const std::string before = snapshot();
    boxes.answer(IDCANCEL);
    EXPECT_FALSE(tbCellsSetEntry(view, kTbEntryOn));
    // One question for the whole range, although A1, B1 and A2 each have a text.
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, kClearQuestion);
    // The type word packs buttons and icon together, so each part is masked out and compared
    // alone.
    EXPECT_EQ(boxes.last().type & MB_TYPEMASK, static_cast<unsigned>(MB_OKCANCEL));
    EXPECT_EQ(boxes.last().type & MB_ICONMASK, static_cast<unsigned>(MB_ICONQUESTION));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(tbFake().modified, 0);
}

TEST_F(TbCells, EntryOnClearsTheTextsAndKeepsExistingEntryCells)
{
    select(0, 0, 1, 1);
    // No answer is queued here, and the recorder's own reply lets the command go on.
    EXPECT_TRUE(tbCellsSetEntry(view, kTbEntryOn));
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, kClearQuestion);
    // A1, B1 and A2, the cells of the range that were not entry cells yet.
    for (const auto& p : std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {0, 1}}) {
        EXPECT_EQ(cellText(p.first, p.second), "<none>");
        // A block without entries is just its head of 16 bytes.
        EXPECT_EQ(tbExtraLength(static_cast<int16_t>(p.first), static_cast<int16_t>(p.second)), 16);
        const TbCellExtra x = extra(p.first, p.second);
        EXPECT_EQ(x.dataType, 3);
        EXPECT_EQ(x.focus, 1);
        EXPECT_EQ(x.displayFormat, 0);
        EXPECT_EQ(x.mask, 0u);
        EXPECT_EQ(x.count, 0);
        EXPECT_EQ(x.bytes, 0);
        // Down from 537 by one: bit 0 is cleared when the cell becomes an entry cell.
        EXPECT_EQ(cell(p.first, p.second).editOpts, 536);
    }
    // B2 was an entry cell: its type and equation stay.
    EXPECT_EQ(extra(1, 1).dataType, 14);
    EXPECT_EQ(equation(1, 1), "A1");
    EXPECT_EQ(cell(1, 1).editOpts, 537);
    // Outside the range nothing changed.
    EXPECT_EQ(cellText(0, 2), "a3");
    EXPECT_FALSE(isEntry(2, 0));
    EXPECT_GT(tbFake().modified, 0);
    // A range without texts asks nothing.
    select(2, 0, 2, 1);
    // C1 and C2 hold no text, so the count of boxes stays at the one from before.
    EXPECT_TRUE(tbCellsSetEntry(view, kTbEntryOn));
    EXPECT_EQ(boxes.count(), 1u);
    EXPECT_TRUE(isEntry(2, 0));
}

TEST_F(TbCells, EntryOnOverAJoinSkipsTheCoveredCell)
{
    select(1, 3, 1, 3);   // B4, covered by A4
    EXPECT_TRUE(tbCellsSetEntry(view, kTbEntryOn));
    EXPECT_EQ(boxes.count(), 1u);
    // Selecting the covered cell reaches A4, the cell that owns the join, and the extra block goes
    // there.
    EXPECT_TRUE(isEntry(0, 3));
    EXPECT_EQ(cellText(0, 3), "<none>");
    EXPECT_FALSE(isEntry(1, 3));
    // -2 in the text offset marks B4 as covered; turning A4 into an entry cell must not disturb
    // it.
    EXPECT_EQ(cell(1, 3).textOffset, -2);
    // C4 is in the same row but outside the join, so its text stays.
    EXPECT_EQ(cellText(2, 3), "c4");
    EXPECT_EQ(cellText(0, 2), "a3");
}

TEST_F(TbCells, EntryOffDropsTheExtrasAndRestoresTheDefaultWord)
{
    // A word other than the default, so that the 537 expected below can come only from the
    // command.
    setCell(1, 1, [](TbCell* x) { x->editOpts = 0x30; });
    setCell(2, 2, [](TbCell* x) { x->editOpts = 0x30; });
    select(1, 1, 2, 2);
    EXPECT_TRUE(tbCellsSetEntry(view, kTbEntryOff));
    EXPECT_FALSE(isEntry(1, 1));
    EXPECT_FALSE(isEntry(2, 2));
    // B2 and C3 were the table's only entry cells, so nothing may be left in the pool.
    EXPECT_EQ(tbExtraPoolLength(), 0);
    EXPECT_EQ(cell(1, 1).editOpts, 537);
    EXPECT_EQ(cell(2, 2).editOpts, 537);
    EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(TbCells, EntryOffIsRefusedWhileACellTextIsOpen)
{
    select(0, 0, 0, 0);
    tbSelToCurCell(view);
    ASSERT_TRUE(tbHasCurCell());
    // The open text is in A1, outside this range, and the command is refused all the same.
    select(1, 1, 2, 2);
    EXPECT_FALSE(tbCellsSetEntry(view, kTbEntryOff));
    EXPECT_TRUE(isEntry(1, 1));
}

TEST_F(TbCells, DataTypeLeavesEquationCellsAtSeven)
{
    setHead(2, 2, 3, 1, 0);
    // B2 has the equation, C3 has none; the two must come out of the same choice with different
    // types.
    setHead(1, 1, 14, 1, 0);
    select(1, 1, 2, 2);   // B2 with its equation is the first cell
    {
        DialogDriver d({dlgPress(IDCANCEL)});
        EXPECT_FALSE(tbCellsDataTypeDlg(view));
        ASSERT_EQ(d.stepsRun(), 1u);
        EXPECT_EQ(d.seen(0).before.caption, "Cell DataType");
        EXPECT_EQ(d.seen(0).before.text(kDtTypeCombo), "QZ Text");
    }
    EXPECT_EQ(extra(2, 2).dataType, 3);
    DialogDriver d({DlgStep().selectText(kDtTypeCombo, "Long Integer").press(IDOK)});
    EXPECT_TRUE(tbCellsDataTypeDlg(view));
    // "Long Integer" is type 5, as C3 shows below, but a cell with an equation is given 7.
    EXPECT_EQ(extra(1, 1).dataType, 7);
    EXPECT_EQ(extra(1, 1).displayFormat, 0);
    // 0x0219 without 0x09 and with 0x20, the same adjustment for a numeric type as in the edit
    // option test.
    EXPECT_EQ(cell(1, 1).editOpts, 0x230);
    EXPECT_EQ(extra(2, 2).dataType, 5);
    // The new type brings its default format: 1 for type 5, while B2 with type 7 has 0.
    EXPECT_EQ(extra(2, 2).displayFormat, 1);
    EXPECT_EQ(cell(2, 2).editOpts, 0x230);
    // Ordinary cells of the range stay ordinary.
    EXPECT_FALSE(isEntry(2, 1));
    EXPECT_EQ(cell(2, 1).editOpts, 537);
}

TEST_F(TbCells, SetDataTypeKeepsTheFormatOfAnUnchangedType)
{
    setHead(2, 2, 7, 1, 0x0403);
    // A copy of the cell serves as both corners of the range, so this function works without a
    // selection.
    const TbCell a = cell(2, 2);
    // The same type: only the edit word is adjusted for it.
    EXPECT_TRUE(tbCellsSetDataType(&a, &a, 7));
    EXPECT_EQ(extra(2, 2).displayFormat, 0x0403);
    EXPECT_EQ(cell(2, 2).editOpts, 0x230);
    // The word was adjusted by the first call, so the second finds nothing to do and returns
    // false.
    EXPECT_FALSE(tbCellsSetDataType(&a, &a, 7));
    // Text: its default format, the word left alone.
    EXPECT_TRUE(tbCellsSetDataType(&a, &a, 3));
    EXPECT_EQ(extra(2, 2).dataType, 3);
    // A real change of type drops the old 0x0403.
    EXPECT_EQ(extra(2, 2).displayFormat, 0);
    EXPECT_EQ(cell(2, 2).editOpts, 0x230);
    // Cells without an extra block are not touched.
    const TbCell b = cell(0, 0);
    EXPECT_FALSE(tbCellsSetDataType(&b, &b, 5));
    EXPECT_FALSE(isEntry(0, 0));
    EXPECT_EQ(cell(0, 0).editOpts, 537);
}

TEST_F(TbCells, TheNumberFormatGoesToEveryEntryCell)
{
    setHead(1, 1, 7, 1, 0x0203);
    setHead(2, 2, 3, 1, 0);
    select(1, 1, 2, 2);
    {
        DialogDriver d({dlgPress(IDCANCEL)});
        EXPECT_FALSE(tbCellsNumberDlg(view));
        ASSERT_EQ(d.stepsRun(), 1u);
        // The decimals are the high byte of the format: 0x0203 shows 2. Entering 4 makes it
        // 0x0403, with the low byte 3 kept.
        EXPECT_EQ(d.seen(0).before.text(kFmtDecimals), "2");
    }
    EXPECT_EQ(extra(2, 2).displayFormat, 0);
    DialogDriver d({dlgSetPress(kFmtDecimals, "4", IDOK)});
    EXPECT_TRUE(tbCellsNumberDlg(view));
    EXPECT_EQ(extra(1, 1).displayFormat, 0x0403);
    // C3 is given the format as well, although its type is 3 and not a number type.
    EXPECT_EQ(extra(2, 2).displayFormat, 0x0403);
    // Writing the format into the head must leave the equation behind it alone.
    EXPECT_EQ(equation(1, 1), "A1");
    EXPECT_FALSE(isEntry(1, 2));
}

TEST_F(TbCells, SetFocusTogglesAndEquationCellsStayTwo)
{
    struct Case {
        int16_t b2, c3;           // focus flags before (B2 has an equation)
        // What tbCellsFocusState gives before the toggle: 2 as soon as one of the two cells has 2,
        // otherwise 1.
        int16_t state;
        int16_t b2After, c3After;
    };
    const Case cases[] = {
        {1, 1, 1, 2, 2}, {2, 2, 2, 2, 1}, {0, 2, 2, 2, 1}, {0, 0, 1, 2, 2}, {2, 1, 2, 2, 1},
    };
    for (const Case& k : cases) {
        setHead(1, 1, 7, k.b2, 0);
        setHead(2, 2, 3, k.c3, 0);
        const TbCell a = cell(1, 1), e = cell(2, 2);
        EXPECT_EQ(tbCellsFocusState(&a, &e), k.state) << k.b2 << k.c3;
        select(1, 1, 2, 2);
        // The state decides the direction for the whole range: from 1 the cells go to 2, from 2 to
        // 1. With flags 0 and 2 the state is 2, so C3 goes to 1 while B2 goes to 2 because of its
        // equation.
        EXPECT_TRUE(tbCellsToggleFocus(view));
        EXPECT_EQ(extra(1, 1).focus, k.b2After) << k.b2 << k.c3;
        EXPECT_EQ(extra(2, 2).focus, k.c3After) << k.b2 << k.c3;
    }
    // Without entry cells the state is 1.
    const TbCell a = cell(0, 0), e = cell(2, 0);
    EXPECT_EQ(tbCellsFocusState(&a, &e), 1);
}

TEST_F(TbCells, AnEquationMakesAPlainCellAComputedEntryCell)
{
    select(2, 1, 2, 1);   // C2
    {
        DialogDriver d({dlgPress(IDCANCEL)});
        EXPECT_FALSE(tbCellEquationDlg(view));
        ASSERT_EQ(d.stepsRun(), 1u);
        EXPECT_EQ(d.seen(0).before.caption, "Enter Equation");
    }
    // The block is made on OK, so a cancelled dialog leaves C2 an ordinary cell.
    EXPECT_FALSE(isEntry(2, 1));
    DialogDriver d({dlgSetPress(kEqText, "B1+B2", IDOK)});
    EXPECT_TRUE(tbCellEquationDlg(view));
    ASSERT_TRUE(isEntry(2, 1));
    EXPECT_EQ(equation(2, 1), "B1+B2");
    const TbCellExtra x = extra(2, 1);
    EXPECT_EQ(x.dataType, 7);
    EXPECT_EQ(x.mask, 4u);
    // The equation is the one entry of the new block.
    EXPECT_EQ(x.count, 1);
    EXPECT_EQ(x.bytes, 12);
    // The 16 bytes of the head and the 12 of the entry.
    EXPECT_EQ(tbExtraLength(2, 1), 28);
    EXPECT_GT(tbFake().modified, 0);
}

TEST_F(TbCells, TheEquationOfAnEntryCellIsReplaced)
{
    select(1, 1, 2, 2);   // B2 first
    DialogDriver d({dlgSetPress(kEqText, "C4*2", IDOK)});
    EXPECT_TRUE(tbCellEquationDlg(view));
    // The recorded state has the text as the step set it, not the "A1" that the cell held.
    EXPECT_EQ(d.seen(0).before.text(kEqText), "C4*2");
    EXPECT_EQ(equation(1, 1), "C4*2");
    EXPECT_EQ(extra(1, 1).dataType, 7);
    // C3 is in the selection too, but the equation goes to the first cell alone.
    EXPECT_EQ(equation(2, 2), "");
}

TEST_F(TbCells, AllPropertiesRebuildTheExtraBlock)
{
    setHead(1, 1, 14, 1, 0);
    select(1, 1, 1, 1);
    const std::string before = snapshot();
    {
        // Button 2 cancels and button 1 accepts.
        DialogDriver d({dlgPress(2)});
        EXPECT_FALSE(tbCellPropsDlg(view));
        ASSERT_EQ(d.stepsRun(), 1u);
        EXPECT_EQ(d.seen(0).before.caption, "Entry Cell");
        // Control 126 is the equation box, checked because B2 has an equation.
        EXPECT_EQ(d.seen(0).before.at(126).checked, 1);
    }
    EXPECT_EQ(snapshot(), before);
    // The equation box cleared: the block loses its entry.
    DialogDriver d({DlgStep().check(126, false).press(1)});
    EXPECT_TRUE(tbCellPropsDlg(view));
    // Without its entry the block shrinks to the bare head, but B2 is still an entry cell.
    EXPECT_EQ(tbExtraLength(1, 1), 16);
    const TbCellExtra x = extra(1, 1);
    EXPECT_EQ(x.mask, 0u);
    EXPECT_EQ(x.count, 0);
    EXPECT_EQ(x.bytes, 0);
    EXPECT_EQ(x.dataType, 14);
    EXPECT_EQ(equation(1, 1), "");
    // The other entry cell's block moved down with the pool.
    EXPECT_TRUE(isEntry(2, 2));
    // C3's block has to be found at its new place with its head intact.
    EXPECT_EQ(extra(2, 2).dataType, 14);
}

TEST_F(TbCells, SpellCheckVisitsTheTextsAndKeepsTheSelection)
{
    // No word list lies beside the tests: every check says so and checks
    // nothing.
    MsgRecorder boxes;
    select(0, 0, 2, 1);
    EXPECT_FALSE(tbSpellCells(view));
    ASSERT_GT(boxes.count(), 0u);
    for (const RecordedBox& b : boxes.boxes())
        EXPECT_EQ("No word list is installed, so spelling cannot be checked.", b.text);
    // The check moves through the cells by opening them, so the selection has to be put back at
    // the end.
    EXPECT_EQ(range(), (std::vector<int>{0, 0, 2, 1}));
    // The texts were opened one after the other: the last stays open.
    EXPECT_TRUE(tbIsCurCell(0, 1));
    // A1 was opened and closed on the way and must still have its text.
    EXPECT_NE(cellText(0, 0).find("a1"), std::string::npos);
}
}  // namespace
