// The record search engine over a database written by the store: each kind
// of search, the restricted searches, the sorts and bad input.
#include <gtest/gtest.h>
#include "rtdatabase/srhengine.h"
#include "tests/rtdatabase/srhtest_db.h"
#include "tests/support/msgrecorder.h"

using namespace srhtest;

namespace {
// Fixture that gives each test its own freshly written database, so a test that overwrites the
// file cannot spoil another. The engine is called with the plain path, while the helpers that turn
// hits back into record names take the string.
class SearchDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        writeDb(path_, searchRecords());
        // Points into path_'s own buffer, so path_ must not change after this.
        path = path_.c_str();
    }
    rdbtest::RdbDir dir_;
    // Built from dir_, which therefore has to be declared first: members are initialised in order
    // of declaration.
    std::string path_ = dir_ + "search.xdb";
    const char* path = nullptr;
    MsgRecorder boxes_;
};

// One row of the field-text table. The names are compared as a sequence, so they state the order
// of the hits too, and their number is the expected count.
struct SearchCase {
    const char* field;
    const char* text;
    bool matchCase;
    // 0 takes whole words, 1 also a longer word such as Smithson for Smith, 2 also letters inside
    // a word, and 3 only the entire value: Smith finds nothing with 3, though two records hold it
    // as a word.
    int16_t mode;
    Names names;
};

TEST_F(SearchDb, FieldTextByMode)
{
    LeakCheck leaks;
    // Neighbouring rows mostly differ in one setting, so that a failure points to it: smithson in
    // mode 3 finds a record without matchCase and none with it.
    const SearchCase cases[] = {
        {"Notes", "the", false, 0, {"Smith1"}},
        {"Notes", "the", false, 1, {"Smith1"}},
        {"Notes", "the", false, 2, {"Smith1", "Smithson"}},
        {"Notes", "new york", false, 0, {"avenue"}},
        {"Notes", "3.5", false, 0, {"Smith1"}},
        {"Name", "Smith", true, 0, {"Smith1", "Plain"}},
        {"Name", "Smith", true, 1, {"Smith1", "Smithson", "Plain"}},
        {"Name", "Smith J", true, 0, {"Plain"}},
        {"Name", "a.b", true, 0, {"avenue"}},
        {"Name", "smithson", false, 3, {"Smithson"}},
        {"Name", "smithson", true, 3, {}},
        {"Name", "Smith", true, 3, {}},
        {"Notes", "red", false, 0, {"Plain"}},   // the deleted record never
        {"Notes", "RED", true, 0, {}},
    };
    for (const SearchCase& c : cases) {
        // A new list for each row. Hits left from the row before would restrict this search to
        // those records, and its scope ends before the leak count is read.
        Hits list;
        const int32_t n = srhFieldText(path, c.field, c.text, c.matchCase, c.mode, 0, &list);
        EXPECT_EQ(static_cast<int32_t>(c.names.size()), n) << c.field << " / " << c.text;
        EXPECT_EQ(c.names, namesOf(path_, list)) << c.field << " / " << c.text << " mode " << c.mode;
        // The type is set even by the rows that find nothing.
        EXPECT_EQ(3, list.type);
    }
    EXPECT_EQ(0, leaks.delta());
}

// The Qty values in the order found are 10, 20 and 15. Both limits, 10 and 20, belong to the
// range, and the sort argument gives the order: 0 as found, 1 rising, -1 falling.
TEST_F(SearchDb, NumberRangesIncludeBothEndsAndSortByValue)
{
    Hits list;
    EXPECT_EQ(3, srhFieldNumbers(path, "Qty", 10, 20, 0, &list));
    EXPECT_EQ((Names{"Smith1", "Smithson", "Red Wagon"}), namesOf(path_, list));
    EXPECT_EQ((std::vector<double>{10, 20, 15}), valuesOf(list));
    // Emptied so that the sorted search covers the whole database and does not just narrow these
    // three hits.
    dbhFreeHits(&list);
    EXPECT_EQ(3, srhFieldNumbers(path, "Qty", 10, 20, 1, &list));
    // Rising by value: 10, 15, 20, so Red Wagon moves ahead of Smithson.
    EXPECT_EQ((Names{"Smith1", "Red Wagon", "Smithson"}), namesOf(path_, list));
    dbhFreeHits(&list);
    EXPECT_EQ(2, srhFieldNumbers(path, "Amount", 10, 20, -1, &list));
    EXPECT_EQ((std::vector<double>{20, 15}), valuesOf(list));
    // A number search marks its list 7, where a text search gives 3.
    EXPECT_EQ(7, list.type);
    dbhFreeHits(&list);
    // Decimal values (kind 553) are never compared.
    EXPECT_EQ(0, srhFieldNumbers(path, "Dec", -1e9, 1e9, 0, &list));
    // A text field is no number field.
    EXPECT_EQ(0, srhFieldNumbers(path, "Name", -1e9, 1e9, 0, &list));
    // A minimum above the maximum finds nothing.
    EXPECT_EQ(0, srhFieldNumbers(path, "Qty", 20, 10, 0, &list));
}

TEST_F(SearchDb, DateRanges)
{
    Hits list;
    // The day comes first and months count from 0: {3, 1, 2001} is 3 February 2001 and {31, 11,
    // 2010} is 31 December 2010.
    const DateRec feb1 = {1, 1, 2001}, feb28 = {28, 1, 2001}, feb3 = {3, 1, 2001}, mar2 = {2, 2, 2001};
    const DateRec y1990 = {1, 0, 1990}, y2010 = {31, 11, 2010};
    EXPECT_EQ(1, srhFieldDates(path, "When", 25, &feb1, &feb28, 0, &list));
    EXPECT_EQ((Names{"Smith1"}), namesOf(path_, list));
    // A date hit's value is year * 10000 + month * 100 + day with the month from 0: 20010000 + 100
    // + 3 for 3 February 2001.
    EXPECT_EQ((std::vector<double>{20010103}), valuesOf(list));
    // Date (Literal), type 9, finds nothing.
    EXPECT_EQ(0, srhFieldDates(path, "Lit", 1, &y1990, &y2010, 0, &list));
    // With the list empty again, the next search covers the whole database.
    EXPECT_EQ(nullptr, list.items);
    // US dates: "02/03/2001" and "02/03/01" are both 3 February 2001.
    EXPECT_EQ(2, srhTextFieldDates(path, "Day", true, &feb3, &feb3, 0, &list));
    EXPECT_EQ((Names{"Smith1", "Smithson"}), namesOf(path_, list));
    // Read with the day first, the same two texts mean 2 March 2001. The list still holds both
    // records, so this search runs within them.
    EXPECT_EQ(2, srhTextFieldDates(path, "Day", false, &mar2, &mar2, 0, &list));
    EXPECT_EQ((Names{"Smith1", "Smithson"}), namesOf(path_, list));
    dbhFreeHits(&list);   // else the next search looks only within these hits
    EXPECT_EQ(1, srhTextFieldDates(path, "Day", false, &feb3, &feb3, 0, &list));
    // This record's text is 3 February with the day first, but 2 March with the month first, which
    // is why it appears as 20010202 below.
    EXPECT_EQ((Names{"avenue"}), namesOf(path_, list));
    // "02/3/2001" is neither 8 nor 10 characters long: never a date. A list
    // of a text field keeps the order it was found in, sort or not.
    dbhFreeHits(&list);
    EXPECT_EQ(4, srhTextFieldDates(path, "Day", true, &y1990, &y2010, 1, &list));
    EXPECT_EQ((Names{"Smith1", "Smithson", "avenue", "Plain"}), namesOf(path_, list));
    // 19990103, 3 February 1999, is the smallest value and still stands last, although a rising
    // sort was asked for.
    EXPECT_EQ((std::vector<double>{20010103, 20010103, 20010202, 19990103}), valuesOf(list));
}

TEST_F(SearchDb, RestrictedSearchesKeepTheListAndItsOrder)
{
    Hits list;
    // An order unlike the one a full search finds, where Smith1 comes first and Plain last, so the
    // results show whose order is kept.
    listOf(path_, {"Plain", "Smithson", "Red Wagon", "Smith1"}, &list);
    EXPECT_EQ(3, srhFieldText(path, "Name", "Smith", true, 1, 0, &list));
    EXPECT_EQ((Names{"Plain", "Smithson", "Smith1"}), namesOf(path_, list));
    // Narrowing again searches only what is left.
    EXPECT_EQ(2, srhFieldNumbers(path, "Qty", 0, 100, 0, &list));
    // Plain drops out because it has no Qty within 0 to 100.
    EXPECT_EQ((Names{"Smithson", "Smith1"}), namesOf(path_, list));
    listOf(path_, {"Red Car2", "Red Wagon"}, &list);
    EXPECT_EQ(2, srhRecordName(path, "red", false, 0, 0, &list));
    // A search of the whole database finds Red Wagon before Red Car2; here the list's order wins.
    EXPECT_EQ((Names{"Red Car2", "Red Wagon"}), namesOf(path_, list));
}

// The sort compares names without regard to case. By character code the lower-case avenue would
// come after all the capitals; here it comes first when rising and last when falling.
TEST_F(SearchDb, RecordNamesSortedIgnoringCase)
{
    Hits list;
    EXPECT_EQ(4, srhRecordName(path, "n", false, 2, 1, &list));
    EXPECT_EQ((Names{"avenue", "Plain", "Red Wagon", "Smithson"}), namesOf(path_, list));
    EXPECT_EQ(0, list.type);
    dbhFreeHits(&list);
    EXPECT_EQ(4, srhRecordName(path, "n", false, 2, -1, &list));
    EXPECT_EQ((Names{"Smithson", "Red Wagon", "Plain", "avenue"}), namesOf(path_, list));
    dbhFreeHits(&list);
    EXPECT_EQ(2, srhRecordName(path, "Red", true, 0, 0, &list));
    EXPECT_EQ((Names{"Red Wagon", "Red Car2"}), namesOf(path_, list));
    dbhFreeHits(&list);
    EXPECT_EQ(0, srhRecordName(path, "Smith", true, 9, 0, &list));   // any other mode: whole word
    // Leaves Plain as the single hit, which the next search is then restricted to. That one finds
    // nothing and so empties the list, and the same call repeated sees the whole database and
    // finds two.
    EXPECT_EQ(1, srhRecordName(path, "plain", false, 9, 0, &list));
    // Within the one hit left, then over the whole database again.
    EXPECT_EQ(0, srhRecordName(path, "Smith", true, 1, 0, &list));
    EXPECT_EQ(2, srhRecordName(path, "Smith", true, 1, 0, &list));
    dbhFreeHits(&list);
    EXPECT_EQ(1, srhRecordName(path, "Red W", true, 0, 0, &list));   // a blank: anywhere
}

TEST_F(SearchDb, StoringDatesSortedByTime)
{
    // The day a stored time falls on depends on the time zone, so the zone is fixed before any
    // search.
    UtcZone utc;
    Hits list;
    // Month 10 is November, so the range runs from 15 to 18 November 2023.
    const DateRec from = {15, 10, 2023}, to = {18, 10, 2023};
    EXPECT_EQ(4, srhRecordDate(path, &from, &to, 0, &list));
    EXPECT_EQ((Names{"Smith1", "Smithson", "Red Wagon", "Red Car2"}), namesOf(path_, list));
    dbhFreeHits(&list);
    EXPECT_EQ(4, srhRecordDate(path, &from, &to, 1, &list));
    // From the earliest stored to the latest. The falling sort below must give exactly the
    // reverse.
    EXPECT_EQ((Names{"Smithson", "Red Wagon", "Smith1", "Red Car2"}), namesOf(path_, list));
    dbhFreeHits(&list);
    EXPECT_EQ(4, srhRecordDate(path, &from, &to, -1, &list));
    EXPECT_EQ((Names{"Red Car2", "Smith1", "Red Wagon", "Smithson"}), namesOf(path_, list));
    dbhFreeHits(&list);
    const DateRec day = {14, 10, 2023};
    // The same day at both ends covers that whole day. 14 November lies just before the range
    // above, so avenue was not among those hits.
    EXPECT_EQ(1, srhRecordDate(path, &day, &day, 0, &list));
    EXPECT_EQ((Names{"avenue"}), namesOf(path_, list));
}

// One row of the all-fields table; there is no match mode here, and the names again give count and
// order.
struct AllCase {
    const char* text;
    bool matchCase;
    // True asks for every word, false for at least one: "red, car" gains Red Wagon when false, as
    // that record holds red but not car.
    bool allWords;
    Names names;
};

TEST_F(SearchDb, AllFields)
{
    LeakCheck leaks;
    // Hyphens only separate words: "-york-" is sought as york, while "--" leaves no word at all
    // and finds nothing under either setting.
    const AllCase cases[] = {
        {"red, car", false, true, {"Red Car2", "Plain"}},
        {"red, car", false, false, {"Red Wagon", "Red Car2", "Plain"}},
        {"red car", true, true, {"Plain"}},
        {"--", false, true, {}},
        {"--", false, false, {}},
        {"-york-", false, true, {"avenue"}},
        {"3.5", false, true, {}},          // the default delimiters: no word 3.5
        {"Smith", true, false, {"Smith1", "Smithson", "Plain"}},   // the names hold it
        {"Jr", true, false, {"Smith1"}},
        {"jr", false, false, {"Smith1"}},
        {"jr", true, false, {}},
    };
    for (const AllCase& c : cases) {
        // Starts as a false handle, so the null expected after a search without hits must have
        // been written by the search.
        GmHandle found = reinterpret_cast<GmHandle>(1);
        // A null entry list with count 0 means the whole database.
        const int32_t n = srhAllFields(path, nullptr, 0, c.text, c.matchCase, c.allWords, &found);
        EXPECT_EQ(static_cast<int32_t>(c.names.size()), n) << c.text;
        EXPECT_EQ(c.names, namesOf(path_, found, n)) << c.text;
        if (!n) EXPECT_EQ(nullptr, found);
        gmFree(found);
    }
    EXPECT_EQ(0, leaks.delta());
}

TEST_F(SearchDb, AllFieldsWithinAnEntryList)
{
    // Slots are looked up by name, so the cases do not depend on where the records were stored.
    const int32_t plain = slotOf(path_, "Plain"), wagon = slotOf(path_, "Red Wagon"), car = slotOf(path_, "Red Car2");
    struct {
        std::vector<int32_t> entries;
        Names names;
    } cases[] = {
        {{car, wagon, plain}, {"Red Car2", "Red Wagon", "Plain"}},
        {{plain, -1, car}, {"Plain"}},        // a negative index ends the visit
        {{plain, 999, car}, {"Plain"}},       // so does one past the slots
    };
    for (const auto& c : cases) {
        GmHandle found = nullptr;
        // Hits follow the order of the entries. In the last two cases Red Car2 would match, but it
        // stands behind the bad index and is never reached.
        const int32_t n = srhAllFields(path, c.entries.data(), static_cast<int32_t>(c.entries.size()), "red", false,
                                       false, &found);
        EXPECT_EQ(c.names, namesOf(path_, found, n));
        gmFree(found);
    }
}

TEST_F(SearchDb, BadInput)
{
    LeakCheck leaks;
    Hits list;
    // Fills the list with two hits, so that the refused calls below have something they could
    // wrongly clear.
    EXPECT_EQ(2, srhFieldText(path, "Name", "Smith", true, 0, 0, &list));
    // Empty path or field name: nothing happens to the list.
    EXPECT_EQ(0, srhFieldText("", "Name", "Smith", true, 0, 0, &list));
    EXPECT_EQ(0, srhFieldText(path, "", "Smith", true, 0, 0, &list));
    EXPECT_EQ(0, srhFieldNumbers(nullptr, "Qty", 0, 1, 0, &list));
    EXPECT_EQ(2, list.count);
    // A field the definition does not hold, or of the wrong type: the search
    // ran and found nothing.
    EXPECT_EQ(0, srhFieldText(path, "Nope", "Smith", true, 0, 0, &list));
    // Unlike a refused call, a search that ran replaces the old hits, even with nothing.
    EXPECT_EQ(0, list.count);
    EXPECT_EQ(nullptr, list.items);
    EXPECT_EQ(0, srhFieldText(path, "Qty", "1", true, 0, 0, &list));
    GmHandle found = nullptr;
    EXPECT_EQ(0, srhAllFields("", nullptr, 0, "red", false, false, &found));
    EXPECT_EQ(0, srhAllFields(path, nullptr, 0, "", false, false, &found));
    EXPECT_EQ(0, srhAllFields((dir_ + "missing.xdb").c_str(), nullptr, 0, "red", false, false, &found));
    EXPECT_EQ(nullptr, found);
    EXPECT_EQ(0, srhRecordName((dir_ + "missing.xdb").c_str(), "red", false, 0, 0, &list));
    EXPECT_EQ(0, leaks.delta());
}

// Overwrites the length at the start of Smith1's record and expects the searches to pass over that
// record and still reach the others.
TEST_F(SearchDb, RecordsWithLyingLengthsAreSkipped)
{
    const int32_t at = offsetOf(path_, "Smith1");
    // Without a real offset the false length would land in the file's first bytes and test
    // something else.
    ASSERT_GT(at, 0);
    Bytes b = fileBytes(path_);
    // Too large, smaller than the four bytes of the length itself, negative, and the file's size,
    // which from this offset reaches past the end.
    for (int32_t lie : {0x7FFFFFFF, 3, -8, static_cast<int32_t>(b.size())}) {
        // Starts from the sound bytes each time, so the lies do not add up.
        Bytes bad = b;
        put32(bad, static_cast<size_t>(at), lie);
        putFile(path_, bad);
        Hits list;
        EXPECT_EQ(2, srhFieldText(path, "Name", "Smith", true, 1, 0, &list)) << lie;
        EXPECT_EQ((Names{"Smithson", "Plain"}), namesOf(path_, list));
        GmHandle found = nullptr;
        // Only Smith1 holds jr, so with that record skipped the single hit is Plain, found by ann.
        EXPECT_EQ(1, srhAllFields(path, nullptr, 0, "jr ann", false, false, &found)) << lie;
        EXPECT_EQ((Names{"Plain"}), namesOf(path_, found, 1));
        gmFree(found);
    }
}

TEST_F(SearchDb, InSetFieldTextAnswersAnEntryList)
{
    const int32_t plain = slotOf(path_, "Plain"), smith = slotOf(path_, "Smith1");
    // The reverse of the order a full search finds, to show that the answer keeps the caller's
    // order.
    const int32_t in[] = {plain, smith};
    GmHandle out = nullptr;
    int32_t n = 0;
    EXPECT_EQ(2, srhInSetFieldText(nullptr, path, in, 2, "Name", "Smith", true, 0, 0, &out, &n));
    EXPECT_EQ((Names{"Plain", "Smith1"}), namesOf(path_, out, n));
    gmFree(out);
    EXPECT_EQ(3, srhInSetFieldText(nullptr, path, nullptr, 0, "Name", "Smith", true, 1, 0, &out, &n));
    EXPECT_EQ((Names{"Smith1", "Smithson", "Plain"}), namesOf(path_, out, n));
    gmFree(out);
    EXPECT_EQ(0, srhInSetFieldText(nullptr, path, in, 2, "Name", "zzz", true, 0, 0, &out, &n));
    // The variable still held the handle freed above, so the null was written by this call.
    EXPECT_EQ(nullptr, out);
}

TEST(SearchWords, SplitAtBlanksAndCommas)
{
    struct {
        const char* text;
        std::vector<std::string> words;
    } cases[] = {
        {"red, car", {"red", "car"}},
        {" ,a,,b  c ", {"a", "b", "c"}},
        {"", {}},
        {" , ", {}},
        {"one", {"one"}},
    };
    for (const auto& c : cases) {
        // The splitter takes writable text, so it works on a copy and the table stays as it is for
        // the message below.
        std::string copy = c.text;
        int32_t n = -1;
        GmHandle h = srhSplitWords(&copy[0], &n);
        std::vector<std::string> got;
        // Text without words may give no block; the list then stays empty, as those rows expect.
        if (h) {
            GmLock<char*> p(h);
            for (int32_t i = 0; i < n; ++i) got.push_back(p.get()[i]);
        }
        EXPECT_EQ(c.words, got) << c.text;
        gmFree(h);
    }
}
}  // namespace
