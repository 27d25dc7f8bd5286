// Report-table data filled from a record database: from hits with the
// table's column links, from every record as text, Get All sorted by the
// key, key blank / not blank, the column sum command.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "fillin/valnum.h"
#include "foundation/valtext.h"
#include "rtdatabase/rptbfill.h"
#include "rtdatabase/rptbtext.h"
#include "tests/rtdatabase/rptbtable.h"
#include "tests/rtdatabase/srhtest_db.h"
#include "tests/support/msgrecorder.h"

using namespace srhtest;
using rptbtest::Link;

namespace {
// Every row's values as texts ("" for the empty value, "#n" for numbers).
std::vector<std::vector<std::string>> filledRowsOf(GmHandle data)
{
    std::vector<std::vector<std::string>> out;
    GmLock<uint8_t> p(data);
    if (!p) return out;
    for (const uint8_t* r = rptbFirstRow(p.get(), gmSize(data)); r; r = rptbNextRow(p.get(), r)) {
        std::vector<std::string> row;
        for (int16_t i = 0; i < rptbRowCount(r); ++i) {
            const uint8_t* v = rptbRowValue(r, i);
            int16_t kind;
            memcpy(&kind, v + 4, 2);
            if (kind == 300) row.push_back(reinterpret_cast<const char*>(v + 6));
            else if (kind == 0) row.push_back("");
            else if (kind == 91) {
                int16_t n;
                memcpy(&n, v + 6, 2);
                row.push_back("#" + std::to_string(n));
            } else row.push_back("?" + std::to_string(kind));
        }
        out.push_back(row);
    }
    return out;
}
typedef std::vector<std::vector<std::string>> Rows;

class RptbFill : public ::testing::Test {
protected:
    void SetUp() override { writeDb(path_, searchRecords()); }
    rdbtest::RdbDir dir_;
    std::string path_ = dir_ + "orders.xdb";
    MsgRecorder boxes_;
};
}  // namespace

TEST_F(RptbFill, GetAllSortsByTheKeyAndTakesLinkedColumns)
{
    LeakCheck leaks;
    GmHandle t = rptbtest::linked(rptbtest::table(3, -200, 0, false), path_, "Name",
                                  {{"Name", 0, 3}, {"Qty", 1, 4}, {"Nope", 2, 3}});
    bool ran = false;
    GmHandle data = rptbGetAll(nullptr, t, path_.c_str(), &ran);
    EXPECT_TRUE(ran);
    ASSERT_TRUE(data);
    EXPECT_EQ(7, rptbGetDataCount(data));
    EXPECT_EQ(3, rptbGetColCount(data));
    const Rows want = {{"", "#21", ""},           {"Ann Smith Jo", "", ""}, {"Car", "#30", ""},
                       {"Mr. Smith, Jr.", "#10", ""}, {"Smithson", "#20", ""}, {"Wagon", "#15", ""},
                       {"x a.b y", "#9", ""}};
    EXPECT_EQ(want, filledRowsOf(data));
    EXPECT_EQ(0u, boxes_.count());
    // The column sum by number and by name; none for a text field.
    GmHandle n = nullptr, text = nullptr;
    ASSERT_TRUE(rptbGetColSum(nullptr, t, data, "2", &n, &text));
    EXPECT_EQ(91, valKind(n));
    EXPECT_EQ(105, valGetShort(n));
    {
        GmLock<char> p(text);
        EXPECT_STREQ("105.00", p.get() + 6);
    }
    gmFree(n);
    gmFree(text);
    ASSERT_TRUE(rptbGetColSum(nullptr, t, data, "qty", &n, &text));
    EXPECT_EQ(105, valGetShort(n));
    gmFree(n);
    gmFree(text);
    EXPECT_FALSE(rptbGetColSum(nullptr, t, data, "Name", &n, &text));
    EXPECT_FALSE(rptbGetColSum(nullptr, t, data, "9", &n, &text));
    EXPECT_FALSE(rptbGetColSum(nullptr, t, nullptr, "2", &n, &text));
    EXPECT_EQ(nullptr, n);
    gmFree(data);
    gmFree(t);
    EXPECT_EQ(0, leaks.delta());
}

// Extra links, columns out of range and two links for one column.
TEST_F(RptbFill, LinkListBadInputIsIgnoredAndTheLaterLinkWins)
{
    LeakCheck leaks;
    GmHandle t = rptbtest::linked(rptbtest::table(2, -200, 0, false), path_, "Name",
                                  {{"Qty", 0, 4}, {"Name", 0, 3}, {"Notes", 7}, {"Notes", 1, 3}});
    GmHandle data = rptbGetAll(nullptr, t, path_.c_str(), nullptr);
    const Rows rows = filledRowsOf(data);
    ASSERT_EQ(7u, rows.size());
    // Column 0 holds the name (the later link); "Notes" at index 3 is beyond
    // the two columns' link entries, so column 1 stays empty. The key's
    // position in the field list (1) is the column sorted by: all empty, so
    // the database order stays.
    EXPECT_EQ((std::vector<std::string>{"Mr. Smith, Jr.", ""}), rows[0]);
    EXPECT_EQ((std::vector<std::string>{"", ""}), rows[2]);
    gmFree(data);
    gmFree(t);
    EXPECT_EQ(0, leaks.delta());
}

TEST_F(RptbFill, KeyBlankAndFilled)
{
    LeakCheck leaks;
    GmHandle t = rptbtest::linked(rptbtest::table(2, -200, 0, false), path_, "Qty", {{"Name", 0, 3}, {"Qty", 1, 4}});
    GmHandle blank = rptbGetByKeyBlank(nullptr, t, path_.c_str(), 0, nullptr);
    EXPECT_EQ((Rows{{"Ann Smith Jo", ""}}), filledRowsOf(blank));
    GmHandle filled = rptbGetByKeyBlank(nullptr, t, path_.c_str(), 1, nullptr);
    EXPECT_EQ(6, rptbGetDataCount(filled));
    EXPECT_EQ((std::vector<std::string>{"x a.b y", "#9"}), filledRowsOf(filled)[0]);
    gmFree(blank);
    gmFree(filled);
    gmFree(t);
    EXPECT_EQ(0u, boxes_.count());
    EXPECT_EQ(0, leaks.delta());
}

TEST_F(RptbFill, NoRecordsFoundIconsAndNoPath)
{
    LeakCheck leaks;
    const std::string missing = dir_ + "none.xdb";
    GmHandle t = rptbtest::linked(rptbtest::table(2, -200, 0, false), missing, "Name", {{"Name", 0, 3}});
    bool ran = false;
    EXPECT_EQ(nullptr, rptbGetAll(nullptr, t, missing.c_str(), &ran));
    EXPECT_TRUE(ran);
    ASSERT_LE(1u, boxes_.count());
    EXPECT_EQ("No records found.", boxes_.last().text);
    EXPECT_EQ(static_cast<unsigned>(MB_ICONINFORMATION), boxes_.last().type & MB_ICONMASK);
    EXPECT_EQ(nullptr, rptbGetByKeyBlank(nullptr, t, missing.c_str(), 0, &ran));
    EXPECT_EQ("No records found.", boxes_.last().text);
    EXPECT_EQ(static_cast<unsigned>(MB_ICONWARNING), boxes_.last().type & MB_ICONMASK);
    const size_t before = boxes_.count();
    EXPECT_EQ(nullptr, rptbGetAll(nullptr, t, "", &ran));
    EXPECT_FALSE(ran);
    EXPECT_EQ(before, boxes_.count());
    gmFree(t);
    EXPECT_EQ(0, leaks.delta());
}

// Without a database interface every record's first fields become texts.
TEST_F(RptbFill, WholeDatabaseAsText)
{
    LeakCheck leaks;
    GmHandle t = rptbtest::table(3, -200, 0, false);
    GmHandle data = rptbGetAll(nullptr, t, path_.c_str(), nullptr);
    const Rows rows = filledRowsOf(data);
    ASSERT_EQ(7u, rows.size());
    EXPECT_EQ((std::vector<std::string>{"Mr. Smith, Jr.", "there is the size 3.5 cm", "10.00"}), rows[0]);
    EXPECT_EQ((std::vector<std::string>{"Ann Smith Jo", "a red car", ""}), rows[6]);
    gmFree(data);
    gmFree(t);
    EXPECT_EQ(0, leaks.delta());
}
