// Hit lists built on one field, refined, sorted and read through the cursor.
#include <gtest/gtest.h>
#include "rtdatabase/hitlist.h"
#include "rtdatabase/rcdimage.h"
#include "tests/rtdatabase/srhtest_db.h"
#include "tests/support/msgrecorder.h"

using namespace srhtest;

namespace {
// Gives each test its own freshly written database of seven records, in the order that the
// AllRecords test lists.
class HitDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        writeDb(path_, searchRecords());
        path = path_.c_str();
        // The error code outlives a call, so it is reset here and a test does not read what an
        // earlier one left.
        dbhClearError();
    }
    rdbtest::RdbDir dir_;
    // Built from dir_, which therefore has to be declared above it: members are initialised in
    // order of declaration.
    std::string path_ = dir_ + "hits.xdb";
    // Points into the buffer of path_, so path_ must not change once SetUp has run.
    const char* path = nullptr;
    MsgRecorder boxes_;
};

TEST_F(HitDb, AllRecordsAndEmptyOrFilled)
{
    LeakCheck leaks;
    {
        // The list lives in an inner block so that its destructor has run before the leak count is
        // read. The same list takes one search after the other, each replacing the last result.
        Hits list;
        EXPECT_EQ(7, dbhAllRecords(path, &list));
        EXPECT_EQ((Names{"Smith1", "Smithson", "Empty", "avenue", "Red Wagon", "Red Car2", "Plain"}), namesOf(path_, list));
        EXPECT_EQ(0, list.type);
        // An empty text counts as filled.
        EXPECT_EQ(6, dbhByEmpty(path, "Notes", true, &list));
        EXPECT_EQ((Names{"Smith1", "Smithson", "Empty", "avenue", "Red Wagon", "Plain"}), namesOf(path_, list));
        // The flag picks filled records when true and empty ones when false. The two answers, 6
        // and 1, add up to the seven records.
        EXPECT_EQ(1, dbhByEmpty(path, "Notes", false, &list));
        EXPECT_EQ((Names{"Red Car2"}), namesOf(path_, list));
        EXPECT_EQ(1, dbhByEmpty(path, "Qty", false, &list));
        EXPECT_EQ((Names{"Plain"}), namesOf(path_, list));
    }
    EXPECT_EQ(0, leaks.delta());
}

struct TextCase {
    const char* text;
    int16_t mode;
    Names names;
};

// Mode 0 wants a whole word, 1 the start of a word and 2 the text anywhere, which is why only mode
// 2 adds Smithson for "the". A search text with a blank or a point, such as "new york" or "3.5",
// is still found in mode 0.
TEST_F(HitDb, TextConditions)
{
    const TextCase cases[] = {
        {"the", 0, {"Smith1"}},
        {"the", 1, {"Smith1"}},
        {"the", 2, {"Smith1", "Smithson"}},
        {"new york", 0, {"avenue"}},
        {"3.5", 0, {"Smith1"}},
        {"car", 0, {"Red Wagon", "Plain"}},
    };
    for (const TextCase& c : cases) {
        Hits list;
        EXPECT_EQ(static_cast<int32_t>(c.names.size()), dbhByText(path, "Notes", c.text, false, c.mode, &list)) << c.text;
        EXPECT_EQ(c.names, namesOf(path_, list)) << c.text;
        EXPECT_EQ(kDbhOk, dbhGetError());
    }
    Hits list;
    // A count of 0 alone does not tell a refused field type from a search without hits; the error
    // code does.
    EXPECT_EQ(0, dbhByText(path, "Qty", "1", false, 0, &list));
    EXPECT_EQ(kDbhErrNotText, dbhGetError());
}

TEST_F(HitDb, NumbersAndDates)
{
    Hits list;
    // Both ends of the range belong to it, as 10 and 20 are hits. The values come in record order,
    // not sorted.
    EXPECT_EQ(3, dbhByNumber(path, "Qty", 10, 20, &list));
    EXPECT_EQ((std::vector<double>{10, 20, 15}), valuesOf(list));
    EXPECT_EQ(0, dbhByNumber(path, "Dec", -1e9, 1e9, &list));   // decimals never
    EXPECT_EQ(kDbhOk, dbhGetError());
    // A text field is refused with an error, whereas the decimal field above just yields nothing
    // and leaves the code at kDbhOk.
    EXPECT_EQ(0, dbhByNumber(path, "Name", -1e9, 1e9, &list));
    EXPECT_EQ(kDbhErrNotNumber, dbhGetError());
    // "02/03/1999" is 3 February month-first, 2 March otherwise.
    const DateRec feb3 = {3, 1, 1999}, mar2 = {2, 2, 1999};
    EXPECT_EQ(1, dbhByDateText(path, "Day", true, &feb3, &feb3, &list));
    EXPECT_EQ((Names{"Plain"}), namesOf(path_, list));
    EXPECT_EQ(0, dbhByDateText(path, "Day", true, &mar2, &mar2, &list));
    EXPECT_EQ(1, dbhByDateText(path, "Day", false, &mar2, &mar2, &list));
    // A date's sort value is year * 10000 + month * 100 + day with the month from 0. For 2 March
    // 1999 that is 19990000 + 200 + 2 = 19990202, and comparing such numbers orders dates
    // correctly.
    EXPECT_EQ((std::vector<double>{19990202}), valuesOf(list));
    // A date field in its own style; a text field (type 3) in the given one.
    const DateRec y2000 = {1, 0, 2000}, y2002 = {1, 0, 2002}, y1999 = {1, 0, 1999};
    EXPECT_EQ(1, dbhByDate(path, "When", 26, &y2000, &y2002, &list));
    EXPECT_EQ((Names{"Smith1"}), namesOf(path_, list));
    EXPECT_EQ(4, dbhByDate(path, "Day", 26, &y1999, &y2002, &list));   // 8 characters read as dd/mm/yy too
    EXPECT_EQ((Names{"Smith1", "Smithson", "avenue", "Plain"}), namesOf(path_, list));
    EXPECT_EQ((std::vector<double>{20010202, 20010202, 20010103, 19990202}), valuesOf(list));
    EXPECT_EQ(0, dbhByDate(path, "Qty", 26, &y1999, &y2002, &list));
    EXPECT_EQ(kDbhErrNotDate, dbhGetError());
}

TEST_F(HitDb, BadInputAndMissingFields)
{
    LeakCheck leaks;
    {
        Hits list;
        EXPECT_EQ(1, dbhByText(path, "Notes", "york", false, 0, &list));
        // An empty path or field name returns before the list is touched, so the hit from the
        // search above survives. An unknown field name gets further and does clear the list.
        EXPECT_EQ(0, dbhByText("", "Notes", "york", false, 0, &list));
        EXPECT_EQ(0, dbhByText(path, "", "york", false, 0, &list));
        EXPECT_EQ(1, list.count);   // untouched
        EXPECT_EQ(0, dbhByText(path, "Nope", "york", false, 0, &list));
        EXPECT_EQ(kDbhErrNoField, dbhGetError());
        EXPECT_EQ(0, list.count);
        EXPECT_EQ(nullptr, list.items);
        // The variants check the type they are told first.
        GmHandle p = gmFromStr(path);
        // The type here is deliberately not the field's own. The call goes by what the struct
        // says, so Notes is refused as type 4 and searched once it says 3.
        DbhField f = {"Notes", 4};
        EXPECT_EQ(0, dbhByTextFld(p, &f, "york", false, 0, &list));
        EXPECT_EQ(kDbhErrNotText, dbhGetError());
        f.dataType = 3;
        EXPECT_EQ(1, dbhByTextFld(p, &f, "york", false, 0, &list));
        DbhField q = {"Qty", 3};
        EXPECT_EQ(0, dbhByNumberFld(p, &q, 0, 100, &list));
        EXPECT_EQ(kDbhErrNotNumber, dbhGetError());
        q.dataType = 4;
        // Six of the seven records, since Plain has no Qty and an empty number does not count as
        // 0.
        EXPECT_EQ(6, dbhByNumberFld(p, &q, 0, 100, &list));
        DbhField d = {"Day", 5};
        const DateRec a = {1, 0, 1990}, b = {1, 0, 2010};
        EXPECT_EQ(0, dbhByDateFld(p, &d, 25, &a, &b, &list));
        EXPECT_EQ(kDbhErrNotDate, dbhGetError());
        // The Fld calls leave the path handle with the caller, which frees it once after the last
        // of them.
        gmFree(p);
    }
    EXPECT_EQ(0, leaks.delta());
}

TEST_F(HitDb, RefiningReadsOnlyTheHits)
{
    Hits list;
    EXPECT_EQ(5, dbhByNumber(path, "Qty", 10, 30, &list));
    EXPECT_EQ((Names{"Smith1", "Smithson", "Empty", "Red Wagon", "Red Car2"}), namesOf(path_, list));
    EXPECT_EQ(5, dbhRefineText(path, "", "x", false, 0, &list));   // no field: the list stays
    // Refining drops records but keeps the values and the type of the number search. The list
    // still carries 10 and 20 under type 4 and can be sorted by number, although the last
    // condition was a text.
    EXPECT_EQ(2, dbhRefineText(path, "Notes", "th", false, 2, &list));
    EXPECT_EQ((Names{"Smith1", "Smithson"}), namesOf(path_, list));
    EXPECT_EQ((std::vector<double>{10, 20}), valuesOf(list));
    EXPECT_EQ(4, list.type);
    // Refining a list with no hits gives none; it does not fall back to searching the whole file.
    Hits none;
    EXPECT_EQ(0, dbhRefineText(path, "Notes", "car", false, 2, &none));
}

TEST_F(HitDb, SortingNumbersAndKeepingTextOrder)
{
    Hits list;
    EXPECT_EQ(6, dbhByNumber(path, "Qty", 0, 100, &list));
    dbhSortHits(&list, true);
    EXPECT_EQ((std::vector<double>{9, 10, 15, 20, 21, 30}), valuesOf(list));
    dbhSortHits(&list, false);
    EXPECT_EQ((std::vector<double>{30, 21, 20, 15, 10, 9}), valuesOf(list));
    // A text search leaves nothing to sort by, so both directions below keep the record order.
    EXPECT_EQ(3, dbhByText(path, "Name", "Smith", false, 1, &list));
    dbhSortHits(&list, true);
    EXPECT_EQ((Names{"Smith1", "Smithson", "Plain"}), namesOf(path_, list));
    dbhSortHits(&list, false);
    EXPECT_EQ((Names{"Smith1", "Smithson", "Plain"}), namesOf(path_, list));
    // Lists which data types sort by value; for the others dbhSortHits leaves the order alone.
    struct {
        int16_t type;
        bool sorts;
    } types[] = {{4, true}, {5, true}, {7, true}, {111, true}, {15, true}, {18, true}, {61, true},
                 {3, false}, {9, false}, {17, false}, {31, false}, {0, false}};
    for (const auto& t : types) EXPECT_EQ(t.sorts, dbhSortsByValue(t.type)) << t.type;
}

TEST_F(HitDb, OneCursorAtATime)
{
    LeakCheck leaks;
    {
        Hits list, empty;
        EXPECT_EQ(2, dbhByText(path, "Notes", "car", false, 0, &list));
        // An empty list opens no cursor and does not take up the single place, so the next open
        // succeeds.
        EXPECT_EQ(nullptr, dbhOpenCursor(nullptr, path, &empty));
        GmHandle id = dbhOpenCursor(nullptr, path, &list);
        ASSERT_NE(nullptr, id);
        EXPECT_TRUE(dbhCursorIsOpen());
        // Refused while the first cursor is open, even for the same file and list.
        EXPECT_EQ(nullptr, dbhOpenCursor(nullptr, path, &list));
        dbhFreeHits(&list);   // the cursor keeps its own copy
        // Positions count hits from 0, not records of the file. With two hits, 1 is the last valid
        // position and 2 answers null.
        GmHandle rec = dbhCursorRead(nullptr, 1);
        ASSERT_NE(nullptr, rec);
        EXPECT_EQ(kFieldCount, rcdFieldCount(rec));
        char notes[40] = "";
        // The limit is one less than the array, which leaves a byte for the terminating NUL.
        rcdFieldText(notes, rec, kNotes, 39);
        EXPECT_STREQ("a red car", notes);
        // Each record read belongs to the caller; closing the cursor is not relied on to free it.
        gmFree(rec);
        EXPECT_EQ(nullptr, dbhCursorRead(nullptr, 2));
        dbhCloseCursor(nullptr);
        EXPECT_FALSE(dbhCursorIsOpen());
        EXPECT_EQ(2, dbhByText(path, "Notes", "car", false, 0, &list));
        // Closing gave the place back, so a new cursor opens. It needs its own close, or the leak
        // count below would not be 0.
        EXPECT_NE(nullptr, dbhOpenCursor(nullptr, path, &list));
        dbhCloseCursor(nullptr);
    }
    EXPECT_EQ(0, leaks.delta());
}
}  // namespace
