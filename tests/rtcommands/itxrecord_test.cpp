// Text import: line tests, the record index, reading one record, mapping
// it onto a form's fields (directly, by mapper name, by expression) and the
// one-record import of a whole file.
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include "foundation/nv.h"
#include "rtcommands/itxconf.h"
#include "rtcommands/itxmap.h"
#include "rtdatabase/fldmap.h"
#include "rtdatabase/rcdimage.h"
#include "tests/rtdatabase/rdbtest_util.h"
#include "tests/support/msgrecorder.h"

namespace {
// Binary mode keeps CR LF as two bytes. In text mode the C library would turn each "\n" into
// another CR LF, and the record offsets expected by the tests would no longer hold.
std::string writeTempFile(const std::string& name, const std::string& text)
{
    char temp[MAX_PATH] = "";
    GetTempPathA(sizeof temp, temp);
    const std::string path = std::string(temp) + name;
    FILE* f = fopen(path.c_str(), "wb");
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
    return path;
}

// Builds a configuration in memory; the caller frees it. The texts go in before the block is
// locked, and the handle itxSetText returns replaces the old one each time, since the block may
// have moved to grow.
GmHandle conf(int32_t startTest, const char* start, int32_t startOption, int32_t endTest, const char* end,
              int32_t endOption)
{
    GmHandle c = itxNewConf();
    if (start) c = itxSetText(c, kItxStartText, start);
    if (end) c = itxSetText(c, kItxEndText, end);
    GmLock<ItxConf> p(c);
    p->startTest = startTest;
    p->startOption = startOption;
    p->endTest = endTest;
    p->endOption = endOption;
    return c;
}

// "name=value|name=value" of a table, values with CR LF shown as "\n".
std::string tableText(GmHandle table, int32_t count)
{
    std::string out;
    GmLock<NameValueRec> p(table);
    // A null table gives an empty string whatever the count, and an entry without a value is shown
    // as "name=".
    for (int32_t i = 0; p && i < count; ++i) {
        std::string v;
        if (p.get()[i].value) {
            GmLock<char> t(p.get()[i].value);
            v = t.get();
        }
        // The search restarts from the front after each replacement. It ends because the inserted
        // backslash and n contain no CR LF.
        for (size_t at; (at = v.find("\r\n")) != std::string::npos;) v.replace(at, 2, "\\n");
        out += (out.empty() ? "" : "|") + std::string(p.get()[i].name) + "=" + v;
    }
    return out;
}

const char kPeople[] = "RECORD\r\nName=Ann\r\nAge=5\r\n\r\nRECORD\r\nName=Bob\r\n";
}  // namespace

TEST(TextImportLines, TestsOfALine)
{
    // The cases pin down the edges: a line holding one blank is not blank, a form feed counts only
    // as the first character, a full match ignores case while a start match does not, and a
    // missing text matches nothing, not even an empty line. The unknown test 7 matches nothing
    // either.
    const struct {
        int32_t test;
        const char* text;
        const char* line;
        bool match;
    } cases[] = {
        {kItxTestBlank, nullptr, "", true},
        {kItxTestBlank, nullptr, " ", false},
        {kItxTestFormFeed, nullptr, "\fnext", true},
        {kItxTestFormFeed, nullptr, "x\f", false},
        {kItxTestLineMatch, "record", "RECORD", true},
        {kItxTestLineMatch, "record", "RECORD 1", false},
        {kItxTestLineMatch, nullptr, "", false},
        {kItxTestLineStarts, "rec", "RECORD 1", false},
        {kItxTestLineStarts, "REC", "RECORD 1", true},
        {kItxTestLineStarts, "RECORDS", "RECORD", false},
        {kItxTestLineStarts, nullptr, "RECORD", false},
        {kItxTestNone, "RECORD", "RECORD", false},
        {7, "RECORD", "RECORD", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.match, itxLineMatches(c.test, c.text, c.line)) << c.test << " " << c.line;
}

TEST(TextImportRecords, IndexAndReadByTheConfiguration)
{
    const std::string path = writeTempFile("itxpeople.txt", kPeople);
    const struct {
        int32_t startOption;
        std::vector<int64_t> index;
        const char* first;
        const char* second;
    } cases[] = {
        // After the matched line: records begin at Name=.
        {1, {8, 35}, "Name=Ann|Age=5", "Name=Bob"},
        // Including it: the RECORD line is read and, holding no "=", skipped.
        {2, {0, 27}, "Name=Ann|Age=5", "Name=Bob"},
    };
    for (const auto& c : cases) {
        GmHandle cf = conf(kItxTestLineMatch, "RECORD", c.startOption, kItxTestBlank, nullptr, 3);
        FILE* f = fopen(path.c_str(), "rb");
        const std::vector<int64_t> index = itxIndexRecords(cf, f);
        EXPECT_EQ(c.index, index) << c.startOption;
        ASSERT_EQ(2u, index.size());
        int32_t count = 0;
        // itxReadRecord reads from the current file position, so the caller has to seek to the
        // indexed offset first.
        fseeko64(f, index[0], SEEK_SET);
        GmHandle t = itxReadRecord(cf, f, &count);
        EXPECT_EQ(c.first, tableText(t, count));
        nvFreeTable(t, count);
        // The last record runs to the end of the file.
        fseeko64(f, index[1], SEEK_SET);
        t = itxReadRecord(cf, f, &count);
        EXPECT_EQ(c.second, tableText(t, count));
        EXPECT_NE(0, feof(f));
        nvFreeTable(t, count);
        fclose(f);
        gmFree(cf);
    }
}

TEST(TextImportRecords, EndOptionsRepeatedNamesAndLongLines)
{
    // A value of 3000 characters has to come back whole, so a line must not be cut at a buffer's
    // length.
    const std::string longValue(3000, 'x');
    // Of these lines only the two Notes and Long survive. " bad line" has no "=", "=x" has no
    // name, "Empty=" has no value, and After=1 comes behind the end line. The blanks around the
    // "=" of the second Note are dropped, and its value is joined to the first with CR LF.
    const std::string path = writeTempFile("itxnotes.txt", "BEGIN\r\nNote=first\r\n bad line\r\nNote = second\r\n"
                                                           "Long=" + longValue + "\r\n=x\r\nEmpty=\r\nEND here\r\nAfter=1\r\n");
    const struct {
        int32_t endOption;
    } cases[] = {
        {3},
        {1},
        {2},   // the end line is part of the record (it holds no "=": skipped)
    };
    for (const auto& c : cases) {
        GmHandle cf = conf(kItxTestLineStarts, "BEGIN", 1, kItxTestLineStarts, "END", c.endOption);
        FILE* f = fopen(path.c_str(), "rb");
        // The index holds a single offset, just behind BEGIN, because start option 1 leaves the
        // matched line out.
        const std::vector<int64_t> index = itxIndexRecords(cf, f);
        ASSERT_EQ(1u, index.size());
        fseeko64(f, index[0], SEEK_SET);
        int32_t count = 0;
        GmHandle t = itxReadRecord(cf, f, &count);
        // The three end options must give the same table here, since the line that ends the record
        // adds no entry.
        EXPECT_EQ("Note=first\\nsecond|Long=" + longValue, tableText(t, count)) << c.endOption;
        nvFreeTable(t, count);
        fclose(f);
        gmFree(cf);
    }
    // No start test indexes nothing.
    GmHandle none = conf(kItxTestNone, "BEGIN", 1, kItxTestBlank, nullptr, 3);
    FILE* f = fopen(path.c_str(), "rb");
    EXPECT_TRUE(itxIndexRecords(none, f).empty());
    fclose(f);
    gmFree(none);
}

TEST(TextImportMapping, Expressions)
{
    GmHandle t = nullptr;
    int32_t n = 0;
    // The table starts as null and grows with each call, which returns the handle to go on with
    // and counts n up.
    t = nvAddEntry(t, &n, "Last", "Smith");
    t = nvAddEntry(t, &n, "First", "Ann");
    // Parts are split at "+" and trimmed. An empty pair of quotes stands for CR LF, and names are
    // found whatever their case. An unknown name adds nothing, yet the CR LF beside it still makes
    // a value. A quote left open ends the evaluation: Last+"open+First stops at "Smith" and never
    // reaches First.
    const struct {
        const char* expression;
        bool made;
        const char* value;
    } cases[] = {
        {"Last+\"\"+First", true, "Smith\r\nAnn"},
        {" Last + \", \" + first ", true, "Smith, Ann"},
        {"Last+\"open+First", true, "Smith"},
        {"Nobody+\"\"", true, "\r\n"},
        {"Nobody+Other", false, ""},
        {"\"a+b\"", false, ""},   // a "+" inside quotes splits: "a is unclosed
    };
    for (const auto& c : cases) {
        std::string out;
        EXPECT_EQ(c.made, itxExpression(c.expression, t, n, &out)) << c.expression;
        EXPECT_EQ(c.value, out) << c.expression;
    }
    nvFreeTable(t, n);
}

TEST(TextImportMapping, DirectlyOrThroughAMapper)
{
    using namespace rdbtest;
    MsgRecorder boxes;
    GmHandle id = blockOf(formId("ORDER", 1000, orderFields()));
    GmHandle t = nullptr;
    int32_t n = 0;
    // The lower-case name still finds the field Customer, while "Unknown" fits no field of the
    // form and is passed over.
    t = nvAddEntry(t, &n, "customer", "Ann");
    t = nvAddEntry(t, &n, "Qty", "3");
    t = nvAddEntry(t, &n, "Last", "Smith");
    t = nvAddEntry(t, &n, "Unknown", "x");
    // Without a mapper, fields by name.
    GmHandle img = itxMapFields(nullptr, t, n, id, nullptr, 0);
    ASSERT_NE(nullptr, img);
    char text[64] = "";
    rcdFieldText(text, img, 0, 63);
    EXPECT_STREQ("Ann", text);
    GmHandle q = rcdGetNamedBlock(img, id, "Qty");
    // The block reads, low byte first: length 8 in four bytes, counting the whole block, then the
    // kind 0x5B in two, then the value 3 in two. The text "3" has thus become a number.
    EXPECT_EQ("080000005B000300", hexOf(bytesOf(q)));
    gmFree(q);
    gmFree(img);
    // Through a mapper: a name and an expression.
    int32_t mc = 0, incomplete = 0;
    // The form's field stands on the left and the expression over the record's names on the right.
    // Note becomes "Smith", CR LF, "Ann". Price names an entry the record lacks, which does not
    // stop the other fields.
    const char mapText[] = "Note=Last+\"\"+customer\r\nCustomer=Last\r\nPrice=Nothing\r\n";
    // The size is passed without the terminator that sizeof counts.
    GmHandle map = mapParseText(mapText, sizeof mapText - 1, &mc, &incomplete);
    ASSERT_EQ(3, mc);
    img = itxMapFields(nullptr, t, n, id, map, mc);
    ASSERT_NE(nullptr, img);
    rcdFieldText(text, img, 0, 63);
    // The record's own customer entry says Ann, but with a mapper the mapping decides, so the
    // field holds the value of Last.
    EXPECT_STREQ("Smith", text);
    GmHandle note = rcdGetNamedValue(img, id, "Note");
    {
        GmLock<char> v(note);
        ASSERT_TRUE(v);
    }
    std::string noteText;
    {
        GmHandle b = rcdGetNamedBlock(img, id, "Note");
        GmLock<char> v(b);
        noteText = v.get() + 6;
        gmFree(b);
    }
    EXPECT_EQ("Smith\r\nAnn", noteText);
    gmFree(note);
    gmFree(img);
    // A table cell in the rows with a mapper is refused.
    t = nvAddEntry(t, &n, "Items(1,2)", "y");
    EXPECT_EQ(nullptr, itxMapFields(nullptr, t, n, id, map, mc));
    ASSERT_EQ(1u, boxes.count());
    EXPECT_EQ("fsp_HasTableData not implemented yet.  Contact the developer", boxes.last().text);
    // Nothing that matches: no image.
    GmHandle other = nullptr;
    int32_t on = 0;
    other = nvAddEntry(other, &on, "Colour", "red");
    EXPECT_EQ(nullptr, itxMapFields(nullptr, other, on, id, nullptr, 0));
    EXPECT_EQ(nullptr, itxMapFields(nullptr, nullptr, 0, id, nullptr, 0));
    nvFreeTable(other, on);
    mapFreeList(map, mc);
    nvFreeTable(t, n);
    gmFree(id);
}

TEST(TextImportMapping, WholeFileAsOneRecord)
{
    using namespace rdbtest;
    GmHandle id = blockOf(formId("ORDER", 1000, orderFields()));
    // "line two" has no delimiter. With continuation it is added to the Note before it with CR LF;
    // without, it is left out.
    const std::string path = writeTempFile("itxone.txt", "Customer:Ann\r\nNote:line one\r\nline two\r\n");
    const struct {
        bool continuation;
        const char* note;
    } cases[] = {{false, "line one"}, {true, "line one\r\nline two"}};
    for (const auto& c : cases) {
        GmHandle img = itxImportFile(nullptr, path.c_str(), ':', id, nullptr, 0, c.continuation);
        ASSERT_NE(nullptr, img);
        GmHandle b = rcdGetNamedBlock(img, id, "Note");
        {
            GmLock<char> v(b);
            // The text of a block starts after 6 bytes: 4 for the length and 2 for the kind.
            EXPECT_EQ(c.note, std::string(v.get() + 6)) << c.continuation;
        }
        gmFree(b);
        gmFree(img);
    }
    // A file that cannot be opened gives no image.
    EXPECT_EQ(nullptr, itxImportFile(nullptr, (path + ".gone").c_str(), '=', id, nullptr, 0, false));
    gmFree(id);
}
