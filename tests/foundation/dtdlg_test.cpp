// The date dialogs and the search wizard, run for real and driven by the
// shared dialog driver.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <cstring>
#include <string>
#include "foundation/dtdlg.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

namespace {
// These buttons belong to the wizard's frame, so they are pressed there and not on a page.
const int kBackButton = 0x3023, kNext = 0x3024, kFinish = 0x3025;

// The controls sit on the page, not on the sheet. The page changes with Next and Back, so it must
// be asked for again in each step.
HWND currentPage(HWND sheet) { return PropSheet_GetCurrentPageHwnd(sheet); }

// Only reads the text: the handle stays with the caller, who still has to free it. A null handle
// reads as empty.
std::string dateBlockText(GmHandle h)
{
    if (!h) return "";
    GmLock<char> p(h);
    return p.get();
}
}  // namespace

TEST(DateDialogs, BackwardRangeIsRefusedAndEqualDatesAccepted)
{
    MsgRecorder rec;
    DateRec from = {10, 2, 2001}, to = {9, 2, 2001};
    // The first OK meets 10 March to 9 March and is refused with the dialog left open. The second
    // step moves the end to the 10th, and a range of one day passes.
    DialogDriver d({dlgPress(IDOK), DlgStep().selectText(kDtDayTo, "10").press(IDOK)});
    EXPECT_EQ(dtSelectDateRange(nullptr, &from, &to, nullptr), 1);
    EXPECT_FALSE(d.overran());
    ASSERT_EQ(d.seen().size(), 2u);
    EXPECT_EQ(d.seen(0).before.caption, "Select Date Range");
    EXPECT_EQ(d.seen(0).before.text(kDtYearFrom), "2001");
    // The record counts months from 0 but the dialog shows them from 1, so month 2 appears as 3.
    EXPECT_EQ(d.seen(0).before.text(kDtMonthFrom), "3");
    EXPECT_EQ(d.seen(0).before.text(kDtDayTo), "9");
    EXPECT_TRUE(d.seen(0).after.open);
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, kDtRangeOrderText);
    EXPECT_TRUE(rec.last().type & MB_ICONEXCLAMATION);
    EXPECT_FALSE(d.seen(1).after.open);
    EXPECT_EQ(to.day, 10);
    EXPECT_EQ(dtCompare(&from, &to), 0);
}

TEST(DateDialogs, DayListFollowsTheMonthShown)
{
    DateRec date = {31, 0, 2000};
    // The day list is refilled when it is dropped down, so each change of month or year is
    // followed by that notification. 31 January becomes 29 February 2000, and then 28 February
    // once the year is 2001.
    DialogDriver d({DlgStep().selectText(kDtMonthFrom, "2").command(kDtDayFrom, CBN_DROPDOWN),
                    DlgStep().selectText(kDtYearFrom, "2001").command(kDtDayFrom, CBN_DROPDOWN),
                    dlgPress(IDOK)});
    EXPECT_EQ(dtSelectDate(nullptr, &date, nullptr), 1);
    ASSERT_EQ(d.seen().size(), 3u);
    EXPECT_EQ(d.seen(0).before.caption, "Select Date");
    // The snapshot already includes the step's own selections, which is why it shows February's 29
    // days and not those of January.
    const auto& leap = d.seen(0).before.items(kDtDayFrom);
    ASSERT_EQ(leap.size(), 29u);
    EXPECT_EQ(leap.front(), "1");
    EXPECT_EQ(leap.back(), "29");
    EXPECT_EQ(d.seen(0).before.text(kDtDayFrom), "29");   // 31 became the month's last day
    EXPECT_EQ(d.seen(1).before.items(kDtDayFrom).size(), 28u);
    // The years run from 1950 to 2050, both included.
    EXPECT_EQ(d.seen(0).before.items(kDtYearFrom).size(), 101u);
    EXPECT_EQ(d.seen(0).before.items(kDtMonthFrom).size(), 12u);
    EXPECT_EQ(date.year, 2001);
    EXPECT_EQ(date.month, 1);
    EXPECT_EQ(date.day, 28);
}

TEST(DateDialogs, SortAndFormatGroups)
{
    DateRec date = {5, 6, 1999};
    int16_t sort = 1;
    // Up is cleared explicitly before Down is checked, so that one button of the group stays set.
    // Up stands for 1, Down for -1 and neither for 0.
    DialogDriver d({DlgStep().check(kDtSortUp, false).check(kDtSortDown).press(IDOK)});
    EXPECT_EQ(dtSelectDate(nullptr, &date, &sort), 1);
    // Passing a sort value also changes the caption, from "Select Date" to "Select A Date".
    EXPECT_EQ(d.seen(0).before.caption, "Select A Date");
    EXPECT_EQ(sort, -1);

    DateRec from = {1, 0, 2000}, to = {2, 0, 2000};
    int32_t format = 1;
    sort = 0;
    DialogDriver d2({DlgStep().check(kDtFormatUs, false).check(kDtFormatEu).press(IDOK)});
    EXPECT_EQ(dtSelectDateRangeFmt(nullptr, &from, &to, &sort, &format), 1);
    EXPECT_EQ(d2.seen(0).before.at(kDtSortNone).checked, BST_CHECKED);
    // The format is 1 for the US order and 0 for the European one.
    EXPECT_EQ(format, 0);

    // The year is changed before the cancel, to show that edits reach the caller's record only
    // through OK.
    DateRec keep = {5, 6, 1999};
    DialogDriver d3({DlgStep().selectText(kDtYearFrom, "2020").press(IDCANCEL)});
    EXPECT_EQ(dtSelectDate(nullptr, &keep, nullptr), 0);
    EXPECT_EQ(keep.year, 1999);
}

TEST(SearchWizard, DateSearchGoesToTheDatePageAndBack)
{
    LeakCheck leaks;
    GmHandle text = gmFromStr("old");
    int caseFlag = 0;
    DateRec from = {1, 0, 2001}, to = {1, 0, 2001};
    int32_t format = 1;
    // The pages are gone by the time the call returns, so what was on them is noted while the
    // wizard is open.
    bool datePage = false, firstPage = false;
    DialogDriver d(
        {DlgStep()
             .run([](HWND sheet) {
                 HWND page = currentPage(sheet);
                 // Setting the button this way sends no click to the page, so the kind has to be
                 // read from the buttons when Next is pressed.
                 CheckRadioButton(page, kSrchKindText, kSrchKindDate, kSrchKindDate);
             })
             .press(kNext),
         DlgStep().run([&](HWND sheet) { datePage = GetDlgItem(currentPage(sheet), kDtYearTo) != nullptr; })
             .press(kBackButton),
         DlgStep().run([&](HWND sheet) { firstPage = GetDlgItem(currentPage(sheet), kSrchKindDate) != nullptr; })
             .press(IDCANCEL)});
    EXPECT_EQ(srchOptions(nullptr, &text, &caseFlag, nullptr, nullptr, &from, &to, &format), 0);
    EXPECT_FALSE(d.overran());
    EXPECT_TRUE(datePage);
    EXPECT_TRUE(firstPage);
    EXPECT_EQ(text, nullptr);   // cancelled: the text is freed
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(SearchWizard, EmptyTextKeepsTheWizardOpen)
{
    LeakCheck leaks;
    MsgRecorder rec;
    GmHandle text = nullptr;
    int caseFlag = 0;
    int16_t sort = 0, match = 0;
    DateRec from = {1, 0, 2001}, to = {1, 0, 2001};
    int32_t format = 1;
    bool stayed = false;
    // The kind is left at its default, which leads from Next to the text page. Finish on the empty
    // text shows a message and stays there, so the third step can fill in the same page and
    // finish.
    DialogDriver d(
        {dlgPress(kNext), dlgPress(kFinish),
         DlgStep()
             .run([&](HWND sheet) {
                 HWND page = currentPage(sheet);
                 stayed = GetDlgItem(page, kSrchText) != nullptr;
                 SetDlgItemTextA(page, kSrchText, "needle");
                 CheckDlgButton(page, kSrchCase, BST_CHECKED);
                 CheckRadioButton(page, kSrchMatchWord, kSrchMatchAny, kSrchMatchAny);
                 CheckRadioButton(page, kDtSortDown, kDtSortUp, kDtSortUp);
             })
             .press(kFinish)});
    // The result tells the kind of search: 1 for text, -1 for dates and 0 for cancel.
    EXPECT_EQ(srchOptions(nullptr, &text, &caseFlag, &sort, &match, &from, &to, &format), 1);
    EXPECT_FALSE(d.overran());
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, kSrchEmptyText);
    EXPECT_TRUE(stayed);
    // The wizard started from a null handle and made this block itself; it now belongs to the
    // caller.
    EXPECT_EQ(dateBlockText(text), "needle");
    EXPECT_EQ(caseFlag, 1);
    // The third match button gives 2, as the values follow the order of the group from 0.
    EXPECT_EQ(match, 2);
    EXPECT_EQ(sort, 1);
    gmFree(text);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(SearchWizard, DateSearchFinishesWithTheRange)
{
    MsgRecorder rec;
    GmHandle text = nullptr;
    int caseFlag = 0;
    DateRec from = {10, 2, 2001}, to = {10, 2, 2001};
    int32_t format = 1;
    DialogDriver d(
        {DlgStep()
             .run([](HWND sheet) {
                 CheckRadioButton(currentPage(sheet), kSrchKindText, kSrchKindDate, kSrchKindDate);
             })
             .press(kNext),
         DlgStep()
             .run([](HWND sheet) {
                 HWND page = currentPage(sheet);
                 // Rows count from 0 and days from 1, so row 8 is the 9th. No selection notice is
                 // sent, so the page must read the lists when Finish is pressed.
                 SendDlgItemMessageA(page, kDtDayTo, CB_SETCURSEL, 8, 0);   // 9 March: backwards
             })
             .press(kFinish),
         DlgStep()
             .run([](HWND sheet) {
                 HWND page = currentPage(sheet);
                 SendDlgItemMessageA(page, kDtDayTo, CB_SETCURSEL, 11, 0);  // 12 March
                 CheckRadioButton(page, kDtFormatUs, kDtFormatEu, kDtFormatEu);
             })
             .press(kFinish)});
    // The first Finish is refused because 9 March lies before 10 March; the second is accepted
    // with 12 March, and -1 reports a date search.
    EXPECT_EQ(srchOptions(nullptr, &text, &caseFlag, nullptr, nullptr, &from, &to, &format), -1);
    EXPECT_FALSE(d.overran());
    ASSERT_EQ(rec.count(), 1u);
    EXPECT_EQ(rec.last().text, kDtRangeOrderText);
    EXPECT_EQ(to.day, 12);
    EXPECT_EQ(from.day, 10);
    EXPECT_EQ(format, 0);
}

TEST(SearchWizard, StandaloneTextDialog)
{
    LeakCheck leaks;
    MsgRecorder rec;
    GmHandle text = gmFromStr("start");
    int caseFlag = 1;
    int16_t match = 1;
    // As in the wizard, empty text is refused with one message and the dialog stays open for the
    // second step.
    DialogDriver d({DlgStep().set(kSrchText, "").press(IDOK),
                    DlgStep().set(kSrchText, "found").check(kSrchCase, false).press(IDOK)});
    // The caller's handle goes in with the old text and comes out with the new one. The leak check
    // at the end shows that the old text is not left behind.
    EXPECT_EQ(srchText(nullptr, &text, &caseFlag, nullptr, &match), 1);
    EXPECT_EQ(d.seen(0).before.caption, "Search");
    EXPECT_EQ(rec.count(), 1u);
    EXPECT_EQ(dateBlockText(text), "found");
    EXPECT_EQ(caseFlag, 0);
    EXPECT_EQ(match, 1);
    DialogDriver d2({dlgPress(IDCANCEL)});
    // Cancel frees the caller's text and sets the handle to null, so "found" must not be used or
    // freed after this.
    EXPECT_EQ(srchText(nullptr, &text, &caseFlag, nullptr, nullptr), 0);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(DateCombos, IntegersMonthsAndDays)
{
    // A bare popup combo, not shown, is enough: the helpers need just the window handle and no
    // dialog around it.
    HWND combo = CreateWindowExA(0, "COMBOBOX", "", CBS_DROPDOWNLIST | WS_POPUP, 0, 0, 80, 200,
                                 nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(combo);
    dtFillYearCombo(combo);
    EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 101);
    // cbSelectInt answers with the row, here the year less 1950, or -1 when the number is not in
    // the list.
    EXPECT_EQ(cbSelectInt(combo, 1950), 0);
    EXPECT_EQ(cbSelectInt(combo, 2050), 100);
    EXPECT_EQ(cbSelectInt(combo, 2051), -1);
    // Emptied between the parts so that counts and rows start from 0 again.
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    // Both ends are included, so -2 to 2 makes five rows and -1 is in row 1.
    cbFillIntRange(combo, -2, 2);
    EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 5);
    EXPECT_EQ(cbSelectInt(combo, -1), 1);
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    dtFillMonthCombo(combo, 11);
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 11);
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    // Month 12 has no row, so the list is left without a selection instead of falling back to a
    // nearby month.
    dtFillMonthCombo(combo, 12);
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    DestroyWindow(combo);
}
