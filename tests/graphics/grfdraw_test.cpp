#include <gtest/gtest.h>
#include "foundation/drw.h"
#include "graphics/grfcalc.h"
#include "graphics/grfdraw.h"
#include "tests/graphics/grftest_util.h"
#include "tests/support/msgrecorder.h"

namespace {
// Symbols as filled squares in their colour, as the editor's thin drawer
// does, so that points can be probed.
int squareSymbol(HDC dc, const PageRect* r, int16_t, COLORREF colour)
{
    HBRUSH b = CreateSolidBrush(colour);
    RECT rc = {r->left, r->top, r->right, r->bottom};
    FillRect(dc, &rc, b);
    DeleteObject(b);
    return 1;
}

struct ChartDraw : ChartCanvas {
    void SetUp() override
    {
        ChartCanvas::SetUp();
        GrfHooks hooks = {squareSymbol, nullptr};
        grfSetHooks(&hooks);
    }
    void TearDown() override
    {
        grfSetHooks(nullptr);
        ChartCanvas::TearDown();
    }
    void draw(GmHandle h)
    {
        grfDrawObj(dc, h);
        GdiFlush();
    }
};

// XY plot on (0, 0, 6000, 4500) with margins 100, 20, 20, 40 points: plot
// area (2000, 400, 5600, 3700).
const PageRect kPlotRect = {0, 0, 6000, 4500};

TEST_F(ChartDraw, LeftAxisTicksAndLabelsAtTheDivisions)
{
    PlotChartData d = plotFixed();
    d.axisFlags = kGrfAxisLeft;
    d.yDecimals = 2;
    GmHandle h = makeChart(kGrfXY, d, {}, {}, kPlotRect);
    draw(h);
    // The axis line in the second colour.
    EXPECT_GT(count(1985, 1000, 2015, 1000, kBlue), 0);
    // Ticks at 400 + 3300 x i / 4 run 120 inwards; none between them.
    const int32_t ticks[] = {400, 1225, 2050, 2875, 3700};
    for (int32_t p : ticks) {
        EXPECT_GT(count(2060, p - 20, 2090, p + 20, kBlue), 0) << p;
        // A label left of the axis at each tick.
        EXPECT_GT(count(1000, p - 100, 1950, p + 100, kBlue), 0) << p;
    }
    EXPECT_EQ(count(2060, 800, 2090, 820, kBlue), 0);
    EXPECT_EQ(count(1000, 800, 1950, 820, kBlue), 0);
    gmFree(h);
}

TEST_F(ChartDraw, ZeroDivisionsDrawFourIntervals)
{
    PlotChartData d = plotFixed();
    d.axisFlags = kGrfAxisLeft;
    d.yDivisions = 0;
    GmHandle h = makeChart(kGrfXY, d, {}, {}, kPlotRect);
    draw(h);
    for (int32_t p : {400, 1225, 2050, 2875, 3700}) EXPECT_GT(count(2060, p - 20, 2090, p + 20, kBlue), 0) << p;
    gmFree(h);
}

int32_t titleInkRight(ChartDraw& t, int32_t tick)
{
    PlotChartData d = plotFixed();
    d.axisFlags = kGrfAxisLeft;
    d.tickLen = tick;
    GmHandle h = makeChart(kGrfXY, d, {{kGrfTagLeft, "Y-Value"}}, {}, kPlotRect);
    t.canvas.clear();
    t.draw(h);
    gmFree(h);
    // Rightmost ink column of the title, which lies left of 1200.
    for (int x = 1200 / 15; x >= 0; --x)
        if (t.canvas.countInColumn(x, 400 / 15, 3700 / 15, kBlue) > 0) return x;
    return -1;
}

TEST_F(ChartDraw, NegativeTickLengthDrawsOutwardAndShrinksTheLeftTitleStrip)
{
    PlotChartData d = plotFixed();
    d.axisFlags = kGrfAxisLeft;
    d.tickLen = -6;
    GmHandle h = makeChart(kGrfXY, d, {}, {}, kPlotRect);
    draw(h);
    EXPECT_GT(count(1910, 1205, 1940, 1245, kBlue), 0);   // outside the plot area
    EXPECT_EQ(count(2060, 1205, 2090, 1245, kBlue), 0);   // nothing inside
    gmFree(h);
    int32_t in = titleInkRight(*this, 6), out = titleInkRight(*this, -6);
    ASSERT_GT(in, 0);
    ASSERT_GT(out, 0);
    // The strip loses 120 (8 pixels), the centred title moves half of it.
    EXPECT_LE(out, in - 3);
    EXPECT_GE(out, in - 5);
}

TEST_F(ChartDraw, TitlesInTheirStrips)
{
    PlotChartData d = plotFixed();
    GmHandle h = makeChart(kGrfXY, d, {{kGrfTagTop, "Sales"}, {kGrfTagBottom, "Year"}, {kGrfTagRight, "R"}}, {},
                           kPlotRect);
    draw(h);
    EXPECT_GT(count(2000, 0, 5600, 400, kBlue), 0);       // top strip
    EXPECT_GT(count(2000, 3700, 5600, 4500, kBlue), 0);   // bottom strip
    EXPECT_GT(count(5600, 400, 6000, 3700, kBlue), 0);    // right strip
    EXPECT_EQ(count(0, 400, 1990, 3700, kBlue), 0);       // no left title
    gmFree(h);
}

TEST_F(ChartDraw, FrameAndBackground)
{
    PlotChartData d = plotFixed();
    d.borderStyle = 1;
    GmHandle h = makeChart(kGrfXY, d, {}, {}, kPlotRect);
    {
        GmLock<ObjRec> r(h);
        r->fillKind = kFillSolid;
        r->backColor = RGB(255, 255, 0);
    }
    draw(h);
    EXPECT_EQ(at(3000, 2000), 0xFFFF00u);
    EXPECT_EQ(at(9000 - 15, 5000), kWhite);
    EXPECT_GT(count(0, 2000, 30, 2000, kBlack), 0);
    gmFree(h);
}

TEST_F(ChartDraw, TimeSeriesLineAndStep)
{
    // Plot area (400, 400, 4400, 4400); X 0 ... 4, Y 0 ... 4; values 1, 3, 2.
    PlotChartData d = plotFixed();
    d.marginLeft = d.marginTop = d.marginRight = d.marginBottom = 20;
    d.plotYMax = 4;
    d.dataXMin = 1;
    const PageRect rect = {0, 0, 4800, 4800};
    GmHandle line = makeChart(kGrfTS, d, {}, {valueItem(kGrfItemTSValues, {1, 3, 2}, seriesStyle(RGB(255, 0, 0), 1))},
                              rect);
    draw(line);
    // Points at x = 1400, 2400, 3400 (y 3400, 1400, 2400) joined.
    EXPECT_GT(count(1885, 2385, 1915, 2415, kRed), 0);
    EXPECT_GT(count(2885, 1885, 2915, 1915, kRed), 0);
    EXPECT_EQ(count(4500, 2300, 4700, 2500, kRed), 0);
    gmFree(line);

    canvas.clear();
    GmHandle step = makeChart(kGrfTS, d, {}, {textItem(kGrfItemTSText, "1\r\n3\n\n2", 3, seriesStyle(RGB(255, 0, 0), 2))},
                              rect);
    draw(step);
    // Segments 1900-2900 at 3400, 2900-3900 at 1400, 3900-4900 at 2400,
    // joined by vertical lines; nothing is clipped at the plot area.
    EXPECT_GT(count(2385, 3385, 2415, 3415, kRed), 0);
    EXPECT_GT(count(2885, 2385, 2915, 2415, kRed), 0);
    EXPECT_GT(count(3385, 1385, 3415, 1415, kRed), 0);
    EXPECT_GT(count(4585, 2385, 4615, 2415, kRed), 0);
    EXPECT_EQ(count(1500, 3385, 1800, 3415, kRed), 0);   // nothing before 1900
    gmFree(step);
}

TEST_F(ChartDraw, XYSymbolsAtThePoints)
{
    PlotChartData d = plotFixed();
    d.plotYMax = 4;
    GmHandle h = makeChart(kGrfXY, d, {},
                           {textItem(kGrfItemXYText, "1\t1\n3 3", 2, seriesStyle(RGB(255, 0, 0), 4, 5)),
                            textItem(kGrfItemXYText, "2,2", 1, seriesStyle(RGB(0, 255, 0), 4, 0))},
                           kPlotRect);
    draw(h);
    // x(1) = 2900, y(1) = 2875; x(3) = 4700, y(3) = 1225.
    EXPECT_EQ(at(2900, 2875), kRed);
    EXPECT_EQ(at(4700, 1225), kRed);
    EXPECT_EQ(count(3000, 1500, 4500, 2700, kRed), 0);   // symbols only, no line
    EXPECT_EQ(count(0, 0, 6000, 4500, kGreen), 0);       // symbol kind 0 draws nothing
    gmFree(h);
}

TEST_F(ChartDraw, EmptyPlotRangeDrawsNoSeries)
{
    struct Case {
        double x0, x1, y0, y1;
    } cases[] = {{1, 1, 0, 4}, {0, 4, 2, 2}};
    for (const Case& c : cases) {
        PlotChartData d = plotFixed();
        d.plotXMin = c.x0;
        d.plotXMax = c.x1;
        d.plotYMin = c.y0;
        d.plotYMax = c.y1;
        for (int16_t type : {kGrfXY, kGrfTS}) {
            ChartBytes item = type == kGrfXY ? valueItem(kGrfItemXYPairs, {1, 1, 3, 3}, seriesStyle(RGB(255, 0, 0), 5, 5))
                                             : valueItem(kGrfItemTSValues, {1, 3}, seriesStyle(RGB(255, 0, 0), 5, 5));
            GmHandle h = makeChart(type, d, {}, {item}, kPlotRect);
            canvas.clear();
            draw(h);
            EXPECT_EQ(count(0, 0, 8985, 5985, kRed), 0) << type;
            gmFree(h);
        }
    }
}

// Bar chart on (0, 0, 8000, 5000), margins of 20 points: plot area
// (400, 400, 7600, 4600), 7200 wide.
const PageRect kBarRect = {0, 0, 8000, 5000};

TEST_F(ChartDraw, ThreeBarsOfComputedWidth)
{
    BarChartData d = barFixed();
    GmHandle h = makeChart(kGrfBar, d, {},
                           {barItem(5, RGB(255, 0, 0), ""), barItem(10, RGB(0, 255, 0), ""), barItem(5, RGB(0, 0, 255), "")},
                           kBarRect, RGB(0, 0, 0));
    ASSERT_TRUE(grfBarValidate(h));
    {
        GmLock<ObjRec> r(h);
        BarChartData* b = grfBarData(r.get());
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->barWidth, 60);
        EXPECT_EQ(b->plotYMin, 0);
        EXPECT_EQ(b->plotYMax, 10);
    }
    draw(h);
    // Centres 400 + 1500, 3600, 5700; 1200 wide; value 5 reaches y 2500.
    EXPECT_EQ(at(1900, 3500), kRed);
    EXPECT_EQ(at(1400, 3500), kRed);
    EXPECT_EQ(at(2400, 3500), kRed);
    EXPECT_EQ(at(1900, 1500), kWhite);
    EXPECT_EQ(at(4000, 1000), kGreen);
    EXPECT_EQ(at(6100, 3500), kBlue);
    EXPECT_EQ(at(2950, 3500), kWhite);   // the gap
    EXPECT_EQ(at(1200, 3500), kWhite);
    gmFree(h);
}

TEST_F(ChartDraw, BarsOfBothSignsSplitAtTheBaseLine)
{
    BarChartData d = barFixed();
    GmHandle h = makeChart(kGrfBar, d, {}, {barItem(-3, RGB(255, 0, 0), ""), barItem(4, RGB(0, 255, 0), "")},
                           kBarRect, RGB(0, 0, 0));
    ASSERT_TRUE(grfBarValidate(h));
    {
        GmLock<ObjRec> r(h);
        BarChartData* b = grfBarData(r.get());
        EXPECT_EQ(b->plotYMin, -3);
        EXPECT_EQ(b->plotYMax, 4);
    }
    draw(h);
    // Base 0 at 400 + 4200 x 4 / 7 = 2800; two bars of 60 points.
    int32_t o = 1200, gap = (7200 - 2 * o) / 3;
    int32_t c0 = 400 + o / 2 + gap, c1 = c0 + gap + o;
    EXPECT_EQ(at(c0, 3700), kRed);
    EXPECT_EQ(at(c0, 1600), kWhite);
    EXPECT_EQ(at(c1, 1600), kGreen);
    EXPECT_EQ(at(c1, 3700), kWhite);
    gmFree(h);
}

TEST_F(ChartDraw, EmptyBarRangeDrawsNoBars)
{
    BarChartData d = barFixed();
    d.plotYMin = d.plotYMax = 3;
    d.barWidth = 60;
    GmHandle h = makeChart(kGrfBar, d, {}, {barItem(5, RGB(255, 0, 0), "")}, kBarRect);
    draw(h);
    EXPECT_EQ(count(0, 0, 8985, 5985, kRed), 0);
    gmFree(h);
}

TEST_F(ChartDraw, BarLabelCentredInItsBar)
{
    BarChartData d = barFixed();
    d.plotYMax = 10;
    d.barWidth = 100;
    GmHandle h = makeChart(kGrfBar, d, {}, {barItem(10, RGB(0, 255, 0), "Q1")}, kBarRect, RGB(255, 0, 0));
    draw(h);
    // One bar centred at 4000 from 400 to 4600: red text on white there.
    EXPECT_GT(count(3700, 2300, 4300, 2700, kRed), 0);
    EXPECT_GT(count(3700, 2300, 4300, 2700, kWhite), 0);
    EXPECT_EQ(count(3700, 1000, 4300, 1400, kRed), 0);
    gmFree(h);
}

// Pie on (0, 0, 6000, 4500), margins 4 points: centre (3000, 2250), radius
// min(5840, 4340) / 2 = 2170.
const PageRect kPieRect = {0, 0, 6000, 4500};

TEST_F(ChartDraw, PieSlicesAnglesAndLabels)
{
    PieChartData d = pieFixed();
    d.showPercent = 1;
    GmHandle h = makeChart(kGrfPie, d, {},
                           {sliceItem(1, RGB(255, 0, 0), "North"), sliceItem(1, RGB(0, 255, 0), ""),
                            sliceItem(2, RGB(0, 0, 255), "")},
                           kPieRect, RGB(0, 0, 0));
    ASSERT_TRUE(grfPieValidate(h));
    {
        GmLock<ObjRec> r(h);
        EXPECT_EQ(grfPieData(r.get())->radius, 2170);
        const int16_t starts[] = {0, 900, 1800}, ends[] = {900, 1800, 3600};
        for (int16_t i = 0; i < 3; ++i) {
            ChartSlice* s = reinterpret_cast<ChartSlice*>(grfSeriesItem(r.get(), i));
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->startAngle, starts[i]);
            EXPECT_EQ(s->endAngle, ends[i]);
        }
    }
    draw(h);
    EXPECT_EQ(at(3000 + 1400, 2250 - 300), kRed);
    EXPECT_EQ(at(3000 - 1400, 2250 - 300), kGreen);
    EXPECT_EQ(at(3000, 2250 + 1500), kBlue);
    EXPECT_EQ(at(3000 + 2500, 2250), kWhite);   // outside the radius
    // "North (25%)" in black on white, centred in the upper right quarter;
    // "25%" in the upper left one.
    EXPECT_GT(count(3600, 900, 4600, 1400, kBlack), 0);
    EXPECT_GT(count(1400, 900, 2400, 1400, kBlack), 0);
    gmFree(h);
}

TEST_F(ChartDraw, PieOfThreeEqualSlicesAndASingleSlice)
{
    PieChartData d = pieFixed();
    GmHandle h = makeChart(kGrfPie, d, {},
                           {sliceItem(1, RGB(255, 0, 0), ""), sliceItem(1, RGB(0, 255, 0), ""), sliceItem(1, RGB(0, 0, 255), "")},
                           kPieRect);
    ASSERT_TRUE(grfPieValidate(h));
    {
        GmLock<ObjRec> r(h);
        EXPECT_EQ(reinterpret_cast<ChartSlice*>(grfSeriesItem(r.get(), 1))->endAngle, 2400);
        EXPECT_EQ(reinterpret_cast<ChartSlice*>(grfSeriesItem(r.get(), 2))->endAngle, 3600);
    }
    gmFree(h);

    GmHandle one = makeChart(kGrfPie, d, {}, {sliceItem(7, RGB(255, 0, 0), "")}, kPieRect);
    ASSERT_TRUE(grfPieValidate(one));
    draw(one);
    // A full disc: every quarter and the centre itself.
    for (PagePoint p : {PagePoint{4000, 1250}, PagePoint{2000, 1250}, PagePoint{2000, 3250}, PagePoint{4000, 3250},
                        PagePoint{3000, 2250}})
        EXPECT_EQ(at(p.x, p.y), kRed) << p.x << "," << p.y;
    gmFree(one);
}

TEST_F(ChartDraw, PieSummingToZeroKeepsItsAngles)
{
    PieChartData d = pieFixed();
    GmHandle h = makeChart(kGrfPie, d, {}, {sliceItem(1, RGB(255, 0, 0), "", 100, 200), sliceItem(-1, RGB(0, 255, 0), "", 200, 300)},
                           kPieRect);
    EXPECT_TRUE(grfPieValidate(h));
    {
        GmLock<ObjRec> r(h);
        ChartSlice* s = reinterpret_cast<ChartSlice*>(grfSeriesItem(r.get(), 1));
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->startAngle, 200);
        EXPECT_EQ(s->endAngle, 300);
    }
    gmFree(h);
}
}  // namespace

namespace {
TEST_F(ChartDraw, SecondaryTicksBetweenTheMainOnes)
{
    PlotChartData d = plotFixed();
    d.axisFlags = kGrfAxisLeft;
    d.ySubDivisions = 2;
    d.subTickLen = 3;   // 60 inwards
    GmHandle h = makeChart(kGrfXY, d, {}, {}, kPlotRect);
    draw(h);
    // Main step 3300 / 4 = 825: secondary ticks half way, at 400 + 412.
    EXPECT_GT(count(2020, 792, 2045, 832, kBlue), 0);
    EXPECT_EQ(count(2075, 792, 2100, 832, kBlue), 0);   // shorter than a main tick
    gmFree(h);
}

TEST_F(ChartDraw, BottomAxisLabelsPushTheBottomTitleDown)
{
    // With the bottom axis the title's strip starts below the labels (1.5
    // text heights under the plot area); without it at the plot area. The
    // title is centred in its strip, so its last ink row moves down by
    // about 0.75 text heights.
    int32_t tops[2];
    for (int withAxis = 0; withAxis < 2; ++withAxis) {
        PlotChartData d = plotFixed();
        d.marginBottom = 80;   // plot area bottom at 4500 - 1600 = 2900
        d.axisFlags = withAxis ? kGrfAxisBottom : 0;
        GmHandle h = makeChart(kGrfXY, d, {{kGrfTagBottom, "Year"}}, {}, kPlotRect);
        canvas.clear();
        draw(h);
        gmFree(h);
        tops[withAxis] = -1;
        // Last ink row under the plot area around the title's centre; the
        // label of the tick at 3800 lies above the title.
        for (int y = 4490 / 15; y > 2950 / 15 && tops[withAxis] < 0; --y)
            if (canvas.countInRow(y, 3500 / 15, 4100 / 15, kBlue) > 0) tops[withAxis] = y;
    }
    ASSERT_GT(tops[0], 0);
    ASSERT_GT(tops[1], 0);
    EXPECT_GE(tops[1], tops[0] + 7);
    EXPECT_LE(tops[1], tops[0] + 15);
}
}  // namespace

#include "model/obdisp.h"
#include "model/obdraw.h"

namespace {
TEST_F(ChartDraw, TheObjectModelDrawsAndResizesChartsThroughTheirRow)
{
    PieChartData d = pieFixed();
    GmHandle pie = makeChart(kGrfPie, d, {}, {sliceItem(1, RGB(255, 0, 0), ""), sliceItem(1, RGB(0, 255, 0), "")},
                             kPieRect);
    ASSERT_TRUE(grfPieValidate(pie));
    obDraw(dc, pie);
    GdiFlush();
    EXPECT_EQ(at(3000, 2250 - 1000), kRed);     // upper half
    EXPECT_EQ(at(3000, 2250 + 1000), kGreen);   // lower half
    gmFree(pie);

    BarChartData b = barFixed();
    b.barWidth = 30;
    GmHandle bar = makeChart(kGrfBar, b, {}, {barItem(1, 0, "")}, PageRect{0, 0, 4000, 3000});
    const PageRect wide = {0, 0, 8000, 3000};
    EXPECT_TRUE(obScaleOther(bar, &wide));
    {
        GmLock<ObjRec> r(bar);
        EXPECT_EQ(grfBarData(r.get())->marginLeft, 40);
        EXPECT_EQ(grfBarData(r.get())->marginTop, 20);
        EXPECT_EQ(grfBarData(r.get())->barWidth, 60);
    }
    gmFree(bar);
}
}  // namespace
