// Searches run from the search wizard, driven for real: the stored choices,
// the record-name and storing-date searches they run, Cancel, and the
// refusal of a second search while one runs.
#include <gtest/gtest.h>
#include <commctrl.h>
#include "foundation/dtdlg.h"
#include "rtdatabase/srhoptions.h"
#include "rtdatabase/srhsheet.h"
#include "tests/rtdatabase/srhtest_db.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

using namespace srhtest;

namespace {
const int kOptNext = 0x3024, kOptFinish = 0x3025;
// Asked for again in each step, because Next replaces the page and an earlier handle would name
// the wrong one.
HWND currentPage(HWND sheet) { return PropSheet_GetCurrentPageHwnd(sheet); }

// Fixture with a fresh database and a library description opened on it, which is what the wizard
// searches are given instead of a path.
class OptionsDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        writeDb(path_, searchRecords());
        lib_ = olbNewLib(nullptr, kOlbKind, nullptr, "FORMDB", "KZ Database (*.xdb)\0*.xdb\0", "xdb", path_.c_str());
    }
    // Runs before the members are destroyed, so the library is released while its directory still
    // exists.
    void TearDown() override { olbFreeLib(lib_); }
    rdbtest::RdbDir dir_;
    std::string path_ = dir_ + "opts.xdb";
    GmHandle lib_ = nullptr;
    MsgRecorder boxes_;
};

TEST_F(OptionsDb, TextSearchesTheRecordNamesAndIsKept)
{
    Hits list;
    // Starts true, so only a refused inner call can make it false; a step that never ran would
    // fail the test.
    bool nested = true;
    // The kind is chosen as a user would: the wizard opens on the kind the
    // last search in this process kept.
    DialogDriver d({DlgStep()
                        .run([](HWND sheet) {
                            CheckRadioButton(currentPage(sheet), kSrhKindName, kSrhKindField, kSrhKindName);
                        })
                        .press(kOptNext),
                    DlgStep()
                        .run([&](HWND sheet) {
                            HWND page = currentPage(sheet);
                            SetDlgItemTextA(page, kSrchText, "red");
                            CheckDlgButton(page, kSrchCase, BST_UNCHECKED);
                            CheckRadioButton(page, kSrchMatchWord, kSrchMatchAny, kSrchMatchWord);
                            CheckRadioButton(page, kDtSortDown, kDtSortUp, kDtSortUp);
                            // A search started while the wizard runs is refused.
                            Hits inner;
                            // Uses its own list, so the outer search's result cannot be mixed up
                            // with this attempt.
                            nested = srhRunWithOptions(sheet, lib_, &inner);
                        })
                        .press(kOptFinish)});
    // The driver has to exist before this call, which returns only when the scripted steps have
    // closed the wizard.
    EXPECT_TRUE(srhRunWithOptions(nullptr, lib_, &list));
    EXPECT_FALSE(d.overran());
    EXPECT_FALSE(nested);
    // Sorted rising by name; unsorted, Red Wagon would come first.
    EXPECT_EQ((Names{"Red Car2", "Red Wagon"}), namesOf(path_, list));
    // The stored choices mirror the buttons set above: kind 0 for record names, sort 1 for
    // kDtSortUp, match 0 for kSrchMatchWord.
    const SearchOptions o = srhGetOptions();
    EXPECT_EQ(0, o.kind);
    EXPECT_EQ(1, o.sort);
    EXPECT_EQ(0, o.match);
    // Stops here if no text was kept, before the handle is locked.
    ASSERT_NE(nullptr, o.text);
    EXPECT_STREQ("red", GmLock<char>(o.text).get());

    // Cancel keeps the list and the choices.
    DialogDriver cancel({dlgPress(IDCANCEL)});
    EXPECT_FALSE(srhRunWithOptions(nullptr, lib_, &list));
    EXPECT_EQ(2, list.count);
    EXPECT_STREQ("red", GmLock<char>(srhGetOptions().text).get());
}

TEST_F(OptionsDb, DateSearchesTheStoringDatesWithinAnEntryList)
{
    UtcZone utc;
    // Year and day are selected by their value but the month by its place in the list, where 10 is
    // November.
    auto setDate = [](HWND page, int yearId, int monthId, int dayId, int day) {
        cbSelectInt(GetDlgItem(page, yearId), 2023);
        SendDlgItemMessageA(page, monthId, CB_SETCURSEL, 10, 0);
        cbSelectInt(GetDlgItem(page, dayId), day);
    };
    DialogDriver d({DlgStep()
                        .run([](HWND sheet) {
                            CheckRadioButton(currentPage(sheet), kSrhKindName, kSrhKindField, kSrhKindDate);
                        })
                        .press(kOptNext),
                    DlgStep()
                        .run([&](HWND sheet) {
                            HWND page = currentPage(sheet);
                            setDate(page, kDtYearFrom, kDtMonthFrom, kDtDayFrom, 15);
                            setDate(page, kDtYearTo, kDtMonthTo, kDtDayTo, 18);
                            CheckRadioButton(page, kDtSortDown, kDtSortUp, kDtSortDown);
                        })
                        .press(kOptFinish)});
    // Plain was not stored between 15 and 18 November 2023, so it drops out of the three entries.
    const int32_t in[] = {slotOf(path_, "Red Car2"), slotOf(path_, "Plain"), slotOf(path_, "Smithson")};
    GmHandle out = nullptr;
    int32_t n = 0;
    EXPECT_TRUE(srhInSetWithOptions(nullptr, lib_, in, 3, &out, &n));
    EXPECT_FALSE(d.overran());
    // Latest first, as kDtSortDown asks: Red Car2 was stored last of the records in the range and
    // Smithson first.
    EXPECT_EQ((Names{"Red Car2", "Smithson"}), namesOf(path_, out, n));
    gmFree(out);
    const SearchOptions o = srhGetOptions();
    EXPECT_EQ(1, o.kind);
    EXPECT_EQ(-1, o.sort);
    EXPECT_EQ(15, o.first.day);
    EXPECT_EQ(18, o.last.day);
    // The month is kept counted from 0, the same number as its place in the list.
    EXPECT_EQ(10, o.last.month);
}
}  // namespace
