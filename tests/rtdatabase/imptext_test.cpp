// Record text read back: items of delimited lines, records of delimited
// files (line ends inside delimited items in .csv files only), and the
// sections of fixed-column files; with seeded damaged files against a
// guard page.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "rtdatabase/imptext.h"
#include "tests/support/damage.h"

namespace {
typedef std::vector<std::string> Items;

// A delim of 0 means items without quotes, and a sep of 0 means the line is a single item.
struct SplitCase {
    const char* line;
    char delim;
    char sep;
    Items items;
};

// Inside quotes a doubled quote stands for one, so four quotes in a row are an item holding a
// single quote. An item that never closes is dropped, while those before it stay. Empty items
// survive only when quoted: "a,,b," without quotes gives just a and b, so the items no longer line
// up with columns.
TEST(ImpText, SplitItemsTable)
{
    const SplitCase cases[] = {
        {"\"a\"\t\"b\"", '"', '\t', {"a", "b"}},
        {"\"a\"\"b\",\"x\"", '"', ',', {"a\"b", "x"}},
        {"\"\"\"\"", '"', ',', {"\""}},
        {"\"\",\"z\"", '"', ',', {"", "z"}},
        {"\"open", '"', ',', {}},
        {"\"a\",\"open", '"', ',', {"a"}},
        {"noquote", '"', ',', {}},
        {"a,,b,", 0, ',', {"a", "b"}},
        {",,a", 0, ',', {"a"}},
        {"one two", 0, 0, {"one two"}},
        {"", '"', ',', {}},
        {"", 0, ',', {}},
    };
    for (const SplitCase& c : cases) EXPECT_EQ(c.items, impSplitItems(c.line, c.delim, c.sep)) << c.line;
}

// Collects the raw records of a text, quotes still in place. The default line limit is far beyond
// the sizes used here, so only a test that passes its own limit sees lines cut.
Items records(const std::string& bytes, char delim, bool csv, int32_t maxLine = 0x7FFFFFF)
{
    ImpTextReader r;
    impTextBegin(&r, bytes.data(), static_cast<int32_t>(bytes.size()), delim, csv, maxLine);
    Items out;
    std::string rec;
    while (impNextRecord(&r, &rec)) out.push_back(rec);
    return out;
}

// In csv mode the line end within the open quotes belongs to the item and the text is one record.
// Otherwise the same bytes break there into two records, the second being y and a lone quote.
TEST(ImpText, QuotedLineBreakOnlyInCsv)
{
    const std::string bytes = "\"a\"\"b\",\"x\r\ny\"";
    EXPECT_EQ(Items({"\"a\"\"b\",\"x\r\ny\""}), records(bytes, '"', true));
    EXPECT_EQ(Items({"\"a\"\"b\",\"x", "y\""}), records(bytes, '"', false));
    EXPECT_EQ(Items({"a\"b", "x\r\ny"}), impSplitItems(records(bytes, '"', true)[0], '"', ','));
}

// A blank line is a record of its own, but the line end after the last record adds none, and a
// last line without one still counts. With a limit of 3, "abcdef" gives "abc" and the rest is
// skipped, not returned as another record.
TEST(ImpText, BlankLinesAndEnds)
{
    EXPECT_EQ(Items({"a", "", "b"}), records("a\r\n\r\nb\r\n", '"', false));
    EXPECT_EQ(Items({"a", "b"}), records("a\nb", 0, false));
    EXPECT_EQ(Items(), records("", '"', true));
    EXPECT_EQ(Items({"abc", "de"}), records("abcdef\r\nde", 0, false, 3));
}

// Only the end of the path counts, in upper or lower case. A folder called a.csv does not make the
// file in it one.
TEST(ImpText, CsvPathsByExtension)
{
    EXPECT_TRUE(impIsCsvPath("c:\\x\\out.csv"));
    EXPECT_TRUE(impIsCsvPath("OUT.CSV"));
    EXPECT_FALSE(impIsCsvPath("out.txt"));
    EXPECT_FALSE(impIsCsvPath("c:\\a.csv\\out"));
    EXPECT_FALSE(impIsCsvPath(nullptr));
}

struct ColumnCase {
    const char* line;
    int32_t start, end;
    const char* text;
};

// Columns count from 1 and include both ends, so 1 to 3 of "abcdef" is "abc". An end past the line
// is cut back, as 4 to 10 gives "def", and blanks around the text are removed. A start of 0, a
// start past the line or a reversed range gives an empty text.
TEST(ImpText, ColumnTextTable)
{
    const ColumnCase cases[] = {
        {"abcdef", 1, 3, "abc"}, {"abcdef", 4, 10, "def"}, {"abc", 5, 8, ""},   {"abc", 3, 2, ""},
        {"  x  ", 1, 5, "x"},    {"abc", 0, 2, ""},        {"", 1, 1, ""},       {"abcdef", 6, 6, "f"},
    };
    for (const ColumnCase& c : cases) EXPECT_EQ(c.text, impColumnText(c.line, c.start, c.end)) << c.line;
}

Items linesOf(const std::string& text)
{
    return impSplitLines(text.data(), static_cast<int32_t>(text.size()), kImpFixedLineMax);
}

TEST(ImpText, FixedDataBeforeFieldNames)
{
    ImpFixedLayout l;
    ASSERT_EQ(0, impParseFixed(linesOf("; orders\r\n[DATA]\r\nAnn  3\r\n[FIELDNAME]\r\n@Customer@1@5\r\n"
                                       "@ Qty @6@6\r\n"),
                               &l));
    // An assertion that stops the test, because the lines below index both fields.
    ASSERT_EQ(2u, l.fields.size());
    EXPECT_STREQ("Customer", l.fields[0].name);
    EXPECT_STREQ("Qty", l.fields[1].name);
    EXPECT_EQ(6, l.fields[1].start);
    EXPECT_EQ(2, l.dataLine);
    EXPECT_EQ(3, l.dataEnd);
    EXPECT_FALSE(l.hasNames);
}

// Section headings match in any case, and a comment line inside a section is skipped. A data
// section without rows is accepted, whereas a missing one is an error. The 40-letter name is cut
// to 31 characters.
TEST(ImpText, FixedRecordNamesAndLongNames)
{
    ImpFixedLayout l;
    const std::string longName(40, 'N');
    ASSERT_EQ(0, impParseFixed(linesOf("[recordname]\r\n;c\r\n@1@40\r\n[FieldName]\r\n@" + longName +
                                       "@41@44\r\n[data]\r\n"),
                               &l));
    EXPECT_TRUE(l.hasNames);
    EXPECT_EQ(1, l.nameStart);
    EXPECT_EQ(40, l.nameEnd);
    EXPECT_EQ(std::string(31, 'N'), l.fields[0].name);
}

// The line is that of the bad field line, counted from 1, unlike dataLine. It is 0 for errors that
// belong to the file as a whole.
struct FixedError {
    const char* text;
    int code;
    int32_t line;
};

TEST(ImpText, FixedErrorsTable)
{
    const FixedError cases[] = {
        {"[DATA]\r\nx\r\n", kImpNoFieldSection, 0},
        {"[FIELDNAME]\r\n@A@1@2\r\n\r\n[DATA]\r\n", kImpBadFieldLine, 3},
        {"[FIELDNAME]\r\n@A@3@2\r\n", kImpBadFieldLine, 2},
        {"[FIELDNAME]\r\n@A@x@2\r\n", kImpBadFieldLine, 2},
        {"[FIELDNAME]\r\nA@1@2\r\n", kImpBadFieldLine, 2},
        {"[FIELDNAME]\r\n@A@1@2@3\r\n", kImpBadFieldLine, 2},
        {"[FIELDNAME]\r\n[DATA]\r\n", kImpNoMatch, 0},
        {"[FIELDNAME]\r\n@A@1@2\r\n", kImpNoData, 0},
    };
    for (const FixedError& c : cases) {
        ImpFixedLayout l;
        EXPECT_EQ(c.code, impParseFixed(linesOf(c.text), &l)) << c.text;
        EXPECT_EQ(c.line, l.badLine) << c.text;
    }
}

// The part of a line beyond the limit is dropped; it does not become a line of its own, so "b" is
// still the second.
TEST(ImpText, LongLinesAreCut)
{
    const std::string text = std::string(3000, 'a') + "\r\nb";
    Items lines = linesOf(text);
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ(2047u, lines[0].size());
    EXPECT_EQ("b", lines[1]);
}

// Damaged fixed-column and delimited files placed right before a guard
// page: every reader stays inside the bytes.
TEST(ImpTextFuzz, DamagedFilesStayInside)
{
    const std::string fixed = "[RecordName]\r\n@1@4\r\n[FIELDNAME]\r\n@Customer@1@5\r\n@Qty@6@8\r\n[DATA]\r\n"
                              "r1  Ann  3\r\nr2  Bob  4\r\n";
    const std::string delimited = "\"Customer\",\"Qty\"\r\n\"a\"\"b\",\"x\r\ny\"\r\n\"c\",\"3\"\r\n";
    Rng rng(20261215);
    GuardedBytes guard(8192);
    for (const std::string& base : {fixed, delimited}) {
        for (int round = 0; round < 400; ++round) {
            Bytes b(base.begin(), base.end());
            // The added one lets the cut equal the full size, so lengths from empty to uncut all
            // occur.
            const uint32_t cut = rng.below(static_cast<uint32_t>(b.size()) + 1);
            b.resize(cut);
            // The test for empty keeps the generator from being asked for an offset in a copy of
            // no bytes.
            for (int k = 0; k < 3 && !b.empty(); ++k) b[rng.below(static_cast<uint32_t>(b.size()))] = static_cast<uint8_t>(rng.next());
            const char* at = reinterpret_cast<const char*>(guard.place(b));
            const int32_t n = static_cast<int32_t>(b.size());
            Items lines = impSplitLines(at, n, kImpFixedLineMax);
            ImpFixedLayout l;
            // The result is ignored on purpose: a refused layout may still hold fields read before
            // the error, and the loop below tries those as well.
            impParseFixed(lines, &l);
            for (const std::string& line : lines)
                for (const ImpFixedField& f : l.fields) impColumnText(line, f.start, f.end);
            ImpTextReader r;
            impTextBegin(&r, at, n, '"', true, 511);
            std::string rec;
            int guardCount = 0;
            // The counter ends a reader that stops advancing. The texts have at most 90 bytes, so
            // 1000 records can only mean that it is stuck, and the check after the loop then fails
            // instead of the test hanging.
            while (impNextRecord(&r, &rec) && guardCount++ < 1000) {
                impSplitItems(rec, '"', ',');
                // The same record is split again without quotes, so both ways of reading items
                // meet the damaged bytes.
                impSplitItems(rec, 0, ',');
            }
            EXPECT_LT(guardCount, 1000);
        }
    }
}
}  // namespace
