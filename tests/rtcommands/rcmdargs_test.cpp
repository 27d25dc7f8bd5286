// Argument words of the commands: cells, field words, options, signs,
// numbers, integers and word lists.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "rtcommands/rcmdargs.h"

namespace {
// Column and row count from 0, so "b3" is column 1, row 2. A row of -1 stands for a column given
// without a row.
struct CellCase {
    const char* text;
    int ok;
    int column;
    int row;
};

// The letters count in base 26 with A as 1, less 1 at the end: AA is 26 + 1 - 1 = 26, BA is 52 + 1
// - 1 = 52, and AAA is 676 + 26 + 1 - 1 = 702. Three letters are taken and four are refused. A row
// too large for 16 bits is held at 32766.
const CellCase kCells[] = {
    {"a1", 1, 0, 0},      {"A1", 1, 0, 0},      {"  b3  ", 1, 1, 2},  {"Z10", 1, 25, 9},
    {"AA1", 1, 26, 0},    {"aa1", 1, 26, 0},    {"AZ1", 1, 51, 0},    {"BA1", 1, 52, 0},
    {"AAA1", 1, 702, 0},  {"AAAA1", 0, 0, 0},   {"abcd", 0, 0, 0},    {"", 0, 0, 0},
    {"   ", 0, 0, 0},     {"1", 0, 0, 0},       {"C", 1, 2, -1},      {"B99999", 1, 1, 32766},
};
}  // namespace

TEST(RcmdArgs, CellTable)
{
    for (const CellCase& c : kCells) {
        int16_t column = -7, row = -7;
        EXPECT_EQ(rcmdParseCell(c.text, &column, &row), c.ok) << c.text;
        // The zeros in the failing rows are fillers: what the parser leaves in its outputs after a
        // failure is not checked.
        if (!c.ok) continue;
        EXPECT_EQ(column, c.column) << c.text;
        EXPECT_EQ(row, c.row) << c.text;
    }
    EXPECT_EQ(rcmdParseCell(nullptr, nullptr, nullptr), 0);
}

TEST(RcmdArgs, FieldWithCell)
{
    struct Case {
        const char* word;
        int ok;
        const char* name;
        int column;
        int row;
    };
    // A name may have 31 characters; with 32 the word is refused, with or without a cell. The
    // strings are named variables because the table keeps pointers into them.
    const std::string name31(31, 'n');
    const std::string name32(32, 'n');
    const std::string cell31 = name31 + "(b2)";
    const std::string cell32 = name32 + "(b2)";
    const Case cases[] = {
        {"Customer", 1, "Customer", -1, -1},
        {"Items(A2)", 1, "Items", 0, 1},
        {"Items(ab3)", 1, "Items", 27, 2},
        {"Items(A2", 0, "", -1, -1},
        {"Items()", 0, "", -1, -1},
        {"Items(ABCD1)", 0, "", -1, -1},
        {name31.c_str(), 1, name31.c_str(), -1, -1},
        {name32.c_str(), 0, "", -1, -1},
        {cell31.c_str(), 1, name31.c_str(), 1, 1},
        {cell32.c_str(), 0, "", -1, -1},
    };
    for (const Case& c : cases) {
        char name[kRcmdNameSize];
        // The buffer is filled without a terminator and the numbers start at 9. A refused word
        // must therefore write the empty name and both -1 values itself.
        memset(name, 'x', sizeof name);
        int16_t column = 9, row = 9;
        EXPECT_EQ(rcmdSplitFieldCell(c.word, name, &column, &row), c.ok) << c.word;
        EXPECT_STREQ(name, c.name) << c.word;
        EXPECT_EQ(column, c.column) << c.word;
        EXPECT_EQ(row, c.row) << c.word;
    }
}

TEST(RcmdArgs, OptionWordCutAtFifteen)
{
    char option[kRcmdOptionSize];
    const char* rest = rcmdOptionWord("  -A text here", option);
    EXPECT_STREQ(option, "A");
    EXPECT_STREQ(rest, "text here");
    const char* plain = "text -A";
    // A text that does not begin with an option comes back as the very same pointer. A dash
    // further on does not count.
    EXPECT_EQ(rcmdOptionWord(plain, option), plain);
    EXPECT_STREQ(option, "");
    // The option is cut to 15 characters, but the whole word is passed over, so the rest starts
    // after the blank and not at "p".
    rest = rcmdOptionWord("-abcdefghijklmnopqrstuvwxyz rest", option);
    EXPECT_STREQ(option, "abcdefghijklmno");
    EXPECT_STREQ(rest, "rest");
    rest = rcmdOptionWord("-YNC", option);
    EXPECT_STREQ(option, "YNC");
    EXPECT_STREQ(rest, "");
    EXPECT_EQ(rcmdOptionWord(nullptr, option), nullptr);
}

TEST(RcmdArgs, SignsNumbersIntegers)
{
    EXPECT_EQ(rcmdSignWord("  +5"), 1);
    EXPECT_EQ(rcmdSignWord("-"), -1);
    EXPECT_EQ(rcmdSignWord("5"), 0);
    EXPECT_EQ(rcmdSignWord(nullptr), 0);

    double n[3] = {};
    // All three numbers must be there: the result is 1 or 0, not a count, and "1 2" fails just as
    // a word that is no number does.
    EXPECT_EQ(rcmdNumbers("1.5, -2 3e2", n, 3), 1);
    EXPECT_DOUBLE_EQ(n[0], 1.5);
    EXPECT_DOUBLE_EQ(n[1], -2.0);
    EXPECT_DOUBLE_EQ(n[2], 300.0);
    EXPECT_EQ(rcmdNumbers("1 2", n, 3), 0);
    EXPECT_EQ(rcmdNumbers("1 x 3", n, 3), 0);
    EXPECT_EQ(rcmdNumbers(nullptr, n, 1), 0);

    int32_t v[4] = {};
    int error = 5;
    // The result here is the number of integers read. Reading stops after the three asked for, so
    // the 6 is left alone and is no error.
    EXPECT_EQ(rcmdIntegers("3,\t-4  +5 6", 3, v, &error), 3);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(v[0], 3);
    EXPECT_EQ(v[1], -4);
    EXPECT_EQ(v[2], 5);
    // One bad word spoils the whole call: the result is 0 although the 3 before it was good.
    EXPECT_EQ(rcmdIntegers("3 4.5", 3, v, &error), 0);
    EXPECT_EQ(error, -1);
    EXPECT_EQ(rcmdIntegers("3 -", 3, v, &error), 0);
    EXPECT_EQ(error, -1);

    int32_t count = 0;
    // No limit is given here; the count tells how many integers the list holds. The caller frees
    // it, after the lock has been released.
    GmHandle list = rcmdIntegerList("7 8 9 10", &count, &error);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(count, 4);
    {
        GmLock<int32_t> p(list);
        EXPECT_EQ(p.get()[0], 7);
        EXPECT_EQ(p.get()[3], 10);
    }
    gmFree(list);
    EXPECT_EQ(rcmdIntegerList("7 x", &count, &error), nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(error, -1);
}

TEST(RcmdArgs, WordList)
{
    int32_t count = 0;
    int error = 1;
    // Commas, blanks and tabs all part words, and a run of them counts as one. The separator
    // follows each word, the last one too.
    GmHandle list = rcmdWordList("Name, City\tZip", '\n', &count, &error);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(error, 0);
    {
        GmLock<char> p(list);
        EXPECT_STREQ(p.get(), "Name\nCity\nZip\n");
    }
    gmFree(list);
    // A word of 32 characters is too long and fails the whole list, including the good "a" before
    // it.
    const std::string longWord = "a " + std::string(32, 'w');
    EXPECT_EQ(rcmdWordList(longWord.c_str(), '\n', &count, &error), nullptr);
    EXPECT_EQ(error, -1);
    EXPECT_EQ(count, 0);
    // No words at all also gives null, but with error 0. The caller needs the error value to tell
    // an empty list from a bad one.
    EXPECT_EQ(rcmdWordList(" , ", '\n', &count, &error), nullptr);
    EXPECT_EQ(error, 0);
}
