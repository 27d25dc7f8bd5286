// The Record Search sheet driven for real: the pages it opens on, the way
// Next and Back walk them, the checks of every page, Finish and Cancel.
#include <gtest/gtest.h>
#include <commctrl.h>
#include <prsht.h>
#include "formlogic/fdb.h"
#include "foundation/dtdlg.h"
#include "rtdatabase/srhsheet.h"
#include "rtdatabase/srhtextdlg.h"
#include "tests/rtdatabase/srhtest_db.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

namespace {
// Runs the search wizard for real from scripted steps. A DialogDriver gets a list of steps, each
// of which looks at or changes the current page and then presses one button; it must exist before
// show() opens the sheet. The steps run while show() is still executing, so what they see goes
// into captured locals that are checked after it returns. Choices made on the pages reach options_
// only through Finish, and MsgRecorder keeps the message boxes that refused pages raise.
const int kSheetBack = 0x3023, kSheetNext = 0x3024, kSheetFinish = 0x3025;
// Every name ends with the '\n' that show() passes as separator. Qty stands at 2 both here and in
// the form's running order, but When is 3 here and 4 there, because Amount is left out.
const char kFields[] = "Name\nNotes\nQty\nWhen\n";

// Asks the sheet for the position of its current page, counted from 0. The tests compare these
// positions with plain numbers, so adding or reordering pages changes the expected lists.
int pageIndex(HWND sheet)
{
    return static_cast<int>(SendMessageA(sheet, PSM_HWNDTOINDEX, reinterpret_cast<WPARAM>(PropSheet_GetCurrentPageHwnd(sheet)), 0));
}
// The controls belong to the page, a child window of the sheet, so dialog item calls need this
// handle. It is fetched again in each step because Next and Back change the current page.
HWND sheetPage(HWND sheet) { return PropSheet_GetCurrentPageHwnd(sheet); }

class Sheet : public ::testing::Test {
protected:
    // The database must be written first, since the form id is read back from that file.
    void SetUp() override
    {
        srhtest::writeDb(path_, srhtest::searchRecords());
        formId_ = fdbRead(path_.c_str());
        options_ = srhDefaultOptions();
    }
    void TearDown() override
    {
        // The fixture owns the search text that a finished sheet stores in options_, as well as
        // the form id from SetUp.
        gmFree(options_.text);
        gmFree(formId_);
    }
    // Answers true after Finish and false after Cancel. options_ is both input and output, so a
    // test reads the results from it afterwards.
    bool show() { return srhShowSheet(nullptr, formId_, kFields, '\n', &options_); }
    // A step that records the current page index, then presses a button.
    DlgStep at(std::vector<int>* pages, int button)
    {
        // The index is taken before the press, so an entry names the page a button was pressed on,
        // not the one it leads to. The step keeps the pointer, so the vector has to outlive the
        // driver.
        return DlgStep().run([pages](HWND s) { pages->push_back(pageIndex(s)); }).press(button);
    }
    rdbtest::RdbDir dir_;
    // Built from dir_, which therefore has to be declared before it.
    std::string path_ = dir_ + "sheet.xdb";
    GmHandle formId_ = nullptr;
    SearchOptions options_;
    MsgRecorder boxes_;
};

TEST_F(Sheet, TheFirstSearchOpensOnRecordNameWithWordAndAscending)
{
    bool name = false, word = false, up = false;
    DialogDriver d({DlgStep()
                        .run([&](HWND s) { name = IsDlgButtonChecked(sheetPage(s), kSrhKindName) == BST_CHECKED; })
                        .press(kSheetNext),
                    DlgStep()
                        .run([&](HWND s) {
                            word = IsDlgButtonChecked(sheetPage(s), kSrchMatchWord) == BST_CHECKED;
                            up = IsDlgButtonChecked(sheetPage(s), kDtSortUp) == BST_CHECKED;
                        })
                        .press(IDCANCEL)});
    EXPECT_FALSE(show());
    EXPECT_FALSE(d.overran());
    EXPECT_TRUE(name);
    EXPECT_TRUE(word);
    EXPECT_TRUE(up);
    // Both ends of the date range are today's date although the sheet was cancelled; dtCompare
    // gives 0 for equal dates.
    DateRec today;
    dtTodayRec(&today);
    EXPECT_EQ(0, dtCompare(&today, &options_.first));
    EXPECT_EQ(0, dtCompare(&today, &options_.last));
}

TEST_F(Sheet, NextFollowsTheFieldTypeAndBackReturnsWhereItCameFrom)
{
    std::vector<int> pages;
    DialogDriver d({DlgStep().run([](HWND s) {
                        // Sets the button states without a click notification, so the page has to
                        // read its buttons when Next is pressed.
                        CheckRadioButton(sheetPage(s), kSrhKindName, kSrhKindField, kSrhKindField);
                    }).press(kSheetNext),
                    at(&pages, kSheetNext),                                              // 1, nothing chosen
                    DlgStep().run([&](HWND s) {
                        pages.push_back(pageIndex(s));
                        // Starting at -1 searches the whole list for an item that begins with the
                        // text and selects it in place of the previous one.
                        SendDlgItemMessageA(sheetPage(s), kSrhFieldList, LB_SELECTSTRING, -1,
                                            reinterpret_cast<LPARAM>("Qty"));
                    }).press(kSheetNext),
                    at(&pages, kSheetBack),                                              // 5 -> 1
                    DlgStep().run([&](HWND s) {
                        pages.push_back(pageIndex(s));
                        SendDlgItemMessageA(sheetPage(s), kSrhFieldList, LB_SELECTSTRING, -1,
                                            reinterpret_cast<LPARAM>("When"));
                    }).press(kSheetNext),
                    at(&pages, kSheetBack),                                              // 4 -> 1
                    DlgStep().run([&](HWND s) {
                        pages.push_back(pageIndex(s));
                        SendDlgItemMessageA(sheetPage(s), kSrhFieldList, LB_SELECTSTRING, -1,
                                            reinterpret_cast<LPARAM>("Name"));
                    }).press(kSheetNext),
                    at(&pages, kSheetNext),                                              // 2 -> 3
                    at(&pages, kSheetBack),                                              // 3 -> 2
                    at(&pages, kSheetBack),                                              // 2 -> 1
                    at(&pages, kSheetBack),                                              // 1 -> 0
                    at(&pages, IDCANCEL)});
    EXPECT_FALSE(show());
    EXPECT_FALSE(d.overran());
    // The first step records nothing, so the list begins with page 1. The second 1 is the same
    // page after Next was refused for want of a field. Qty then leads to 5, When to 4 and Name to
    // 2, each Back returning to 1. From 2 the text page 3 follows, and Back retraces 3, 2, 1, 0.
    EXPECT_EQ((std::vector<int>{1, 1, 5, 1, 4, 1, 2, 3, 2, 1, 0}), pages);
    // Of all the presses only the Next without a chosen field raises a box.
    ASSERT_EQ(1u, boxes_.count());
    EXPECT_EQ("You must select a field to search.", boxes_.last().text);
    EXPECT_EQ(static_cast<unsigned>(MB_ICONINFORMATION), boxes_.last().type & MB_ICONMASK);
    // Cancel keeps the stored choices.
    EXPECT_EQ(0, options_.kind);
    EXPECT_EQ(0, options_.field[0]);
}

TEST_F(Sheet, AnEmptyTextIsRefusedAndFinishStoresTheChoices)
{
    std::vector<int> pages;
    // Page 0 is left as it opens, on the record name, so Next goes straight to the text page 3
    // without passing the field list.
    DialogDriver d({dlgPress(kSheetNext), at(&pages, kSheetFinish),
                    DlgStep()
                        .run([&](HWND s) {
                            pages.push_back(pageIndex(s));
                            SetDlgItemTextA(sheetPage(s), kSrchText, "red");
                            CheckRadioButton(sheetPage(s), kSrchMatchWord, kSrchMatchAny, kSrchMatchAny);
                            CheckRadioButton(sheetPage(s), kDtSortDown, kDtSortUp, kDtSortDown);
                            CheckDlgButton(sheetPage(s), kSrchCase, BST_CHECKED);
                        })
                        .press(kSheetFinish)});
    EXPECT_TRUE(show());
    // The refused Finish stays on page 3, so the same page is recorded twice and the next step can
    // correct it.
    EXPECT_EQ((std::vector<int>{3, 3}), pages);
    ASSERT_EQ(1u, boxes_.count());
    EXPECT_EQ("Please enter the text to search or click Cancel.", boxes_.last().text);
    EXPECT_EQ(static_cast<unsigned>(MB_ICONSTOP), boxes_.last().type & MB_ICONMASK);
    // Has to stop the test on null, because the next line locks the handle and reads through it.
    ASSERT_NE(nullptr, options_.text);
    // The temporary lock lives until the end of the statement, which keeps the pointer valid
    // during the comparison.
    EXPECT_STREQ("red", GmLock<char>(options_.text).get());
    EXPECT_EQ(2, options_.match);
    EXPECT_EQ(-1, options_.sort);
    EXPECT_EQ(1, options_.matchCase);
}

TEST_F(Sheet, ASecondDateEarlierThanTheFirstIsRefused)
{
    std::vector<int> pages;
    // Days are chosen by their value, unlike the months below, which are set by list position: 10
    // is the eleventh entry.
    auto setDay = [](HWND p, int dayId, int day) { cbSelectInt(GetDlgItem(p, dayId), day); };
    DialogDriver d({DlgStep().run([](HWND s) {
                        CheckRadioButton(sheetPage(s), kSrhKindName, kSrhKindField, kSrhKindDate);
                    }).press(kSheetNext),
                    DlgStep().run([&](HWND s) {
                        pages.push_back(pageIndex(s));
                        cbSelectInt(GetDlgItem(sheetPage(s), kDtYearFrom), 2023);
                        cbSelectInt(GetDlgItem(sheetPage(s), kDtYearTo), 2023);
                        SendDlgItemMessageA(sheetPage(s), kDtMonthFrom, CB_SETCURSEL, 10, 0);
                        SendDlgItemMessageA(sheetPage(s), kDtMonthTo, CB_SETCURSEL, 10, 0);
                        setDay(sheetPage(s), kDtDayFrom, 18);
                        // From 18 to 15 of the same month and year runs backwards, so the Finish
                        // of this step is refused.
                        setDay(sheetPage(s), kDtDayTo, 15);
                    }).press(kSheetFinish),
                    DlgStep().run([&](HWND s) {
                        pages.push_back(pageIndex(s));
                        // Only the second day changes; the page has kept the rest, and 18 to 20 is
                        // accepted.
                        setDay(sheetPage(s), kDtDayTo, 20);
                    }).press(kSheetFinish)});
    EXPECT_TRUE(show());
    EXPECT_EQ((std::vector<int>{4, 4}), pages);
    ASSERT_EQ(1u, boxes_.count());
    EXPECT_EQ("The second date must be equal to or later than the first date.", boxes_.last().text);
    EXPECT_EQ(static_cast<unsigned>(MB_ICONEXCLAMATION), boxes_.last().type & MB_ICONMASK);
    EXPECT_EQ(1, options_.kind);
    EXPECT_EQ(18, options_.first.day);
    EXPECT_EQ(20, options_.last.day);
}

TEST_F(Sheet, ANumberRangeNeedsNumbersButNotOrder)
{
    DialogDriver d({DlgStep().run([](HWND s) {
                        CheckRadioButton(sheetPage(s), kSrhKindName, kSrhKindField, kSrhKindField);
                    }).press(kSheetNext),
                    DlgStep().run([](HWND s) {
                        SendDlgItemMessageA(sheetPage(s), kSrhFieldList, LB_SELECTSTRING, -1,
                                            reinterpret_cast<LPARAM>("Qty"));
                    }).press(kSheetNext),
                    DlgStep().run([](HWND s) {
                        SetDlgItemTextA(sheetPage(s), kSrhNumMin, "9");
                        // A word is not a number, so this Finish is refused and the page stays
                        // open with the 9 still in place.
                        SetDlgItemTextA(sheetPage(s), kSrhNumMax, "three");
                    }).press(kSheetFinish),
                    DlgStep().run([](HWND s) {
                        // Blanks around the number are accepted.
                        SetDlgItemTextA(sheetPage(s), kSrhNumMax, " 3 ");
                    }).press(kSheetFinish)});
    EXPECT_TRUE(show());
    ASSERT_EQ(1u, boxes_.count());
    EXPECT_EQ("Must enter a number.", boxes_.last().text);
    EXPECT_EQ(2, options_.kind);
    EXPECT_STREQ("Qty", options_.field);
    EXPECT_EQ(2, options_.fieldIndex);
    // The range is stored as typed, 9 as lower and 3 as upper, neither refused nor swapped.
    EXPECT_DOUBLE_EQ(9, options_.lower);
    EXPECT_DOUBLE_EQ(3, options_.upper);
}

TEST(SheetPages, DateFieldsGoToTheDatePage)
{
    // The type numbers are those of the test form's fields: 3 for Name, 4 for Qty and 18 for When.
    EXPECT_EQ(kSrhPageTextOrDate, srhPageForType(3));
    EXPECT_EQ(kSrhPageNumbers, srhPageForType(4));
    EXPECT_EQ(kSrhPageDates, srhPageForType(18));
}
}  // namespace
