// The calendar set-up dialog and its highlight style, driven for real:
// what they show, the always-current month, the checks on OK with their
// messages, heights in display units times the rows, and Cancel.
// "Today" is 15 March 2026 through the date code's clock.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include "formlogic/clndrdlg.h"
#include "foundation/dt.h"
#include "foundation/map.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

namespace {
time_t fixedMidday() { return 1773576000; }   // 2026-03-15 12:00 UTC

// Each test starts from a calendar that follows today's month (year -1) and has band heights that
// are exact in hundredths of an inch. The clock and the display unit outlive a test, so both are
// saved and restored.
class ClndrDlg : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous_ = dtSetClock(fixedMidday);
        dtInitNames(nullptr);
        unit_ = unGetUnit();
        // The dialog shows heights in the current display unit. Fixing it to inches makes texts
        // such as 0.25 predictable, at 1440 units to the inch.
        unSetUnit(nullptr, kUnitInches);
        LOGFONTA lf = {};
        lf.lfHeight = -200;
        strcpy(lf.lfFaceName, "Arial");
        calInitData(&d, -1, 0, &lf);
        d.options = kCalOptTitle | kCalOptToday;
        d.titleHeight = 360;        // 0.25 in
        d.dayNameHeight = 288;      // 0.2 in
        d.gridHeight = 6 * 432;     // rows of 0.3 in
        d.todayStyle = 0x10;
    }
    void TearDown() override
    {
        unSetUnit(nullptr, unit_);
        dtSetClock(previous_);
    }
    CalData d;

private:
    DtClockFn previous_ = nullptr;
    int16_t unit_ = 0;
};

// BM_CLICK acts like a user's click, so the dialog is notified with BN_CLICKED and can enable or
// disable the boxes that depend on the button.
DlgStep clicked(int id)
{
    DlgStep s;
    s.run([id](HWND dlg) { SendDlgItemMessageA(dlg, id, BM_CLICK, 0, 0); });
    return s;
}
}  // namespace

TEST_F(ClndrDlg, AlwaysCurrentOpensOnTodaysMonthWithTheBoxesOff)
{
    int paint = 1;
    DialogDriver drv({DlgStep().press(IDCANCEL)});
    // The copy lets the test compare the whole structure after Cancel, which must not change a
    // single byte.
    const CalData before = d;
    EXPECT_EQ(clndrEditDlg(nullptr, &d, &paint), 0);
    const DlgSnapshot& s = drv.seen(0).before;
    EXPECT_EQ(s.caption, "Calendar");
    EXPECT_EQ(s.at(105).checked, BST_CHECKED);
    EXPECT_EQ(s.text(100), "2026");
    EXPECT_EQ(s.text(102), "3");
    EXPECT_FALSE(s.at(100).enabled);
    EXPECT_FALSE(s.at(101).enabled);
    EXPECT_FALSE(s.at(102).enabled);
    EXPECT_TRUE(s.at(106).enabled);
    EXPECT_TRUE(s.at(107).enabled);
    EXPECT_EQ(s.at(106).checked, BST_CHECKED);
    EXPECT_EQ(s.at(140).checked, BST_CHECKED);
    EXPECT_EQ(s.at(151).checked, BST_UNCHECKED);
    EXPECT_EQ(s.at(180).checked, BST_CHECKED);
    EXPECT_EQ(s.at(152).checked, BST_CHECKED);
    EXPECT_EQ(s.text(181), "Flat");
    EXPECT_EQ(s.at(171).checked, BST_CHECKED);   // alignment 9: centre, middle
    EXPECT_EQ(s.at(174).checked, BST_CHECKED);
    EXPECT_EQ(s.text(200), "0.25");
    EXPECT_EQ(s.text(202), "0.20");
    // The grid height covers all the rows but the box shows one: 2592 / 6 = 432 units, or 0.30 in.
    EXPECT_EQ(s.text(204), "0.30");
    EXPECT_EQ(memcmp(&before, &d, sizeof d), 0);
    // Starts at 1 to show that Cancel leaves the repaint flag alone and does not clear it.
    EXPECT_EQ(paint, 1);
}

TEST_F(ClndrDlg, UncheckingStoresTodaysMonthAndHeightsTimesRows)
{
    int paint = 0;
    DialogDriver drv({clicked(105).set(204, "0.5").check(151).check(152).check(170).check(171, false)
                          .check(175).check(174, false).press(IDOK)});
    EXPECT_EQ(clndrEditDlg(nullptr, &d, &paint), 1);
    // The snapshot is taken after the click, so the year box is enabled and box 106 is disabled.
    EXPECT_TRUE(drv.seen(0).before.at(100).enabled);
    EXPECT_FALSE(drv.seen(0).before.at(106).enabled);
    EXPECT_EQ(d.year, 2026);
    EXPECT_EQ(d.month, 2);
    EXPECT_EQ(d.options, kCalOptTitle | kCalOptButtons);   // highlight only with the current month
    // 0.5 in is 720 units for one row, multiplied by the six rows of the calendar.
    EXPECT_EQ(d.gridHeight, 6 * 720);
    EXPECT_EQ(d.titleHeight, 360);
    EXPECT_EQ(d.dayNameHeight, 288);
    // Alignment 9 is 1 + 8. The step swaps 171 (1) for 170 (0) and 174 (8) for 175 (16), which
    // leaves 16.
    EXPECT_EQ(d.dayAlign, 0 | 16);
    EXPECT_EQ(paint, 1);
}

TEST_F(ClndrDlg, BadYearMonthAndHeightKeepTheDialogOpen)
{
    d.year = 2024;
    d.month = 6;
    d.weekRows = 5;
    int paint = 0;
    MsgRecorder boxes;
    // A bad entry keeps the dialog open with the other boxes as typed, so each step mends one
    // value and breaks the next. Month 13 is refused without a message, hence three messages for
    // four refusals.
    DialogDriver drv({DlgStep().press(0), DlgStep().set(100, "abc").press(IDOK), DlgStep().set(100, "2027").set(102, "13").press(IDOK),
                      DlgStep().set(102, "x").press(IDOK), DlgStep().set(102, "11").set(200, "x").press(IDOK),
                      DlgStep().set(200, "0.5").set(204, "0.1").press(IDOK)});
    EXPECT_EQ(clndrEditDlg(nullptr, &d, &paint), 1);
    EXPECT_EQ(drv.seen(0).before.text(100), "2024");
    EXPECT_EQ(drv.seen(0).before.text(102), "7");
    for (int i = 1; i < 5; ++i) EXPECT_TRUE(drv.seen(i).after.open) << i;
    EXPECT_FALSE(drv.seen(5).after.open);
    ASSERT_EQ(boxes.count(), 3u);
    EXPECT_EQ(boxes.boxes()[0].text, "Must be an integer");
    EXPECT_EQ(boxes.boxes()[1].text, "Must be an integer");
    EXPECT_EQ(boxes.boxes()[2].text, "Incorrect number entered");
    EXPECT_EQ(d.year, 2027);
    EXPECT_EQ(d.month, 10);
    EXPECT_EQ(d.titleHeight, 720);
    // 0.1 in is 144 units, and this calendar has five rows, so the factor comes from weekRows and
    // is not a fixed six.
    EXPECT_EQ(d.gridHeight, 5 * 144);
}

TEST_F(ClndrDlg, CheckingAlwaysCurrentAndSpins)
{
    d.year = 2030;
    d.month = 1;
    int paint = 0;
    // Both spins wrap from their upper end to the lower: the year from 3000 to 1970 and the height
    // from 6.00 to 0.00. The height of 0 is then accepted and stored.
    DialogDriver drv({DlgStep().set(100, "3000").scroll(101, SB_LINEUP).set(200, "6.00").scroll(201, SB_LINEUP)
                          .press(0),
                      clicked(105).press(IDOK)});
    EXPECT_EQ(clndrEditDlg(nullptr, &d, &paint), 1);
    EXPECT_EQ(drv.seen(0).before.text(100), "1970");
    EXPECT_EQ(drv.seen(0).before.text(200), "0.00");
    EXPECT_EQ(drv.seen(1).before.text(100), "2026");
    EXPECT_EQ(drv.seen(1).before.text(102), "3");
    // Checking the box shows today's month but stores year -1 and month 0, dropping the 2030 and
    // February set before.
    EXPECT_EQ(d.year, -1);
    EXPECT_EQ(d.month, 0);
    EXPECT_EQ(d.options, kCalOptTitle | kCalOptToday);
    EXPECT_EQ(d.titleHeight, 0);
}

TEST_F(ClndrDlg, HighlightStyleSetsItsBitsAndKeepsOthers)
{
    // Invert is 0x10 and italic 4, while bold and underline together make 0x0A. The last case
    // clears all four boxes and must keep 0x41, whose bits belong to none of them.
    struct Case {
        int16_t in;
        bool invert, bold, italic, underline;
        int16_t out;
    } cases[] = {
        {0x10, false, true, false, true, 0x0A},
        {0, true, false, true, false, 0x14},
        {0x41, false, false, false, false, 0x41},
    };
    for (const Case& c : cases) {
        int16_t word = c.in;
        DialogDriver drv({DlgStep().check(300, c.invert).check(301, c.bold).check(302, c.italic)
                              .check(303, c.underline).press(IDOK)});
        EXPECT_EQ(clndrHighlightDlg(nullptr, &word), 1);
        EXPECT_EQ(drv.seen(0).before.caption, "Highlight Style");
        EXPECT_EQ(word, c.out);
    }
    int16_t word = 0x10;
    DialogDriver drv({DlgStep().check(301).press(IDCANCEL)});
    EXPECT_EQ(clndrHighlightDlg(nullptr, &word), 0);
    EXPECT_EQ(word, 0x10);
}

TEST_F(ClndrDlg, HighlightStyleButtonOpensTheSubDialog)
{
    int paint = 0;
    // The steps follow the dialogs as they open: main, highlight style, then main again. Clearing
    // invert and setting italic turns 0x10 into 4, which is stored once both dialogs have closed
    // with OK.
    DialogDriver drv({DlgStep().press(107), DlgStep().check(300, false).check(302).press(IDOK),
                      DlgStep().press(IDOK)});
    EXPECT_EQ(clndrEditDlg(nullptr, &d, &paint), 1);
    EXPECT_EQ(drv.seen(1).before.caption, "Highlight Style");
    EXPECT_EQ(drv.seen(1).before.at(302).checked, BST_CHECKED);
    EXPECT_EQ(d.todayStyle, 4);
}
