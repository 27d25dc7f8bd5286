// Record look-ups of the database utilities by text and by value, and the
// one bad-record box of a walk over records that cannot be read.
#include <gtest/gtest.h>
#include "rtdatabase/dbuerr.h"
#include "rtdatabase/dbukeys.h"
#include "rtdatabase/dbusearch.h"
#include "rtdatabase/dbuwalk.h"
#include "tests/rtdatabase/dbu_util.h"
#include "tests/support/msgrecorder.h"

using namespace dbutest;

namespace {
// "abc" and "ABC" differ only in case, and r3 and r4 share the quantity 5, so a look-up has to
// show which of two matches it takes. The empty Customer of r2 tests that an empty text finds
// nothing.
std::vector<Row> rows()
{
    return {{"r1", "abc", "3", "n1"}, {"r2", "", "4", "n2"}, {"r3", "Harbour", "5", "n1"}, {"r4", "ABC", "5", "n3"}};
}

class DbuSearch : public ::testing::Test {
protected:
    void SetUp() override { dbuClearErr(); }
    void TearDown() override { dbuClearErr(); }
    DbHooks hooks;
    MsgRecorder boxes;
};

// Builds the expected box text: first is the slot of the first unreadable record and count is how
// many there were.
std::string boxText(const std::string& path, const char* func, int first, int count)
{
    return "Error reading\r\n" + path + "\r\nFunc=" + func + "\r\nFirst Index=" + std::to_string(first) +
           "  NRcds=" + std::to_string(count);
}
}  // namespace

TEST_F(DbuSearch, TextSearchFindsTheFirstEqualTextIgnoringCase)
{
    {
        OrderDb db(rows());
        LeakCheck leaks;
        struct Case {
            const char* field;
            const char* text;
            const char* name;
            int16_t error;
        };
        // "Harb" shows that a prefix is not a match. An empty text or a plain miss leaves the
        // error at 0; a field that is not text gives 6060 and an unknown one 6061.
        const Case cases[] = {{"Customer", "ABC", "r1", 0},   {"Customer", "harbour", "r3", 0},
                              {"Customer", "Harb", "", 0},    {"Customer", "", "", 0},
                              {"Note", "N3", "r4", 0},        {"Qty", "5", "", 6060},
                              {"Customers", "abc", "", 6061}, {"Price", "2", "", 6060}};
        for (const Case& c : cases) {
            // Starting from 99 shows that a plain miss also resets the word to 0.
            dbuSetErr(99);
            char name[32] = "x";
            GmHandle formId = nullptr;
            GmHandle rec = dbuSearchRcdA(db.path.c_str(), c.field, c.text, name, &formId);
            EXPECT_STREQ(c.name, name) << c.field << " " << c.text;
            // Record, name and FormID come together or not at all: on a miss the name is emptied
            // and the FormID is null.
            EXPECT_EQ(c.name[0] != 0, rec != nullptr) << c.text;
            EXPECT_EQ(c.name[0] != 0, formId != nullptr) << c.text;
            EXPECT_EQ(c.error, dbuGetErr()) << c.field << " " << c.text;
            gmFree(rec);
            gmFree(formId);
        }
        char name[32];
        EXPECT_EQ("Harbour", takeField(dbuFindRcdByText(db.path.c_str(), "Customer", "HARBOUR", name), 0));
        EXPECT_STREQ("r3", name);
        EXPECT_EQ(0u, boxes.count());
        EXPECT_EQ(0, leaks.delta());
    }
}

TEST_F(DbuSearch, DeletedRecordsAreNeverFound)
{
    {
        OrderDb db(rows());
        LeakCheck leaks;
        // With r1 gone, the search for "abc" goes on to r4, whose "ABC" matches without regard to
        // case.
        db.remove("r1");
        char name[32];
        GmHandle abc = blockOf(textBlock("abc"));
        GmHandle rec = dbuSearchRcdA2(db.path.c_str(), "Customer", abc, name, nullptr);
        EXPECT_STREQ("r4", name);
        EXPECT_EQ("ABC", takeField(rec, 0));
        rec = dbuSearchRcdA(db.path.c_str(), "Note", "n1", name, nullptr);
        EXPECT_STREQ("r3", name);
        gmFree(rec);
        // r1 and r3 were the only records with "n1", so nothing is left to find.
        db.remove("r3");
        EXPECT_EQ(nullptr, dbuSearchRcdA(db.path.c_str(), "Note", "n1", name, nullptr));
        EXPECT_EQ(nullptr, dbuFindRcdByText(db.path.c_str(), "Customer", "Harbour", nullptr));
        gmFree(abc);
        EXPECT_EQ(0, leaks.delta());
    }
}

TEST_F(DbuSearch, ValueSearchComparesByKind)
{
    {
        OrderDb db(rows());
        LeakCheck leaks;
        struct Case {
            const char* field;
            Bytes value;
            const char* name;
            int16_t error;
        };
        // Text is compared without regard to case, unlike the filter of dbuCreateKeyData, which
        // compares bytes. Numbers must have the field's own kind: a long 5 is refused for Qty with
        // 6067 even though a short 5 matches. The last two blocks are malformed: one ends after
        // five bytes, the other starts with 40 while only 8 bytes exist. An unknown field is still
        // 6061.
        const Case cases[] = {
            {"Customer", textBlock("ABC"), "r1", 0},
            {"Customer", textBlock("Harbour"), "r3", 0},
            {"Customer", textBlock("Harbou"), "", 0},
            {"Qty", shortBlock(5), "r3", 0},
            {"Qty", shortBlock(4), "r2", 0},
            {"Qty", shortBlock(9), "", 0},
            {"Qty", longBlock(5), "", 6067},
            {"Qty", textBlock("5"), "", 6067},
            {"Customer", shortBlock(3), "", 6067},
            {"Nope", shortBlock(3), "", 6061},
            {"Qty", Bytes{5, 0, 0, 0, 91}, "", 6067},
            {"Qty", Bytes{40, 0, 0, 0, 91, 0, 5, 0}, "", 6067},
        };
        for (const Case& c : cases) {
            dbuSetErr(99);
            char name[32] = "x";
            GmHandle formId = nullptr;
            GmHandle value = blockOf(c.value);
            GmHandle rec = dbuSearchRcdA2(db.path.c_str(), c.field, value, name, &formId);
            EXPECT_STREQ(c.name, name) << c.field << " " << hexOf(c.value);
            EXPECT_EQ(c.name[0] != 0, rec != nullptr);
            EXPECT_EQ(c.name[0] != 0, formId != nullptr);
            EXPECT_EQ(c.error, dbuGetErr()) << c.field << " " << hexOf(c.value);
            gmFree(rec);
            gmFree(formId);
            gmFree(value);
        }
        dbuSetErr(99);
        // No value at all is an error, not a miss: 6067 instead of 0.
        EXPECT_EQ(nullptr, dbuSearchRcdA2(db.path.c_str(), "Qty", nullptr, nullptr, nullptr));
        EXPECT_EQ(6067, dbuGetErr());
        EXPECT_EQ(0u, boxes.count());
        EXPECT_EQ(0, leaks.delta());
    }
}

TEST_F(DbuSearch, BadRecordBoxText)
{
    const int32_t slots[] = {7, 2, 9};
    // The first index is the first element, 7, and not the smallest, 2.
    dbuReportBadRcds(nullptr, "C:\\db\\order.xdb", slots, 3, "dbuSearchRcdA");
    ASSERT_EQ(1u, boxes.count());
    EXPECT_EQ("Error reading\r\nC:\\db\\order.xdb\r\nFunc=dbuSearchRcdA\r\nFirst Index=7  NRcds=3", boxes.last().text);
    // With no slots to report, by count or by null pointer, no box appears and the count stays at
    // 1.
    dbuReportBadRcds(nullptr, "x", slots, 0, "f");
    dbuReportBadRcds(nullptr, "x", nullptr, 2, "f");
    EXPECT_EQ(1u, boxes.count());
}

TEST_F(DbuSearch, AnEntryOneRecordPastTheEndIsReportedOnce)
{
    {
        OrderDb db(rows());
        LeakCheck leaks;
        Bytes file = fileBytes(db.path);
        // Slot 1 points where the next record would follow the last.
        put32(file, OrderDb::entryAt(file, 1) + 32, static_cast<int32_t>(file.size()));
        putFile(db.path, file);
        // In the order of k. The first name is dbuCreateKeyData although dbuGetKeyList is called,
        // because the box names the function that does the walk.
        const char* funcs[] = {"dbuCreateKeyData", "dbuSearchRcdA", "dbuSearchRcdA2"};
        for (int k = 0; k < 3; ++k) {
            boxes.clear();
            char name[32] = "";
            GmHandle result = nullptr;
            // A text that no record has, so the searches cannot stop early and must pass the bad
            // slot.
            GmHandle nothing = blockOf(textBlock("none"));
            if (k == 0) {
                result = dbuGetKeyList(db.path.c_str(), "Customer", nullptr, nullptr);
                // One bad record does not spoil the list; the readable ones still give their keys.
                EXPECT_EQ("abc|Harbour|ABC|", takeText(dbuKeyListText(result, '|')));
            } else if (k == 1) {
                result = dbuSearchRcdA(db.path.c_str(), "Customer", "none", name, nullptr);
            } else {
                result = dbuSearchRcdA2(db.path.c_str(), "Customer", nothing, name, nullptr);
            }
            gmFree(nothing);
            gmFree(result);
            ASSERT_EQ(1u, boxes.count()) << funcs[k];
            EXPECT_EQ(boxText(db.path, funcs[k], 1, 1), boxes.last().text);
        }
        // A search that stops before the bad entry reports nothing.
        boxes.clear();
        // "abc" is in slot 0, so the walk ends before it reaches slot 1.
        gmFree(dbuSearchRcdA(db.path.c_str(), "Customer", "abc", nullptr, nullptr));
        EXPECT_EQ(0u, boxes.count());
        EXPECT_EQ(0, leaks.delta());
    }
}

TEST_F(DbuSearch, RecordLengthsThatLieSkipTheRecord)
{
    {
        OrderDb db(rows());
        LeakCheck leaks;
        const Bytes good = fileBytes(db.path);
        // Slot 2 is r3, "Harbour". The first four bytes of a record are its length, which the
        // cases below overwrite.
        const int32_t second = OrderDb::recordAt(good, 2);
        struct Case {
            int32_t length;
            bool reported;
        };
        // Past the end of the file: unreadable, reported. Inside the file but
        // not the image's: the record reads as damaged, no field, skipped.
        const Case cases[] = {{0x7FFFFFF0, true}, {static_cast<int32_t>(good.size()) - second + 1, true},
                              {3, true},          {10, false},
                              {6, false}};
        for (const Case& c : cases) {
            // A fresh copy each time, so that only one length is wrong at once.
            Bytes file = good;
            put32(file, static_cast<size_t>(second), c.length);
            putFile(db.path, file);
            boxes.clear();
            GmHandle list = dbuGetKeyList(db.path.c_str(), "Customer", nullptr, nullptr);
            EXPECT_EQ("abc|ABC|", takeText(dbuKeyListText(list, '|'))) << c.length;
            gmFree(list);
            EXPECT_EQ(nullptr, dbuFindRcdByText(db.path.c_str(), "Customer", "Harbour", nullptr)) << c.length;
            // The key list and the search each walk the file and each report once, hence two
            // boxes, or none when the record can be read but gives no field.
            EXPECT_EQ(c.reported ? 2u : 0u, boxes.count()) << c.length;
            if (c.reported && boxes.count() == 2) {
                // The last box belongs to dbuFindRcdByText, which reports under the name
                // dbuSearchRcdA.
                EXPECT_EQ(boxText(db.path, "dbuSearchRcdA", 2, 1), boxes.last().text);
            }
        }
        EXPECT_EQ(0, leaks.delta());
    }
}
