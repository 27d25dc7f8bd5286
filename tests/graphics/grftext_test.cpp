// Data texts of charts: counting and parsing the numbers of XY and TS
// texts, checking and parsing the item lines of pie and bar texts.
#include <gtest/gtest.h>
#include <string>
#include "graphics/grfdata.h"
#include "tests/support/msgrecorder.h"

namespace {
const COLORREF kTextRed = 0x0000FF;
const COLORREF kTextGreen = 0x008000;

// One text with the status and both counts expected for it. With status 1 the counts still
// describe the lines before the one that did not fit.
struct CountCase {
    const char* text;
    int status;
    int32_t perLine;
    int32_t lines;
};

// Copies the numbers out of the returned block and frees it, so the tests can compare plain
// vectors. A null handle also gives an empty vector, so tests that care about null call the parser
// directly.
std::vector<double> parsed(const char* text, int32_t n, int32_t* lines)
{
    std::vector<double> out;
    GmHandle h = grfParseNumbers(text, n, lines);
    if (!h) return out;
    {
        // The inner scope ends the lock before gmFree. The block holds *lines * n doubles: 2 * 2 =
        // 4 for two lines of pairs.
        GmLock<double> p(h);
        out.assign(p.get(), p.get() + *lines * n);
    }
    gmFree(h);
    return out;
}
}  // namespace

TEST(GrfDataText, CountsNumbersPerLine)
{
    const CountCase cases[] = {
        {"1\t2\t3", 0, 2, 1},          // after the first number a tab is no separator
        {"1 2 3", 0, 3, 1},
        {"1,2", 0, 2, 1},
        {"1 2\n\n3 4", 0, 2, 2},       // the empty line is skipped
        {"1 2\r\n3 4\r5 6\n", 0, 2, 3},
        {"1 2\n3", 1, 2, 1},           // stops at the second line
        {"", 0, 0, 0},
        {"\n\r\n", 0, 0, 0},
        {"7\n8\n9", 0, 1, 3},
    };
    for (const CountCase& c : cases) {
        // No row expects -1, so the checks also show that both counts are written for texts
        // without numbers.
        int32_t per = -1, lines = -1;
        EXPECT_EQ(grfCountDataText(c.text, &per, &lines), c.status) << c.text;
        EXPECT_EQ(per, c.perLine) << c.text;
        EXPECT_EQ(lines, c.lines) << c.text;
    }
    int32_t per = -1, lines = -1;
    EXPECT_EQ(grfCountDataText(nullptr, &per, &lines), 0);
    EXPECT_EQ(lines, 0);
}

TEST(GrfDataText, ParsesPairsAndValuesOfWellFormedTextsOnly)
{
    LeakCheck leaks;
    int32_t lines = 0;
    EXPECT_EQ(parsed("1\t2\t3", 2, &lines), (std::vector<double>{1, 2}));
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(parsed("1 2\n\n3.5 -4e2", 2, &lines), (std::vector<double>{1, 2, 3.5, -400}));
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(parsed("1,2 , 5", 3, &lines), (std::vector<double>{1, 2, 5}));
    EXPECT_EQ(parsed("x 2", 2, &lines), (std::vector<double>{0, 2}));   // no number reads as 0
    // A line with too many or too few numbers rejects the whole text, and the line count drops
    // back from 1 to 0.
    EXPECT_TRUE(parsed("1 2 3", 2, &lines).empty());
    EXPECT_EQ(lines, 0);
    EXPECT_TRUE(parsed("1 2\n3", 2, &lines).empty());
    EXPECT_TRUE(parsed("", 2, &lines).empty());
    EXPECT_EQ(grfParseNumbers("", 2, &lines), nullptr);
    EXPECT_EQ(grfParseValues("", &lines), nullptr);
    GmHandle v = grfParseValues("5\n\n7\r\n-1", &lines);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(lines, 3);
    {
        GmLock<double> p(v);
        EXPECT_EQ(p.get()[0], 5);
        EXPECT_EQ(p.get()[1], 7);
        EXPECT_EQ(p.get()[2], -1);
    }
    gmFree(v);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST(GrfDataText, ItemLinesGiveValueColourAndLabel)
{
    // Colours are COLORREF with blue in the high byte, so lightblue is red AD, green D8, blue E6.
    // One separator after the colour is dropped; a second blank stays in the label.
    struct Case {
        const char* line;
        int status;
        double value;
        COLORREF color;
        const char* label;
    } cases[] = {
        {"1.5 red Sales figures", 0, 1.5, kTextRed, "Sales figures"},
        {"0.75", 0, 0.75, 0, ""},
        {"2 green two words", 0, 2, kTextGreen, "two words"},
        {"3\t[RED]\tNorth", 0, 3, kTextRed, "North"},
        {"4 red", 0, 4, kTextRed, ""},
        {"-2e1 lightblue  spaced", 0, -20, 0xE6D8AD, " spaced"},
        {"Sales 1", -2, 0, 0, ""},
        {"", -2, 0, 0, ""},
        {"1 notacolour label", -5, 0, 0, ""},
        {"1x red", -2, 0, 0, ""},
    };
    for (const Case& c : cases) {
        // Presets that no row expects: rows with a negative status thus prove that value, colour
        // and label are cleared too.
        double value = 99;
        COLORREF color = 99;
        const char* label = "x";
        int32_t labelLen = 99;
        const int32_t len = static_cast<int32_t>(strlen(c.line));
        EXPECT_EQ(grfParseItemLine(c.line, len, &value, &color, &label, &labelLen), c.status) << c.line;
        EXPECT_EQ(value, c.value) << c.line;
        EXPECT_EQ(color, c.color) << c.line;
        // The label comes as pointer and length. A null label is compared as empty text, which
        // needs a length of 0.
        EXPECT_EQ(std::string(label ? label : "", labelLen), c.label) << c.line;
    }
}

TEST(GrfDataText, ItemTextsAreCheckedLineByLine)
{
    // bad is the index of the offending line, counted from 0, and count is 0 on failure. An
    // unknown colour gives -2 here, although grfParseItemLine reports it as -5.
    struct Case {
        const char* text;
        bool bar;
        int status;
        int32_t count;
        int32_t bad;
    } cases[] = {
        {"", false, 0, 0, 0},
        {"1 red North\n\n2 blue South", false, 0, 2, 0},
        {"Sales 1\n2", false, -2, 0, 0},
        {"1 red a\n\n2 blorf b", false, -2, 0, 2},      // empty lines count in the index
        {"1\n-1", false, -4, 0, 1},
        {"1\n-1", true, 0, 2, 0},
        {"0\n-1", false, -4, 0, 1},                     // 0 counts as positive
        {"-1\n-2\r\n-3", false, 0, 3, 0},
        {"1\n-1\nword", false, -2, 0, 2},               // a bad line outranks the signs
    };
    for (const Case& c : cases) {
        int32_t count = -1, bad = -1;
        const int status = c.bar ? grfCheckBarText(c.text, &count, &bad) : grfCheckItemText(c.text, &count, &bad);
        EXPECT_EQ(status, c.status) << c.text;
        EXPECT_EQ(count, c.count) << c.text;
        EXPECT_EQ(bad, c.bad) << c.text;
    }
}
