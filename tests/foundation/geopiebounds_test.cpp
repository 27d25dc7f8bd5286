/*
 * Checks the page rectangle that encloses a pie slice, under a fixture that maps the page at zoom
 * 100 with no scroll. The mapping is set up before each test and torn down after it.
 */
#include <gtest/gtest.h>
#include "foundation/map.h"
#include "foundation/outline.h"
#include "tests/foundation/dibcanvas.h"

namespace {
// Angles are tenths of a degree, counter-clockwise from the right: 0 to 900 runs from (3000, 1500)
// up to (1500, 0), since page y grows downward.
struct PieBoundsCase {
    int16_t start, end;
    PageRect want;
};

struct PieBounds : testing::Test {
    DibCanvas canvas{80, 80};
    void SetUp() override
    {
        dcSetScrollOrg(0, 0);
        dcInitMapping(nullptr);
        dcSetZoomOnDC(canvas.dc(), 100);
    }
    void TearDown() override { dcExitMapping(); }
};

TEST_F(PieBounds, ArcPointsAndTheCentreUnlessAFullTurn)
{
    const PageRect r = {0, 0, 3000, 3000};
    const PieBoundsCase cases[] = {
        {0, 900, {1500, 0, 3000, 1500}},      // upper right quarter and the centre
        {900, 1800, {0, 0, 1500, 1500}},      // upper left quarter
        {0, 1800, {0, 0, 3000, 1500}},        // upper half
        {1800, 3600, {0, 1500, 3000, 3000}},  // lower half
        {0, 3600, {0, 0, 3000, 3000}},        // whole disc
    };
    for (const PieBoundsCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << "-" << c.end);
        // No case wants -1, so a field left unwritten fails.
        PageRect out = {-1, -1, -1, -1};
        ASSERT_EQ(geoPieBounds(&r, c.start, c.end, 0, &out), 1);
        EXPECT_EQ(out.left, c.want.left);
        EXPECT_EQ(out.top, c.want.top);
        EXPECT_EQ(out.right, c.want.right);
        EXPECT_EQ(out.bottom, c.want.bottom);
    }
}

TEST_F(PieBounds, NoRectangleAnswersZero)
{
    const PageRect r = {0, 0, 3000, 3000};
    EXPECT_EQ(geoPieBounds(&r, 0, 900, 0, nullptr), 0);
    PageRect out;
    EXPECT_EQ(geoPieBounds(nullptr, 0, 900, 0, &out), 0);
}
}  // namespace
