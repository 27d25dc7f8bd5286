// Report-table searches over the shared search database: the key's checks
// and messages, the remembered settings, the number range and the text
// searches for given texts, and the number-range, text and field dialogs
// driven as real dialogs (their texts, refused input, Cancel, and the
// choices they remember).
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "rtdatabase/rptbdata.h"
#include "rtdatabase/rptbsearch.h"
#include "tests/rtdatabase/rptbtable.h"
#include "tests/rtdatabase/srhtest_db.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

using namespace srhtest;
using rptbtest::Link;

namespace {
// The table's key entry with its data type.
GmHandle withKeyType(GmHandle t, const std::string& path, const char* key, int16_t type)
{
    // The link is first built with a text column Name and a number column Qty. Its key entry is
    // then replaced, so a test can pair a key name with a type that does not fit it, such as Name
    // with 10.
    t = rptbtest::linked(t, path, key, {{"Name", 0, 3}, {"Qty", 1, 4}});
    GmHandle rec = tbGetDbLink(t);
    TbFieldLink k = {};
    k.length = 46;
    k.minusOne = -1;
    k.column = -1;
    strcpy(k.field, key);
    k.typeInfo = type;
    // Both setters return the handle to go on with, so rec and t are reassigned. rec still belongs
    // to this function after tbSetDbLink and is freed here; the leak counts in the tests depend on
    // that.
    rec = tagRecSet(rec, &k, sizeof k, kTbDbKeyLink);
    t = tbSetDbLink(t, rec);
    gmFree(rec);
    return t;
}

// Reads column 0 of each row in the order of the data, so one comparison checks both which rows
// were found and how they were sorted. Null data gives an empty list. A value that is not text
// reads as "", the same as an empty name.
std::vector<std::string> dataNames(GmHandle data)
{
    std::vector<std::string> out;
    GmLock<uint8_t> p(data);
    if (!p) return out;
    for (const uint8_t* r = rptbFirstRow(p.get(), gmSize(data)); r; r = rptbNextRow(p.get(), r)) {
        const uint8_t* v = rptbRowValue(r, 0);
        // The kind is a 16-bit number at offset 4, low byte first: 44 + 1 * 256 = 300, the text
        // kind. The characters start at offset 6.
        out.push_back(v[4] == 44 && v[5] == 1 ? reinterpret_cast<const char*>(v + 6) : "");
    }
    return out;
}

// The search settings outlive a single search, so they are reset before and after each test;
// otherwise a direction or text remembered by one would change the next. path_ is built from dir_,
// so dir_ must stay declared above it.
class RptbSearch : public ::testing::Test {
protected:
    void SetUp() override
    {
        writeDb(path_, searchRecords());
        rptbResetSearchSettings();
    }
    void TearDown() override { rptbResetSearchSettings(); }
    rdbtest::RdbDir dir_;
    std::string path_ = dir_ + "orders.xdb";
    MsgRecorder boxes_;
};
}  // namespace

// Later tests rely on these codes: sort 1 is ascending and -1 descending, match 0 is whole words
// and 2 any occurrence. text is null until a search text has been accepted.
TEST_F(RptbSearch, SettingsStartAscendingWholeWordsMonthFirst)
{
    const RptbSearchSettings* s = rptbSearchSettings();
    EXPECT_EQ(1, s->sort);
    EXPECT_EQ(nullptr, s->text);
    EXPECT_EQ(0, s->caseFlag);
    EXPECT_EQ(0, s->match);
    EXPECT_EQ(1, s->monthFirst);
    EXPECT_FALSE(s->dateSearch);
    EXPECT_FALSE(s->datesSet);
}

// A refused key returns false, leaves result null and shows exactly one warning. The first case
// has no key name; the second names an existing field but gives it type 10, which is neither
// simple text nor a number.
TEST_F(RptbSearch, KeyChecksAndTheirMessages)
{
    LeakCheck leaks;
    struct Case {
        const char* key;
        int16_t type;
        const char* message;
    };
    const Case cases[] = {
        {"", 3, "Can not search because keyfield is not defined for the report table."},
        {"Name", 10, "The data type of the field to search must be a simple text type or a numeric type."},
    };
    for (const Case& c : cases) {
        boxes_.clear();
        GmHandle t = withKeyType(rptbtest::table(2, -200, 0, false), path_, c.key, c.type);
        GmHandle result = nullptr;
        EXPECT_FALSE(rptbKeySearch(nullptr, t, path_.c_str(), &result));
        EXPECT_EQ(nullptr, result);
        ASSERT_EQ(1u, boxes_.count()) << c.key;
        EXPECT_EQ(c.message, boxes_.last().text);
        EXPECT_TRUE(boxes_.last().type & MB_ICONWARNING);
        gmFree(t);
    }
    // No path: nothing shown, not run.
    boxes_.clear();
    GmHandle t = withKeyType(rptbtest::table(2, -200, 0, false), path_, "Name", 3);
    GmHandle result = nullptr;
    EXPECT_FALSE(rptbKeySearch(nullptr, t, "", &result));
    EXPECT_EQ(0u, boxes_.count());
    gmFree(t);
    EXPECT_EQ(0, leaks.delta());
}

TEST_F(RptbSearch, NumberRangeFindsTheBoundsAndSortsByTheKey)
{
    LeakCheck leaks;
    GmHandle t = withKeyType(rptbtest::table(2, -200, 0, false), path_, "Qty", 4);
    GmHandle result = nullptr;
    // Wagon holds 15, the upper bound itself, so the range includes its end. The result is a block
    // of its own that the test must free.
    ASSERT_TRUE(rptbNumberRangeSearch(nullptr, t, path_.c_str(), 10, 15, &result));
    EXPECT_EQ((std::vector<std::string>{"Mr. Smith, Jr.", "Wagon"}), dataNames(result));
    gmFree(result);
    result = nullptr;
    EXPECT_EQ(0u, boxes_.count());
    // Nothing between 5 and 5: "No records found.", and the search ran.
    ASSERT_TRUE(rptbNumberRangeSearch(nullptr, t, path_.c_str(), 5, 5, &result));
    // True with a null result means the search ran and found nothing; false means it was refused
    // or cancelled.
    EXPECT_EQ(nullptr, result);
    ASSERT_EQ(1u, boxes_.count());
    EXPECT_EQ("No records found.", boxes_.last().text);
    gmFree(t);
    EXPECT_EQ(0, leaks.delta());
}

// The default settings apply: ascending, whole words, case ignored. "smith" therefore finds the
// two names with Smith as a word and leaves out Smithson. "Smith Jo" is looked for as one piece of
// text, which "Mr. Smith, Jr." does not contain.
TEST_F(RptbSearch, TextForWholeWordsAndTwoWordsAnywhere)
{
    LeakCheck leaks;
    GmHandle t = withKeyType(rptbtest::table(2, -200, 0, false), path_, "Name", 3);
    struct Case {
        const char* text;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {"smith", {"Ann Smith Jo", "Mr. Smith, Jr."}},
        {"Smith Jo", {"Ann Smith Jo"}},
    };
    for (const Case& c : cases) {
        GmHandle result = nullptr;
        ASSERT_TRUE(rptbTextSearchFor(nullptr, t, path_.c_str(), c.text, &result)) << c.text;
        EXPECT_EQ(c.want, dataNames(result)) << c.text;
        gmFree(result);
    }
    // A numeric key refuses the text search with the designer's message.
    GmHandle n = withKeyType(rptbtest::table(2, -200, 0, false), path_, "Qty", 4);
    GmHandle result = nullptr;
    EXPECT_FALSE(rptbTextSearchFor(nullptr, n, path_.c_str(), "x", &result));
    EXPECT_EQ("To form designer: the commands, rptbtxsrh, rptbtxsudif, and rptbtxsudib command can be used on text "
              "field search only.",
              boxes_.last().text);
    gmFree(n);
    gmFree(t);
    EXPECT_EQ(0, leaks.delta());
}

// ---- the searches through their dialogs ----

TEST_F(RptbSearch, NumberKeyTakesTheRangeDialogAndRefusesAWord)
{
    LeakCheck leaks;
    GmHandle t = withKeyType(rptbtest::table(2, -200, 0, false), path_, "Qty", 4);
    GmHandle result = nullptr;
    {
        // The refused OK and the accepted one are two steps in a single dialog. The second step
        // replaces only 105, so 106 still holds "15" from the first, and the blanks around " 10 "
        // are accepted.
        DialogDriver d({DlgStep().set(105, "ten").set(106, "15").press(IDOK),
                        DlgStep().set(105, " 10 ").press(IDOK)});
        ASSERT_TRUE(rptbKeySearch(nullptr, t, path_.c_str(), &result));
        EXPECT_FALSE(d.overran());
        ASSERT_EQ(2u, d.seen().size());
        EXPECT_EQ("Search Numbers", d.seen(0).before.caption);
        // The word is refused and the dialog stays open.
        EXPECT_TRUE(d.seen(0).after.open);
        EXPECT_FALSE(d.seen(1).after.open);
    }
    ASSERT_EQ(1u, boxes_.count());
    EXPECT_EQ("Must enter a number.", boxes_.last().text);
    // Both bounds count; sorted ascending by the key (the remembered 1).
    EXPECT_EQ((std::vector<std::string>{"Mr. Smith, Jr.", "Wagon"}), dataNames(result));
    gmFree(result);
    result = nullptr;

    // Descending remembered: the same range comes back the other way round.
    rptbSearchSettings()->sort = -1;
    {
        DialogDriver d({DlgStep().set(105, "10").set(106, "15").press(IDOK)});
        ASSERT_TRUE(rptbKeySearch(nullptr, t, path_.c_str(), &result));
    }
    EXPECT_EQ((std::vector<std::string>{"Wagon", "Mr. Smith, Jr."}), dataNames(result));
    gmFree(result);
    result = nullptr;

    // Cancel: false, nothing found, nothing said.
    boxes_.clear();
    {
        DialogDriver d({DlgStep().set(105, "1").press(IDCANCEL)});
        EXPECT_FALSE(rptbKeySearch(nullptr, t, path_.c_str(), &result));
    }
    EXPECT_EQ(nullptr, result);
    EXPECT_EQ(0u, boxes_.count());
    EXPECT_EQ(-1, rptbSearchSettings()->sort);
    gmFree(t);
    EXPECT_EQ(0, leaks.delta());
}

TEST_F(RptbSearch, TextDialogWantsATextAndRemembersItsChoices)
{
    LeakCheck leaks;
    GmHandle t = withKeyType(rptbtest::table(2, -200, 0, false), path_, "Name", 3);
    GmHandle result = nullptr;
    {
        // Control 200 is the text, 201 the case flag, 699 to 701 the direction and 800 to 802 the
        // match. The script clears the old choice itself before it sets the new one.
        DialogDriver d({DlgStep().set(200, "").press(IDOK),
                        DlgStep().set(200, "smith").check(201, false).check(701, false).check(699).check(800, false)
                            .check(802).press(IDOK)});
        ASSERT_TRUE(rptbTextSearch(nullptr, t, path_.c_str(), &result));
        EXPECT_FALSE(d.overran());
        ASSERT_EQ(2u, d.seen().size());
        const DlgSnapshot& first = d.seen(0).before;
        EXPECT_EQ("Search", first.caption);
        // The settings at the start of a run: ascending, whole words.
        EXPECT_EQ(1, d.seen(0).before.at(701).checked);
        EXPECT_EQ(1, d.seen(0).before.at(800).checked);
        EXPECT_EQ("Descending Order", first.text(699));
        EXPECT_EQ("No Sort", first.text(700));
        EXPECT_EQ("Ascending Order", first.text(701));
        EXPECT_EQ("Match Word", first.text(800));
        EXPECT_EQ("Match Word That Starts With", first.text(801));
        EXPECT_EQ("Match Any Occurrences", first.text(802));
        EXPECT_EQ("Case Sensitive", first.text(201));
        EXPECT_TRUE(d.seen(0).after.open);
    }
    ASSERT_EQ(1u, boxes_.count());
    EXPECT_EQ("Please enter text to search or click Cancel.", boxes_.last().text);
    // Any occurrence of "smith", descending by the name (the deleted
    // record stays out).
    EXPECT_EQ((std::vector<std::string>{"Smithson", "Mr. Smith, Jr.", "Ann Smith Jo"}), dataNames(result));
    gmFree(result);
    result = nullptr;
    const RptbSearchSettings* s = rptbSearchSettings();
    EXPECT_EQ(-1, s->sort);
    EXPECT_EQ(2, s->match);
    EXPECT_EQ(0, s->caseFlag);
    ASSERT_NE(nullptr, s->text);
    // The settings hold the text as a memory handle. The temporary lock lives until the comparison
    // is finished, so the pointer stays good for that long.
    EXPECT_STREQ("smith", GmLock<char>(s->text).get());

    // The next search shows what was chosen; Cancel keeps it all.
    {
        DialogDriver d({DlgStep().set(200, "car").check(699, false).check(700).press(IDCANCEL)});
        EXPECT_FALSE(rptbTextSearch(nullptr, t, path_.c_str(), &result));
        ASSERT_EQ(1u, d.seen().size());
        // The before snapshot is taken after the step's own edits and ahead of its button press,
        // so it shows the "car" and the No Sort just set, not the remembered values.
        EXPECT_EQ("car", d.seen(0).before.text(200));
        EXPECT_EQ(1, d.seen(0).before.at(700).checked);
    }
    EXPECT_EQ(nullptr, result);
    // s still points at the shared settings, so it sees what the cancelled dialog left: descending
    // and "smith", not No Sort and "car".
    EXPECT_EQ(-1, s->sort);
    EXPECT_STREQ("smith", GmLock<char>(s->text).get());

    // Shown again: the remembered text, direction and match.
    {
        // Only the match is changed here, so the text and button 699 seen below come from the
        // remembered settings.
        DialogDriver d({DlgStep().check(802, false).check(800).press(IDOK)});
        ASSERT_TRUE(rptbTextSearch(nullptr, t, path_.c_str(), &result));
        ASSERT_EQ(1u, d.seen().size());
        EXPECT_EQ("smith", d.seen(0).before.text(200));
        EXPECT_EQ(1, d.seen(0).before.at(699).checked);
    }
    // Whole words now: Smithson is out.
    EXPECT_EQ((std::vector<std::string>{"Mr. Smith, Jr.", "Ann Smith Jo"}), dataNames(result));
    gmFree(result);
    gmFree(t);
    // The remembered text is the only block left.
    EXPECT_EQ(1, leaks.delta());
    // Done here and not left to TearDown, which runs after the test body and so after the leak
    // count.
    rptbResetSearchSettings();
    EXPECT_EQ(0, leaks.delta());
}

// Refining works on rows already found: one dialog picks the column, the next the bounds, and
// rptbRefineSearch gets neither table nor path. data stays with the test, which passes it to three
// runs and frees it at the end.
TEST_F(RptbSearch, RefineByNumberThroughTheFieldAndRangeDialogs)
{
    LeakCheck leaks;
    GmHandle t = withKeyType(rptbtest::table(2, -200, 0, false), path_, "Qty", 4);
    GmHandle data = nullptr;
    ASSERT_TRUE(rptbNumberRangeSearch(nullptr, t, path_.c_str(), 0, 100, &data));
    ASSERT_EQ((std::vector<std::string>{"x a.b y", "Mr. Smith, Jr.", "Wagon", "Smithson", "", "Car"}), dataNames(data));
    GmHandle result = nullptr;
    {
        // Three steps drive two dialogs. "15x" is refused as a number, so the third step corrects
        // 106 in the same range dialog, with 105 still "15".
        DialogDriver d({DlgStep().selectText(102, "Qty").press(IDOK),
                        DlgStep().set(105, "15").set(106, "15x").press(IDOK),
                        DlgStep().set(106, "15").press(IDOK)});
        ASSERT_TRUE(rptbRefineSearch(nullptr, data, &result));
        EXPECT_FALSE(d.overran());
        ASSERT_EQ(3u, d.seen().size());
        EXPECT_EQ("Select a field to search", d.seen(0).before.caption);
        EXPECT_EQ((std::vector<std::string>{"Name", "Qty"}), d.seen(0).before.items(102));
        EXPECT_EQ("Search Numbers", d.seen(1).before.caption);
    }
    ASSERT_EQ(1u, boxes_.count());
    EXPECT_EQ("Must enter a number.", boxes_.last().text);
    EXPECT_EQ((std::vector<std::string>{"Wagon"}), dataNames(result));
    gmFree(result);
    result = nullptr;

    // Nothing in the range: no rows and no message (the table empties).
    boxes_.clear();
    {
        DialogDriver d({DlgStep().selectText(102, "Qty").press(IDOK), DlgStep().set(105, "16").set(106, "17").press(IDOK)});
        // True although no row is left, so a caller must look at result as well.
        // rptbNumberRangeSearch says "No records found." in that case; refining does not.
        ASSERT_TRUE(rptbRefineSearch(nullptr, data, &result));
    }
    EXPECT_EQ(nullptr, result);
    EXPECT_EQ(0u, boxes_.count());

    // An empty field choice refines nothing.
    {
        // The script has a single step: with no field chosen the call returns false and no range
        // dialog follows.
        DialogDriver d({DlgStep().set(102, "").press(IDOK)});
        EXPECT_FALSE(rptbRefineSearch(nullptr, data, &result));
    }
    gmFree(data);
    gmFree(t);
    EXPECT_EQ(0, leaks.delta());
}
