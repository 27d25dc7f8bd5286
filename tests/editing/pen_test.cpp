// The pen tool on a real page view: clicked polylines, Poly-HV, freehand
// curves closed by the close spacing, the fitting of a stroke by count and
// by idle time (an injected clock), the advanced option, the prompt and
// the failures of the pending lists.
#include "tests/editing/epnode_util.h"
#include "editing/edstatus.h"
#include "foundation/gm.h"
#include "foundation/wnd.h"

namespace {
// Posts mouse messages to a page view in a pen mode and compares the object that results by its
// type and its stored points. Posted messages wait in the queue, so a test lines up a whole stroke
// and then calls settle() to have it handled. The prompt hook and the clock are process-wide:
// plain functions write to the globals here, SetUp installs the hook, single tests install the
// clock, and TearDown puts both back.
int g_penPrompt = 0;
void recordPrompt(int id) { g_penPrompt = id; }

// The injected clock: each reading is 301 ms after the one before (or the
// same with step 0); it notes the pending curve's length at every reading.
// With a release position it posts the release once the pending curve has
// more than its first point (or, failing that, after many readings).
struct FakeClock {
    uint32_t now = 0, step = 0;
    int readings = 0;
    bool posted = false;
    int countAtRelease = 0;
    HWND view = nullptr;
    // Zero means that the clock posts no release and the test has to post its own.
    LPARAM releasePos = 0;
    std::vector<int> seen;
};
FakeClock g_clock;
uint32_t fakeClock()
{
    g_clock.seen.push_back(penCurveCount());
    ++g_clock.readings;
    // The limit of 2000 readings ends a stroke that is never fitted, so the test fails on its
    // checks instead of waiting for ever.
    if (g_clock.releasePos && !g_clock.posted && (penCurveCount() > 1 || g_clock.readings > 2000)) {
        g_clock.posted = true;
        // Read while the release is still only queued, so it shows what was fitted before the
        // button came up.
        g_clock.countAtRelease = penCurveCount();
        PostMessageA(g_clock.view, WM_LBUTTONUP, 0, g_clock.releasePos);
    }
    g_clock.now += g_clock.step;
    return g_clock.now;
}

struct PenView : NodeView {
    EdStatusHooks saved = {};
    void SetUp() override
    {
        NodeView::SetUp();
        saved = edGetStatusHooks();
        EdStatusHooks h = {};
        h.showPrompt = recordPrompt;
        edSetStatusHooks(&h);
        g_penPrompt = 0;
    }
    // Runs for tests without a clock too, so a fake one cannot reach the next test, even after a
    // failed ASSERT has ended a body early.
    void TearDown() override
    {
        clkSetSource(nullptr);
        edSetStatusHooks(&saved);
        NodeView::TearDown();
    }
    void pen(int16_t kind)
    {
        wsSetSelType(view, kind);
        if (kind == kObtBezier || kind == kObtClosedCurve) penEnterCurve(view, kind);
        else penEnterPolyline(view, kind);
        settle();
    }
    // The pointer is moved to the point first, so the tool has seen the position before the button
    // goes down.
    void postClickAt(POINT p, progtest::Button b = progtest::Button::Left)
    {
        PostMessageA(view, WM_MOUSEMOVE, 0, progtest::packedPoint(p));
        progtest::postClick(view, p, b);
    }
    void postDoubleClickAt(POINT p)
    {
        PostMessageA(view, WM_MOUSEMOVE, 0, progtest::packedPoint(p));
        progtest::postDoubleClick(view, p);
    }
    // Cuts at the first and the last space: "a b c" gives "a c". A single point has no space and
    // comes out twice.
    std::string firstAndLast(GmHandle h)
    {
        const std::string s = stored(h);
        const size_t sp = s.find(' '), last = s.rfind(' ');
        return s.substr(0, sp) + " " + s.substr(last + 1);
    }
};
}  // namespace

TEST_F(PenView, AClickAndARightClickMakeNothing)
{
    pen(kObtPolyline);
    EXPECT_EQ(wsGetMode(view), 5);
    EXPECT_EQ(g_penPrompt, 9010);
    postClickAt(px(1440, 1440));
    // The right click ends the line, and the one point placed so far is not enough for an object.
    postClickAt(px(2880, 1440), progtest::Button::Right);
    settle();
    EXPECT_TRUE(top().empty());
    EXPECT_EQ(wsGetMode(view), 2);
}

TEST_F(PenView, TwoClicksAndADoubleClickOnTheSecondMakeALine)
{
    pen(kObtPolyline);
    postClickAt(px(1440, 1440));
    postClickAt(px(2880, 2160));
    // The double click falls on the point just placed. That point is not stored twice, which
    // leaves two points and so a line instead of a polyline.
    postDoubleClickAt(px(2880, 2160));
    settle();
    ASSERT_EQ(top().size(), 1u);
    GmHandle o = top()[0];
    EXPECT_EQ(obGetType(o), kObtLine);
    EXPECT_EQ(stored(o), "1440,1440 2880,2160");
    EXPECT_EQ(undoKind(), kUdDrawn);
    EXPECT_EQ(wsGetMode(view), 2);
    EXPECT_EQ(current(), o);
}

TEST_F(PenView, FourClicksAndADoubleClickMakeAPolyline)
{
    pen(kObtPolygon);
    for (POINT p : {px(1440, 1440), px(2880, 1440), px(2880, 2880)}) postClickAt(p);
    // The double click places the fourth corner itself and ends the figure.
    postDoubleClickAt(px(1440, 2880));
    settle();
    ASSERT_EQ(top().size(), 1u);
    EXPECT_EQ(obGetType(top()[0]), kObtPolygon);
    EXPECT_EQ(stored(top()[0]), "1440,1440 2880,1440 2880,2880 1440,2880");
}

TEST_F(PenView, PolyHVMovedDiagonallyKeepsHorizontalAndVerticalSegments)
{
    pen(kObtPolyHV);
    postClickAt(px(1440, 1440));
    // The move is 960 across and 570 down, so the segment runs horizontally and ends at 2400,1440.
    // The next goes further down than across, so it keeps x at 2400 and ends at 2610.
    progtest::postMoves(view, px(1440, 1440), px(2400, 2010), progtest::Button::Left, 0);
    postClickAt(px(2400, 2010));
    progtest::postMoves(view, px(2400, 2010), px(2700, 2610), progtest::Button::Left, 0);
    postDoubleClickAt(px(2700, 2610));
    settle();
    ASSERT_EQ(top().size(), 1u);
    EXPECT_EQ(obGetType(top()[0]), kObtPolyline);
    EXPECT_EQ(stored(top()[0]), "1440,1440 2400,1440 2400,2610");
}

TEST_F(PenView, ACurveReleasedNearItsStartIsClosed)
{
    pen(kObtBezier);
    const POINT a = px(1440, 1440);
    progtest::postPress(view, a);
    POINT at = a;
    // The last position lies 30 units right of the start and 15 below it, near enough for the end
    // to be put on the start.
    for (POINT next : {px(2880, 1440), px(2880, 2880), px(1440, 2880), px(1470, 1455)}) {
        progtest::postMoves(view, at, next);
        at = next;
    }
    progtest::postRelease(view, at);
    settle();
    ASSERT_EQ(top().size(), 1u);
    GmHandle o = top()[0];
    EXPECT_EQ(obGetType(o), kObtClosedCurve);
    EXPECT_EQ(firstAndLast(o), "1440,1440 1440,1440");
    int16_t n = 0;
    {
        GmLock<ObjRec> r(o);
        obPointList(r.get(), &n);
    }
    // A Bezier list holds one start and three points for each segment, so 4 would be a single
    // segment and this stroke must have more.
    EXPECT_EQ((n - 1) % 3, 0);
    EXPECT_GT(n, 4);
}

TEST_F(PenView, AStrokeHeldStillOverThreeRawPointsIsFitted)
{
    g_clock = FakeClock{};
    g_clock.step = 301;
    g_clock.view = view;
    // The test posts no release of its own; the clock does so once the pending curve has grown.
    g_clock.releasePos = progtest::packedPoint(px(1890, 1440));
    clkSetSource(fakeClock);
    pen(kObtBezier);
    progtest::postPress(view, px(1440, 1440));
    progtest::postMoves(view, px(1440, 1440), px(1890, 1440));
    settle();
    // Before the release the stroke's three raw points were fitted.
    ASSERT_TRUE(g_clock.posted);
    EXPECT_GE(g_clock.countAtRelease, 4);
    EXPECT_LT(g_clock.readings, 2000);
    ASSERT_EQ(top().size(), 1u);
    EXPECT_EQ(obGetType(top()[0]), kObtBezier);
    EXPECT_EQ(firstAndLast(top()[0]), "1440,1440 1890,1440");
}

TEST_F(PenView, TwentyFiveRawPointsAreFittedAtOnce)
{
    g_clock = FakeClock{};
    // The step stays 0, so no time passes and the fit cannot come from idling.
    g_clock.view = view;
    clkSetSource(fakeClock);
    pen(kObtBezier);
    const POINT a = px(1440, 1440), b = px(1440 + 216 * 15, 1440);
    progtest::postPress(view, a);
    progtest::postMoves(view, a, b);
    progtest::postRelease(view, b);
    settle();
    ASSERT_GE(g_clock.seen.size(), 2u);
    int most = 0;
    // The last reading is left out, so the fitted segment must have shown up at an earlier one:
    // the start and three points make 4.
    for (size_t i = 0; i + 1 < g_clock.seen.size(); ++i) most = std::max(most, g_clock.seen[i]);
    EXPECT_GE(most, 4);
    ASSERT_EQ(top().size(), 1u);
    EXPECT_EQ(firstAndLast(top()[0]), "1440,1440 4680,1440");
}

TEST_F(PenView, TheAdvancedOptionExtendsOneLineUntilADoubleClick)
{
    epLoadPrefs("3, 6, 5, 128");
    pen(kObtPolyline);
    // The drag draws the first side, the click extends the same line to 2880,2880, and the double
    // click ends it at 1440,2880.
    progtest::postDrag(view, px(1440, 1440), px(2880, 1440));
    postClickAt(px(2880, 2880));
    postDoubleClickAt(px(1440, 2880));
    settle();
    ASSERT_EQ(top().size(), 1u);
    GmHandle o = top()[0];
    EXPECT_EQ(obGetType(o), kObtPolyline);
    EXPECT_EQ(firstAndLast(o), "1440,1440 1440,2880");
    EXPECT_NE(stored(o).find("2880,1440 2880,2880"), std::string::npos);
}

TEST_F(PenView, ALostPendingListBuildsNothing)
{
    LeakCheck leaks;
    pen(kObtPolyline);
    // Set after the mode is entered, so the allocation that fails is one made for the click.
    gmFailAfter(1);
    postClickAt(px(1440, 1440));
    settle();
    gmFailAfter(0);
    EXPECT_TRUE(top().empty());
    ASSERT_EQ(boxes.realBoxes(), 1u);
    EXPECT_EQ(boxes.last().text, "Memory allocation failed");
    EXPECT_EQ(wsGetMode(view), 2);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST_F(PenView, ListsStopAt32000PointsAndSaySoOnce)
{
    // The raw list outlives a single stroke, so it is emptied before the count and again at the
    // end.
    penFreeCurve();
    for (int i = 0; i < 32000; ++i) ASSERT_TRUE(penAddRaw(PagePoint{i, i}));
    EXPECT_FALSE(penAddRaw(PagePoint{1, 2}));
    EXPECT_FALSE(penAddRaw(PagePoint{1, 2}));
    EXPECT_EQ(penRawCount(), 32000);
    ASSERT_EQ(boxes.realBoxes(), 1u);
    EXPECT_EQ(boxes.last().text, "The line has reached 32,000 points; no more points are added.");
    penFreeCurve();
}

TEST_F(PenView, StraightControlsLieAtThirds)
{
    PagePoint c[2];
    penStraightControls({0, 0}, {100, -50}, c);
    // Both coordinates are packed into one number. A third of 100,-50 is 33.3,-16.7, rounded to
    // 33,-17; two thirds round to 67,-33.
    EXPECT_EQ(c[0].x * 1000 + c[0].y, 33 * 1000 - 17);
    EXPECT_EQ(c[1].x * 1000 + c[1].y, 67 * 1000 - 33);
}
