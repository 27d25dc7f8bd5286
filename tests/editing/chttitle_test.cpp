/*
 * Checks that chartGetTitle returns a chart's top, left or bottom text as a new block owned by the
 * caller, and null when there is no such entry or no chart.
 */
#include "editing/chttitle.h"
#include "graphics/grfdata.h"
#include "graphics/grfnew.h"
#include "model/objtypes.h"
#include "model/obmake.h"
#include "tests/support/msgrecorder.h"

namespace {
const PageRect kChartRect = {0, 0, 3000, 2000};

std::string take(GmHandle h)
{
    if (!h) return "<none>";
    std::string s;
    {
        GmLock<char> p(h);
        s = p.get();
    }
    gmFree(h);
    return s;
}
}  // namespace

TEST(ChartTitle, EachTagGivesItsOwnTextInANewBlock)
{
    LeakCheck leaks;
    GmHandle xy = grfCreateFromText(&kChartRect, kGrfXY, "1 2\n3 4", "Sales", "Units", "Month");
    GmHandle pie = grfCreateFromText(&kChartRect, kGrfPie, "1 red North\n2 blue South", "Share", "", "");
    ASSERT_TRUE(xy && pie);
    EXPECT_EQ("Sales", take(chartGetTitle(xy, kGrfTagTop)));
    EXPECT_EQ("Units", take(chartGetTitle(xy, kGrfTagLeft)));
    EXPECT_EQ("Month", take(chartGetTitle(xy, kGrfTagBottom)));
    EXPECT_EQ("Share", take(chartGetTitle(pie, kGrfTagTop)));
    gmFree(xy);
    gmFree(pie);
}

TEST(ChartTitle, NoChartOrNoEntryGivesNone)
{
    LeakCheck leaks;
    GmHandle xy = grfCreateFromText(&kChartRect, kGrfXY, "1 2", "Sales", "Units", "Month");
    // A tag that no entry of this chart carries.
    EXPECT_EQ(nullptr, chartGetTitle(xy, 0x40000000u));
    EXPECT_EQ(nullptr, chartGetTitle(nullptr, kGrfTagTop));
    const PagePoint pts[] = {{0, 0}, {100, 100}};
    GmHandle box = obMakePlain(nullptr, kObtRectangle, pts, 2);
    // A valid object that is no chart must be turned down like a null handle.
    EXPECT_EQ(nullptr, chartGetTitle(box, kGrfTagTop));
    gmFree(box);
    gmFree(xy);
}
