// The "Database Export" wizard driven through its pages: selected fields in
// the user's order, the format page, the finish page, the refusal of an
// empty selection, Back, and Cancel leaving the caller's record alone.
#include <gtest/gtest.h>
#include <commctrl.h>
#include <prsht.h>
#include <string>
#include "rtdatabase/dbxwizard.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

namespace {
const int kBack = 0x3023, kNext = 0x3024, kFinish = 0x3025;
// Each wizard page is a dialog of its own, so controls are looked up in the current page and never
// in the sheet; every step asks again because the page changes after Next or Back.
HWND page(HWND sheet) { return PropSheet_GetCurrentPageHwnd(sheet); }

std::string blockText(GmHandle h)
{
    GmLock<char> p(h);
    return p ? std::string(p.get()) : std::string("<none>");
}

std::string caption(HWND sheet)
{
    char t[100] = "";
    GetWindowTextA(sheet, t, sizeof t);
    return t;
}

TEST(DbxWizard, SelectedFieldsFormatAndFinish)
{
    LeakCheck leaks;
    MsgRecorder rec;
    DbTextOptions o;
    dbxInitOptions(&o, "Customer\nQty\nNote", '\n');
    // Starts at 1 so that the 0 expected after the run can only come from the radio button chosen
    // on the first page.
    o.allFields = 1;
    std::string title;
    bool shownHidden = false;
    std::string delimiterItem;
    DialogDriver d({
        DlgStep()
            .run([&](HWND sheet) {
                title = caption(sheet);
                // The third argument of dbxWizard decides whether control 201 is offered: true
                // hides it here, false shows it in the next test.
                shownHidden = !IsWindowVisible(GetDlgItem(page(sheet), 201));
                CheckRadioButton(page(sheet), 100, 101, 101);
            })
            .press(kNext),
        // Nothing selected: refused, the page stays.
        dlgPress(kNext),
        DlgStep()
            .run([](HWND sheet) {
                HWND p = page(sheet);
                // Note first, then Customer.
                const LRESULT note = SendDlgItemMessageA(p, 100, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                         reinterpret_cast<LPARAM>("Note"));
                SendDlgItemMessageA(p, 100, LB_SETCURSEL, static_cast<WPARAM>(note), 0);
                // LB_SETCURSEL sends no notification to the parent, so the LBN_SELCHANGE of a real
                // click has to be sent by hand or the page would never learn of the choice.
                SendMessageA(p, WM_COMMAND, MAKEWPARAM(100, LBN_SELCHANGE), 0);
                // Looked up only after the click on Note, since an index taken earlier would be
                // wrong if that click moved items in the list.
                const LRESULT cust = SendDlgItemMessageA(p, 100, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                         reinterpret_cast<LPARAM>("Customer"));
                SendDlgItemMessageA(p, 100, LB_SETCURSEL, static_cast<WPARAM>(cust), 0);
                SendMessageA(p, WM_COMMAND, MAKEWPARAM(100, LBN_SELCHANGE), 0);
            })
            .press(kNext),
        DlgStep()
            .run([&](HWND sheet) {
                HWND p = page(sheet);
                CheckDlgButton(p, 120, BST_CHECKED);
                char t[16] = "";
                GetDlgItemTextA(p, 121, t, sizeof t);
                delimiterItem = t;
                const LRESULT comma = SendDlgItemMessageA(p, 122, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                          reinterpret_cast<LPARAM>(","));
                SendDlgItemMessageA(p, 122, CB_SETCURSEL, static_cast<WPARAM>(comma), 0);
            })
            .press(kNext),
        DlgStep().run([](HWND sheet) { SetDlgItemTextA(page(sheet), 100, "c:\\out.csv"); }).press(kFinish),
    });
    // Runs the whole wizard before returning; the driver above must already exist, and its steps
    // fill title, shownHidden and delimiterItem by reference during this call.
    EXPECT_TRUE(dbxWizard(nullptr, &o, true));
    EXPECT_FALSE(d.overran());
    EXPECT_EQ("Database Export", title);
    EXPECT_TRUE(shownHidden);
    // The one box comes from pressing Next on the field page with nothing selected; the next step
    // then finds that same page still in place.
    ASSERT_EQ(1u, rec.count());
    EXPECT_EQ("Must select fields to continue.  Otherwise, select Cancel to exit.", rec.last().text);
    EXPECT_EQ("\"", delimiterItem);
    EXPECT_EQ(0, o.allFields);
    // "Note\nCustomer" is 4 + 1 + 8 = 13 characters, so the order of the clicks is checked and
    // whatever follows in the list is left open.
    EXPECT_EQ("Note\nCustomer", blockText(o.selList).substr(0, 13));
    EXPECT_EQ(1, o.includeNames);
    EXPECT_EQ('"', o.delimiter);
    EXPECT_EQ(',', o.separator);
    EXPECT_EQ(0, o.flags);
    EXPECT_EQ("c:\\out.csv", blockText(o.outFile));
    dbxFreeOptions(&o);
    // The options have to be freed first, because their blocks were allocated after the leak
    // counter started.
    EXPECT_EQ(0, leaks.delta());
}

TEST(DbxWizard, AllFieldsSkipTheFieldPageAndCancelKeepsTheRecord)
{
    LeakCheck leaks;
    DbTextOptions o;
    dbxInitOptions(&o, "A\nB", '\n');
    o.allFields = 1;
    // Control 122 identifies the format page and 201 the first page, so finding them tells which
    // page Next and Back led to.
    bool formatPage = false, backToFirst = false, shownVisible = false;
    DialogDriver d({
        DlgStep()
            .run([&](HWND sheet) {
                shownVisible = IsWindowVisible(GetDlgItem(page(sheet), 201)) != 0;
                CheckDlgButton(page(sheet), 201, BST_CHECKED);
            })
            .press(kNext),
        DlgStep().run([&](HWND sheet) { formatPage = GetDlgItem(page(sheet), 122) != nullptr; }).press(kBack),
        DlgStep().run([&](HWND sheet) { backToFirst = GetDlgItem(page(sheet), 201) != nullptr; }).press(IDCANCEL),
    });
    EXPECT_FALSE(dbxWizard(nullptr, &o, false));
    EXPECT_FALSE(d.overran());
    EXPECT_TRUE(shownVisible);
    EXPECT_TRUE(formatPage);
    EXPECT_TRUE(backToFirst);
    // Control 201 was ticked and the format page reached, yet selList and flags are unchanged:
    // choices made in the pages do not reach the caller's record when the wizard is cancelled.
    EXPECT_EQ(nullptr, o.selList);
    EXPECT_EQ(0, o.flags);
    dbxFreeOptions(&o);
    EXPECT_EQ(0, leaks.delta());
}

TEST(DbxWizard, ShownRowsFlagAndAllFieldsList)
{
    DbTextOptions o;
    dbxInitOptions(&o, "A\nB", '\n');
    o.allFields = 1;
    DialogDriver d({
        DlgStep().run([](HWND sheet) { CheckDlgButton(page(sheet), 201, BST_CHECKED); }).press(kNext),
        DlgStep().run([](HWND sheet) { CheckDlgButton(page(sheet), 123, BST_CHECKED); }).press(kNext),
        DlgStep().run([](HWND sheet) { SetDlgItemTextA(page(sheet), 100, "x.txt"); }).press(kFinish),
    });
    EXPECT_TRUE(dbxWizard(nullptr, &o, false));
    // The ticks on 201 and 123 together give exactly these two bits; a further bit would fail the
    // comparison.
    EXPECT_EQ(kDbxShownRows | kDbxTrailingSep, o.flags);
    // With all fields chosen, selList is still filled, with the full list in its original order,
    // so a caller can read it in both cases.
    EXPECT_EQ("A\nB", blockText(o.selList));
    EXPECT_EQ('\t', o.separator);
    dbxFreeOptions(&o);
}
}  // namespace
