// Report-table searches without dialogs: the key's checks and messages, the
// remembered settings, the number range and the text searches for given
// texts over the shared search database.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "rtdatabase/rptbdata.h"
#include "rtdatabase/rptbsearch.h"
#include "tests/rtdatabase/rptbtable.h"
#include "tests/rtdatabase/srhtest_db.h"
#include "tests/support/msgrecorder.h"

using namespace srhtest;
using rptbtest::Link;

namespace {
// The table's key entry with its data type.
GmHandle withKeyType(GmHandle t, const std::string& path, const char* key, int16_t type)
{
    t = rptbtest::linked(t, path, key, {{"Name", 0, 3}, {"Qty", 1, 4}});
    GmHandle rec = tbGetDbLink(t);
    TbFieldLink k = {};
    k.length = 46;
    k.minusOne = -1;
    k.column = -1;
    strcpy(k.field, key);
    k.typeInfo = type;
    rec = tagRecSet(rec, &k, sizeof k, kTbDbKeyLink);
    t = tbSetDbLink(t, rec);
    gmFree(rec);
    return t;
}

std::vector<std::string> names(GmHandle data)
{
    std::vector<std::string> out;
    GmLock<uint8_t> p(data);
    if (!p) return out;
    for (const uint8_t* r = rptbFirstRow(p.get(), gmSize(data)); r; r = rptbNextRow(p.get(), r)) {
        const uint8_t* v = rptbRowValue(r, 0);
        out.push_back(v[4] == 44 && v[5] == 1 ? reinterpret_cast<const char*>(v + 6) : "");
    }
    return out;
}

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
    ASSERT_TRUE(rptbNumberRangeSearch(nullptr, t, path_.c_str(), 10, 15, &result));
    EXPECT_EQ((std::vector<std::string>{"Mr. Smith, Jr.", "Wagon"}), names(result));
    gmFree(result);
    result = nullptr;
    EXPECT_EQ(0u, boxes_.count());
    // Nothing between 5 and 5: "No records found.", and the search ran.
    ASSERT_TRUE(rptbNumberRangeSearch(nullptr, t, path_.c_str(), 5, 5, &result));
    EXPECT_EQ(nullptr, result);
    ASSERT_EQ(1u, boxes_.count());
    EXPECT_EQ("No records found.", boxes_.last().text);
    gmFree(t);
    EXPECT_EQ(0, leaks.delta());
}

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
        EXPECT_EQ(c.want, names(result)) << c.text;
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
