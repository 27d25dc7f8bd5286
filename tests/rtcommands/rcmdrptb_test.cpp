// The report-table commands: the table named by a field reference, the
// argument checks and their error entries, the sort and the column sum.
#include <gtest/gtest.h>
#include <string>
#include "model/objtypes.h"
#include "rtdatabase/rptbdata.h"
#include "tests/rtcommands/rcmdcmdtest_util.h"
#include "tests/rtdatabase/rptbtable.h"

using namespace rcmdtest;
using fistest::shortValue;
using fistest::textValue;

namespace {
// Positions of the boxes on page 0, in the order in which SetUp() lists them; the two have to be
// changed together.
enum { kTable, kText, kA, kB, kC };

// Rows {Customer, Qty}: ("Bob", 2), ("Ann", 3).
GmHandle data()
{
    GmHandle list = nullptr;
    const FormDbTypeInfo text = {3, 0}, shortType = {4, 0};
    list = fieldLinkAppend(list, "Customer", -1, 0, &text);
    list = fieldLinkAppend(list, "Qty", -1, 1, &shortType);
    GmHandle h = rptbNewDataFromHandle(list, 2);
    gmFree(list);
    const char* names[] = {"Bob", "Ann"};
    for (int i = 0; i < 2; ++i) {
        // One row is 26 bytes. An 8-byte head holds the length, kind and number of values; a
        // 10-byte text block holds length, kind and four characters; an 8-byte block holds length,
        // kind and the 2-byte number. Each length counts its own head.
        uint8_t row[8 + 10 + 8] = {};
        const uint32_t len = sizeof row, tlen = 10, slen = 8;
        const int16_t kind = 141, count = 2, textKind = 300, shortKind = 91, qty = static_cast<int16_t>(2 + i);
        memcpy(row, &len, 4);
        memcpy(row + 4, &kind, 2);
        memcpy(row + 6, &count, 2);
        memcpy(row + 8, &tlen, 4);
        memcpy(row + 12, &textKind, 2);
        // Only three letters are copied; the zeroed row supplies the null after them.
        memcpy(row + 14, names[i], 3);
        memcpy(row + 18, &slen, 4);
        memcpy(row + 22, &shortKind, 2);
        memcpy(row + 24, &qty, 2);
        // Appending returns the handle to go on with, so h is replaced each time.
        h = rptbAppendRow(h, row);
    }
    return h;
}

bool has(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

struct RcmdRptb : Commands {
    GmHandle table = nullptr;
    void SetUp() override
    {
        // The base comes first, because the boxes and the table are placed in the view it sets up.
        Commands::SetUp();
        installPages({{fistest::boxes({{200, "T", data(), kObtReport},
                                       {3, "Txt", textValue("abc")},
                                       {4, "A", shortValue(5)},
                                       {4, "B", shortValue(2)},
                                       {4, "C", shortValue(5)}}),
                       5}});
        table = rptbtest::linked(rptbtest::table(2, -200, 0, false), "C:\\forms\\none.xdb", "Customer",
                                 {{"Customer", 0, 3}, {"Qty", 1, 4}});
        InputBoxRec* b = ibLockPageBox(view, 0, kTable);
        ASSERT_TRUE(b);
        b->object = table;
        ibUnlockPageBoxes(view, 0);
    }
    void TearDown() override
    {
        if (InputBoxRec* b = ibLockPageBox(view, 0, kTable)) {
            // The box lets go of the table before the base takes the view down, since the fixture
            // frees the table itself afterwards.
            b->object = nullptr;
            ibUnlockPageBoxes(view, 0);
        }
        Commands::TearDown();
        gmFree(table);
    }
    // The Customer column of the table's data, in row order.
    std::string customers()
    {
        InputBoxRec* b = ibLockPageBox(view, 0, kTable);
        std::string out;
        if (b) {
            GmLock<uint8_t> p(b->value);
            for (const uint8_t* r = rptbFirstRow(p.get(), gmSize(b->value)); r; r = rptbNextRow(p.get(), r)) {
                const uint8_t* v = rptbRowValue(r, 0);
                // The text starts 6 bytes into its block, after the 4-byte length and the 2-byte
                // kind.
                out += reinterpret_cast<const char*>(v + 6);
                out += ";";
            }
        }
        ibUnlockPageBoxes(view, 0);
        return out;
    }
};
}  // namespace

TEST_F(RcmdRptb, NumberRangeChecksItsOrder)
{
    // A is 5 and B is 2, so the range runs backwards and is refused. A and C are both 5 and pass:
    // equal ends are allowed, although the message asks for a smaller first value.
    EXPECT_EQ(0, line("rptbnrsudif T A B"));
    const std::string e = takeError();
    EXPECT_TRUE(has(e, "rptbnrsudif parameter error.")) << e;
    EXPECT_TRUE(has(e, "The first field value must be smaller than the second")) << e;
    EXPECT_EQ(1, line("rptbnrsudif T A C"));
    EXPECT_EQ(0, line("rptbnrsudif T A"));
    EXPECT_TRUE(has(takeError(), "Syntax error in rptbnrsudif command."));
    EXPECT_EQ(0, line("rptbnrsudif T A Txt"));
}

TEST_F(RcmdRptb, SortByNameAndSignChecks)
{
    // Without a sign the sort is ascending and with - it is descending. The rows themselves are
    // moved, which is why customers() sees the new order.
    EXPECT_EQ(1, line("rptbsort T Customer"));
    EXPECT_EQ("Ann;Bob;", customers());
    EXPECT_EQ(1, line("rptbsort T Customer -"));
    EXPECT_EQ("Bob;Ann;", customers());
    EXPECT_EQ(0, line("rptbsort T 1 *"));
    EXPECT_TRUE(has(takeError(), "rptbsort command syntax error."));
    EXPECT_EQ(0, line("rptbsort T Nope"));
    EXPECT_TRUE(has(takeError(), "rptbsort command error. Field name not in RPTB"));
}

TEST_F(RcmdRptb, ATextFieldInsteadOfATable)
{
    // The range and sort commands fail on a box that is no table, whereas rptbsearch and getcolsum
    // return 1 and do nothing; the buffer stays without a value.
    EXPECT_EQ(0, line("rptbnrsudif Txt A C"));
    EXPECT_EQ(0, line("rptbsort Txt Customer"));
    EXPECT_EQ(1, line("rptbsearch Txt"));
    EXPECT_EQ(1, line("getcolsum Txt 2"));
    EXPECT_EQ("<none>", buffer());
    EXPECT_EQ(0, line("rptbgetall"));
}

TEST_F(RcmdRptb, ColumnSumByNumberAndName)
{
    // Columns count from 1, so 2 is Qty and the sum is 2 + 3, written with two decimals.
    EXPECT_EQ(1, line("getcolsum T 2"));
    EXPECT_EQ("5.00", buffer());
    // Customer holds texts only; the command still returns 1 and the buffer reads 5.00 as before.
    EXPECT_EQ(1, line("getcolsum T Customer"));
    EXPECT_EQ("5.00", buffer());
}
