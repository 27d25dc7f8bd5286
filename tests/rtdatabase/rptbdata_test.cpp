// Report-table data blocks: building, growing, walking, the field list, the
// text dump and its reading back, column sums and the soundness check.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include <vector>
#include "fillin/valnum.h"
#include "foundation/dt.h"
#include "rtdatabase/rptbdata.h"
#include "rtdatabase/rptbtext.h"
#include "tests/rtdatabase/rdbtest_util.h"
#include "tests/support/msgrecorder.h"

using rdbtest::typed;

namespace {
// Builds a row block: an 8-byte head with the total length at 0, kind 141 at 4 and the value count
// at 6, then the values back to back. The length covers the head, so a row without values is 8
// bytes long.
Bytes row(const std::vector<Bytes>& values)
{
    Bytes b(8);
    for (const Bytes& v : values) b.insert(b.end(), v.begin(), v.end());
    put32(b, 0, static_cast<int32_t>(b.size()));
    put16(b, 4, 141);
    put16(b, 6, static_cast<int>(values.size()));
    return b;
}
Bytes textValue(const std::string& s) { return rdbtest::textBlock(s); }

// Makes the 46 bytes of one field link. The name is copied without a length check, so it must fit
// the struct's name array together with its terminator.
Bytes link(const char* name, int16_t column, int16_t type, int32_t format)
{
    RptbFieldLink l = {};
    l.length = 46;
    l.minusOne = -1;
    l.column = column;
    strcpy(l.name, name);
    l.dataType = type;
    l.format = format;
    Bytes b(46);
    memcpy(b.data(), &l, 46);
    return b;
}
// Puts links behind an 8-byte head with the total length at 0 and the link count at 6. Without
// links it is 8, 0, 0, 0 and four zero bytes, the tail expected of a new empty block.
Bytes list(const std::vector<Bytes>& links)
{
    Bytes b(8);
    for (const Bytes& l : links) b.insert(b.end(), l.begin(), l.end());
    put32(b, 0, static_cast<int32_t>(b.size()));
    put16(b, 6, static_cast<int>(links.size()));
    return b;
}

// Copies as many bytes as the length word says, not as many as the handle holds, because a block
// that has grown may keep spare room behind its last row.
Bytes dataBytesOf(GmHandle h)
{
    GmLock<uint8_t> p(h);
    if (!p) return Bytes();
    uint32_t n;
    memcpy(&n, p.get(), 4);
    return Bytes(p.get(), p.get() + n);
}

// An append may hand back another handle, so the result replaces h each time and the caller frees
// only the last one.
GmHandle dataOf(const Bytes& fieldList, int32_t columns, const std::vector<Bytes>& rows)
{
    GmHandle h = rptbNewDataFromList(fieldList.data(), columns);
    for (const Bytes& r : rows) h = rptbAppendRow(h, r.data());
    return h;
}

// A fixed time, 0x6553F100, which lies in the block as the bytes 00 F1 53 65.
time_t dataClock() { return 1700000000; }
}  // namespace

TEST(RptbData, NewBlocksHaveTheHeaderAndTheEmptyList)
{
    LeakCheck leaks;
    // The fixed clock is needed only while the block is made, and the former one goes back at once
    // so that other tests keep their time.
    DtClockFn old = dtSetClock(dataClock);
    GmHandle h = rptbNewEmptyData(3);
    dtSetClock(old);
    const Bytes b = dataBytesOf(h);
    // Length 26 at 0, kind 140 at 4, column count 3 at 6, row count 0 at 10, the time at 14 and
    // the empty 8-byte field list at 18.
    const Bytes want = {26, 0, 0, 0, 140, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0xF1, 0x53, 0x65, 8, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(want, b);
    EXPECT_EQ(0, rptbGetDataCount(h));
    EXPECT_EQ(3, rptbGetColCount(h));
    EXPECT_EQ(h, rptbSetColCount(h, 5));
    EXPECT_EQ(5, rptbGetColCount(h));
    gmFree(h);
    // A list whose length word is 0 is shorter than its own head, so no block is made and there is
    // nothing to free.
    const uint8_t zero[8] = {};
    EXPECT_EQ(nullptr, rptbNewDataFromList(zero, 2));
    EXPECT_EQ(0, leaks.delta());
}

TEST(RptbData, AppendedRowsAreWalkedInOrder)
{
    LeakCheck leaks;
    const Bytes r1 = row({textValue("Ann"), typed(0)}), r2 = row({textValue("Bob"), rdbtest::shortBlock(7)});
    GmHandle h = dataOf(list({}), 2, {r1, r2});
    ASSERT_TRUE(h);
    EXPECT_EQ(2, rptbGetDataCount(h));
    const Bytes b = dataBytesOf(h);
    // The rows follow the 26 bytes without gaps: 26 + 24 + 26 = 76.
    EXPECT_EQ(static_cast<size_t>(26 + r1.size() + r2.size()), b.size());
    {
        GmLock<uint8_t> p(h);
        const uint32_t held = gmSize(h);
        const uint8_t* first = rptbRowAt(p.get(), held, 0);
        const uint8_t* second = rptbRowAt(p.get(), held, 1);
        ASSERT_TRUE(first && second);
        EXPECT_EQ(0, memcmp(first, r1.data(), r1.size()));
        EXPECT_EQ(0, memcmp(second, r2.data(), r2.size()));
        // Valid row indexes run from 0 to the count less one; the count itself and negative
        // indexes give null.
        EXPECT_EQ(nullptr, rptbRowAt(p.get(), held, 2));
        EXPECT_EQ(nullptr, rptbRowAt(p.get(), held, -1));
        EXPECT_EQ(second, rptbNextRow(p.get(), first));
        EXPECT_EQ(nullptr, rptbNextRow(p.get(), second));
        const uint8_t* v = rptbRowValue(second, 1);
        ASSERT_TRUE(v);
        // Byte 4 is the low byte of the value's kind, here 91 for the short.
        EXPECT_EQ(91, v[4]);
        EXPECT_EQ(nullptr, rptbRowValue(second, 2));
    }
    gmFree(h);
    EXPECT_EQ(0, leaks.delta());
}

// Growth is geometric: 2000 rows make few reallocations, and the bytes are
// those of one row after the other.
TEST(RptbData, ManyAppendsKeepTheBytesExact)
{
    LeakCheck leaks;
    const Bytes r = row({textValue("x")});
    GmHandle h = rptbNewEmptyData(1);
    int moves = 0;
    for (int i = 0; i < 2000; ++i) {
        GmHandle before = h;
        const uint32_t room = gmSize(h);
        h = rptbAppendRow(h, r.data());
        ASSERT_TRUE(h);
        // Either a new handle or a new size counts as a move, so growth that keeps the handle is
        // noticed too.
        if (h != before || gmSize(h) != room) ++moves;
    }
    // Growing by just one row each time would count 2000 moves.
    EXPECT_LE(moves, 20);
    EXPECT_EQ(2000, rptbGetDataCount(h));
    EXPECT_EQ(static_cast<size_t>(26 + 2000 * r.size()), dataBytesOf(h).size());
    gmFree(h);
    EXPECT_EQ(0, leaks.delta());
}

TEST(RptbData, FieldListFindAndNames)
{
    LeakCheck leaks;
    GmHandle h = dataOf(list({link("Customer", 0, 3, 0), link("", 1, 0, 0), link("Qty", 2, 4, 0), link("When", 3, 15, 0)}),
                        4, {});
    RptbFieldLink l;
    // The name is matched without regard to case, and the result is the link's position in the
    // list.
    EXPECT_EQ(2, rptbFindField(h, "qTY", &l));
    EXPECT_EQ(4, l.dataType);
    EXPECT_EQ(-1, rptbFindField(h, "Total", nullptr));
    // The unnamed link is left out entirely, without an empty part between two separators.
    GmHandle names = rptbFieldNames(h, ',');
    {
        GmLock<char> p(names);
        EXPECT_STREQ("Customer,Qty,When", p.get());
    }
    gmFree(names);
    // The graph names also drop Customer, of type 3, and keep types 4 and 15.
    GmHandle graph = rptbGraphFieldNames(h, ';');
    {
        GmLock<char> p(graph);
        EXPECT_STREQ("Qty;When", p.get());
    }
    gmFree(graph);
    GmHandle dup = rptbDupFieldList(h);
    ASSERT_TRUE(dup);
    // Four links of 46 bytes and the 8-byte head make 192. The handle is locked twice here, hence
    // the two unlocks before it is freed.
    EXPECT_EQ(Bytes({192, 0, 0, 0}), Bytes(static_cast<uint8_t*>(gmLock(dup)), static_cast<uint8_t*>(gmLock(dup)) + 4));
    gmUnlock(dup);
    gmUnlock(dup);
    gmFree(dup);
    gmFree(h);
    EXPECT_EQ(0, leaks.delta());
}

TEST(RptbText, DumpDoublesQuotesAndReadsThemBack)
{
    LeakCheck leaks;
    // Without a table there is no dump.
    GmHandle h =
        dataOf(list({}), 2, {row({textValue("Ann"), textValue("2")}), row({textValue("say \"hi\""), typed(0)})});
    EXPECT_EQ(nullptr, rptbDumpText(nullptr, h, '"', '\t'));
    // Inside quotes a doubled quote stands for one, and an empty pair is still a value. The last
    // line has no quoted part and adds no row, which leaves two.
    GmHandle back = rptbFromText("\"Ann\"\t\"2\"\t\r\n\"say \"\"hi\"\"\"\t\"\"\t\r\nno quotes here\n", 2);
    ASSERT_TRUE(back);
    EXPECT_EQ(2, rptbGetDataCount(back));
    {
        GmLock<uint8_t> p(back);
        const uint8_t* r = rptbRowAt(p.get(), gmSize(back), 1);
        ASSERT_TRUE(r);
        const uint8_t* v = rptbRowValue(r, 0);
        ASSERT_TRUE(v);
        EXPECT_STREQ("say \"hi\"", reinterpret_cast<const char*>(v + 6));
    }
    gmFree(back);
    gmFree(h);
    EXPECT_EQ(0, leaks.delta());
}

TEST(RptbText, LinesGiveRowsOfQuotedParts)
{
    LeakCheck leaks;
    struct Case {
        const char* line;
        // A count of 0 means that no row is made at all. Text outside the quotes is ignored, so
        // x"one"y gives one value, and a quote left open still gives its part.
        int values;
    } cases[] = {{"\"a\"\t\"b\"", 2}, {"no quotes", 0}, {"x\"one\"y", 1}, {"\"\"", 1}, {"\"open", 1}, {"", 0}};
    for (const Case& c : cases) {
        GmHandle r = rptbRowFromLine(c.line, static_cast<int32_t>(strlen(c.line)), kRptbMaxLineValues, '"', '\t');
        if (!c.values) {
            EXPECT_EQ(nullptr, r) << c.line;
            continue;
        }
        ASSERT_TRUE(r) << c.line;
        {
            GmLock<uint8_t> p(r);
            EXPECT_EQ(c.values, rptbRowCount(p.get())) << c.line;
            EXPECT_TRUE(rptbRowIsSound(p.get(), gmSize(r)));
        }
        gmFree(r);
    }
    // More quoted parts than the cap: capped.
    std::string many;
    for (int i = 0; i < 10005; ++i) many += "\"v\"\t";
    GmHandle r = rptbRowFromLine(many.c_str(), static_cast<int32_t>(many.size()), kRptbMaxLineValues, '"', '\t');
    ASSERT_TRUE(r);
    {
        GmLock<uint8_t> p(r);
        EXPECT_EQ(9999, rptbRowCount(p.get()));
    }
    gmFree(r);
    // When no line yields a row, the result is null rather than a block without rows.
    EXPECT_EQ(nullptr, rptbFromText("plain\r\nlines\r\n", 2));
    EXPECT_EQ(0, leaks.delta());
}

TEST(RptbText, ColumnSums)
{
    LeakCheck leaks;
    GmHandle h = dataOf(list({}), 3,
                        {row({textValue("a"), rdbtest::shortBlock(2), rdbtest::doubleBlock(1.25)}),
                         row({textValue("b"), rdbtest::shortBlock(5), textValue("x")}), row({textValue("c")})});
    // Texts such as "a" or "x" add nothing, and neither does a row too short to have the column:
    // column 1 is 2 + 5 = 7 although the third row has one value. A column beyond all rows and a
    // null handle sum to 0.
    EXPECT_DOUBLE_EQ(0, rptbColumnSum(h, 0));
    EXPECT_DOUBLE_EQ(7, rptbColumnSum(h, 1));
    EXPECT_DOUBLE_EQ(1.25, rptbColumnSum(h, 2));
    EXPECT_DOUBLE_EQ(0, rptbColumnSum(h, 9));
    EXPECT_DOUBLE_EQ(0, rptbColumnSum(nullptr, 0));
    gmFree(h);
    EXPECT_EQ(0, leaks.delta());
}

TEST(RptbBlock, SoundnessCases)
{
    // The offsets in the cases below rest on this block: field list at 18 with its link count at
    // 24, first row at 72 with its value at 80, second row at 88, end at 102. Changing the link or
    // the rows moves them.
    const Bytes good = [] {
        GmHandle h = dataOf(list({link("A", 0, 3, 0)}), 1, {row({textValue("x")}), row({typed(0)})});
        const Bytes b = dataBytesOf(h);
        gmFree(h);
        return b;
    }();
    EXPECT_TRUE(rptbBlockIsSound(good.data(), static_cast<uint32_t>(good.size())));
    struct Case {
        const char* what;
        size_t at;
        int width;
        int32_t value;
    } cases[] = {
        {"kind", 4, 2, 141},
        {"negative rows", 10, 4, -1},
        {"one row too many", 10, 4, 3},
        {"one row too few", 10, 4, 1},
        {"list shorter than 8", 18, 4, 7},
        {"list past the block", 18, 4, 4000},
        {"links beyond the list", 24, 2, 2},
        {"first row's length past the block", 72, 4, 500},
        {"value longer than its row", 80, 4, 40},
        {"value shorter than its head", 80, 4, 5},
        {"length word past the bytes", 0, 4, 4000},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh copy, so exactly one field is wrong at a time.
        Bytes b = good;
        if (c.width == 2) put16(b, c.at, c.value);
        else put32(b, c.at, c.value);
        EXPECT_FALSE(rptbBlockIsSound(b.data(), static_cast<uint32_t>(b.size()))) << c.what;
    }
    // The bytes are unchanged here, but the size given is less than the length word's 102.
    EXPECT_FALSE(rptbBlockIsSound(good.data(), 20));
}
