// The range rules of the chart sheets on their own: the cases of each kind
// with the numbers a user would see, and the integer reader of the pages.
#include <gtest/gtest.h>
#include "graphics/grfsheetrange.h"

namespace {
// Feeds sheet text to the range rules for x/y pairs, time series and bars, and checks which plot
// limits move and where they land. Each case starts from a zeroed record and sets the fields it
// needs, so nothing carries over from one case to the next. Refused text must return false. The
// integer reader is checked apart from the records, up to both ends of the 32-bit range.
TEST(ChartRangeRule, XYWidensOnlyPastTheTolerance)
{
    struct Case {
        const char* text;
        double plotMin, plotMax;
        double wantMin, wantMax;
    } cases[] = {
        {"0 1\r\n80 2", 0, 50, 0, 90},          // 80 + 80 / 8
        {"0 1\r\n80 2", 0, 79.95, 0, 79.95},    // 0.05 past, tolerance 0.08
        {"0 1\r\n80 2", 0, 79.9, 0, 90},        // 0.1 past
        {"-8 1\r\n8 2", 0, 10, -10, 10},        // 16 / 8 below
        {"10 1\r\n20 2", 0, 30, 0, 30},         // inside
    };
    for (const Case& c : cases) {
        PlotChartData d = {};
        d.plotXMin = c.plotMin;
        d.plotXMax = c.plotMax;
        // The y values 1 and 2 lie inside 0 to 10, so these limits must come back unchanged
        // however far x widens.
        d.plotYMin = 0;
        d.plotYMax = 10;
        ASSERT_TRUE(grfRangeRuleXY(&d, c.text)) << c.text;
        EXPECT_DOUBLE_EQ(d.plotXMin, c.wantMin) << c.text << " " << c.plotMax;
        EXPECT_DOUBLE_EQ(d.plotXMax, c.wantMax) << c.text << " " << c.plotMax;
        EXPECT_DOUBLE_EQ(d.plotYMin, 0);
        EXPECT_DOUBLE_EQ(d.plotYMax, 10);
        EXPECT_DOUBLE_EQ(d.dataYMax, 2);
    }
    PlotChartData d = {};
    d.plotXMax = 5;
    // A line with one number is refused even after a good first line. plotXMax still being 5
    // afterwards shows that a refusal leaves no half-applied range.
    EXPECT_FALSE(grfRangeRuleXY(&d, "1 2\r\n3"));
    EXPECT_FALSE(grfRangeRuleXY(&d, ""));
    EXPECT_DOUBLE_EQ(d.plotXMax, 5);
}

TEST(ChartRangeRule, TimeSeriesRangesAndIncrement)
{
    PlotChartData d = {};
    d.xIncrement = 2;
    int32_t n = 0;
    ASSERT_TRUE(grfRangeRuleTS(&d, "3\r\n1\r\n4\r\n1\r\n5", &n));
    EXPECT_EQ(n, 5);
    EXPECT_DOUBLE_EQ(d.dataXMin, 0);
    // Five values at an increment of 2 end at 5 * 2 = 10, not at 4 * 2.
    EXPECT_DOUBLE_EQ(d.dataXMax, 10);
    EXPECT_DOUBLE_EQ(d.dataYMin, 1);
    EXPECT_DOUBLE_EQ(d.dataYMax, 5);
    EXPECT_DOUBLE_EQ(d.plotYMin, 1);
    EXPECT_DOUBLE_EQ(d.plotYMax, 5);
    EXPECT_DOUBLE_EQ(d.plotXMin, 0);
    EXPECT_DOUBLE_EQ(d.plotXMax, 12);   // one increment past the data
    // The count from the range rule is handed on, so the new end needs no text: 5 * 0.5 = 2.5.
    grfIncrementRule(&d, 0.5, n);
    EXPECT_DOUBLE_EQ(d.dataXMax, 2.5);
    EXPECT_DOUBLE_EQ(d.xIncrement, 0.5);

    PlotChartData w = {};
    w.xIncrement = 1;
    w.plotYMin = 2;
    w.plotYMax = 3;
    w.plotXMin = 1;
    w.plotXMax = 2;
    ASSERT_TRUE(grfRangeRuleTS(&w, "0\r\n9", &n));
    EXPECT_DOUBLE_EQ(w.plotYMin, 0);
    EXPECT_DOUBLE_EQ(w.plotYMax, 9);
    EXPECT_DOUBLE_EQ(w.plotXMin, 0);
    // Two values at increment 1 end at 2, which the plot already reaches, so no extra increment is
    // added.
    EXPECT_DOUBLE_EQ(w.plotXMax, 2);
    EXPECT_FALSE(grfRangeRuleTS(&w, "1 2", &n));
}

TEST(ChartRangeRule, BarRangeAndBaseValue)
{
    // With -4 and 8 the spread is 12, and the low limit lands a quarter of it, 3, below -4, while
    // the top stops at 8. A base outside the final limits moves to the low one: 9 becomes -7 and
    // 20 becomes 0.
    struct Case {
        const char* text;
        double plotMin, plotMax, base;
        double wantMin, wantMax, wantBase;
    } cases[] = {
        {"2 red\r\n8 blue", 0, 0, 0, 0, 8, 0},
        {"-4 red\r\n8 blue", 0, 0, 0, -7, 8, 0},
        {"-4 red\r\n8 blue", 0, 0, 9, -7, 8, -7},
        {"2\r\n\r\n8 x y", 0, 8, 20, 0, 8, 0},
        {"2\r\n8", 1, 9, 5, 1, 9, 5},
    };
    for (const Case& c : cases) {
        BarChartData d = {};
        d.plotYMin = c.plotMin;
        d.plotYMax = c.plotMax;
        d.baseValue = c.base;
        ASSERT_TRUE(grfRangeRuleBar(&d, c.text)) << c.text;
        EXPECT_DOUBLE_EQ(d.plotYMin, c.wantMin) << c.text;
        EXPECT_DOUBLE_EQ(d.plotYMax, c.wantMax) << c.text;
        EXPECT_DOUBLE_EQ(d.baseValue, c.wantBase) << c.text;
    }
    BarChartData d = {};
    d.plotYMax = 3;
    EXPECT_FALSE(grfRangeRuleBar(&d, "2\r\nred 4"));
    EXPECT_FALSE(grfRangeRuleBar(&d, "\r\n"));
    EXPECT_DOUBLE_EQ(d.plotYMax, 3);
}

TEST(ChartRangeRule, IntegerReader)
{
    struct Case {
        const char* text;
        bool allowSign;
        bool ok;
        int32_t value;
    } cases[] = {
        {"12", false, true, 12},      {"  7 ", false, true, 7},      {"-3", false, false, 0},
        {"-3", true, true, -3},       {"+4", true, true, 4},         {"1.5", true, false, 0},
        {"", true, false, 0},         {"x", true, false, 0},         {"2147483647", false, true, 2147483647},
        {"2147483648", false, false, 0}, {"-2147483648", true, true, INT32_MIN}, {"99999999999", true, false, 0},
    };
    for (const Case& c : cases) {
        // Refused rows expect the starting 0, so the 1 of 1.5 must not leak out.
        int32_t v = 0;
        EXPECT_EQ(grfParseInt(c.text, c.allowSign, &v), c.ok) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
}
}  // namespace
