// The drag loops on a real page view: the moves and the release are posted
// to the view before a loop is called at the press, and the loop takes them
// off the queue itself. At 100 % with the scroll origin at the page's corner
// one pixel is 15 page units, and with snapping in inches and 16
// subdivisions the grid is 6 pixels, 90 page units.
#include "tests/editing/trackview.h"
#include "editing/edtrack.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "workspace/wshooks.h"
#include "workspace/wsmode.h"

using progtest::Button;
using progtest::packedPoint;
using progtest::postDragRest;
using progtest::postMoves;
using progtest::postRelease;

namespace {
// Drives the mouse-tracking loops with queued messages and checks the geometry, the return value,
// the queue and the screen pixels they leave. A test posts the moves and the release first and
// then calls the loop, which would otherwise wait for input; an empty queue afterwards shows that
// it took its messages. The points and rectangles are compared as strings, so that a failure
// prints coordinates. Callbacks without a context argument note what they see in globals, which a
// test clears before it uses them.
std::string trackStr(const PagePoint& p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
std::string trackStr(const PageRect& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// The mode words of the view seen while the loops take mouse messages.
HWND g_watched = nullptr;
std::vector<int16_t> g_modes;
LRESULT CALLBACK watchModes(int code, WPARAM wp, LPARAM lp)
{
    const MSG* m = reinterpret_cast<const MSG*>(lp);
    // A message can be peeked at several times but is removed once; testing for PM_REMOVE counts
    // it a single time. The range covers moves and button messages.
    if (code == HC_ACTION && wp == PM_REMOVE && m && m->message >= WM_MOUSEFIRST && m->message <= WM_MBUTTONDBLCLK)
        g_modes.push_back(wsGetMode(g_watched));
    return CallNextHookEx(nullptr, code, wp, lp);
}

// Feedback that notes what it was given and draws the band.
struct Noted {
    std::vector<PagePoint> current;
    std::vector<void*> data;
};
Noted g_noted;
void noteFeedback(HDC dc, PagePoint* pts, void* data)
{
    g_noted.current.push_back(pts[1]);
    g_noted.data.push_back(data);
    // The real band is drawn as well, so a test can still compare the pixels before and after.
    edFbRect(dc, pts, data);
}

// The status read-outs, in order.
std::vector<std::string> g_status;
void noteOrigin(int32_t x, int32_t y) { g_status.push_back("origin " + std::to_string(x) + "," + std::to_string(y)); }
void noteClearOrigin() { g_status.push_back("clear origin"); }
void notePos(LPARAM p)
{
    // The halves are cast to signed 16 bits, so a pointer left of or above the view reads as a
    // small negative number and not as one near 65535.
    g_status.push_back("pos " + std::to_string(static_cast<int16_t>(LOWORD(p))) + "," +
                       std::to_string(static_cast<int16_t>(HIWORD(p))));
}
void noteClearPos() { g_status.push_back("clear pos"); }
}  // namespace

TEST(EdTrackPlain, EndMessagesEdgesAndFeet)
{
    EXPECT_EQ(edTrackEndMessage(WM_LBUTTONDOWN), static_cast<UINT>(WM_LBUTTONUP));
    EXPECT_EQ(edTrackEndMessage(WM_RBUTTONDOWN), static_cast<UINT>(WM_RBUTTONUP));
    EXPECT_EQ(edTrackEndMessage(WM_MBUTTONDOWN), static_cast<UINT>(WM_RBUTTONUP));
    const PageRect r = {100, 200, 300, 400};
    const struct {
        int edge;
        PageRect want;
    } edges[] = {{kEdEdgeLeft, {110, 200, 300, 400}},  {kEdEdgeTop, {100, 220, 300, 400}},
                 {kEdEdgeRight, {100, 200, 310, 400}}, {kEdEdgeBottom, {100, 200, 300, 420}},
                 {kEdEdgeNone, {100, 200, 300, 400}}};
    for (const auto& c : edges) {
        // Offsets of 10 across and 20 down are given for each edge. A vertical edge takes just the
        // first and a horizontal one just the second: left 100 becomes 110, top 200 becomes 220.
        // With no edge the rectangle comes back as it was.
        const PageRect got = edMovedEdge(r, c.edge, 10, 20);
        EXPECT_EQ(trackStr(got), trackStr(c.want)) << c.edge;
    }
    EXPECT_EQ(trackStr(edProjectOnLine({0, 0}, {1000, 0}, {400, 300})), "400,0");
    // The point's share along the line is (600 * 1000 + 200 * 1000) / (1000 * 1000 + 1000 * 1000)
    // = 0.4, which gives 400 on both axes.
    EXPECT_EQ(trackStr(edProjectOnLine({0, 0}, {1000, 1000}, {600, 200})), "400,400");
    // Both ends coincide, so the squared length to divide by is 0; the answer is that one point.
    EXPECT_EQ(trackStr(edProjectOnLine({50, 60}, {50, 60}, {600, 200})), "50,60");
}

TEST_F(TrackView, PressAndReleaseUnmovedAnswersFalseAndLeavesThePixels)
{
    const struct {
        UINT start;
        Button button;
    } cases[] = {{WM_LBUTTONDOWN, Button::Left}, {WM_RBUTTONDOWN, Button::Right}};
    for (const auto& c : cases) {
        settle();
        // The reference picture is taken before the release is queued, so any difference later
        // comes from the tracking loop.
        const std::vector<uint32_t> before = pixels();
        ASSERT_FALSE(before.empty());
        const POINT at = {40, 30};
        postRelease(view, at, c.button);
        // Odd starting values show that the band is written even when the answer is false: it
        // collapses onto the press, 40 * 15 = 600 and 30 * 15 = 450.
        PageRect band = {1, 1, 1, 1};
        EXPECT_FALSE(edTrackRect(view, c.start, packedPoint(at), &band)) << c.start;
        EXPECT_EQ(trackStr(band), "600,450,600,450") << c.start;
        EXPECT_TRUE(pixels() == before) << c.start;
        EXPECT_TRUE(queuedMouse().empty()) << c.start;
    }
}

TEST_F(TrackView, SnappedBandHasItsCornersOnTheGridAndTheBandModeMeanwhile)
{
    // One inch is 96 pixels or 1440 page units here, so 16 subdivisions give steps of 6 pixels or
    // 90 units.
    wsSetSnapGrid(view, true, 16);
    ASSERT_TRUE(wsIsSnapOn(view));
    ASSERT_EQ(wsGetDivisions(view), 16);
    // A known mode and its cursor are set first, because the loop must put both back after it has
    // used its own mode 8.
    wsSetModeWord(view, 2);
    wsSetModeCursor(view);
    const LONG cursor = GetClassLongA(view, GCL_HCURSOR);
    g_watched = view;
    g_modes.clear();
    // A hook on this thread sees each message as the loop's own queue calls fetch it, which is the
    // one chance to read the mode while the loop is still running.
    HHOOK hook = SetWindowsHookExA(WH_GETMESSAGE, watchModes, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    postDragRest(view, {20, 15}, {200, 130});
    PageRect band = {};
    const bool moved = edTrackRect(view, WM_LBUTTONDOWN, packedPoint({20, 15}), &band);
    // Removed right after the loop, so that later reads of the queue add nothing to g_modes.
    UnhookWindowsHookEx(hook);
    EXPECT_TRUE(moved);
    // (20, 15) snaps to pixel (18, 18), (200, 130) to (198, 132).
    EXPECT_EQ(trackStr(band), "270,270,2970,1980");
    for (int32_t edge : {band.left, band.top, band.right, band.bottom}) EXPECT_EQ(edge % 90, 0) << edge;
    ASSERT_EQ(g_modes.size(), 24u);   // 23 moves and the release
    for (int16_t mode : g_modes) EXPECT_EQ(mode, 8);
    EXPECT_EQ(wsGetMode(view), 2);
    EXPECT_EQ(GetClassLongA(view, GCL_HCURSOR), cursor);
    EXPECT_TRUE(queuedMouse().empty());
}

TEST_F(TrackView, AStrayReleaseOfTheOtherButtonDoesNotEndTheDrag)
{
    const struct {
        UINT start;
        Button button;
        UINT stray;
    } cases[] = {{WM_RBUTTONDOWN, Button::Right, WM_LBUTTONUP}, {WM_LBUTTONDOWN, Button::Left, WM_RBUTTONUP}};
    for (const auto& c : cases) {
        settle();
        const std::vector<uint32_t> before = pixels();
        postMoves(view, {30, 30}, {60, 50}, c.button);
        // The stray release sits in the middle of the queue, between two stretches of moves. A
        // loop that stopped at it would end at (60, 50), which is 900,750, and leave the rest
        // queued.
        PostMessageA(view, c.stray, 0, packedPoint({60, 50}));
        postDragRest(view, {60, 50}, {100, 70}, c.button);
        PagePoint pts[2] = {};
        EXPECT_TRUE(edTrackPoint(view, c.start, packedPoint({30, 30}), false, 0, pts, edFbRect, nullptr, false,
                                 kRubberBandGrey, false))
            << c.start;
        EXPECT_EQ(trackStr(pts[0]), "450,450") << c.start;
        // The end is the drag's own release: 100 * 15 = 1500 and 70 * 15 = 1050.
        EXPECT_EQ(trackStr(pts[1]), "1500,1050") << c.start;
        // Everything up to the drag's own release was taken, nothing after.
        EXPECT_TRUE(queuedMouse().empty()) << c.start;
        EXPECT_TRUE(pixels() == before) << c.start;
    }
}

TEST_F(TrackView, AnEdgeDragMovesTheEdgeUnderThePress)
{
    // 1440 ... 4320 across, 1440 ... 3600 down: pixels 96 ... 288, 96 ... 240.
    const struct {
        POINT press;
        int32_t left, top, right, bottom;
    } cases[] = {
        {{96, 168}, 1890, 1440, 4320, 3600},
        {{192, 96}, 1440, 1740, 4320, 3600},
        {{288, 168}, 1440, 1440, 4770, 3600},
        {{192, 240}, 1440, 1440, 4320, 3900},
    };
    for (const auto& c : cases) {
        PageRect r = {1440, 1440, 4320, 3600};
        // The pointer moves 30 pixels across and 20 down, 450 and 300 page units. The left edge
        // goes from 1440 to 1890 and the top from 1440 to 1740; the part of the move that runs
        // along the edge is ignored.
        const POINT to = {c.press.x + 30, c.press.y + 20};
        postDragRest(view, c.press, to);
        EXPECT_TRUE(edTrackEdge(view, packedPoint(c.press), 60, &r, false)) << c.press.x << "," << c.press.y;
        EXPECT_EQ(trackStr(r), trackStr(PageRect{c.left, c.top, c.right, c.bottom})) << c.press.x << "," << c.press.y;
        EXPECT_TRUE(queuedMouse().empty());
    }
}

TEST_F(TrackView, AnEdgeDragPressedAwayFromEveryEdgeTakesNothing)
{
    // 200 page units inside each edge, at its middle.
    const POINT inside[] = {client(1640, 2520), client(2880, 1640), client(4120, 2520), client(2880, 3400)};
    for (POINT at : inside) {
        PageRect r = {1440, 1440, 4320, 3600};
        const POINT to = {at.x + 40, at.y + 40};
        postDragRest(view, at, to);
        EXPECT_FALSE(edTrackEdge(view, packedPoint(at), 60, &r, true)) << at.x << "," << at.y;
        EXPECT_EQ(trackStr(r), "1440,1440,4320,3600");
        // A refused press must leave the messages to whoever handles them next, down to the
        // release at its original position. The count is the same in each pass because reading the
        // queue here also empties it.
        const std::vector<Posted> left = queuedMouse();
        ASSERT_EQ(left.size(), 6u) << at.x << "," << at.y;   // five moves and the release
        EXPECT_EQ(left.back().msg, static_cast<UINT>(WM_LBUTTONUP));
        EXPECT_EQ(left.back().lp, packedPoint(to));
    }
}

TEST_F(TrackView, ABandDraggedBelowTheViewScrollsItAndLeavesNoFeedback)
{
    RECT client;
    GetClientRect(view, &client);
    // Keeps the press, 60 pixels above the bottom, well inside the view.
    ASSERT_GT(client.bottom, 100);
    ASSERT_EQ(scrollY(), 0);
    const POINT from = {60, client.bottom - 60}, to = {90, client.bottom + 20};
    postDragRest(view, from, to);
    PageRect band = {};
    EXPECT_TRUE(edTrackRect(view, WM_LBUTTONDOWN, packedPoint(from), &band));
    // The last three moves and the release lie below the view: each scrolls
    // it by half an inch, 48 pixels, and puts the pointer back by as much,
    // so the band ends at the page point under the release before the last
    // scroll.
    EXPECT_EQ(scrollY(), 4 * 48);
    // The press is fixed as a page point before any scrolling, so the top does not shift with the
    // view. For a view 400 pixels high the top is 340 * 15 = 5100 and the bottom (420 + 144) * 15
    // = 8460.
    EXPECT_EQ(band.top, (client.bottom - 60) * 15);
    EXPECT_EQ(band.bottom, (to.y + 3 * 48) * 15);
    settle();
    const std::vector<uint32_t> after = pixels();
    // The page has scrolled, so a picture from before the drag is of no use. A full repaint wipes
    // out leftover feedback, and a difference between the two pictures would reveal it.
    InvalidateRect(view, nullptr, TRUE);
    settle();
    EXPECT_TRUE(after == pixels()) << "the band's pixels are still there";
}

TEST_F(TrackView, AlongALineTheReleasePointIsProjectedOntoIt)
{
    const struct {
        PagePoint line[2];
        POINT to;
        PagePoint want;
    } cases[] = {
        {{{1440, 1440}, {4320, 1440}}, {200, 100}, {3000, 1440}},
        {{{0, 0}, {2880, 2880}}, {200, 100}, {2250, 2250}},
        {{{1440, 0}, {1440, 2880}}, {50, 130}, {1440, 1950}},
    };
    for (const auto& c : cases) {
        settle();
        const std::vector<uint32_t> before = pixels();
        const POINT from = {96, 96};
        postDragRest(view, from, c.to);
        PagePoint got = {-1, -1};
        EXPECT_TRUE(edTrackAlongLine(view, packedPoint(from), c.line, &got, RGB(196, 196, 196)));
        EXPECT_EQ(trackStr(got), trackStr(c.want));
        EXPECT_TRUE(pixels() == before);
    }
    // Unmoved: no answer, the point as it was.
    postRelease(view, {96, 96});
    // Unlike edTrackRect, this loop leaves the caller's result untouched when the mouse did not
    // move.
    PagePoint kept = {7, 8};
    const PagePoint line[2] = {{0, 0}, {2880, 0}};
    EXPECT_FALSE(edTrackAlongLine(view, packedPoint({96, 96}), line, &kept, RGB(196, 196, 196)));
    EXPECT_EQ(trackStr(kept), "7,8");
}

TEST_F(TrackView, AMovedObjectsCornerFollowsTheMouseOffset)
{
    GmHandle obj = newRect("M", 1000);
    const struct {
        bool snap;
        PageRect rect;
        POINT to;
        bool moved;
        PagePoint corner;
    } cases[] = {
        {false, {1000, 1000, 1720, 1360}, {130, 110}, true, {1450, 1150}},
        // The corner asked for, (1450, 1150), lands on the grid.
        {true, {1000, 1000, 1720, 1360}, {130, 110}, true, {1440, 1170}},
        // One pixel from a grid corner: the snap keeps it, yet it moved.
        {true, {1440, 1440, 2160, 1800}, {101, 100}, true, {1440, 1440}},
        {false, {1440, 1440, 2160, 1800}, {100, 100}, false, {1440, 1440}},
    };
    for (const auto& c : cases) {
        settle();
        const std::vector<uint32_t> before = pixels();
        // The rectangle is set anew in each pass, since every case starts from its own corner.
        obSetRect(obj, &c.rect);
        g_noted = {};
        const POINT from = {100, 100};
        postDragRest(view, from, c.to);
        PagePoint pts[2] = {};
        EXPECT_EQ(edTrackMove(view, packedPoint(from), c.snap, 16, pts, noteFeedback, obj, kRubberBandGrey, false),
                  c.moved);
        EXPECT_EQ(trackStr(pts[0]), trackStr(PagePoint{c.rect.left, c.rect.top}));
        EXPECT_EQ(trackStr(pts[1]), trackStr(c.corner));
        // Feedback is drawn even in the case without movement, so the checks below always have
        // something to look at.
        ASSERT_FALSE(g_noted.data.empty());
        for (void* d : g_noted.data) EXPECT_EQ(*static_cast<GmHandle*>(d), obj);
        // Drawn an even number of times: nothing of it stays.
        EXPECT_EQ(g_noted.current.size() % 2, 0u);
        EXPECT_TRUE(pixels() == before);
    }
    obFreeTree(obj);
}

TEST_F(TrackView, TheStatusWindowMeasuresFromTheStartAndFollowsThePointer)
{
    const WsShellHooks saved = wsGetShellHooks();
    // Starting from a copy keeps the other shell hooks in place while four are replaced.
    WsShellHooks hooks = saved;
    hooks.setSizeOrigin = noteOrigin;
    hooks.clearSizeOrigin = noteClearOrigin;
    hooks.showPos = notePos;
    hooks.clearPos = noteClearPos;
    wsSetShellHooks(&hooks);
    const struct {
        bool showSize, showPos;
        std::vector<std::string> want;
    } cases[] = {
        {true, true, {"origin 300,450", "pos 28,30", "pos 36,30", "clear pos", "clear origin"}},
        {false, true, {"pos 28,30", "pos 36,30", "clear pos"}},
        {true, false, {"origin 300,450", "clear origin"}},
        {false, false, {}},
    };
    for (const auto& c : cases) {
        g_status.clear();
        postDragRest(view, {20, 30}, {36, 30});
        PagePoint pts[2] = {};
        EXPECT_TRUE(edTrackPoint(view, WM_LBUTTONDOWN, packedPoint({20, 30}), false, 0, pts, edFbEllipse, nullptr,
                                 c.showSize, RGB(0, 0, 255), c.showPos));
        EXPECT_EQ(g_status, c.want) << c.showSize << c.showPos;
    }
    // The checks in the loop are EXPECTs, which do not leave the function, so a failed one cannot
    // skip this restore.
    wsSetShellHooks(&saved);
}
