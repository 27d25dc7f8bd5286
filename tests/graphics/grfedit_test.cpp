/*
 * Tests how an existing chart record changes: resizing, recolouring, font changes by call and by
 * dialog, and drawing with damaged or extreme contents. Most tests fill a fixed data struct, turn
 * it into a record with makeChart, call the function under test on the handle, then read the
 * stored fields under a GmLock and free the handle last. The damage tests share a set of sample
 * charts, one for each kind, and one chain of calls that is judged by returning and by the leak
 * count, not by its answers.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include "graphics/grfcalc.h"
#include "graphics/grfdraw.h"
#include "tests/graphics/grftest_util.h"
#include "tests/support/damage.h"
#include "tests/support/msgrecorder.h"

namespace {
struct Margins {
    int32_t l, t, r, b;
};

// Copies the margins out under the lock, so the result stays usable after the handle is changed or
// freed. A record that grfFixedFields refuses gives -1 four times, which no margin expected in
// these tests equals.
Margins marginsOf(GmHandle h)
{
    GmLock<ObjRec> r(h);
    GrfFixedFields f;
    if (!grfFixedFields(r.get(), &f)) return {-1, -1, -1, -1};
    return {f.margins[0], f.margins[1], f.margins[2], f.margins[3]};
}

TEST(ChartResize, TwiceTheWidthDoublesSideMarginsAndBarWidthNotTheFont)
{
    BarChartData d = barFixed();
    d.marginLeft = 25;
    d.marginTop = 10;
    d.marginRight = 15;
    d.marginBottom = 12;
    d.barWidth = 33;
    d.fontSize = 10;
    GmHandle h = makeChart(kGrfBar, d, {}, {barItem(1, 0, "")}, PageRect{0, 0, 4000, 3000});
    // Only the width changes, so x scales by 8000 / 4000 = 2 and y by 1: 25 becomes 50, 15 becomes
    // 30 and the bar width 33 becomes 66.
    const PageRect wide = {0, 0, 8000, 3000};
    EXPECT_TRUE(grfSetRect(h, &wide));
    Margins m = marginsOf(h);
    EXPECT_EQ(m.l, 50);
    EXPECT_EQ(m.r, 30);
    EXPECT_EQ(m.t, 10);
    EXPECT_EQ(m.b, 12);
    {
        GmLock<ObjRec> r(h);
        EXPECT_EQ(grfBarData(r.get())->barWidth, 66);
        EXPECT_EQ(grfBarData(r.get())->fontSize, 10);
        EXPECT_EQ(r->width, 8000);
        EXPECT_EQ(r->height, 3000);
    }
    gmFree(h);
}

TEST(ChartResize, MarginsRoundHalvesAwayAndCornersFollow)
{
    PlotChartData d = plotFixed();
    d.marginLeft = 5;
    d.marginTop = 3;
    d.marginRight = 1;
    d.marginBottom = 7;
    d.borderStyle = 3;                       // rounded frame
    // Two sizes packed in one value, each following its own axis: the low word becomes 200 * 1.5 =
    // 300, the high word 100 * 0.5 = 50.
    d.borderCorner = (100 << 16) | 200;
    GmHandle h = makeChart(kGrfXY, d, {}, {}, PageRect{0, 0, 2000, 2000});
    const PageRect r2 = {100, 100, 3100, 1100};   // x 1.5, y 0.5
    EXPECT_TRUE(grfSetRect(h, &r2));
    Margins m = marginsOf(h);
    EXPECT_EQ(m.l, 8);   // 7.5
    EXPECT_EQ(m.r, 2);   // 1.5
    EXPECT_EQ(m.t, 2);   // 1.5
    EXPECT_EQ(m.b, 4);   // 3.5
    {
        GmLock<ObjRec> r(h);
        EXPECT_EQ(grfPlotData(r.get())->borderCorner, (50 << 16) | 300);
        // The centre follows the new rectangle: (100 + 3100) / 2 and (100 + 1100) / 2.
        EXPECT_EQ(r->cx, 1600);
        EXPECT_EQ(r->cy, 600);
    }
    gmFree(h);
}

TEST(ChartResize, PieRecomputesRadiusAndAngles)
{
    PieChartData d = pieFixed();
    GmHandle h = makeChart(kGrfPie, d, {}, {sliceItem(1, 0, ""), sliceItem(3, 0, "")}, PageRect{0, 0, 1000, 1000});
    // The margins are scaled before the radius is worked out from what they leave. At 20 page
    // units a point, 8 points on both sides take 320 from the width, and the smaller rest, 1680,
    // is halved.
    const PageRect r2 = {0, 0, 2000, 3000};
    EXPECT_TRUE(grfSetRect(h, &r2));
    {
        GmLock<ObjRec> r(h);
        // Margins 8 and 12 points: min(2000 - 320, 3000 - 480) / 2.
        EXPECT_EQ(grfPieData(r.get())->radius, 840);
        // Values 1 and 3 share a circle of 3600 tenths of a degree, so the first slice ends at
        // 3600 / 4 = 900.
        EXPECT_EQ(reinterpret_cast<ChartSlice*>(grfSeriesItem(r.get(), 0))->endAngle, 900);
    }
    gmFree(h);

    // Too small for its margins (20 points become 1 on 30 page units):
    // answers false, the radius is stored anyway, the angles stay.
    d.marginLeft = d.marginTop = d.marginRight = d.marginBottom = 20;
    h = makeChart(kGrfPie, d, {}, {sliceItem(1, 0, "", 5, 6), sliceItem(3, 0, "", 6, 7)}, PageRect{0, 0, 1000, 1000});
    const PageRect tiny = {0, 0, 30, 30};
    EXPECT_FALSE(grfSetRect(h, &tiny));
    {
        GmLock<ObjRec> r(h);
        // 20 * 30 / 1000 = 0.6 rounds to 1 point, or 20 units a side, which leaves (30 - 40) / 2 =
        // -5.
        EXPECT_EQ(grfPieData(r.get())->radius, -5);
        EXPECT_EQ(reinterpret_cast<ChartSlice*>(grfSeriesItem(r.get(), 0))->endAngle, 6);
    }
    gmFree(h);
}

TEST(ChartResize, AnOldRectangleWithoutSizeChangesNothing)
{
    PlotChartData d = plotFixed();
    // Scaling divides by the old size, so an old width of 0 gives no factor for x. The whole
    // change is refused, and the width stays 0 instead of becoming 4000.
    GmHandle h = makeChart(kGrfXY, d, {}, {}, PageRect{0, 0, 0, 2000});
    const PageRect r2 = {0, 0, 4000, 4000};
    EXPECT_FALSE(grfSetRect(h, &r2));
    Margins m = marginsOf(h);
    EXPECT_EQ(m.l, 100);
    {
        GmLock<ObjRec> r(h);
        EXPECT_EQ(r->width, 0);
    }
    gmFree(h);
}

TEST(ChartColors, PlotsRecolourEverySeries)
{
    PlotChartData d = plotFixed();
    GmHandle h = makeChart(kGrfXY, d, {},
                           {valueItem(kGrfItemXYPairs, {1, 1}, seriesStyle(RGB(1, 2, 3), 1)),
                            textItem(kGrfItemXYText, "1 2", 1, seriesStyle(RGB(4, 5, 6), 1))},
                           PageRect{0, 0, 4000, 4000});
    EXPECT_TRUE(grfSetColors(h, RGB(0, 0, 0), RGB(9, 8, 7), RGB(255, 255, 255)));
    {
        GmLock<ObjRec> r(h);
        for (int16_t i = 0; i < 2; ++i)
            EXPECT_EQ(reinterpret_cast<ChartSeries*>(grfSeriesItem(r.get(), i))->style.color, RGB(9, 8, 7));
        EXPECT_EQ(r->fillColor, static_cast<int32_t>(RGB(9, 8, 7)));
    }
    // The answer tells whether anything changed: the same three colours again give false, while a
    // new first colour alone is enough for true.
    EXPECT_FALSE(grfSetColors(h, RGB(0, 0, 0), RGB(9, 8, 7), RGB(255, 255, 255)));
    EXPECT_TRUE(grfSetColors(h, RGB(0, 0, 1), RGB(9, 8, 7), RGB(255, 255, 255)));
    gmFree(h);

    GmHandle other = newObj(kObtRectangle, 8);
    EXPECT_FALSE(grfSetColors(other, 1, 2, 3));
    gmFree(other);
}

TEST(ChartFont, SetAndGetLogFont)
{
    PieChartData d = pieFixed();
    GmHandle h = makeChart(kGrfPie, d, {}, {}, PageRect{0, 0, 4000, 4000});
    // Heights are in page units, 20 to the point, with the sign dropped: -250 is 12.5 and gives
    // 13, 230 is 11.5 and gives 12, -9 is 0.45 and gives 0. Style adds 1 for weight 700 and 2 for
    // italic.
    struct Case {
        LONG height;
        LONG weight;
        BYTE italic;
        int32_t size;
        uint16_t style;
    } cases[] = {
        {-250, 700, 0, 13, 1}, {230, 400, 1, 12, 2}, {-240, 400, 0, 12, 0}, {0, 400, 0, 0, 0}, {-9, 700, 1, 0, 3},
    };
    for (const Case& c : cases) {
        LOGFONTA lf = {};
        lf.lfHeight = c.height;
        lf.lfWeight = c.weight;
        lf.lfItalic = c.italic;
        std::strcpy(lf.lfFaceName, "Times New Roman");
        ASSERT_EQ(grfSetLogFont(h, &lf), 1);
        GmLock<ObjRec> r(h);
        PieChartData* p = grfPieData(r.get());
        EXPECT_EQ(p->fontSize, c.size) << c.height;
        EXPECT_EQ(p->fontStyle, c.style) << c.height;
        EXPECT_STREQ(p->face, "Times New Roman");
    }
    LOGFONTA back = {};
    ASSERT_EQ(grfGetLogFont(h, &back), 1);
    // Reads back the last case. Only whole points are stored, so its height of -9 returns as 0,
    // while style 3 splits again into weight 700 and italic.
    EXPECT_EQ(back.lfHeight, 0);
    EXPECT_EQ(back.lfWeight, 700);
    EXPECT_EQ(back.lfItalic, 1);
    EXPECT_STREQ(back.lfFaceName, "Times New Roman");
    gmFree(h);

    GmHandle other = newObj(kObtRectangle, 8);
    EXPECT_EQ(grfGetLogFont(other, &back), 0);
    gmFree(other);
}

// Damaged records: every kind with titles and items, bytes of the type data
// damaged by a fixed sequence, then drawn, resized, validated and recoloured.
struct ChartDamage : ChartCanvas {};

// Each chart has four titles and two items, so damage can land in fixed fields, titles or list
// items. The caller owns the handles and must free each one.
std::vector<GmHandle> sampleCharts()
{
    std::vector<GmHandle> out;
    ChartTags tags = {{kGrfTagTop, "Title"}, {kGrfTagLeft, "Y"}, {kGrfTagBottom, "X"}, {kGrfTagRight, "R"}};
    PlotChartData p = plotFixed();
    p.axisFlags = 0x70F;
    p.xSubDivisions = p.ySubDivisions = 3;
    p.subTickLen = 3;
    out.push_back(makeChart(kGrfXY, p, tags,
                            {textItem(kGrfItemXYText, "1 1\n2 3", 2, seriesStyle(RGB(255, 0, 0), 5, 5)),
                             valueItem(kGrfItemXYPairs, {0, 0, 4, 1}, seriesStyle(RGB(0, 255, 0), 1))},
                            PageRect{0, 0, 6000, 4500}));
    out.push_back(makeChart(kGrfTS, p, tags,
                            {textItem(kGrfItemTSText, "1\n3\n2", 3, seriesStyle(RGB(255, 0, 0), 2)),
                             valueItem(kGrfItemTSValues, {1, 2}, seriesStyle(RGB(0, 255, 0), 3))},
                            PageRect{0, 0, 6000, 4500}));
    BarChartData b = barFixed();
    b.axisFlags = 0x70F;
    b.plotYMax = 10;
    b.barWidth = 40;
    out.push_back(makeChart(kGrfBar, b, tags, {barItem(5, RGB(255, 0, 0), "A"), barItem(-2, RGB(0, 255, 0), "")},
                            PageRect{0, 0, 8000, 5000}));
    PieChartData q = pieFixed();
    q.showPercent = 1;
    q.radius = 2000;
    out.push_back(makeChart(kGrfPie, q, tags,
                            {sliceItem(1, RGB(255, 0, 0), "N", 0, 1200), sliceItem(2, RGB(0, 255, 0), "", 1200, 3600)},
                            PageRect{0, 0, 6000, 4500}));
    return out;
}

// Makes the same calls on every kind, so the pie and bar validators also meet records of other
// kinds. Answers are dropped because a damaged record may be refused. The last draw works on
// whatever the earlier calls stored.
void exercise(HDC dc, GmHandle h)
{
    grfDrawObj(dc, h);
    const PageRect wide = {0, 0, 7000, 3000};
    grfSetRect(h, &wide);
    grfPieValidate(h);
    grfBarValidate(h);
    grfSetColors(h, 1, 2, 3);
    LOGFONTA lf;
    // lf is unset until grfGetLogFont succeeds, so it is written back only then.
    if (grfGetLogFont(h, &lf)) grfSetLogFont(h, &lf);
    grfDrawObj(dc, h);
}

TEST_F(ChartDamage, DamagedRecordsDrawAndResizeWithoutLeaks)
{
    LeakCheck leaks;
    std::vector<GmHandle> samples = sampleCharts();
    Rng rng(79);
    int rounds = 0;
    for (GmHandle s : samples) {
        Bytes whole;
        {
            GmLock<ObjRec> r(s);
            const unsigned char* p = reinterpret_cast<const unsigned char*>(r.get());
            whole.assign(p, p + r->length);
        }
        for (int i = 0; i < 250; ++i) {
            Bytes b = whole;
            int hits = 1 + static_cast<int>(rng.below(3));
            for (int k = 0; k < hits; ++k) {
                // Damage starts past the header, so the record length stored there still matches
                // the block.
                size_t at = kObHeaderSize + rng.below(static_cast<uint32_t>(b.size() - kObHeaderSize));
                static const int32_t values[] = {0, -1, 0x7FFFFFFF, static_cast<int32_t>(0x80000000), 1, 8, 36, 32767, 1000000};
                damagePlain(b, at, values[rng.below(9)], rng.below(4), rng);
            }
            GmHandle h = gmNewCounted(static_cast<int32_t>(b.size()));
            ASSERT_NE(h, nullptr);
            {
                GmLock<unsigned char> p(h);
                std::memcpy(p.get(), b.data(), b.size());
            }
            exercise(dc, h);
            gmFree(h);
            ++rounds;
        }
        // Cut short at every few bytes: the record length says so too.
        for (size_t cut = kObHeaderSize; cut < whole.size(); cut += 7) {
            // The first cut leaves a bare header. The step of 7 is odd, so cuts fall on even and
            // odd offsets in turn.
            GmHandle h = gmNewCounted(static_cast<int32_t>(cut));
            {
                GmLock<unsigned char> p(h);
                std::memcpy(p.get(), whole.data(), cut);
                int32_t n = static_cast<int32_t>(cut);
                std::memcpy(p.get(), &n, 4);
            }
            exercise(dc, h);
            gmFree(h);
        }
    }
    for (GmHandle s : samples) gmFree(s);
    // Four samples with 250 damaged copies each; the cut records are not counted.
    EXPECT_EQ(rounds, 1000);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST_F(ChartDamage, FailedAllocationsSkipWhatNeedsThem)
{
    std::vector<GmHandle> samples = sampleCharts();
    // Starts after the samples exist, so they do not count as leaks and may be freed after delta
    // is read.
    LeakCheck leaks;
    for (int n = 1; n <= 6; ++n)
        for (GmHandle s : samples) {
            gmFailAfter(n);
            grfDrawObj(dc, s);
            gmFailAfter(0);
        }
    EXPECT_EQ(leaks.delta(), 0);
    for (GmHandle s : samples) gmFree(s);
}

TEST_F(ChartDamage, HugeValuesDrawBoundedLabels)
{
    PlotChartData p = plotFixed();
    p.axisFlags = 0x70F;
    p.plotYMin = -1e300;
    p.plotYMax = 1e300;
    p.plotXMax = 1e300;
    // Written without an exponent, 1e300 already takes 301 digits before any decimals, so a label
    // needs a limit on its length.
    p.yDecimals = 400;
    p.xDecimals = -5;
    // A million divisions of a million sub-divisions come to 10^12, more than 32 bits hold and too
    // many to step through one by one.
    p.yDivisions = 1000000;
    p.ySubDivisions = 1000000;
    p.subTickLen = 1;
    p.tickLen = 2000000000;
    p.baseValue = 1e308;
    GmHandle h = makeChart(kGrfXY, p, {}, {valueItem(kGrfItemXYPairs, {1e300, -1e300, NAN, 5}, seriesStyle(0, 5, 5))},
                           PageRect{0, 0, 6000, 4500});
    // Nothing is compared here: the test passes when the draw returns.
    grfDrawObj(dc, h);
    gmFree(h);
}
}  // namespace

#include "tests/support/dlgdriver.h"

namespace {
// Global because the hook is a plain function that carries no state of its own; the test zeroes it
// before use.
int g_recorded = 0;
void countChange(HWND, GmHandle) { ++g_recorded; }

TEST(ChartFont, SizeDialogStoresTheSizeAfterTheUndoStep)
{
    GrfHooks hooks = {nullptr, countChange};
    grfSetHooks(&hooks);
    g_recorded = 0;
    PlotChartData d = plotFixed();
    GmHandle h = makeChart(kGrfXY, d, {}, {}, PageRect{0, 0, 4000, 4000});
    {
        // The driver has to exist before the call, since it presses the button while grfChooseFont
        // is still running.
        DialogDriver drv({dlgPress(IDCANCEL)});
        EXPECT_EQ(grfChooseFont(nullptr, h, true), 0);
        EXPECT_EQ(drv.seen(0).before.text(1102), "10");
    }
    EXPECT_EQ(g_recorded, 0);
    {
        DialogDriver drv({dlgSetPress(1102, "14", IDOK)});
        EXPECT_EQ(grfChooseFont(nullptr, h, true), 1);
    }
    EXPECT_EQ(g_recorded, 1);
    {
        GmLock<ObjRec> r(h);
        EXPECT_EQ(grfPlotData(r.get())->fontSize, 14);
        EXPECT_STREQ(grfPlotData(r.get())->face, "Arial");
    }
    // The hooks struct is local to this test, so the setting is cleared before the struct goes out
    // of scope.
    grfSetHooks(nullptr);
    gmFree(h);
}
}  // namespace
