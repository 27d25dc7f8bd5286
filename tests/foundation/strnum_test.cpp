/*
 * Checks how str.h judges and reads numbers in text, and how it writes column numbers as letters.
 * Tables pair each text with the expected answers, and the failure output names the text. The
 * readers take a leading number and ignore what follows, while the syntax checks judge the whole
 * text. Further tests pin down how many characters a reader looks at, what happens to values out
 * of range, and what is stored when a list is too short.
 */
#include <gtest/gtest.h>
#include <climits>
#include <cstring>
#include <string>
#include "foundation/str.h"
#include "tests/support/msgrecorder.h"

// Expected answers of the four syntax checks for one text: 1 for yes, 0 for no, and -1 when there
// is nothing to judge, as for null. The grouping check has no -1 and answers 1 in that case.
struct SyntaxCase {
    const char* text;
    int integer, decimal, number, grouped;
};

TEST(StrNumber, SyntaxTable)
{
    // The grouping column judges only where commas stand, so "12a" passes it without being a
    // number. "1,234" passes it but fails the other three checks, which accept no comma, and
    // "12,345,67" fails because its last group has two digits.
    const SyntaxCase cases[] = {
        // text            int  dec  num  grouped
        {"",                -1, -1,  -1,  1},
        {"123",              1,  1,   1,  1},
        {"-42",              1,  1,   1,  1},
        {"+",                1,  1,   1,  1},   // a lone sign passes
        {"1 2",              0,  0,   0,  1},
        {" 12",              0,  0,   0,  1},
        {"12a",              0,  0,   0,  1},
        {"12.",              0,  1,   1,  1},
        {".5",               0,  1,   1,  1},
        {"-.5",              0,  1,   1,  1},
        {".",                0,  1,   1,  1},
        {"1.2.3",            0,  0,   0,  1},
        {"1.-2",             0,  0,   0,  1},
        {"1.+2",             0,  0,   0,  1},
        {"1.5E-3",           0,  0,   1,  1},
        {"1E+5",             0,  0,   1,  1},
        {"2.5e3",            0,  0,   1,  1},
        {"E5",               0,  0,   0,  1},
        {"1E",               0,  0,   0,  1},
        {"1E2.5",            0,  0,   1,  1},
        {"1e5E3",            0,  0,   0,  1},
        {"1,234,567.89",     0,  0,   0,  1},
        {"12,34",            0,  0,   0,  0},
        {"1,234",            0,  0,   0,  1},
        {"-1,234",           0,  0,   0,  1},
        {"1,,234",           0,  0,   0,  0},
        {"1,234.5,6",        0,  0,   0,  0},   // no comma in the fraction
        {".5,3",             0,  0,   0,  0},
        {"12,345,67",        0,  0,   0,  0},
    };
    for (const SyntaxCase& c : cases) {
        EXPECT_EQ(strIsInteger(c.text), c.integer) << '"' << c.text << '"';
        EXPECT_EQ(strIsDecimal(c.text), c.decimal) << '"' << c.text << '"';
        EXPECT_EQ(strIsNumber(c.text), c.number) << '"' << c.text << '"';
        EXPECT_EQ(strIsGrouped(c.text), c.grouped) << '"' << c.text << '"';
    }
    EXPECT_EQ(strIsInteger(nullptr), -1);
    EXPECT_EQ(strIsDecimal(nullptr), -1);
    EXPECT_EQ(strIsNumber(nullptr), -1);
    EXPECT_EQ(strIsGrouped(nullptr), 1);
}

TEST(StrNumber, ChecksLeaveTheTextAlone)
{
    // The comparison covers the closing NUL as well, so a character that was changed during the
    // check and not put back would show.
    const char text[] = "-1.5e+3";
    char copy[sizeof text];
    memcpy(copy, text, sizeof text);
    EXPECT_EQ(strIsNumber(copy), 1);
    EXPECT_EQ(memcmp(copy, text, sizeof text), 0);
}

TEST(StrNumber, UngroupRemovesCommasOnlyWhenGrouped)
{
    char a[] = "1,234,567.89";
    EXPECT_STREQ(strUngroup(a), "1234567.89");
    // The last group has only two digits, so the commas are not thousands separators and the text
    // stays as it is.
    char b[] = "12,34";
    EXPECT_STREQ(strUngroup(b), "12,34");
}

struct IntCase {
    const char* text;
    int32_t intN, longN;
};

TEST(StrNumber, LeadingIntegers)
{
    const IntCase cases[] = {
        {"  42abc", 42, 42},
        {"-17", -17, -17},
        {"+8", 8, 8},
        {"abc", 0, 0},
        {"", 0, 0},
        {" \t-", 0, 0},
        {"2147483647", INT32_MAX, INT32_MAX},
        {"99999999999999999999", INT32_MAX, INT32_MAX},   // past the range: its end
        {"-99999999999", INT32_MIN, INT32_MIN},
    };
    for (const IntCase& c : cases) {
        EXPECT_EQ(strToIntN(c.text), c.intN) << '"' << c.text << '"';
        EXPECT_EQ(strToLongN(c.text), c.longN) << '"' << c.text << '"';
    }
    EXPECT_EQ(strToIntN(nullptr), 0);
    // The 21st character lies past strToIntN's reach but within strToLongN's.
    std::string edge = std::string(19, ' ') + "12";
    // The 19 blanks count towards the limit, so '1' is the 20th and last character read and the
    // answer is 1, not 12.
    EXPECT_EQ(strToIntN(edge.c_str()), 1);
    EXPECT_EQ(strToLongN(edge.c_str()), 12);
}

TEST(StrNumber, LeadingDouble)
{
    // An exponent without digits is dropped, so "2e" reads as 2. The words inf and nan and the
    // hexadecimal form, which the C library's strtod accepts, must give 0 here.
    struct { const char* text; double value; } cases[] = {
        {" 1.5e3x", 1500.0}, {"-.25", -0.25}, {"7.", 7.0}, {"2e", 2.0}, {"3E-2", 0.03},
        {"inf", 0.0}, {"nan", 0.0}, {"0x10", 0.0}, {".", 0.0}, {"", 0.0},
    };
    for (auto& c : cases) EXPECT_DOUBLE_EQ(strToDoubleN(c.text), c.value) << '"' << c.text << '"';
    // Only the first 31 characters count.
    EXPECT_DOUBLE_EQ(strToDoubleN((std::string(30, ' ') + "9").c_str()), 9.0);
    EXPECT_DOUBLE_EQ(strToDoubleN((std::string(31, ' ') + "9").c_str()), 0.0);
    // The '7' is the 31st character and the '5' the 32nd, so only 7 is read.
    EXPECT_DOUBLE_EQ(strToDoubleN((std::string(30, ' ') + "75").c_str()), 7.0);
    EXPECT_EQ(strToDoubleN(nullptr), 0.0);
}

TEST(StrParseShorts, SplitsAtAnyDelimiterAndRuns)
{
    LeakCheck leaks;
    int16_t v[4] = {0, 0, 0, 0};
    // Only three of the four numbers are asked for, so 40000, which does not fit an int16_t, is
    // never stored. The run ";;" acts as one delimiter.
    EXPECT_TRUE(strParseShorts(" 10, 20;;-30,40000", ",;", v, 3));
    EXPECT_EQ(v[0], 10);
    EXPECT_EQ(v[1], 20);
    EXPECT_EQ(v[2], -30);
    EXPECT_EQ(v[3], 0);  // not asked for
    // The 9s show which entries were written. After a false answer the array may be partly filled,
    // here with 1 and 2.
    int16_t w[3] = {9, 9, 9};
    EXPECT_FALSE(strParseShorts("1,2", ",", w, 3));  // fewer tokens: those found are stored
    EXPECT_EQ(w[0], 1);
    EXPECT_EQ(w[1], 2);
    EXPECT_EQ(w[2], 9);
    EXPECT_FALSE(strParseShorts("1,2", "", w, 1));
    EXPECT_FALSE(strParseShorts("", ",", w, 1));
    EXPECT_FALSE(strParseShorts(nullptr, ",", w, 1));
    EXPECT_FALSE(strParseShorts(",,,", ",", w, 1));
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(StrParseShorts, NoMemoryAnswersFalse)
{
    MsgRecorder rec;
    int16_t v[1] = {0};
    // Splitting allocates memory even for a single number. When that fails, the caller gets false
    // and one message is reported.
    gmFailAfter(1);
    EXPECT_FALSE(strParseShorts("5", ",", v, 1));
    gmFailAfter(0);
    EXPECT_EQ(rec.count(), 1u);
}

TEST(StrColumnLetters, Table)
{
    // The letters count in base 26 without a zero digit: 702 is 26 * 26 + 26, "ZZ", and 703 is 676
    // + 26 + 1, "AAA". The largest int32_t takes seven letters, so 8 bytes with the NUL are enough
    // for every n.
    struct { int32_t n; const char* upper; const char* lower; } cases[] = {
        {1, "A", "a"}, {26, "Z", "z"}, {27, "AA", "aa"}, {28, "AB", "ab"}, {52, "AZ", "az"},
        {53, "BA", "ba"}, {702, "ZZ", "zz"}, {703, "AAA", "aaa"}, {INT32_MAX, "FXSHRXW", "fxshrxw"},
        {0, "", ""}, {-5, "", ""},
    };
    for (auto& c : cases) {
        char out[8];
        memset(out, '#', sizeof out);
        EXPECT_EQ(strColumnLetters(out, c.n), static_cast<int>(strlen(c.upper))) << c.n;
        EXPECT_STREQ(out, c.upper) << c.n;
        memset(out, '#', sizeof out);
        EXPECT_EQ(strColumnLettersLower(out, c.n), static_cast<int>(strlen(c.lower))) << c.n;
        EXPECT_STREQ(out, c.lower) << c.n;
    }
}

TEST(StrColumnLetters, PageNumberStylesTwoAndThreeAreEmpty)
{
    // Starting from "junk" shows that the call really writes the NUL and does not just answer 0.
    char out[8] = "junk";
    EXPECT_EQ(strPageNumberStyle2(out, 5), 0);
    EXPECT_STREQ(out, "");
    strcpy(out, "junk");
    EXPECT_EQ(strPageNumberStyle3(out, 5), 0);
    EXPECT_STREQ(out, "");
}
