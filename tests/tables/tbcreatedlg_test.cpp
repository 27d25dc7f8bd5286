// The Create Table dialog on its own: what it shows, the spins, the order
// of the checks on OK with their exact texts, and values handed back only
// on OK.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include "tables/tbcreatedlg.h"
#include "tables/tbhooks.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

namespace {
// The control numbers the dialog must use. OK and Cancel have their own, 999 and 998; the tests
// further down also press the standard 1 and 2.
enum {
    kName = 99, kHdrRow = 111, kColumns = 120, kColumnsSpin = 121, kHdrCol = 132, kRows = 140, kRowsSpin = 141,
    kMedium = 200, kRowDividers = 201, kColDividers = 210, kAltRow = 300, kAltColour = 301, kFirstRow = 303,
    kFirstRowSpin = 304, kCreateOk = 999, kCreateCancel = 998,
};

// The texts are compared character for character, double spaces included. The 10 in this one and
// the next is the suggested maximum from createSample, so they fit only tests that leave maxCols
// and maxRows at 10.
const char kColsQuestion10[] =
    "Too many columns for the current frame.  Text will not fit in cell. Suggested maximum is 10.  Revise your "
    "selection?";
const char kRowsQuestion10[] =
    "Too many rows for the current frame.  Text will not fit in cell.  Suggested maximum is 10.  Revise your "
    "selection?";
const char kCellsWarning[] =
    "The maximun number of cells allowed in any table is 1600.  You must revise the number of columns or the "
    "number of rows";

// A valid starting point: 4 columns and 3 rows lie below the maxima of 10, so OK raises no
// question until a test changes something. What is not set, such as medium and altRow, is false.
TbCreateValues createSample()
{
    TbCreateValues v = {};
    strcpy(v.name, "Table001");
    v.hdrCol = true;
    v.hdrRow = true;
    v.altColour = RGB(10, 20, 30);
    // Counted from 0, while the dialog's field counts from 1: this row is shown as "2".
    v.altFirstRow = 1;
    v.colDividers = true;
    v.rowDividers = true;
    v.columns = 4;
    v.rows = 3;
    v.maxCols = 10;
    v.maxRows = 10;
    return v;
}

// The id of the control that has the focus in the open dialog.
DlgStep noteFocus(int* id)
{
    // The id is stored when the step runs, so the variable must live as long as the dialog. Used
    // as a second step, it tells where the focus went after the first OK was refused.
    return DlgStep().run([id](HWND) { *id = GetDlgCtrlID(GetFocus()); });
}

// Counts are rounded down and kept within 1 to 128. A width of 2000 gives 10 columns and 1999 only
// 9; empty or inverted rectangles give 1, and 60000 units stop at 128. An average width or line
// height of zero or less still gives a usable count.
TEST(TbCreateDlg, TheSuggestedMaximaFitTheRectangle)
{
    const struct {
        PageRect r;
        int32_t avg, line;
        int16_t cols, rows;
    } cases[] = {
        {{0, 0, 2000, 1000}, 40, 240, 10, 2},
        {{100, 100, 2099, 1099}, 40, 240, 9, 2},
        {{0, 0, 100, 100}, 40, 240, 1, 1},
        {{0, 0, 0, 0}, 40, 240, 1, 1},
        {{500, 500, 0, 0}, 40, 240, 1, 1},
        {{0, 0, 60000, 60000}, 40, 240, 128, 128},
        {{0, 0, 1600, 1600}, 0, 0, 10, 10},
        {{0, 0, 1600, 1600}, -500, -500, 10, 10},
    };
    for (const auto& k : cases) {
        // Starting at -1, an impossible result, makes an output that was not written show up.
        int16_t cols = -1, rows = -1;
        tbSuggestMax(&k.r, k.avg, k.line, &cols, &rows);
        EXPECT_EQ(cols, k.cols) << k.r.right;
        EXPECT_EQ(rows, k.rows) << k.r.bottom;
    }
}

TEST(TbCreateDlg, ItShowsTheValuesItIsGiven)
{
    TbCreateValues v = createSample();
    // The two header boxes get different values, and so do the two divider boxes below, so a
    // mix-up within a pair would be noticed.
    v.hdrRow = false;
    v.medium = true;
    v.rowDividers = false;
    DialogDriver d({dlgPress(kCreateCancel)});
    EXPECT_EQ(tbCreateDlg(nullptr, nullptr, &v), 0);
    const DlgSnapshot& s = d.seen(0).before;
    EXPECT_EQ(s.caption, "Create Table");
    EXPECT_EQ(s.text(kName), "Table001");
    EXPECT_EQ(s.at(kHdrCol).checked, 1);
    EXPECT_EQ(s.at(kHdrRow).checked, 0);
    EXPECT_EQ(s.at(kMedium).checked, 1);
    EXPECT_EQ(s.at(kColDividers).checked, 1);
    EXPECT_EQ(s.at(kRowDividers).checked, 0);
    EXPECT_EQ(s.at(kAltRow).checked, 0);
    EXPECT_EQ(s.text(kColumns), "4");
    EXPECT_EQ(s.text(kRows), "3");
    // The stored row 1, counted from 0, appears as 2.
    EXPECT_EQ(s.text(kFirstRow), "2");
    // Alternate rows are off in the sample, which disables the colour button, the row field and
    // its spin.
    EXPECT_FALSE(s.at(kAltColour).enabled);
    EXPECT_FALSE(s.at(kFirstRow).enabled);
    EXPECT_FALSE(s.at(kFirstRowSpin).enabled);
}

TEST(TbCreateDlg, TheAlternateRowBoxEnablesItsControls)
{
    TbCreateValues v = createSample();
    // The box is checked and then BN_CLICKED is sent, the notification on which the dialog enables
    // the controls. The snapshot read below is taken after these two and before the press.
    DialogDriver d({DlgStep().check(kAltRow).command(kAltRow, BN_CLICKED).press(kCreateCancel)});
    EXPECT_EQ(tbCreateDlg(nullptr, nullptr, &v), 0);
    const DlgSnapshot& s = d.seen(0).before;
    EXPECT_TRUE(s.at(kAltColour).enabled);
    EXPECT_TRUE(s.at(kFirstRow).enabled);
    EXPECT_TRUE(s.at(kFirstRowSpin).enabled);
}

// SB_LINEUP counts up and SB_LINEDOWN down, each wrapping at the end of the range. Columns run
// from 1 to maxCols (7 here), rows from 1 to maxRows (5), and the first row from 1 to a fixed 24.
TEST(TbCreateDlg, TheSpinsWrapAtTheSuggestedMaximaAnd24)
{
    const struct {
        int edit, spin;
        const char* start;
        int code;
        const char* after;
    } cases[] = {
        {kColumns, kColumnsSpin, "7", SB_LINEUP, "1"},
        {kColumns, kColumnsSpin, "1", SB_LINEDOWN, "7"},
        {kColumns, kColumnsSpin, "3", SB_LINEUP, "4"},
        {kRows, kRowsSpin, "5", SB_LINEUP, "1"},
        {kRows, kRowsSpin, "1", SB_LINEDOWN, "5"},
        {kFirstRow, kFirstRowSpin, "24", SB_LINEUP, "1"},
        {kFirstRow, kFirstRowSpin, "1", SB_LINEDOWN, "24"},
    };
    for (const auto& k : cases) {
        TbCreateValues v = createSample();
        v.maxCols = 7;
        v.maxRows = 5;
        // Otherwise the first-row field and its spin would be disabled.
        v.altRow = true;
        char text[16] = "";
        const int edit = k.edit;
        // The text is read inside a step because the controls are gone once tbCreateDlg returns.
        DialogDriver d({DlgStep()
                            .set(k.edit, k.start)
                            .scroll(k.spin, k.code)
                            .run([&text, edit](HWND dlg) { GetDlgItemTextA(dlg, edit, text, sizeof text); })
                            .press(kCreateCancel)});
        EXPECT_EQ(tbCreateDlg(nullptr, nullptr, &v), 0);
        EXPECT_STREQ(text, k.after) << k.edit << " " << k.start;
    }
}

TEST(TbCreateDlg, OkHandsBackTheChoicesAndCancelKeepsTheCallersValues)
{
    MsgRecorder boxes;
    TbCreateValues v = createSample();
    // One set of changes serves both runs. Each run presses its button on a copy, so the press for
    // Cancel does not end up in the run for OK.
    const DlgStep change = DlgStep()
                               .set(kName, "Prices")
                               .check(kHdrCol, false)
                               .check(kMedium)
                               .check(kRowDividers, false)
                               .check(kAltRow)
                               .set(kColumns, "6")
                               .set(kRows, "8")
                               .set(kFirstRow, "3");
    {
        DialogDriver d({DlgStep(change).press(kCreateCancel)});
        EXPECT_EQ(tbCreateDlg(nullptr, nullptr, &v), 0);
    }
    // All edits were made in the dialog, yet after Cancel the caller's struct still holds the
    // sample.
    EXPECT_STREQ(v.name, "Table001");
    EXPECT_TRUE(v.hdrCol);
    EXPECT_EQ(v.columns, 4);
    EXPECT_EQ(v.rows, 3);
    EXPECT_FALSE(v.altRow);
    {
        DialogDriver d({DlgStep(change).press(kCreateOk)});
        EXPECT_NE(tbCreateDlg(nullptr, nullptr, &v), 0);
    }
    // 6 columns and 8 rows stay within the suggested 10, so nothing is asked.
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_STREQ(v.name, "Prices");
    EXPECT_FALSE(v.hdrCol);
    EXPECT_TRUE(v.hdrRow);
    EXPECT_TRUE(v.medium);
    EXPECT_TRUE(v.colDividers);
    EXPECT_FALSE(v.rowDividers);
    EXPECT_TRUE(v.altRow);
    // The 3 typed in the field is stored as 2, counted from 0.
    EXPECT_EQ(v.altFirstRow, 2);
    EXPECT_EQ(v.columns, 6);
    EXPECT_EQ(v.rows, 8);
}

// Most rows hold a second mistake in a later field, which shows the order: the name, then the
// columns as a number and above 0, then the rows likewise, and last the limit of 128. An empty
// name passes, and "-3" counts as no integer rather than as too small. 1 by 1600 is exactly 1600
// cells, so there the row limit answers, not the cell limit.
TEST(TbCreateDlg, OkChecksTheFieldsInOrderWithTheirTexts)
{
    const struct {
        const char* name;
        const char* cols;
        const char* rows;
        const char* text;
        int field;
    } cases[] = {
        {"1st", "0", "0", "Field name contains invalid characters. Want help?", kName},
        {"", "", "0", "Must be an integer", kColumns},
        {"", "x", "0", "Must be an integer", kColumns},
        {"", "-3", "0", "Must be an integer", kColumns},
        {"", "0", "x", "Number of columnes must be greater than 0", kColumns},
        {"", "2", "2.5", "Must be an integer", kRows},
        {"", "2", "0", "Number of rows must be greater than 0", kRows},
        {"", "129", "1", "A table can have at most 128 columns.", kColumns},
        {"", "1", "129", "A table can have at most 128 rows.", kRows},
        {"", "1", "1600", "A table can have at most 128 rows.", kRows},
    };
    for (const auto& k : cases) {
        MsgRecorder boxes;
        TbCreateValues v = createSample();
        // Raised from 10 so that the questions about the suggested maximum do not mix with the
        // messages tested here.
        v.maxCols = 128;
        v.maxRows = 128;
        int focus = 0;
        // The refused OK leaves the dialog open for the second step, which notes the focus and
        // then cancels.
        DialogDriver d({DlgStep().set(kName, k.name).set(kColumns, k.cols).set(kRows, k.rows).press(kCreateOk),
                        noteFocus(&focus).press(kCreateCancel)});
        EXPECT_EQ(tbCreateDlg(nullptr, nullptr, &v), 0) << k.text;
        ASSERT_EQ(boxes.count(), 1u) << k.text;
        EXPECT_EQ(boxes.last().text, k.text);
        EXPECT_TRUE(d.seen(0).after.open) << k.text;
        EXPECT_EQ(focus, k.field) << k.text;
        EXPECT_EQ(v.columns, 4);
    }
}

// 40 times 40 is exactly the 1600 cells allowed, so only the suggested maxima of 10 are in the
// way. No means not revising the selection, and with both questions answered so, OK goes through.
TEST(TbCreateDlg, FortyByFortyIsAcceptedOnceTheQuestionIsAnsweredNo)
{
    MsgRecorder boxes;
    boxes.answer(IDNO);
    boxes.answer(IDNO);
    TbCreateValues v = createSample();
    DialogDriver d({DlgStep().set(kColumns, "40").set(kRows, "40").press(kCreateOk)});
    EXPECT_NE(tbCreateDlg(nullptr, nullptr, &v), 0);
    ASSERT_EQ(boxes.count(), 2u);
    EXPECT_EQ(boxes.boxes()[0].text, kColsQuestion10);
    // In a message box type the bits 0xF0 choose the icon and the bits 0x0F the buttons.
    EXPECT_EQ(boxes.boxes()[0].type & 0xF0u, static_cast<unsigned>(MB_ICONQUESTION));
    EXPECT_EQ(boxes.boxes()[0].type & 0x0Fu, static_cast<unsigned>(MB_YESNO));
    EXPECT_EQ(boxes.boxes()[1].text, kRowsQuestion10);
    EXPECT_EQ(v.columns, 40);
    EXPECT_EQ(v.rows, 40);
}

// 41 times 40 is 1640, over the limit of 1600, though each count alone is under 128. This is a
// warning, not a question: the focus goes to the columns, and the dialog closes only once 40 is
// entered.
TEST(TbCreateDlg, FortyOneByFortyGivesTheCellWarningAndStaysOpen)
{
    MsgRecorder boxes;
    TbCreateValues v = createSample();
    v.maxCols = 128;
    v.maxRows = 128;
    int focus = 0;
    DialogDriver d({DlgStep().set(kColumns, "41").set(kRows, "40").press(kCreateOk), noteFocus(&focus).set(kColumns, "40").press(kCreateOk)});
    EXPECT_NE(tbCreateDlg(nullptr, nullptr, &v), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, kCellsWarning);
    EXPECT_TRUE(d.seen(0).after.open);
    EXPECT_EQ(focus, kColumns);
    EXPECT_EQ(v.columns, 40);
    EXPECT_EQ(v.rows, 40);
}

TEST(TbCreateDlg, NoToTheColumnsQuestionStillChecksTheRows)
{
    MsgRecorder boxes;
    boxes.answer(IDNO);
    boxes.answer(IDYES);
    TbCreateValues v = createSample();
    int focus = 0;
    // Both counts exceed 10, so both questions come. The second step lowers the rows alone, and
    // the 12 columns are asked about once more.
    DialogDriver d({DlgStep().set(kColumns, "12").set(kRows, "11").press(kCreateOk),
                    noteFocus(&focus).set(kRows, "10").press(kCreateOk)});
    EXPECT_NE(tbCreateDlg(nullptr, nullptr, &v), 0);
    // No to the columns, Yes (revise) to the rows; then only the columns are
    // questioned again and answered with the default button.
    ASSERT_EQ(boxes.count(), 3u);
    EXPECT_EQ(boxes.boxes()[0].text, kColsQuestion10);
    EXPECT_EQ(boxes.boxes()[1].text, kRowsQuestion10);
    EXPECT_EQ(boxes.boxes()[2].text, kColsQuestion10);
    EXPECT_EQ(focus, kRows);
    EXPECT_EQ(v.columns, 12);
    EXPECT_EQ(v.rows, 10);
}

// Yes ends the checks at once: the 40 rows are too many as well, but their question does not
// appear. The second step enters 10 and 10, which equal the maxima and pass without a question.
TEST(TbCreateDlg, YesToTheColumnsQuestionKeepsTheDialogOpenAtTheColumns)
{
    MsgRecorder boxes;
    boxes.answer(IDYES);
    TbCreateValues v = createSample();
    int focus = 0;
    DialogDriver d({DlgStep().set(kColumns, "11").set(kRows, "40").press(kCreateOk), noteFocus(&focus).set(kColumns, "10").set(kRows, "10").press(kCreateOk)});
    EXPECT_NE(tbCreateDlg(nullptr, nullptr, &v), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, kColsQuestion10);
    EXPECT_EQ(focus, kColumns);
    EXPECT_EQ(v.columns, 10);
    EXPECT_EQ(v.rows, 10);
}

TEST(TbCreateDlg, TheFirstRowMustBeARowNumberWithoutAMessage)
{
    MsgRecorder boxes;
    TbCreateValues v = createSample();
    v.altRow = true;
    int focus = 0;
    // A first row that is no number keeps the dialog open and moves the focus there, with no box
    // shown. The second step presses 1, the standard OK id, which is accepted like 999.
    DialogDriver d({dlgSetPress(kFirstRow, "two", kCreateOk), noteFocus(&focus).set(kFirstRow, "5").press(1)});
    EXPECT_NE(tbCreateDlg(nullptr, nullptr, &v), 0);
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(focus, kFirstRow);
    EXPECT_EQ(v.altFirstRow, 4);

    // Off, the disabled field cannot be mended and is not read.
    v.altRow = false;
    DialogDriver off({dlgSetPress(kFirstRow, "two", kCreateOk)});
    EXPECT_NE(tbCreateDlg(nullptr, nullptr, &v), 0);
    // Still the 4 stored by the first run, as "two" was not read.
    EXPECT_EQ(v.altFirstRow, 4);
}

// The picked colour stays inside the dialog until OK. Cancel by 998 and by the standard id 2 both
// drop it, and OK by id 1 hands it over.
TEST(TbCreateDlg, TheColourButtonPicksThroughTheHook)
{
    // The hooks are global to the program, so the earlier set is put back at the end.
    TbViewHooks saved = tbGetViewHooks();
    // Static, so that the hook, a lambda without captures, can write to it.
    static std::string title;
    TbViewHooks h = {};
    h.pickColor = [](HWND, const char* t, COLORREF* c) {
        title = t;
        *c = RGB(90, 80, 70);
        // Tells the dialog that a colour was chosen.
        return 1;
    };
    tbSetViewHooks(&h);
    TbCreateValues v = createSample();
    v.altRow = true;
    {
        DialogDriver d({dlgPress(kAltColour), dlgPress(kCreateCancel)});
        EXPECT_EQ(tbCreateDlg(nullptr, nullptr, &v), 0);
    }
    EXPECT_EQ(v.altColour, RGB(10, 20, 30));
    {
        DialogDriver d({dlgPress(kAltColour), dlgPress(2)});
        EXPECT_EQ(tbCreateDlg(nullptr, nullptr, &v), 0);
    }
    {
        DialogDriver d({dlgPress(kAltColour), dlgPress(1)});
        EXPECT_NE(tbCreateDlg(nullptr, nullptr, &v), 0);
    }
    tbSetViewHooks(&saved);
    EXPECT_EQ(title, "Alternative Row Color");
    EXPECT_EQ(v.altColour, RGB(90, 80, 70));
}

// Global because the viewer is a plain function with nowhere else to leave its result.
std::string g_keyword;

// Takes the place of the help viewer, so no help window opens. It notes the keyword of a keyword
// lookup and ignores other commands.
HWND recordHelp(HWND, const char*, unsigned command, uintptr_t data)
{
    if (command == kHelpKeywordLookup && data)
        g_keyword = reinterpret_cast<const HelpKeywordLink*>(data)->keywords;
    return nullptr;
}

TEST(TbCreateDlg, HelpOpensTheCreateKeyword)
{
    // The viewer and the help file are program-wide settings, so both are undone at the end of the
    // test.
    HelpViewerFn previous = hlpSetViewer(recordHelp);
    hlpUseHtmlHelp();
    hlpSetFile("x.chm");
    TbCreateValues v = createSample();
    // Control 150 asks for help and leaves the dialog open, so a second step has to cancel it.
    DialogDriver drv({dlgPress(150), dlgPress(kCreateCancel)});
    EXPECT_EQ(tbCreateDlg(nullptr, nullptr, &v), 0);
    EXPECT_EQ(g_keyword, "Create a Table");
    hlpFreeFile();
    hlpSetViewer(previous);
}
}  // namespace
