/*
 * Checks the arithmetic behind charts on plain numbers, without a canvas: axis values and their
 * labels, the scaling of values to positions, pie angles, bar layout and margins. Positions are in
 * twentieths of a point, so margins and widths given in points count 20 each, and angles are in
 * tenths of a degree, 3600 to the circle. The tests share no state, and most of them compare
 * against results worked out by hand. Several also fix what happens at the edges: zero sums,
 * missing sizes, values far out of range and buffers that are too small.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "graphics/grfcalc.h"
#include "graphics/grfdraw.h"

namespace {
// Returns the text of division i of m on the way from v0 to v1. The order of the ends gives the
// direction, so the left axis, which is labelled from the top, passes its larger value first.
std::string label(double v0, double v1, int32_t i, int32_t m, int32_t dec)
{
    char buf[kGrfLabelMax];
    grfAxisLabel(buf, sizeof buf, v0, v1, i, m, dec);
    return buf;
}

TEST(ChartAxis, LeftAxisLabelsFromTheTopEndOnTheRangeEnd)
{
    // Range 0 ... 1, 4 divisions, 2 decimals: from the top value 1 down.
    const char* want[] = {"1.00", "0.75", "0.50", "0.25", "0.00"};
    // Division 1 of 4 from 1 down to 0 is 1 + (0 - 1) * 1 / 4 = 0.75.
    for (int i = 0; i <= 4; ++i) EXPECT_EQ(label(1, 0, i, 4, 2), want[i]) << i;
    // The last label is the end itself, not an accumulated sum.
    EXPECT_EQ(grfAxisValue(0.1, 0.7, 3, 3), 0.7);
    EXPECT_EQ(label(0.1, 0.7, 3, 3, 15), "0.700000000000000");
}

TEST(ChartAxis, DivisionsDecimalsAndSecondaryAreBoundedWhenDrawn)
{
    // Each row gives one stored number and what the three functions make of it. Zero or less
    // becomes 4 main divisions, no secondary ones and no decimals; the upper bounds are 1000, 100
    // and 15. So 101 stays 101 as main divisions but is cut to 100 as secondary ones.
    struct Case {
        int32_t stored, main, secondary, decimals;
    } cases[] = {
        {0, 4, 0, 0}, {1, 1, 1, 1}, {-3, 4, 0, 0}, {7, 7, 7, 7}, {16, 16, 16, 15},
        {100, 100, 100, 15}, {101, 101, 100, 15}, {5000, 1000, 100, 15}, {1000, 1000, 100, 15},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(grfAxisDivisions(c.stored), c.main) << c.stored;
        EXPECT_EQ(grfSecondaryDivisions(c.stored), c.secondary) << c.stored;
        EXPECT_EQ(grfLabelDecimals(c.stored), c.decimals) << c.stored;
    }
}

TEST(ChartAxis, LabelTextsAreTrimmedAndBounded)
{
    // 2.25 is exact in binary, so one decimal is a true tie and goes to the even digit, 2.2.
    // Decimals of 20 are cut to 15, and -4 counts as 0.
    struct Case {
        double v;
        int32_t dec;
        const char* want;
    } cases[] = {
        {0.5, 1, "0.5"}, {-3, 0, "-3"}, {2.25, 1, "2.2"}, {1234567890123.5, 1, "1234567890123.5"},
        {0, 20, "0.000000000000000"}, {7, -4, "7"},
    };
    for (const Case& c : cases) {
        char buf[kGrfLabelMax];
        int32_t n = grfFormatValue(buf, sizeof buf, c.v, c.dec);
        EXPECT_STREQ(buf, c.want);
        EXPECT_EQ(n, static_cast<int32_t>(std::strlen(c.want)));
    }
    char buf[kGrfLabelMax];
    // 1e300 has 301 digits before the point, so the text is cut to fill the buffer. The result is
    // the length really written, without the terminator.
    int32_t n = grfFormatValue(buf, sizeof buf, 1e300, 15);
    EXPECT_EQ(n, kGrfLabelMax - 1);
    EXPECT_EQ(std::string(buf, 5), "10000");
    char tiny[4];
    EXPECT_EQ(grfFormatValue(tiny, sizeof tiny, 12345, 0), 3);
    EXPECT_STREQ(tiny, "123");
}

TEST(ChartAxis, TickPositionsUseWholeNumberDivision)
{
    // The product is divided last: 1000 * 1 / 3 is cut to 333, yet tick 3 of 3 lands on 1000,
    // where three steps of 333 would end at 999.
    EXPECT_EQ(grfAxisTickPos(0, 1000, 1, 3), 333);
    EXPECT_EQ(grfAxisTickPos(0, 1000, 3, 3), 1000);
    EXPECT_EQ(grfAxisTickPos(1000, 0, 1, 4), 750);
    // Secondary ticks: step (1000 / 4) = 250, quarter j = 1 of 2 -> 125.
    EXPECT_EQ(grfAxisSecondaryPos(250, 0, 1000, 4, 1, 2), 375);
    // Secondary tick 0 coincides with the main tick it starts from.
    EXPECT_EQ(grfAxisSecondaryPos(250, 0, 1000, 4, 0, 2), 250);
}

TEST(ChartScale, ValuesToPositions)
{
    EXPECT_EQ(grfScaleX(1, 0, 4, 0, 4000), 1000);
    EXPECT_EQ(grfScaleX(0.5, 0, 4, 100, 4100), 600);
    // Y positions grow downwards, so the largest value lands on the top coordinate and the
    // smallest on the bottom one.
    EXPECT_EQ(grfScaleY(10, 0, 10, 0, 1000), 0);
    EXPECT_EQ(grfScaleY(0, 0, 10, 0, 1000), 1000);
    EXPECT_EQ(grfScaleY(2.5, 0, 10, 0, 1000), 750);
    EXPECT_EQ(grfScaleY(-3, -3, 4, 0, 700), 700);
    // Zero lies 4 below the top of a range of 7, which gives 700 * 4 / 7 = 400.
    EXPECT_EQ(grfScaleY(0, -3, 4, 0, 700), 400);
    // Far outside the range is pulled into what the platform draws.
    EXPECT_EQ(grfScaleX(1e300, 0, 1, 0, 1000), 1 << 26);
    EXPECT_EQ(grfScaleY(1e300, 0, 1, 0, 1000), -(1 << 26));
}

TEST(ChartScale, TimeSeriesPointsAndStepEdges)
{
    // Values 1, 3, 2; first x 1, increment 1, plot X 0 ... 4 on 0 ... 4000.
    const int32_t points[] = {1000, 2000, 3000};
    // The last argument shifts a point by that many increments. A step runs from 0.5 to 1.5
    // increments after its point, so value 0 covers 1500 to 2500 and the next step begins exactly
    // where it ends.
    const int32_t stepFrom[] = {1500, 2500, 3500}, stepTo[] = {2500, 3500, 4500};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(grfTSPointX(0, 4000, 0, 4, 1, 1, i, 0), points[i]);
        EXPECT_EQ(grfTSPointX(0, 4000, 0, 4, 1, 1, i, 0.5), stepFrom[i]);
        EXPECT_EQ(grfTSPointX(0, 4000, 0, 4, 1, 1, i, 1.5), stepTo[i]);
    }
}

// One row of the table below: the values and the angles expected from them. The three lists must
// have the same length, since the results are sized by the number of values.
struct PieCase {
    std::vector<double> values;
    std::vector<int16_t> starts, ends;
};

TEST(ChartPie, AnglesFromValues)
{
    const PieCase cases[] = {
        {{1, 1, 2}, {0, 900, 1800}, {900, 1800, 3600}},
        {{1, 1, 1}, {0, 1200, 2400}, {1200, 2400, 3600}},
        {{5}, {0}, {3600}},
        {{1, 2, 0}, {0, 1200, 3600}, {1200, 3600, 3600}},
    };
    for (const PieCase& c : cases) {
        int32_t n = static_cast<int32_t>(c.values.size());
        std::vector<int16_t> s(n), e(n);
        std::vector<double> f(n);
        // Each slice starts where the one before it ends. For 1, 1, 2 the sum is 4, so the last
        // slice takes 2 / 4 of 3600 and runs from 1800 to 3600. A value of 0 gives an empty slice,
        // as in 3600 to 3600.
        ASSERT_TRUE(grfPieAngles(c.values.data(), n, s.data(), e.data(), f.data()));
        EXPECT_EQ(s, c.starts);
        EXPECT_EQ(e, c.ends);
    }
    double v[] = {1, 1, 2};
    int16_t s[3], e[3];
    double f[3];
    grfPieAngles(v, 3, s, e, f);
    EXPECT_DOUBLE_EQ(f[0], 0.25);
    EXPECT_DOUBLE_EQ(f[2], 0.5);
}

TEST(ChartPie, ValuesSummingToZeroKeepTheAngles)
{
    double v[] = {1, -1};
    // The numbers only serve as marks: when the function returns false the arrays must still hold
    // them. The list of fractions may be null.
    int16_t s[2] = {11, 22}, e[2] = {33, 44};
    EXPECT_FALSE(grfPieAngles(v, 2, s, e, nullptr));
    EXPECT_EQ(s[0], 11);
    EXPECT_EQ(e[1], 44);
    EXPECT_FALSE(grfPieAngles(v, 0, s, e, nullptr));
}

TEST(ChartPie, DamagedValuesOfMixedSignsStayInSixteenBits)
{
    // The sum is only 6, so the first slice would end at 1e6 / 6 * 3600, about 600 million, and is
    // held at 32767. The last one still ends at 3600, because the running sum is then the total
    // again.
    double v[] = {1e6, -1e6 + 1, 5};
    int16_t s[3], e[3];
    ASSERT_TRUE(grfPieAngles(v, 3, s, e, nullptr));
    EXPECT_EQ(e[0], 32767);
    EXPECT_EQ(e[2], 3600);
}

TEST(ChartPie, RadiusAndMarginFit)
{
    // 2880 x 2000 with margins of 4 points: min(2720, 1840) / 2.
    EXPECT_EQ(grfPieRadius(2880, 2000, 4, 4, 4, 4), 920);
    // Too small an area gives a negative radius, (100 - 160) / 2 = -30, so a caller has to test
    // for it.
    EXPECT_EQ(grfPieRadius(100, 2000, 4, 4, 4, 4), -30);
    EXPECT_TRUE(grfMarginsFit(2880, 2000, 4, 4, 4, 4));
    EXPECT_FALSE(grfMarginsFit(160, 2000, 4, 4, 4, 4));  // 160 is not less than 160
    EXPECT_FALSE(grfMarginsFit(2880, 160, 4, 4, 4, 4));
}

TEST(ChartBars, DefaultWidthGapAndCentres)
{
    // 3 bars on 7200: width 7200 / 6 = 1200 = 60 points; gap 900.
    EXPECT_EQ(grfBarDefaultWidth(7200, 3), 60);
    // No bars give a width of 0 instead of a division by zero.
    EXPECT_EQ(grfBarDefaultWidth(7200, 0), 0);
    EXPECT_EQ(grfBarDefaultWidth(1000, 1), 25);
    EXPECT_EQ(grfBarDefaultWidth(1010, 1), 25);   // 505 -> 25.25
    EXPECT_EQ(grfBarDefaultWidth(1020, 1), 26);   // 510 -> 25.5, rounded up
    // Three bars have four gaps, counting both ends: (7200 - 3 * 1200) / 4 = 900.
    EXPECT_EQ(grfBarGap(7200, 3, 1200), 900);
    const int32_t centres[] = {1500, 3600, 5700};
    // The first centre is one gap and half a bar in, 900 + 600 = 1500, and each further one adds
    // 1200 + 900 = 2100.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(grfBarCentre(0, 1200, 900, i), centres[i]);
    EXPECT_EQ(grfBarCentre(1000, 1200, 900, 0), 2500);
    EXPECT_EQ(grfBarGap(1000, 3, 1200), -650);  // too wide: they overlap
}

TEST(ChartMargins, FitMarginsTable)
{
    // The size in units, the margins in points, the expected result and the margins afterwards.
    // Margins that do not fit are scaled together until the pair takes half the size: 200 points
    // are 4000 units on 2880, so each 100 becomes 100 * 2880 / 8000 = 36. The other direction is
    // left as it is.
    struct Case {
        int32_t w, h, l, t, r, b;
        int changed;
        int32_t wl, wt, wr, wb;
    } cases[] = {
        {2880, 20000, 100, 20, 100, 20, 1, 36, 20, 36, 20},  // 4000 of margins on 2880
        {20000, 1440, 10, 50, 10, 50, 1, 10, 18, 10, 18},
        {2880, 2000, 20, 16, 10, 16, 0, 20, 16, 10, 16},      // fits
        {0, 2000, 100, 20, 100, 20, 0, 100, 20, 100, 20},     // no width: nothing
        {2880, 0, 100, 20, 100, 20, 0, 100, 20, 100, 20},
        {1000, 20000, 73, 20, 0, 20, 1, 25, 20, 0, 20},     // 73 x 1000 / 2920
    };
    for (const Case& c : cases) {
        // The margins are changed in place, so each case works on copies.
        int32_t l = c.l, t = c.t, r = c.r, b = c.b;
        EXPECT_EQ(grfFitMargins(c.w, c.h, &l, &t, &r, &b), c.changed);
        EXPECT_EQ(l, c.wl);
        EXPECT_EQ(t, c.wt);
        EXPECT_EQ(r, c.wr);
        EXPECT_EQ(b, c.wb);
    }
}

TEST(ChartMargins, ResizeArithmetic)
{
    EXPECT_EQ(grfScalePoints(25, 2.0), 50);
    EXPECT_EQ(grfScalePoints(3, 1.5), 5);    // 4.5, half away from zero
    EXPECT_EQ(grfScalePoints(-3, 1.5), -5);
    EXPECT_EQ(grfScalePoints(10, 0.33), 3);
    PageRect a = {0, 0, 4000, 3000};
    grfInsetMargins(&a, 10, 8, 4, 6);
    EXPECT_EQ(a.left, 200);
    EXPECT_EQ(a.top, 160);
    EXPECT_EQ(a.right, 3920);
    EXPECT_EQ(a.bottom, 2880);
    PageRect o = {0, 0, 1000, 500}, n = {0, 0, 2000, 500};
    // The corner packs two sizes in one word, the horizontal one in the low half. The width
    // doubles and the height stays, so 60 becomes 120 and 100 is kept.
    EXPECT_EQ(grfScaleCorner((100u << 16) | 60u, 3, &o, &n), (100u << 16) | 120u);
    EXPECT_EQ(grfScaleCorner((100u << 16) | 60u, 1, &o, &n), 0u);
    PageRect z = {0, 0, 0, 500};
    // An old width of 0 allows no ratio, so the corner comes back unchanged.
    EXPECT_EQ(grfScaleCorner(77u, 3, &z, &n), 77u);
}

TEST(ChartPie, SliceLabelTexts)
{
    // The percentage stands in brackets after a label and alone when the label is empty or null.
    // The row without an expected text is too long to spell out, so only its length and its start
    // are checked.
    struct Case {
        const char* label;
        double fraction;
        bool percent;
        int32_t dec;
        const char* want;
    } cases[] = {
        {"North", 0.25, true, 0, "North (25%)"}, {"", 0.25, true, 0, "25%"},
        {"", 0.5, true, 1, "50.0%"},             {"South", 0.5, false, 0, "South"},
        {"", 0.5, false, 0, ""},                 {nullptr, 1.0 / 3, true, 2, "33.33%"},
        {"X", 1e300, true, 40, nullptr},
    };
    for (const Case& c : cases) {
        char buf[512];
        int32_t n = grfSliceLabelText(buf, sizeof buf, c.label, c.fraction, c.percent, c.dec);
        if (c.want) {
            EXPECT_STREQ(buf, c.want);
        } else {
            EXPECT_LT(n, 80);  // bounded
            EXPECT_EQ(std::string(buf, 4), "X (1");
        }
    }
}
}  // namespace
