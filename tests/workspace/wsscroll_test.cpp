// Scrolling arithmetic without a window: extents, ranges, page sizes, the
// stacked layout, the page-turn choices, bringing objects into view, the
// scroll-code distances of the bars and the typed page of the navigator.
#include <gtest/gtest.h>
#include "workspace/dbar.h"
#include "workspace/wsscroll.h"
#include "workspace/wszoom.h"

namespace {
bool same(const PageRect& a, const PageRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
// Page sizes are in twips, 1440 to the inch: 8.5 x 11 inches gives 12240 x 15840.
const PageRect kLetter = {0, 0, 12240, 15840};
const PageRect kWide = {0, 0, 15840, 12240};
}  // namespace

TEST(ScrollCalc, Extents)
{
    // The single-page extent is a fixed area around the page, from -11520 to 31680. The stacked
    // one takes the widest page plus 1440 on each side, 15840 + 1440 = 17280, and adds 288 below
    // each page: 15840 + 12240 + 2 * 288 = 28656.
    PageRect pages[] = {kLetter, kWide};
    EXPECT_TRUE(same(wsScrollExtent(0, false, &kLetter, pages, 2), PageRect{-11520, -11520, 31680, 31680}));
    EXPECT_TRUE(same(wsScrollExtent(0, true, &kLetter, pages, 2), kLetter));
    EXPECT_TRUE(same(wsScrollExtent(0, true, nullptr, pages, 2), PageRect{-11520, -11520, 31680, 31680}));
    EXPECT_TRUE(same(wsScrollExtent(2, false, &kLetter, pages, 2), PageRect{-1440, 0, 17280, 28656}));
    EXPECT_TRUE(same(wsScrollExtent(1, false, &kLetter, pages, 1), PageRect{-1440, 0, 13680, 16128}));
    // A continuous layout of no pages scrolls like a single page.
    EXPECT_TRUE(same(wsScrollExtent(2, false, &kLetter, pages, 0), PageRect{-11520, -11520, 31680, 31680}));
    EXPECT_TRUE(same(wsScrollExtent(2, false, &kLetter, nullptr, 3), PageRect{-11520, -11520, 31680, 31680}));
}

TEST(ScrollCalc, RangeFromExtent)
{
    // With bar set the maximum covers the whole extent, but at least the client size. Without it
    // the client is taken off: 2112 - 600 = 1512. If that leaves too little, one unit remains
    // above the low end: 400 - 600 is negative, so the maximum becomes 0 + 96.
    struct Case {
        int32_t lo, hi, client, unit;
        bool bar;
        int32_t min, max;
    } cases[] = {{-768, 2112, 600, 96, true, -768, 2112},  {-768, 2112, 600, 96, false, -768, 1512},
                 {0, 400, 600, 96, true, 0, 600},          {0, 400, 600, 96, false, 0, 96},
                 {-96, 300, 800, 96, false, -96, 0}};
    for (const Case& c : cases) {
        int32_t min = 0, max = 0;
        wsRangeFromExtent(c.lo, c.hi, c.client, c.unit, c.bar, &min, &max);
        EXPECT_EQ(min, c.min) << c.hi << " " << c.client;
        EXPECT_EQ(max, c.max) << c.hi << " " << c.client;
    }
}

TEST(ScrollCalc, BarPageSizes)
{
    // A page is the window less 96, so that some of the old view stays visible: 400 - 96 = 304.
    EXPECT_EQ(wsHPageSizeOf(400), 304);
    EXPECT_EQ(wsHPageSizeOf(97), 1);
    EXPECT_EQ(wsHPageSizeOf(96), 1);
    EXPECT_EQ(wsHPageSizeOf(40), 1);   // never a page of nothing or less
    EXPECT_EQ(wsVPageSizeOf(1056, 600), 504);
    // The vertical page is also limited by the first argument, 300 against 504. When taking off 96
    // leaves nothing, half the window is used, 96 / 2 = 48, and never less than 1.
    EXPECT_EQ(wsVPageSizeOf(300, 600), 300);
    EXPECT_EQ(wsVPageSizeOf(1056, 96), 48);
    EXPECT_EQ(wsVPageSizeOf(1056, 1), 1);
}

TEST(ScrollCalc, StackedLayout)
{
    // Each page is followed by a gap of 288, so page 1 starts at 1000 + 288 = 1288. An index
    // beyond the last page gives the full height, 2576 + 500 + 288 = 3364.
    PageRect pages[] = {{0, 0, 1000, 1000}, {0, 0, 1000, 1000}, {0, 0, 1000, 500}};
    EXPECT_EQ(wsLayoutOffset(pages, 3, 0), 0);
    EXPECT_EQ(wsLayoutOffset(pages, 3, 1), 1288);
    EXPECT_EQ(wsLayoutOffset(pages, 3, 2), 2576);
    EXPECT_EQ(wsLayoutOffset(pages, 3, 9), 3364);
    // A page's bottom edge still belongs to it, and the gap below belongs to the next page: 1000
    // is page 0, 1001 is page 1. Values outside the stack go to the nearest page.
    struct Case {
        int32_t y;
        int page;
    } cases[] = {{-5, 0}, {0, 0}, {1000, 0}, {1001, 1}, {1100, 1}, {1287, 1}, {2288, 1},
                 {2289, 2}, {3076, 2}, {99999, 2}};
    for (const Case& c : cases) EXPECT_EQ(wsLayoutPageAt(pages, 3, c.y), c.page) << c.y;
    EXPECT_EQ(wsLayoutPageAt(pages, 0, 500), 0);
}

TEST(ScrollCalc, ClampDelta)
{
    // A page size moves the furthest position to max - page + 1, here 100 - 20 + 1 = 81, so only 6
    // of the 50 are left from 75. In the last row the page is larger than the range; that limit
    // falls below the minimum, and the position stays at 0.
    struct Case {
        int32_t pos, delta, min, max, page, result;
    } cases[] = {{0, -10, 0, 100, 0, 0},   {0, 50, 0, 100, 0, 50},   {90, 50, 0, 100, 0, 10},
                 {75, 50, 0, 100, 20, 6},  {75, 50, 0, 100, 1, 25},  {10, -50, -20, 100, 0, -30},
                 {0, 10, 0, 10, 40, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(wsClampDelta(c.pos, c.delta, c.min, c.max, c.page), c.result) << c.pos << " " << c.delta;
}

TEST(ScrollCalc, ContinuousChoices)
{
    // The middle one of three pages is current, so a turn is possible in both directions. Every
    // row edits its own copy of this input, and no row sees the changes of another.
    WsStepInput base = {};
    base.style = 2;
    base.turn = true;
    base.code = SB_LINEDOWN;
    base.page = kLetter;
    base.window = {0, 0, 6000, 4000};
    base.d = 1800;
    base.cur = 1;
    base.n = 1;
    base.count = 3;
    struct Case {
        const char* name;
        // Lambdas without captures convert to plain function pointers, so each row can carry its
        // own small edit.
        void (*edit)(WsStepInput&);
        WsStepAction action;
        WPARAM cmd;
        LPARAM lp;
    } cases[] = {
        {"fit down", [](WsStepInput& in) { in.fitWindow = true; in.delta = 120; }, kWsStepPost, 618, 0},
        {"fit up", [](WsStepInput& in) { in.fitWindow = true; in.delta = -120; }, kWsStepPost, 617, 0},
        {"fit up first", [](WsStepInput& in) { in.fitWindow = true; in.delta = -120; in.cur = 0; },
         kWsStepNothing, 0, 0},
        {"inside page", [](WsStepInput& in) { in.delta = 120; }, kWsStepScroll, 0, 0},
        {"last page", [](WsStepInput& in) { in.delta = 120; in.cur = 2; in.n = 2; in.code = 4;
                                            // The window bottom, 19000, is past the page bottom,
                                            // 15840, but page 2 is the last of three. With nowhere
                                            // to turn, the step scrolls.
                                            in.window = {0, 15000, 6000, 19000}; },
         kWsStepScroll, 0, 0},
        {"past bottom", [](WsStepInput& in) { in.delta = 120; in.window = {0, 15000, 6000, 19000}; },
         kWsStepPost, 618, 0},
        {"jump down", [](WsStepInput& in) { in.delta = 900; in.code = 4; in.n = 2; }, kWsStepPost, 619, 2},
        {"jump up", [](WsStepInput& in) { in.delta = -900; in.code = 4; in.n = 0; }, kWsStepPost, 619,
         static_cast<LPARAM>(MAKELPARAM(0, 0xFFFF))},
        {"style 1 at end", [](WsStepInput& in) { in.style = 1; in.delta = 120; in.window = {0, 12000, 6000, 16000}; },
         kWsStepPost, 618, 0},
        {"style 1 up to top", [](WsStepInput& in) { in.style = 1; in.delta = -120; in.n = 0; in.window = {0, 100, 6000, 4100}; },
         kWsStepToPageTop, 0, 0},
        {"style 2 up far", [](WsStepInput& in) { in.delta = -120; in.n = 0; in.window = {0, -5000, 6000, -1000}; },
         kWsStepPost, 619, static_cast<LPARAM>(MAKELPARAM(0, 0xFFFF))},
        {"style 2 up near", [](WsStepInput& in) { in.delta = -120; in.n = 0; in.window = {0, -1000, 6000, 3000}; },
         kWsStepScroll, 0, 0},
    };
    for (const Case& c : cases) {
        WsStepInput in = base;
        c.edit(in);
        // Upward in style 2 the window position decides. With its bottom at -1000 it has left the
        // page altogether and turns; with its bottom at 3000 part of the page still shows, so it
        // scrolls.
        WsStepResult r = wsContinuousChoice(in);
        EXPECT_EQ(r.action, c.action) << c.name;
        EXPECT_EQ(r.cmd, c.cmd) << c.name;
        EXPECT_EQ(r.lp, c.lp) << c.name;
    }
}

TEST(ScrollCalc, BarTurns)
{
    // The input is reused and changed step by step, so each check depends on the assignments
    // before it.
    WsStepInput in = {};
    in.style = 2;
    in.turn = true;
    in.page = kLetter;
    in.cur = 1;
    in.n = 1;
    in.count = 3;
    in.fitWindow = true;
    in.code = SB_THUMBTRACK;
    in.delta = 500;
    EXPECT_EQ(wsBarTurnChoice(in).action, kWsStepScroll);   // dragging in fit window never turns
    in.code = SB_LINEDOWN;
    EXPECT_EQ(wsBarTurnChoice(in).cmd, 618u);
    in.fitWindow = false;
    // The window top, 16000, lies below the page bottom, 15840, so the bar goes to page 2 by
    // command 619. A window inside the page just scrolls.
    in.window = {0, 16000, 6000, 20000};
    WsStepResult r = wsBarTurnChoice(in);
    EXPECT_EQ(r.cmd, 619u);
    EXPECT_EQ(r.lp, 2);
    in.window = {0, 1000, 6000, 5000};
    EXPECT_EQ(wsBarTurnChoice(in).action, kWsStepScroll);
}

TEST(ScrollCalc, ObjectPlans)
{
    // The window is 4000 wide and 3000 high. The result tells which way to scroll: 0 not at all, 1
    // both ways, 2 across, 3 down. An axis that needs no move keeps the window's own coordinate in
    // the target.
    PageRect w = {1000, 1000, 5000, 4000};
    PagePoint to = {0, 0};
    EXPECT_EQ(wsObjScrollPlan({4500, 3500, 9000, 9000}, w, &to), 0);   // a corner shows
    EXPECT_EQ(wsObjScrollPlan({2000, 2000, 3000, 3000}, w, &to), 0);   // inside
    EXPECT_EQ(wsObjScrollPlan({0, 0, 9000, 9000}, w, &to), 0);         // the window inside it
    EXPECT_EQ(wsObjScrollPlan({6000, 2000, 7000, 3000}, w, &to), 2);   // only across
    // The object's middle, 6500, less half the window width, 2000, gives 4500. An object wider
    // than the window cannot be centred usefully, so its left edge is used.
    EXPECT_EQ(to.x, 4500);
    EXPECT_EQ(to.y, 1000);
    EXPECT_EQ(wsObjScrollPlan({6000, 2000, 12000, 3000}, w, &to), 2);  // wider: left to left
    EXPECT_EQ(to.x, 6000);
    EXPECT_EQ(wsObjScrollPlan({2000, 5000, 3000, 6000}, w, &to), 3);   // only down
    EXPECT_EQ(to.x, 1000);
    EXPECT_EQ(to.y, 4000);
    EXPECT_EQ(wsObjScrollPlan({6000, 6000, 7000, 7000}, w, &to), 1);   // both: centred
    EXPECT_EQ(to.x, 4500);
    EXPECT_EQ(to.y, 5000);
    EXPECT_EQ(wsAxisShift(10, 20, 0, 100), 0);
    // The shift is relative to the window: middle 160 less middle 50 gives 110. With 250 against a
    // width of 100 the starts are lined up instead.
    EXPECT_EQ(wsAxisShift(150, 170, 0, 100), 110);
    EXPECT_EQ(wsAxisShift(150, 400, 0, 100), 150);
}

TEST(ScrollCalc, ScrollCodeDistances)
{
    // The results are distances from pos, not new positions. A page of 20 limits the position to
    // 81, so tracking to 95 from 10 gives 71, and a page down from 75 gives 6. Codes that are
    // unknown or end a scroll give 0.
    struct Case {
        int code;
        int32_t pos, track, result;
    } cases[] = {{SB_PAGEDOWN, 75, 0, 6},     {SB_BOTTOM, 0, 0, 80},       {SB_LINEUP, 0, 0, 0},
                 {SB_LINEDOWN, 0, 0, 3},      {SB_PAGEUP, 30, 0, -20},     {SB_TOP, 30, 0, -30},
                 {SB_THUMBTRACK, 10, 50, 40}, {SB_THUMBPOSITION, 10, 95, 71}, {SB_ENDSCROLL, 10, 0, 0},
                 {99, 10, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(wndScrollCodeDistance(0, 100, 20, c.pos, c.track, c.code, 3), c.result) << c.code;
}

TEST(ScrollCalc, TypedPages)
{
    // Typed pages count from 1 and the result from 0. Reading stops after the leading digits, so
    // "3 of 7" works, but the text must begin with a digit: a space or a sign gives -1, as does a
    // number outside 1 to count.
    struct Case {
        const char* text;
        int count, index;
    } cases[] = {{"3 of 7", 7, 2}, {"7", 7, 6}, {"0", 7, -1}, {"8", 7, -1}, {"abc", 7, -1},
                 {"", 7, -1},      {" 3", 7, -1}, {"-1", 7, -1}, {"2", 0, -1}};
    for (const Case& c : cases) EXPECT_EQ(btoolParsePage(c.text, c.count), c.index) << c.text;
    EXPECT_EQ(btoolParsePage(nullptr, 7), -1);
}

TEST(ScrollCalc, ZoomBoxSteps)
{
    // Each step changes the zoom by a tenth: 15 becomes 16.5 and then 17. A step from 790 would
    // reach 869 but ends at 800.
    EXPECT_EQ(wsZoomBoxNext(100, true), 110);
    EXPECT_EQ(wsZoomBoxNext(100, false), 90);
    EXPECT_EQ(wsZoomBoxNext(790, true), 800);
    EXPECT_EQ(wsZoomBoxNext(11, false), 10);
    EXPECT_EQ(wsZoomBoxNext(15, true), 17);
}
