// Ruler arithmetic: ticks, marker hits and marker edits.
#include <gtest/gtest.h>
#include <algorithm>
#include "workspace/rulcalc.h"

namespace {
// The list comes back sorted, so the tests can name positions without depending on the order in
// which rulTicks emits them. The limit is exclusive: with below = 96 the unit line at 96 stays
// out.
std::vector<int32_t> positions(const std::vector<RulTick>& t, int kind, int32_t below)
{
    std::vector<int32_t> out;
    for (const RulTick& k : t)
        if (k.kind == kind && k.pos < below) out.push_back(k.pos);
    std::sort(out.begin(), out.end());
    return out;
}
}  // namespace

TEST(RulTicks, InchAtHundredPercentWithSixteenths)
{
    std::vector<RulTick> t;
    rulTicks(96, 16, 0, 200, false, &t);
    EXPECT_EQ(positions(t, kRulTickQuarter, 96), (std::vector<int32_t>{24, 48, 72}));
    // One sub step is 96 / 16 = 6, so the ticks run 6, 12, up to 90, which makes 15. They include
    // 24, 48 and 72, so one position can carry ticks of several kinds.
    std::vector<int32_t> subs = positions(t, kRulTickSub, 96);
    ASSERT_EQ(subs.size(), 15u);
    for (size_t i = 0; i < subs.size(); ++i) EXPECT_EQ(subs[i], 6 * static_cast<int32_t>(i + 1));
    EXPECT_EQ(positions(t, kRulTickHalf, 96), (std::vector<int32_t>{48}));
    // The limit is 193 because positions() leaves out the limit itself and 192 has to be counted.
    EXPECT_EQ(positions(t, kRulTickUnit, 193), (std::vector<int32_t>{96, 192}));
    // The number 1 ends at 95, on the light line.
    bool one = false;
    // The checks inside the loop run only on a match, so the flag is needed to make a missing
    // number 1 fail the test.
    for (const RulTick& k : t)
        if (k.kind == kRulTickLight && k.number == 1) {
            one = true;
            EXPECT_EQ(k.pos, 95);
            EXPECT_EQ(k.a, 6);
            EXPECT_EQ(k.b, 15);
        }
    EXPECT_TRUE(one);
    for (const RulTick& k : t) {
        if (k.kind == kRulTickQuarter) {
            EXPECT_EQ(k.a, 10);
        }
        if (k.kind == kRulTickSub) {
            EXPECT_EQ(k.a, 12);
        }
        if (k.kind == kRulTickHalf) {
            EXPECT_EQ(k.a, 7);
        }
    }
}

TEST(RulTicks, WhichTicksAreDrawn)
{
    // Quarters need a count that divides by 4, and the odd counts 3 and 5 give no half tick
    // either. Spacing counts as well: 12 / 3 = 4 is drawn while 12 / 4 = 3 is not, yet the half
    // tick of that last row remains.
    struct Row {
        int32_t p, n;
        bool quarters, subs, half;
    } rows[] = {
        {96, 5, false, true, false},
        {96, 4, true, true, true},
        {9, 3, false, false, false},    // p / 3 = 3: too close
        {12, 3, false, true, false},
        {12, 4, false, false, true},    // p / 4 = 3
        {96, 0, true, true, true},      // 0 reads as 4
    };
    for (const Row& r : rows) {
        std::vector<RulTick> t;
        rulTicks(r.p, r.n, 0, 100, false, &t);
        EXPECT_EQ(!positions(t, kRulTickQuarter, 1000).empty(), r.quarters) << r.p << "/" << r.n;
        EXPECT_EQ(!positions(t, kRulTickSub, 1000).empty(), r.subs) << r.p << "/" << r.n;
        EXPECT_EQ(!positions(t, kRulTickHalf, 1000).empty(), r.half) << r.p << "/" << r.n;
    }
}

TEST(RulTicks, ScrolledStartsAtTheUnitBeforeTheOffset)
{
    // The division rounds down, not toward zero: 150 / 96 gives 1, and -10 gives -1 where plain
    // integer division would give 0.
    EXPECT_EQ(rulFirstUnit(96, 150), 1);
    EXPECT_EQ(rulFirstUnit(96, 0), 0);
    EXPECT_EQ(rulFirstUnit(96, -10), -1);
    std::vector<RulTick> t;
    rulTicks(96, 16, 150, 300, false, &t);
    ASSERT_FALSE(t.empty());
    // Unit 1 starts at 96, drawn at 96 - 150 = -54; its first sixteenth at -48.
    EXPECT_EQ(t.front().pos - 150, 96 + 24 - 150);
    // The first tick in the vector is not the leftmost one. The quarter at 120 is emitted first,
    // while the lowest position is the sub tick at 96 + 6 = 102, so the minimum has to be searched
    // for.
    int32_t lowest = 1 << 30;
    for (const RulTick& k : t) lowest = std::min(lowest, k.pos);
    EXPECT_EQ(lowest - 150, -48);
}

TEST(RulMarkers, HitTest)
{
    // The outer markers and the tabs between them have different reach. An outer marker is hit up
    // to 75 away on its inner side (75 and 2085), a tab up to 40 away on either side (760 hits,
    // 761 misses). Below the first marker nothing is hit, not even at -1.
    const std::vector<int32_t> m = {0, 720, 1440, 2160};
    struct Row {
        int32_t x;
        int want;
    } rows[] = {{0, 0}, {75, 0}, {76, -1}, {2160, 3}, {2085, 3}, {2084, -1}, {700, 1}, {760, 1},
                {761, -1}, {1400, 2}, {-1, -1}};
    for (const Row& r : rows) EXPECT_EQ(rulHitMarker(m, r.x, 75, kRulTabTolerance), r.want) << r.x;
    // A list with fewer than two markers has no hit, even when the position matches exactly.
    EXPECT_EQ(rulHitMarker({100}, 100, 75, 40), -1);
    EXPECT_EQ(rulHitMarker({}, 0, 75, 40), -1);
}

TEST(RulMarkers, FinishedDrags)
{
    // Moving the end edge inward drops the tabs beyond it, so 1440 goes when the end lands on
    // 1000. Moving it outward with a step of 720 fills in 2160 and 2880 before 3000; a step of 0
    // adds nothing.
    struct Row {
        std::vector<int32_t> in;
        int index;
        int32_t pos, step;
        std::vector<int32_t> want;
    } rows[] = {
        {{0, 720, 1440, 2160}, 3, 1000, 0, {0, 720, 1000}},
        {{0, 720, 1440, 2160}, 3, 3000, 720, {0, 720, 1440, 2160, 2880, 3000}},
        {{0, 720, 1440, 2160}, 3, 3000, 0, {0, 720, 1440, 3000}},
        {{0, 720, 1440, 2160}, 3, 2800, 720, {0, 720, 1440, 2160, 2800}},   // gap 640 < step
        {{0, 720, 1440, 2160}, 1, 1800, 0, {0, 1440, 1800, 2160}},          // re-sorted
        {{0, 720, 1440, 2160}, 1, 1440, 0, {0, 1440, 2160}},                // merged
        {{0, 720, 1440, 2160}, 1, 9000, 0, {0, 1440, 2160}},                // held inside the edges
        {{0, 720, 1440, 2160}, 0, 5000, 0, {720, 1440, 2160}},              // start edge stops at the end
        {{0, 720, 1440, 2160}, 3, -50, 0, {0}},                             // end edge stops at the start
    };
    for (const Row& r : rows) {
        std::vector<int32_t> m = r.in;
        rulCommitDrag(&m, r.index, r.pos, r.step);
        EXPECT_EQ(m, r.want) << r.index << " to " << r.pos;
    }
}

TEST(RulMarkers, NewTab)
{
    std::vector<int32_t> m = {100, 720, 1440};
    // Released before the first marker: removed again.
    EXPECT_FALSE(rulDropNewTab(&m, 50, true));
    EXPECT_EQ(m, (std::vector<int32_t>{100, 720, 1440}));
    // Dropped without any move: removed as well.
    EXPECT_FALSE(rulDropNewTab(&m, 300, false));
    EXPECT_EQ(m.size(), 3u);
    EXPECT_TRUE(rulDropNewTab(&m, 300, true));
    EXPECT_EQ(m, (std::vector<int32_t>{100, 300, 720, 1440}));
    // A tab dropped on an existing marker counts as a success, but the list keeps a single 720.
    EXPECT_TRUE(rulDropNewTab(&m, 720, true));
    EXPECT_EQ(m, (std::vector<int32_t>{100, 300, 720, 1440}));
    // While dragged it never passes the last marker, nor goes back once past the first.
    EXPECT_EQ(rulClampNewTab(m, 5000, false), 1440);
    // The last argument tells whether the drag has already passed the first marker. Until then 20
    // is let through; afterwards it is raised to 100.
    EXPECT_EQ(rulClampNewTab(m, 20, false), 20);
    EXPECT_EQ(rulClampNewTab(m, 20, true), 100);
}
