// Report-table data sorted by one field, narrowed by text, number and date,
// subtotalled, and turned into graph series.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include <vector>
#include "fillin/valnum.h"
#include "foundation/dt.h"
#include "model/objtree.h"
#include "rtdatabase/rptbdata.h"
#include "rtdatabase/rptbfilter.h"
#include "rtdatabase/rptbgraph.h"
#include "rtdatabase/rptbsort.h"
#include "tests/rtdatabase/rdbtest_util.h"
#include "tests/support/msgrecorder.h"

namespace {
typedef std::vector<std::vector<std::string>> TextRows;

// Builds a row as the data stores it: an 8-byte header with the total length at 0, 141 at 4 and
// the value count at 6, then the value blocks end to end. The length is filled in last because it
// counts the header and all values; a row without values has length 8.
Bytes sortRow(const std::vector<Bytes>& values)
{
    Bytes b(8);
    for (const Bytes& v : values) b.insert(b.end(), v.begin(), v.end());
    put32(b, 0, static_cast<int32_t>(b.size()));
    put16(b, 4, 141);
    put16(b, 6, static_cast<int>(values.size()));
    return b;
}

struct Field {
    const char* name;
    int16_t type;
    int32_t format;
};

// The header takes 8 bytes and each entry 46, so three fields make 8 + 3 * 46 = 146, the length
// written at 0. Columns are numbered in list order, so the cells of a row must follow the same
// order.
Bytes fieldList(const std::vector<Field>& fields)
{
    Bytes b(8);
    int16_t column = 0;
    for (const Field& f : fields) {
        RptbFieldLink l = {};
        l.length = 46;
        l.minusOne = -1;
        l.column = column++;
        strcpy(l.name, f.name);
        l.dataType = f.type;
        l.format = f.format;
        const uint8_t* p = reinterpret_cast<const uint8_t*>(&l);
        b.insert(b.end(), p, p + 46);
    }
    put32(b, 0, static_cast<int32_t>(b.size()));
    put16(b, 6, static_cast<int>(fields.size()));
    return b;
}

// A value written as a test cell: "" empty, "#n" a short number, "$x" a
// double, anything else text.
Bytes cell(const std::string& s)
{
    if (s.empty()) return rdbtest::emptyBlock();
    // The number starts behind the mark: "#12" becomes the short 12 and "$1.5" the double 1.5. A
    // text cell can therefore not begin with either mark.
    if (s[0] == '#') return rdbtest::shortBlock(static_cast<int16_t>(atoi(s.c_str() + 1)));
    if (s[0] == '$') return rdbtest::doubleBlock(atof(s.c_str() + 1));
    return rdbtest::textBlock(s);
}

GmHandle sortDataOf(const std::vector<Field>& fields, const TextRows& rows)
{
    const Bytes l = fieldList(fields);
    GmHandle h = rptbNewDataFromList(l.data(), static_cast<int32_t>(fields.size()));
    for (const auto& r : rows) {
        std::vector<Bytes> values;
        for (const std::string& s : r) values.push_back(cell(s));
        // rptbAppendRow returns the handle to use from then on, so h is replaced for each row. The
        // caller owns the finished data and frees it.
        h = rptbAppendRow(h, sortRow(values).data());
    }
    return h;
}

// The reverse of cell, so expected rows are written with the same marks as the input. Numbers are
// copied out with memcpy because the values follow one another unpadded and may lie at unaligned
// addresses. An unknown kind comes back as "?" and its number, which shows up in a failed
// comparison.
std::string sortValueText(const uint8_t* v)
{
    int16_t kind;
    memcpy(&kind, v + 4, 2);
    if (kind == 0) return "";
    if (kind == 300) return reinterpret_cast<const char*>(v + 6);
    if (kind == 91) {
        int16_t n;
        memcpy(&n, v + 6, 2);
        return "#" + std::to_string(n);
    }
    if (kind == 94) {
        double d;
        memcpy(&d, v + 6, 8);
        char buf[32];
        snprintf(buf, sizeof buf, "$%g", d);
        return buf;
    }
    return "?" + std::to_string(kind);
}

// Null data gives no rows, so a filter that keeps nothing compares equal to an empty list.
TextRows sortedRowsOf(GmHandle data)
{
    TextRows out;
    GmLock<uint8_t> p(data);
    if (!p) return out;
    for (const uint8_t* r = rptbFirstRow(p.get(), gmSize(data)); r; r = rptbNextRow(p.get(), r)) {
        std::vector<std::string> one;
        for (int16_t i = 0; i < rptbRowCount(r); ++i) one.push_back(sortValueText(rptbRowValue(r, i)));
        out.push_back(one);
    }
    return out;
}

// Due is declared as plain text (type 3), so reading it as dates depends on what the caller asks
// for; tests that need a date type declare their own fields.
const std::vector<Field> kOrder = {{"Customer", 3, 0}, {"Qty", 4, 0}, {"Due", 3, 0}};
}  // namespace

// The last three arguments of rptbSortByField are: read texts as dates, month first, ascending.
// Case is ignored in field names and in values: "A" and "a" are equal and stay in their order, #3
// before #5. The second sort works on the result of the first.
TEST(RptbSort, TextEmptiesFirstAscendingLastDescendingAndTiesKeepTheirOrder)
{
    LeakCheck leaks;
    GmHandle h =
        sortDataOf(kOrder, {{"b", "#1", ""}, {"", "#2", ""}, {"A", "#3", ""}, {"B", "#4", ""}, {"a", "#5", ""}});
    ASSERT_TRUE(rptbSortByField(h, "customer", false, false, true));
    EXPECT_EQ((TextRows{{"", "#2", ""}, {"A", "#3", ""}, {"a", "#5", ""}, {"b", "#1", ""}, {"B", "#4", ""}}),
              sortedRowsOf(h));
    ASSERT_TRUE(rptbSortByField(h, "Customer", false, false, false));
    EXPECT_EQ((TextRows{{"b", "#1", ""}, {"B", "#4", ""}, {"A", "#3", ""}, {"a", "#5", ""}, {"", "#2", ""}}),
              sortedRowsOf(h));
    EXPECT_FALSE(rptbSortByField(h, "Nope", false, false, true));
    EXPECT_TRUE(rptbHasField(h, "QTY"));
    EXPECT_FALSE(rptbHasField(h, "Nope"));
    gmFree(h);
    EXPECT_EQ(0, leaks.delta());
}

// Descending is not the ascending order turned round. That would give s, p, t, q, r, while equal
// rows must stay p before s and q before t.
TEST(RptbSort, NumbersAfterEmptiesAndEqualRowsKeepTheirOrderBothWays)
{
    LeakCheck leaks;
    GmHandle h =
        sortDataOf(kOrder, {{"p", "#5", ""}, {"q", "#2", ""}, {"r", "", ""}, {"s", "#5", ""}, {"t", "#2", ""}});
    ASSERT_TRUE(rptbSortByField(h, "Qty", false, false, true));
    EXPECT_EQ((TextRows{{"r", "", ""}, {"q", "#2", ""}, {"t", "#2", ""}, {"p", "#5", ""}, {"s", "#5", ""}}),
              sortedRowsOf(h));
    ASSERT_TRUE(rptbSortByField(h, "Qty", false, false, false));
    EXPECT_EQ((TextRows{{"p", "#5", ""}, {"s", "#5", ""}, {"q", "#2", ""}, {"t", "#2", ""}, {"r", "", ""}}),
              sortedRowsOf(h));
    gmFree(h);
    GmHandle same = sortDataOf(kOrder, {{"1", "#7", ""}, {"2", "#7", ""}, {"3", "#7", ""}});
    ASSERT_TRUE(rptbSortByField(same, "Qty", false, false, false));
    EXPECT_EQ((TextRows{{"1", "#7", ""}, {"2", "#7", ""}, {"3", "#7", ""}}), sortedRowsOf(same));
    gmFree(same);
    EXPECT_EQ(0, leaks.delta());
}

TEST(RptbSort, DatesReadInTheirStyleAndUndatedTextsCountAsDayZero)
{
    LeakCheck leaks;
    const TextRows rows = {{"a", "#1", "03/01/01"}, {"b", "#2", "soon"}, {"c", "#3", "01/02/01"}};
    // Text field with the date flag: month first and day first differ.
    GmHandle h = sortDataOf(kOrder, rows);
    // Month first: 03/01/01 is 1 March and 01/02/01 is 2 January, so c comes before a. "soon"
    // counts as day zero and leads.
    ASSERT_TRUE(rptbSortByField(h, "Due", true, true, true));
    EXPECT_EQ((TextRows{{"b", "#2", "soon"}, {"c", "#3", "01/02/01"}, {"a", "#1", "03/01/01"}}), sortedRowsOf(h));
    // Day first: the same texts are now 3 January and 1 February, so a comes before c.
    ASSERT_TRUE(rptbSortByField(h, "Due", true, false, true));
    EXPECT_EQ((TextRows{{"b", "#2", "soon"}, {"a", "#1", "03/01/01"}, {"c", "#3", "01/02/01"}}), sortedRowsOf(h));
    // Without the flag the same texts sort as text.
    ASSERT_TRUE(rptbSortByField(h, "Due", false, false, false));
    EXPECT_EQ((TextRows{{"b", "#2", "soon"}, {"a", "#1", "03/01/01"}, {"c", "#3", "01/02/01"}}), sortedRowsOf(h));
    gmFree(h);
    // Type 16 reads day first without any flag.
    GmHandle d = sortDataOf({{"Customer", 3, 0}, {"Qty", 4, 0}, {"Due", 16, 0}}, rows);
    // Month first is passed as true, yet the order is the day-first one: for type 16 the field's
    // own style wins over the argument.
    ASSERT_TRUE(rptbSortByField(d, "Due", false, true, true));
    EXPECT_EQ((TextRows{{"b", "#2", "soon"}, {"a", "#1", "03/01/01"}, {"c", "#3", "01/02/01"}}), sortedRowsOf(d));
    gmFree(d);
    // An object field cannot be sorted.
    GmHandle o = sortDataOf({{"Pic", 10, 0}}, {{"x"}, {"y"}});
    EXPECT_FALSE(rptbSortByField(o, "Pic", false, false, true));
    gmFree(o);
    EXPECT_EQ(0, leaks.delta());
}

// The largest product, 99999 * 7919 = 791892081, fits an int, and the remainder fits the 16-bit
// value. 7919 shares no factor with 30000, so each number from 0 to 29999 turns up three or four
// times, which gives the sort both disorder and ties.
TEST(RptbSort, AHundredThousandRowsSortOnce)
{
    LeakCheck leaks;
    GmHandle h = rptbNewDataFromList(fieldList(kOrder).data(), 3);
    for (int i = 0; i < 100000 && h; ++i)
        h = rptbAppendRow(h, sortRow({cell("c"), rdbtest::shortBlock(static_cast<int16_t>((i * 7919) % 30000)),
                                  cell("")})
                                 .data());
    ASSERT_TRUE(h);
    ASSERT_TRUE(rptbSortByField(h, "Qty", false, false, true));
    {
        GmLock<uint8_t> p(h);
        int16_t last = -1;
        int32_t n = 0;
        for (const uint8_t* r = rptbFirstRow(p.get(), gmSize(h)); r; r = rptbNextRow(p.get(), r), ++n) {
            int16_t v;
            memcpy(&v, rptbRowValue(r, 1) + 6, 2);
            ASSERT_LE(last, v);
            last = v;
        }
        EXPECT_EQ(100000, n);
    }
    int error = 0;
    GmHandle s = rptbSubtotals(h, "Customer", "Qty", &error);
    EXPECT_EQ(0, error);
    // Every row has the customer "c", so there is one group: 100000 rows and 1 subtotal row.
    EXPECT_EQ(100001, rptbGetDataCount(s));
    gmFree(s);
    gmFree(h);
    EXPECT_EQ(0, leaks.delta());
}

// rptbSubtotals builds new data and leaves h to the caller, so both are freed. A subtotal row has
// "Subtotal" in the group column, the total in the sum column (for A, 1 + 2 = 3) and nothing in
// the others.
TEST(RptbSort, SubtotalsFollowEachGroupAndRowsWithEmptiesDisappear)
{
    LeakCheck leaks;
    GmHandle h = sortDataOf(kOrder, {{"A", "#1", "x"}, {"A", "#2", "y"}, {"B", "#3", "z"}});
    int error = 9;
    GmHandle s = rptbSubtotals(h, "Customer", "Qty", &error);
    EXPECT_EQ(0, error);
    EXPECT_EQ((TextRows{{"A", "#1", "x"}, {"A", "#2", "y"}, {"Subtotal", "#3", ""}, {"B", "#3", "z"}, {"Subtotal", "#3", ""}}),
              sortedRowsOf(s));
    EXPECT_EQ(5, rptbGetDataCount(s));
    gmFree(s);
    gmFree(h);
    // Empty sum or group values leave their rows out; a double field keeps
    // its kind; a group of numbers has no "Subtotal" text.
    GmHandle e = sortDataOf({{"G", 4, 0}, {"S", 7, 0}},
                        {{"#1", "$1.5"}, {"#1", ""}, {"", "$9"}, {"#1", "$2"}, {"#2", "$4"}});
    // Group 1 adds $1.5 and $2 to $3.5. The rows with no S or no G between them are dropped and do
    // not split the group.
    s = rptbSubtotals(e, "G", "S", &error);
    EXPECT_EQ(0, error);
    EXPECT_EQ((TextRows{{"#1", "$1.5"}, {"#1", "$2"}, {"", "$3.5"}, {"#2", "$4"}, {"", "$4"}}), sortedRowsOf(s));
    gmFree(s);
    gmFree(e);
    EXPECT_EQ(0, leaks.delta());
}

// The codes tell what is wrong: -1 the group field is null or not found, -2 the sum field is not
// found, -3 the sum field is not a number, as Due is text.
TEST(RptbSort, SubtotalErrorsLeaveNoData)
{
    LeakCheck leaks;
    GmHandle h = sortDataOf(kOrder, {{"A", "#1", "x"}});
    struct Case {
        const char* group;
        const char* sum;
        int error;
    };
    const Case cases[] = {{"Nope", "Qty", -1}, {"Customer", "Nope", -2}, {"Customer", "Due", -3}, {nullptr, "Qty", -1}};
    for (const Case& c : cases) {
        int error = 0;
        EXPECT_EQ(nullptr, rptbSubtotals(h, c.group, c.sum, &error));
        EXPECT_EQ(c.error, error) << (c.group ? c.group : "(none)") << " " << c.sum;
    }
    EXPECT_EQ((TextRows{{"A", "#1", "x"}}), sortedRowsOf(h));
    gmFree(h);
    EXPECT_EQ(0, leaks.delta());
}

TEST(RptbSort, SortAndSubtotalsKeepTheDataWhenMemoryFails)
{
    LeakCheck leaks;
    GmHandle h = sortDataOf(kOrder, {{"b", "#1", ""}, {"a", "#2", ""}});
    // Makes the sort run out of memory. It must return false and keep the rows as they were: the
    // last check still finds b before a.
    gmFailAfter(1);
    EXPECT_FALSE(rptbSortByField(h, "Customer", false, false, true));
    int error = 0;
    // Moves the failure further on in each run, so that it can hit different points inside
    // rptbSubtotals. It is switched off straight after the call, before the checks. Complete data
    // has four rows: b, its subtotal, a and its subtotal.
    for (int n = 1; n <= 4; ++n) {
        gmFailAfter(n);
        GmHandle s = rptbSubtotals(h, "Customer", "Qty", &error);
        gmFailAfter(0);
        // A failure on the way gives no data at all, never a partial table.
        if (s) {
            EXPECT_EQ(4, rptbGetDataCount(s)) << n;
        }
        gmFree(s);
    }
    gmFailAfter(0);
    EXPECT_EQ((TextRows{{"b", "#1", ""}, {"a", "#2", ""}}), sortedRowsOf(h));
    gmFree(h);
    EXPECT_EQ(0, leaks.delta());
}

// Mode 0 keeps whole words, 1 words that start with the text, 2 any occurrence. "harb" in mode 1
// and "bour" in mode 2 therefore find harbourside (#2), which "harbour" in mode 0 leaves out.
// "Harbour Lane" does not find "Lane Harbour", since the words must stand in the order given.
TEST(RptbFilter, TextModesCaseAndTwoWords)
{
    LeakCheck leaks;
    GmHandle h = sortDataOf(kOrder, {{"Harbour Lane", "#1", ""},
                                 {"harbourside", "#2", ""},
                                 {"Old Harbour Lane", "#3", ""},
                                 {"", "#4", ""},
                                 {"Lane Harbour", "#5", ""}});
    struct Case {
        const char* text;
        bool matchCase;
        int16_t mode;
        std::vector<std::string> want;   // the Qty of the rows kept
    };
    const Case cases[] = {
        {"harbour", false, 0, {"#1", "#3", "#5"}},
        {"harbour", true, 0, {}},
        {"Harbour", true, 0, {"#1", "#3", "#5"}},
        {"harb", false, 1, {"#1", "#2", "#3", "#5"}},
        {"bour", false, 2, {"#1", "#2", "#3", "#5"}},
        // Two words with a blank: anywhere, even in whole-word mode.
        {"Harbour Lane", false, 0, {"#1", "#3"}},
    };
    for (const Case& c : cases) {
        GmHandle f = rptbFilterText(h, "Customer", c.text, c.matchCase, c.mode);
        std::vector<std::string> got;
        for (const auto& r : sortedRowsOf(f)) got.push_back(r[1]);
        EXPECT_EQ(c.want, got) << c.text << " case " << c.matchCase << " mode " << c.mode;
        gmFree(f);
    }
    EXPECT_EQ(nullptr, rptbFilterText(h, "Qty", "1", false, 0));
    gmFree(h);
    EXPECT_EQ(0, leaks.delta());
}

// Both bounds count, and a row with an empty Qty is not kept. Null stands both for no row in the
// range and for a field that is not a number, so a caller cannot tell the two apart.
TEST(RptbFilter, NumberRangeFiveToFiveKeepsTheFives)
{
    LeakCheck leaks;
    GmHandle h =
        sortDataOf(kOrder, {{"a", "#5", ""}, {"b", "#4", ""}, {"c", "", ""}, {"d", "#5", ""}, {"e", "#6", ""}});
    GmHandle f = rptbFilterNumber(h, "Qty", 5, 5);
    EXPECT_EQ((TextRows{{"a", "#5", ""}, {"d", "#5", ""}}), sortedRowsOf(f));
    gmFree(f);
    EXPECT_EQ(nullptr, rptbFilterNumber(h, "Qty", 7, 9));
    EXPECT_EQ(nullptr, rptbFilterNumber(h, "Customer", 0, 9));
    gmFree(h);
    EXPECT_EQ(0, leaks.delta());
}

TEST(RptbFilter, DatesOutsideTheRangeOrUnreadableAreLeftOut)
{
    LeakCheck leaks;
    GmHandle h = sortDataOf({{"Customer", 3, 0}, {"Qty", 4, 0}, {"Due", 15, 0}},
                        {{"a", "#1", "01/05/01"}, {"b", "#2", "junk"}, {"c", "#3", "02/01/01"}, {"d", "#4", "01/31/01"}});
    // DateRec is day, month counted from 0, year: {31, 0, 2001} is 31 January 2001. The end date
    // counts, so 01/31/01 stays and 02/01/01 drops out. "junk" is left out, whereas a sort takes
    // such a text as day zero.
    const DateRec from = {1, 0, 2001}, to = {31, 0, 2001};
    GmHandle f = rptbFilterDate(h, "Due", &from, &to);
    EXPECT_EQ((TextRows{{"a", "#1", "01/05/01"}, {"d", "#4", "01/31/01"}}), sortedRowsOf(f));
    gmFree(f);
    EXPECT_EQ(nullptr, rptbFilterDate(h, "Customer", &from, &to));
    gmFree(h);
    GmHandle t = sortDataOf(kOrder, {{"a", "#1", "05/01/2001"}, {"b", "#2", "01/05/2001"}});
    // Day first: 05/01/2001 is 5 January and stays, while 01/05/2001 is 1 May and goes. The
    // month-first call below swaps the two.
    f = rptbFilterDateText(t, "Due", false, &from, &to);
    EXPECT_EQ((TextRows{{"a", "#1", "05/01/2001"}}), sortedRowsOf(f));
    gmFree(f);
    f = rptbFilterDateText(t, "Due", true, &from, &to);
    EXPECT_EQ((TextRows{{"b", "#2", "01/05/2001"}}), sortedRowsOf(f));
    gmFree(f);
    gmFree(t);
    EXPECT_EQ(0, leaks.delta());
}

// A series is one text with a line per row, ended by CR LF, and a tab between two fields. The
// caller frees it and gets the number of rows and an error code, 0 on success.
TEST(RptbGraph, SeriesTextsAndTheirErrors)
{
    LeakCheck leaks;
    GmHandle h = sortDataOf({{"Name", 3, 0}, {"Qty", 4, 0}, {"Price", 7, 0x0203}, {"Day", 15, 0}},
                        {{"a", "#3", "$1.5", "01/01/01"}, {"b", "#12", "$2.25", "01/02/01"}});
    int32_t rows = 0, error = 9;
    GmHandle s = rptbSeriesOne(h, "Qty", &rows, &error);
    ASSERT_TRUE(s);
    EXPECT_EQ(0, error);
    EXPECT_EQ(2, rows);
    {
        GmLock<char> p(s);
        // Format 0 writes two decimals.
        EXPECT_STREQ("3.00\r\n12.00\r\n", p.get());
    }
    gmFree(s);
    s = rptbSeriesTwo(h, "Qty", "Price", &rows, &error);
    ASSERT_TRUE(s);
    {
        GmLock<char> p(s);
        EXPECT_STREQ("3.00\t1.50\r\n12.00\t2.25\r\n", p.get());
    }
    gmFree(s);
    struct Case {
        const char* x;
        const char* y;
        int32_t error;
    };
    // 1 and 2 mean that the first or second field is not found, 3 and 4 that it is not a number. A
    // one-field series reports with the codes of the second field, 2 and 4.
    const Case two[] = {{"Nope", "Qty", 1}, {"Qty", "Nope", 2}, {"Name", "Qty", 3}, {"Qty", "Day", 4}};
    for (const Case& c : two) {
        EXPECT_EQ(nullptr, rptbSeriesTwo(h, c.x, c.y, &rows, &error));
        EXPECT_EQ(c.error, error) << c.x << " " << c.y;
    }
    EXPECT_EQ(nullptr, rptbSeriesOne(h, "Nope", &rows, &error));
    EXPECT_EQ(2, error);
    EXPECT_EQ(nullptr, rptbSeriesOne(h, "Day", &rows, &error));
    EXPECT_EQ(4, error);
    gmFree(h);
    // One empty value fails the whole series (7), a text value 6.
    GmHandle e = sortDataOf({{"Qty", 4, 0}, {"Y", 4, 0}}, {{"#1", "#1"}, {"", "#2"}});
    // Qty is empty in the second row. The code depends on its place: 7 when it is the only field,
    // 5 as the first of two and 6 as the second.
    EXPECT_EQ(nullptr, rptbSeriesOne(e, "Qty", &rows, &error));
    EXPECT_EQ(7, error);
    EXPECT_EQ(nullptr, rptbSeriesTwo(e, "Qty", "Y", &rows, &error));
    EXPECT_EQ(5, error);
    EXPECT_EQ(nullptr, rptbSeriesTwo(e, "Y", "Qty", &rows, &error));
    EXPECT_EQ(6, error);
    gmFree(e);
    EXPECT_EQ(0, leaks.delta());
}

// rptbMakeChart answers a failed series with null and one message. The chart kind 99 gets null and
// a message too, in a call that otherwise matches the working one with 135. The finished chart is
// freed as an object tree, apart from h.
TEST(RptbGraph, ADateColumnGivesTheGraphMessage)
{
    LeakCheck leaks;
    MsgRecorder boxes;
    GmHandle h = sortDataOf({{"Qty", 4, 0}, {"Day", 15, 0}}, {{"#1", "01/01/01"}});
    const PageRect r = {0, 0, 7200, 5760};
    EXPECT_EQ(nullptr, rptbMakeChart(nullptr, &r, 135, h, "Day", ""));
    ASSERT_EQ(1u, boxes.count());
    EXPECT_EQ("Could not graph because of missing data or data error", boxes.boxes()[0].text);
    EXPECT_EQ(nullptr, rptbMakeChart(nullptr, &r, 99, h, "Qty", ""));
    EXPECT_EQ(2u, boxes.count());
    GmHandle chart = rptbMakeChart(nullptr, &r, 135, h, "Qty", "");
    EXPECT_TRUE(chart);
    obFreeTree(chart);
    gmFree(h);
    EXPECT_EQ(0, leaks.delta());
}
