// The width and height commands of table editing with their dialogs driven:
// distributing, setting, the default, the range, the page limit, bad
// numbers, untouched fields, the edited row following its text and failed
// allocations.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "foundation/gm.h"
#include "foundation/map.h"
#include "tables/tbedit.h"
#include "tables/tbgeom.h"
#include "tables/tbhooks.h"
#include "tables/tbsel.h"
#include "tables/tbsize.h"
#include "tables/tbsizedlg.h"
#include "tables/tbundo.h"
#include "tests/foundation/dibcanvas.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"
#include "tests/tables/tbsize_util.h"
#include "tests/tables/tbtest_util.h"

namespace {
// Runs the width and height commands on an open edit table while a DialogDriver plays scripted
// steps, then reads the lengths back from that edit table. A test opens a table, usually selects
// cells, and creates the driver before the command, because the dialog runs inside the command's
// call. Lengths count 1440 to the inch, so a typed 1.50 is stored as 2160. The fixture fixes the
// unit to inches and the page to letter size, and undoes both afterwards.
enum {
    kRadioSet = 100, kRadioEven = 101, kRadioDefault = 102, kCurrent = 103, kCurrentSpin = 104, kDefault = 105,
    kRange = 302, kSizeOk = 999, kSizeCancel = 998,
};

TbCell cellRecAt(int16_t c, int16_t r)
{
    TbCell x;
    tbGetCellRec(&x, c, r);
    tbUnlockCells();
    // The record gets the coordinates asked for, whatever it held: a covered cell's record names
    // its join's first cell instead of its own place.
    x.column = static_cast<uint8_t>(c);
    x.row = static_cast<uint8_t>(r);
    return x;
}

void select(int16_t c0, int16_t r0, int16_t c1, int16_t r1)
{
    const TbCell a = cellRecAt(c0, r0), e = cellRecAt(c1, r1);
    tbSelSet(&a, &e);
}

std::vector<int32_t> widths()
{
    // The edit table must be open here, as the count and the lengths both come from it.
    const TbHead* h = tbEditHead();
    return std::vector<int32_t>(tbEditWidths(), tbEditWidths() + h->columns);
}

std::vector<int32_t> heights()
{
    const TbHead* h = tbEditHead();
    return std::vector<int32_t>(tbEditHeights(), tbEditHeights() + h->rows);
}

// A US letter page with one-inch margins: 6.5 by 9 inches inside.
bool letterInside(HWND, PageRect* out)
{
    *out = PageRect{1440, 1440, 10800, 14400};
    return true;
}

struct TbSizeCmd : testing::Test {
    MsgRecorder boxes;
    GmHandle t = nullptr;
    int16_t unit = 0;
    void SetUp() override
    {
        // The former unit is kept so that TearDown can put it back; the numbers typed and shown
        // below count on inches.
        unit = unSetUnit(nullptr, kUnitInches);
        TbViewHooks h = {};
        // The page limit of the commands comes through this hook, so the tests need no view or
        // printer.
        h.pageInner = letterInside;
        tbSetViewHooks(&h);
    }
    void open(const std::vector<int32_t>& w, const std::vector<int32_t>& h, std::vector<std::string> texts = {})
    {
        TbSpec s;
        s.columns = static_cast<int16_t>(w.size());
        s.rows = static_cast<int16_t>(h.size());
        s.texts = texts;
        t = tbMakeTable(s);
        // tbStoreLengths finishes its own edit, so the table has to be opened again before a
        // command can work on it.
        tbStoreLengths(t, w, h);
        ASSERT_TRUE(tbOpenEdit(t));
    }
    void TearDown() override
    {
        // The edit closes before its table is freed. Tests that free the table themselves set t to
        // null, so it is not freed twice.
        tbCloseEdit();
        gmFree(t);
        tbSetViewHooks(nullptr);
        tbUndoClear();
        unSetUnit(nullptr, unit);
    }
};

TEST_F(TbSizeCmd, AverageWidthSplitsTheTotalWithTheRemainderLast)
{
    open({300, 300, 400}, {450, 450});
    select(0, 0, 2, 1);
    DialogDriver d({DlgStep().check(kRadioSet, false).check(kRadioEven).press(kSizeOk)});
    ASSERT_TRUE(tbColWidthCmd(nullptr));
    // 1000 / 3 gives 333 with 1 left over, and the last column takes it: 334. The total stays
    // 1000, so the table's rectangle keeps its width.
    EXPECT_EQ(widths(), (std::vector<int32_t>{333, 333, 334}));
    PageRect r;
    tbEditRect(&r);
    EXPECT_EQ(r.right - r.left, 1000);
    // What the dialog showed: the first column's width and the default.
    const DlgSnapshot& s = d.seen(0).before;
    EXPECT_EQ(s.caption, "Column Width");
    // 300 / 1440 is 0.208, shown as 0.21. The default of 900 is 0.625 and shows as 0.62.
    EXPECT_EQ(s.text(kCurrent), "0.21");
    EXPECT_EQ(s.text(kDefault), "0.62");
    EXPECT_EQ(s.items(kRange), (std::vector<std::string>{"Currently Selected", "All"}));
    EXPECT_EQ(boxes.realBoxes(), 0u);
}

TEST_F(TbSizeCmd, AverageHeightAddsTheRemainderToTheLastSelectedRow)
{
    open({900, 900}, {100, 200, 701, 450});
    select(1, 0, 1, 2);
    DialogDriver d({DlgStep().check(kRadioSet, false).check(kRadioEven).press(kSizeOk)});
    ASSERT_TRUE(tbRowHeightCmd(nullptr));
    // The selected rows total 100 + 200 + 701 = 1001, which is 3 x 333 with 2 left over, so the
    // third row gets 335. The fourth row lies outside the selection and keeps 450.
    EXPECT_EQ(heights(), (std::vector<int32_t>{333, 333, 335, 450}));
    EXPECT_EQ(d.seen(0).before.caption, "Row Height");
    PageRect r;
    tbEditRect(&r);
    // The three rows keep their sum of 1001, plus 450 for the row below.
    EXPECT_EQ(r.bottom - r.top, 1451);
}

TEST_F(TbSizeCmd, ChoicesOnTheSelectedColumnAndOnAll)
{
    // The selected column B is 401 wide, a length that two decimals cannot hold: 0.28 in would
    // read back as 403. Averaging over all columns shares 300 + 401 + 500 = 1201 as 400, 400 and
    // 401. Zero and cancel make the command return false and leave the widths alone.
    struct Case {
        const char* name;
        DlgStep step;
        bool done;
        std::vector<int32_t> out;
    } cases[] = {
        {"typed 1.5 in", DlgStep().set(kCurrent, "1.50").press(kSizeOk), true, {300, 2160, 500}},
        // Untouched: the exact length, not 0.28 in read back.
        {"untouched", DlgStep().press(kSizeOk), true, {300, 401, 500}},
        {"default", DlgStep().check(kRadioSet, false).check(kRadioDefault).press(kSizeOk), true, {300, 900, 500}},
        {"default on all",
         DlgStep().check(kRadioSet, false).check(kRadioDefault).select(kRange, 1).press(kSizeOk), true,
         {900, 900, 900}},
        {"average over all", DlgStep().check(kRadioSet, false).check(kRadioEven).select(kRange, 1).press(kSizeOk),
         true, {400, 400, 401}},
        {"zero", DlgStep().set(kCurrent, "0").press(kSizeOk), false, {300, 401, 500}},
        {"cancel", DlgStep().set(kCurrent, "2").press(kSizeCancel), false, {300, 401, 500}},
    };
    // Each case starts from a fresh table, because the command changes the widths the next case
    // would start from.
    for (const Case& c : cases) {
        open({300, 401, 500}, {450, 450});
        select(1, 1, 1, 1);
        DialogDriver d({c.step});
        EXPECT_EQ(tbColWidthCmd(nullptr), c.done) << c.name;
        EXPECT_EQ(widths(), c.out) << c.name;
        // None of these choices touches the default width, even when it is the length applied.
        EXPECT_EQ(tbEditHead()->defColWidth, 900) << c.name;
        tbCloseEdit();
        gmFree(t);
        t = nullptr;
    }
}

TEST_F(TbSizeCmd, TheColumnBorderMovesOnTheDrawnTable)
{
    // Left borders in red; at 100 % 15 page units make a pixel and the
    // table starts at pixel 10: column B's border from pixel 70 to 154.
    TbSpec s;
    // With left borders alone, no horizontal line adds red pixels to the columns of pixels counted
    // below.
    s.border = 0x1;
    t = tbMakeTable(s);
    ASSERT_TRUE(tbOpenEdit(t));
    DibCanvas canvas{200, 150};
    ASSERT_TRUE(canvas.ok());
    dcSetScrollOrg(0, 0);
    dcInitMapping(nullptr);
    // The result is dropped here, since SetUp already holds the unit that TearDown restores.
    unSetUnit(nullptr, kUnitInches);
    dcSetZoomOnDC(canvas.dc(), 100);
    // Redraws the table on a cleared canvas and counts the red pixels at one x. Rows are 450 / 15
    // = 30 pixels high, so y from 45 to 95 stays inside the second and third rows and gives 51
    // samples; more than 40 red ones mean a border runs there.
    auto redDown = [&](int x) {
        canvas.clear();
        {
            GmLock<ObjRec> r(t);
            tbDrawEditTable(canvas.dc(), r.get());
        }
        int n = 0;
        for (int y = 45; y <= 95; ++y) n += canvas.at(x, y) == 0xFF0000;
        return n;
    };
    EXPECT_GT(redDown(70), 40);
    // Before the change the left borders stand at pixels 10, 70 and 130, so 154 is clear.
    EXPECT_EQ(redDown(154), 0);
    select(0, 1, 0, 1);
    DialogDriver d({DlgStep().set(kCurrent, "1.50").press(kSizeOk)});
    ASSERT_TRUE(tbColWidthCmd(nullptr));
    // Column A alone grows to 1.5 x 1440 = 2160, which puts the next border at (150 + 2160) / 15 =
    // 154.
    EXPECT_EQ(widths(), (std::vector<int32_t>{2160, 900, 900}));
    EXPECT_EQ(redDown(70), 0);
    EXPECT_GT(redDown(154), 40);
    dcExitMapping();
}

TEST_F(TbSizeCmd, WithoutASelectionTheWholeTableAndNoCurrentLength)
{
    open({300, 300, 400}, {450, 450});
    DialogDriver d({DlgStep().check(kRadioSet, false).check(kRadioDefault).press(kSizeOk)});
    ASSERT_TRUE(tbColWidthCmd(nullptr));
    EXPECT_EQ(widths(), (std::vector<int32_t>{900, 900, 900}));
    // The first cell of the whole table stands for the current width.
    EXPECT_EQ(d.seen(0).before.text(kCurrent), "0.21");
    EXPECT_TRUE(d.seen(0).before.at(kCurrent).enabled);
}

TEST_F(TbSizeCmd, NoCurrentLengthDisablesTheValueAndRetitlesTheChoice)
{
    // The first value is the default length and the second the current one; 0 there means that
    // there is no current length to show.
    TbSizeValues v = {900, 0, kTbRangeSelected, 0};
    DialogDriver d({DlgStep().press(kSizeCancel)});
    EXPECT_EQ(tbSizeDlg(nullptr, kTbSizeCols, &v), kTbSizeCancel);
    const DlgSnapshot& s = d.seen(0).before;
    EXPECT_FALSE(s.at(kCurrent).enabled);
    EXPECT_FALSE(s.at(kCurrentSpin).enabled);
    EXPECT_EQ(s.text(kRadioSet), "Update default spacing");
    EXPECT_EQ(s.at(kRadioSet).checked, BST_CHECKED);
}

// A step changes the shown number by 0.10. It runs between 0.00 and 6.00: down from 0.00 goes to
// 6.00, and up from 6.00 goes to 0.00.
TEST_F(TbSizeCmd, SpinsStepATenthOfAUnitAndWrap)
{
    struct Case {
        int kind;
        int16_t spin, field;
        const char* start;
        int code;
        const char* shown;
    } cases[] = {
        {kTbSizeCols, kCurrentSpin, kCurrent, "0.62", SB_LINEUP, "0.72"},
        {kTbSizeCols, kCurrentSpin, kCurrent, "0.62", SB_LINEDOWN, "0.52"},
        {kTbSizeCols, kCurrentSpin, kCurrent, "0.00", SB_LINEDOWN, "6.00"},
        {kTbSizeCols, kCurrentSpin, kCurrent, "6.00", SB_LINEUP, "0.00"},
        {kTbSizeDefCols, 106, kDefault, "1.00", SB_LINEUP, "1.10"},
    };
    for (const Case& c : cases) {
        TbSizeValues v = {900, 900, kTbRangeSelected, 0};
        DialogDriver d({DlgStep().set(c.field, c.start).scroll(c.spin, c.code).press(kSizeCancel)});
        // The kind picks the dialog, and the two differ in their results: the one for defaults
        // returns a bool, the other a code.
        if (c.kind == kTbSizeDefCols)
            EXPECT_FALSE(tbDefSizeDlg(nullptr, c.kind, &v));
        else
            EXPECT_EQ(tbSizeDlg(nullptr, c.kind, &v), kTbSizeCancel);
        // The before snapshot is taken after the set and scroll steps but ahead of the button
        // press, so it holds the stepped number.
        EXPECT_EQ(d.seen(0).before.text(c.field), c.shown) << c.start << " " << c.code;
        // Cancel leaves the caller's values alone, whatever the field showed.
        EXPECT_EQ(v.current, 900);
    }
}

TEST_F(TbSizeCmd, BadNumbersAndLengthsBeyondThePageKeepTheDialogOpen)
{
    struct Case {
        int kind;
        int16_t field;
        const char* typed;
        const char* message;
    } cases[] = {
        {kTbSizeCols, kCurrent, "abc", "Incorrect number entered"},
        {kTbSizeCols, kDefault, "1.x", "Incorrect number entered"},
        {kTbSizeCols, kCurrent, "6.60", "Width larger then page width"},
        {kTbSizeCols, kDefault, "7", "Width larger then page width"},
        {kTbSizeRows, kCurrent, "9.10", "Height larger than page height"},
    };
    for (const Case& c : cases) {
        // The recorder is emptied so that the count of one box below belongs to this case.
        boxes.clear();
        // The last value is the page limit: 9 x 1440 = 12960 for rows and 6.5 x 1440 = 9360 for
        // columns. A typed 6.60 is 9504 and 9.10 is 13104, both just over.
        TbSizeValues v = {900, 450, kTbRangeSelected, c.kind == kTbSizeRows ? 12960 : 9360};
        // The refused OK leaves the dialog open, so a second step has to cancel it before
        // tbSizeDlg can return.
        DialogDriver d({DlgStep().set(c.field, c.typed).press(kSizeOk), DlgStep().press(kSizeCancel)});
        EXPECT_EQ(tbSizeDlg(nullptr, c.kind, &v), kTbSizeCancel) << c.typed;
        ASSERT_EQ(boxes.realBoxes(), 1u) << c.typed;
        EXPECT_EQ(boxes.last().text, c.message);
        EXPECT_TRUE(d.seen(0).after.open) << c.typed;
        // Refused input must not reach the caller's values, neither the current length nor the
        // default.
        EXPECT_EQ(v.current, 450);
        EXPECT_EQ(v.defLength, 900);
    }
    // Exactly the page's width passes.
    TbSizeValues v = {900, 450, kTbRangeSelected, 9360};
    DialogDriver d({DlgStep().set(kCurrent, "6.50").press(kSizeOk)});
    EXPECT_EQ(tbSizeDlg(nullptr, kTbSizeCols, &v), kTbSizeSet);
    // 6.50 x 1440 is 9360, equal to the limit, so the limit itself is allowed.
    EXPECT_EQ(v.current, 9360);
}

TEST_F(TbSizeCmd, TheDefaultChangesAloneAndOnlyWhenAboveZero)
{
    // The command returns true when the default really changes: 1.00 stores 1440 and 0.50 stores
    // 720. Zero and an untouched field return false.
    struct Case {
        bool rows;
        const char* typed;
        bool done;
        int32_t defWidth, defHeight;
    } cases[] = {
        {false, "1.00", true, 1440, 450},
        {true, "0.50", true, 900, 720},
        {false, "0", false, 900, 450},
        {false, nullptr, false, 900, 450},   // untouched: the same default
    };
    for (const Case& c : cases) {
        open({300, 401, 500}, {450, 460});
        DlgStep step;
        if (c.typed) step.set(kDefault, c.typed);
        DialogDriver d({step.press(kSizeOk)});
        EXPECT_EQ(c.rows ? tbDefHeightCmd(nullptr) : tbDefWidthCmd(nullptr), c.done);
        EXPECT_EQ(d.seen(0).before.caption, c.rows ? "Default Row Height" : "Default Column Width");
        // Both defaults are checked in each case, so a command that wrote the other direction's
        // default would show.
        EXPECT_EQ(tbEditHead()->defColWidth, c.defWidth);
        EXPECT_EQ(tbEditHead()->defRowHeight, c.defHeight);
        // Existing columns and rows keep their sizes.
        EXPECT_EQ(widths(), (std::vector<int32_t>{300, 401, 500}));
        EXPECT_EQ(heights(), (std::vector<int32_t>{450, 460}));
        tbCloseEdit();
        gmFree(t);
        t = nullptr;
    }
}

TEST_F(TbSizeCmd, TheEditedRowFollowsItsText)
{
    open({900, 900}, {450, 450, 450});
    select(1, 1, 1, 1);
    PageRect cell;
    ASSERT_TRUE(tbEditCellRect(1, 1, &cell));
    // The rectangle keeps the cell's top and asks for a height of 750. The row above does not
    // change, so this top also serves for the shorter rectangle below.
    const RECT taller = {cell.left, cell.top, cell.right, cell.top + 750};
    ASSERT_TRUE(tbRowFollowEdit(nullptr, &taller));
    EXPECT_EQ(heights(), (std::vector<int32_t>{450, 750, 450}));
    // Following the text leaves an undo step pending, as TearDown expects when it clears the undo.
    EXPECT_EQ(tbUndoPendingKind(), 24);
    PageRect r;
    tbEditRect(&r);
    // 450 + 750 + 450 = 1650, so the table's rectangle grows with the row.
    EXPECT_EQ(r.bottom - r.top, 1650);
    const RECT shorter = {cell.left, cell.top, cell.right, cell.top + 300};
    ASSERT_TRUE(tbRowFollowEdit(nullptr, &shorter));
    // The row also shrinks, here below the height it had before the first call.
    EXPECT_EQ(heights(), (std::vector<int32_t>{450, 300, 450}));
    // The same height or no selection: nothing.
    EXPECT_FALSE(tbRowFollowEdit(nullptr, &shorter));
    tbSelReset();
    EXPECT_FALSE(tbRowFollowEdit(nullptr, &taller));
    EXPECT_EQ(heights(), (std::vector<int32_t>{450, 300, 450}));
}

TEST_F(TbSizeCmd, AFailedAllocationLeavesTheTableAsItWas)
{
    const std::vector<std::string> texts = {"one two three four five six", "seven eight", "", "nine ten eleven"};
    open({900, 900}, {450, 450}, texts);
    select(0, 0, 0, 1);
    {
        // The inner scope ends this driver before the loop below creates its own.
        DialogDriver d({DlgStep().set(kCurrent, "0.20").press(kSizeOk)});
        ASSERT_TRUE(tbColWidthCmd(nullptr));
    }
    // The record's bytes after an undisturbed run are one of the two results allowed later; the
    // untouched table's bytes are the other.
    const std::string after = tbRecordBytes(tbFinishEdit(nullptr));
    gmFree(t);
    open({900, 900}, {450, 450}, texts);
    const std::string before = tbRecordBytes(tbFinishEdit(nullptr));
    // If the two records were equal, the comparison in the loop could not tell a finished command
    // from a failed one.
    ASSERT_NE(after, before);
    gmFree(t);
    // The first allocations fail the command; from about the twentieth on
    // it has made all it needs.
    int failed = 0, done = 0;
    for (int n = 1; n < 22; ++n) {
        open({900, 900}, {450, 450}, texts);
        select(0, 0, 0, 1);
        DialogDriver d({DlgStep().set(kCurrent, "0.20").press(kSizeOk)});
        // The failure is set once the table, selection and driver are ready, and reset to 0 before
        // the edit is finished, so it is in force for the command alone.
        gmFailAfter(n);
        const bool changed = tbColWidthCmd(nullptr);
        gmFailAfter(0);
        const std::string got = tbRecordBytes(tbFinishEdit(nullptr));
        // The command has to be all or nothing: its return value must agree with the whole record,
        // with no half-changed state between.
        EXPECT_EQ(got, changed ? after : before) << n;
        failed += !changed;
        done += changed;
        gmFree(t);
        t = nullptr;
    }
    // Both outcomes must occur, or the range of n would not reach from failing allocations to a
    // complete run.
    EXPECT_GT(failed, 0);
    EXPECT_GT(done, 0);
}
}  // namespace
