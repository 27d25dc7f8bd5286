// Repeat Line's point generator: the counts and points of each placement
// type, the joining points of Bezier chains, turns and scales, counts too
// large to hold and a failing allocation; and the sample's fit.
#include <gtest/gtest.h>
#include <vector>
#include "editing/rptgen.h"
#include "tests/support/msgrecorder.h"

namespace {
// A record that changes nothing by itself: no steps, no turn, and scales of 1, as the zeros left
// by the initializer would shrink each copy to a point. The tests then set only the field they
// study. The count includes the source points themselves as the first copy.
CmpData record(int16_t kind, int16_t copies)
{
    CmpData r = {};
    r.kind = kind;
    r.count = copies;
    r.scaleX = 1.0f;
    r.scaleY = 1.0f;
    return r;
}

// Runs the generator from an empty handle and copies the points out. The loop tests the lock as
// well as n, so a null block gives an empty vector, and the inner scope unlocks the block before
// it is freed.
std::vector<PagePoint> generate(const std::vector<PagePoint>& src, int16_t lineClass, const CmpData& r)
{
    GmHandle block = nullptr;
    int32_t n = -1;
    EXPECT_EQ(0, rptGenerate(&block, src.data(), static_cast<int32_t>(src.size()), lineClass, &r, &n));
    std::vector<PagePoint> out;
    {
        GmLock<PagePoint> p(block);
        for (int32_t i = 0; p && i < n; ++i) out.push_back(p.get()[i]);
    }
    gmFree(block);
    return out;
}

std::vector<std::pair<int32_t, int32_t>> pairs(const std::vector<PagePoint>& pts)
{
    std::vector<std::pair<int32_t, int32_t>> v;
    for (const PagePoint& p : pts) v.emplace_back(p.x, p.y);
    return v;
}

// Uses of this type inside EXPECT_EQ stand in parentheses of their own, because the macro would
// split the braces at their commas.
typedef std::vector<std::pair<int32_t, int32_t>> Pairs;
}  // namespace

TEST(RptGenerate, CountsByType)
{
    const std::vector<PagePoint> three = {{0, 0}, {10, 5}, {20, 0}};
    const std::vector<PagePoint> bezier = {{0, 0}, {10, 10}, {20, 10}, {30, 0}};
    struct Case {
        const std::vector<PagePoint>* pts;
        int16_t lineClass, kind, copies;
        // Room is what rptCount reserves and may exceed what is written. Repeat-append of 3 points
        // 4 times reserves 12 but writes 3 + 3 * 2 = 9, as each copy shares its first point with
        // the one before. A Bezier of 4 points 3 times reserves 3 * (4 + 2) = 18 and writes 12 + 2
        // * 2 = 16. A flip gives 3 + 2 = 5 whatever the copies.
        int32_t room, written;
    } cases[] = {
        {&three, kRptPolyline, kRptRepeatAppend, 4, 12, 9},
        {&three, kRptPolyline, kRptOffsetAppend, 4, 12, 12},
        {&bezier, kRptBezier, kRptOffsetAppend, 3, 18, 16},
        {&three, kRptPolyline, kRptFlipHoriz, 4, 5, 5},
        {&three, kRptPolygon, kRptFlipVert, 1, 5, 5},
        {&three, kRptPolyline, kRptNone, 4, 3, 0},
        {&three, kRptPolyline, kRptOffsetAppend, 0, 3, 3},
    };
    for (const Case& c : cases) {
        CmpData r = record(c.kind, c.copies);
        EXPECT_EQ(c.room, rptCount(static_cast<int32_t>(c.pts->size()), c.lineClass, &r)) << c.kind;
        EXPECT_EQ(static_cast<size_t>(c.written), generate(*c.pts, c.lineClass, r).size()) << c.kind;
    }
}

TEST(RptGenerate, FlipsAppendTheMirroredPoints)
{
    const std::vector<PagePoint> three = {{0, 0}, {10, 5}, {20, 0}};
    // The mirror stands at the last point, x = 20, which is not repeated: 10 becomes 20 + 10 = 30
    // and 0 becomes 20 + 20 = 40.
    EXPECT_EQ((Pairs{{0, 0}, {10, 5}, {20, 0}, {30, 5}, {40, 0}}),
              pairs(generate(three, kRptPolyline, record(kRptFlipHoriz, 1))));
    const std::vector<PagePoint> down = {{100, 0}, {105, 10}, {100, 20}};
    EXPECT_EQ((Pairs{{100, 0}, {105, 10}, {100, 20}, {105, 30}, {100, 40}}),
              pairs(generate(down, kRptPolyline, record(kRptFlipVert, 1))));
}

TEST(RptGenerate, OffsetAppendMovesScalesAndTurnsEachCopy)
{
    const std::vector<PagePoint> two = {{100, 100}, {110, 100}};
    CmpData moved = record(kRptOffsetAppend, 3);
    // The step is multiplied by the copy's number, so the copies move by 5 and then 10.
    moved.stepX = 5;
    EXPECT_EQ((Pairs{{100, 100}, {110, 100}, {105, 100}, {115, 100}, {110, 100}, {120, 100}}),
              pairs(generate(two, kRptPolyline, moved)));
    CmpData scaled = record(kRptOffsetAppend, 2);
    // Scaling is about the first point: the second lies 10 to its right, and 100 + 10 * 2 = 120.
    scaled.scaleX = 2.0f;
    EXPECT_EQ((Pairs{{100, 100}, {110, 100}, {100, 100}, {120, 100}}), pairs(generate(two, kRptPolyline, scaled)));
    // 90 degrees: turned by minus the angle about the first point.
    CmpData turned = record(kRptOffsetAppend, 2);
    // The step is in tenths of a degree. The point 10 to the right of the first ends 10 above it
    // in y, at (100, 90).
    turned.rotateStep = 900;
    EXPECT_EQ((Pairs{{100, 100}, {110, 100}, {100, 100}, {100, 90}}), pairs(generate(two, kRptPolyline, turned)));
}

TEST(RptGenerate, BezierCopiesAreJoinedByTwoPoints)
{
    const std::vector<PagePoint> bezier = {{0, 0}, {10, 10}, {20, 10}, {30, 0}};
    CmpData r = record(kRptOffsetAppend, 2);
    r.stepX = 30;
    // The joining points {30, 0} and {0, 0} are the last and first points of the source. They
    // bring the total to 4 + 2 + 4 = 10, which fits the 3n + 1 points a Bezier chain needs.
    EXPECT_EQ((Pairs{{0, 0}, {10, 10}, {20, 10}, {30, 0}, {30, 0}, {0, 0}, {30, 0}, {40, 10}, {50, 10}, {60, 0}}),
              pairs(generate(bezier, kRptBezier, r)));
}

TEST(RptGenerate, RepeatAppendContinuesFromTheLastPoint)
{
    const std::vector<PagePoint> hook = {{50, 50}, {60, 50}, {60, 60}};
    // Relative to its start the hook goes to (10, 0) and (10, 10). Added to the last point (60,
    // 60) that gives (70, 60) and (70, 70), and the third copy goes on from there.
    EXPECT_EQ((Pairs{{50, 50}, {60, 50}, {60, 60}, {70, 60}, {70, 70}, {80, 70}, {80, 80}}),
              pairs(generate(hook, kRptPolyline, record(kRptRepeatAppend, 3))));
    // Scales grow with each copy: 2, then 4.
    CmpData grow = record(kRptRepeatAppend, 3);
    grow.scaleX = 2.0f;
    const std::vector<PagePoint> step = {{0, 0}, {10, 0}};
    // The segment of 10 becomes 20 and then 40, each laid on the end of the one before: 10 + 20 =
    // 30, 30 + 40 = 70.
    EXPECT_EQ((Pairs{{0, 0}, {10, 0}, {30, 0}, {70, 0}}), pairs(generate(step, kRptPolyline, grow)));
}

TEST(RptGenerate, CountsTooLargeAndFailedMemoryAnswerOneWithNoBlock)
{
    MsgRecorder boxes;
    LeakCheck leaks;
    CmpData huge = record(kRptOffsetAppend, 32767);
    EXPECT_EQ(-1, rptCount(0x10000000, kRptPolyline, &huge));
    const std::vector<PagePoint> two = {{0, 0}, {10, 0}};
    // A live block is passed in so that the failure has something to release; the leak count at
    // the end would show it if it were only forgotten.
    GmHandle block = gmReAlloc(nullptr, 8);
    int32_t n = 7;
    // The source holds just two points, so the huge count has to be refused before any point is
    // read.
    EXPECT_EQ(1, rptGenerate(&block, two.data(), 0x10000000, kRptPolyline, &huge, &n));
    EXPECT_EQ(nullptr, block);
    EXPECT_EQ(0, n);
    CmpData r = record(kRptOffsetAppend, 4);
    gmFailAfter(1);
    // Set to 7 again so that the 0 expected below must have been written by the call.
    n = 7;
    EXPECT_EQ(1, rptGenerate(&block, two.data(), 2, kRptPolyline, &r, &n));
    gmFailAfter(0);
    EXPECT_EQ(nullptr, block);
    EXPECT_EQ(0, n);
    EXPECT_EQ(0, leaks.delta());
}

TEST(RptDrawSample, FitsThePointsIntoTheRectangle)
{
    RECT r = {10, 10, 40, 40};
    // The rectangle is 30 by 30 and the smaller ratio wins: 30 / 100 = 0.3 against 30 / 50 = 0.6.
    // An extent of 0 is left out, and with both 0 the scale is 1.
    EXPECT_DOUBLE_EQ(1.0, rptSampleScale(0, 0, &r));
    EXPECT_DOUBLE_EQ(0.3, rptSampleScale(100, 0, &r));
    EXPECT_DOUBLE_EQ(0.3, rptSampleScale(100, 50, &r));
    EXPECT_DOUBLE_EQ(0.6, rptSampleScale(0, 50, &r));

    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made from the screen's DC, since a new memory DC holds a monochrome bitmap and one
    // compatible with it would have no colours.
    HBITMAP bmp = CreateCompatibleBitmap(screen, 60, 60);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bmp);
    RECT all = {0, 0, 60, 60};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // The line lies far from the rectangle, so it must be moved as well as scaled: 100 * 0.3 = 30
    // pixels from x = 10. Pixels 39 and 41 are read, not the end point 40 itself.
    const PagePoint line[] = {{500, 700}, {600, 700}};
    rptDrawSample(dc, &r, line, 2, kRptPolyline);
    EXPECT_EQ(RGB(0, 0, 0), GetPixel(dc, 10, 10));
    EXPECT_EQ(RGB(0, 0, 0), GetPixel(dc, 39, 10));
    EXPECT_EQ(RGB(255, 255, 255), GetPixel(dc, 41, 10));
    EXPECT_EQ(RGB(255, 255, 255), GetPixel(dc, 10, 11));
    // A class that is no line draws nothing.
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // The pixel read below lies on the line drawn before, so the bitmap has to be white again
    // first.
    rptDrawSample(dc, &r, line, 2, 99);
    EXPECT_EQ(RGB(255, 255, 255), GetPixel(dc, 20, 10));
    // The bitmap must be out of the DC before DeleteObject, which fails on one still selected.
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
}
