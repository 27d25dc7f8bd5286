// Node editing on a real page view: starting it by the Edit command, the
// selection of nodes, the write-back and its kind changes, the end, the
// change hook, the line-draw preferences and the failures.
#include "tests/editing/epnode_util.h"
#include "editing/edmake.h"
#include "editing/edstatus.h"
#include "foundation/gm.h"
#include "workspace/bl.h"
#include "workspace/tooltables.h"

namespace {
// Sides of 1440, clockwise on the screen from the top left corner. The tests rely on the order:
// node 2 is the bottom right corner, and the left side is the closing segment from 3 to 0.
const std::vector<PagePoint> kSquare = {{1440, 1440}, {2880, 1440}, {2880, 2880}, {1440, 2880}};

struct HookCall {
    HWND ws;
    int code, arg;
    GmHandle obj;
};
// Grows with each call and is global, so a test has to clear it before it counts the calls.
std::vector<HookCall> g_calls;
void recordHook(HWND ws, int code, int arg, GmHandle obj) { g_calls.push_back({ws, code, arg, obj}); }
}  // namespace

TEST(EpPrefs, EPenvLoadsWithItsRangeRules)
{
    struct Row {
        const char* text;
        int minSpacing, curveRes, closeSpacing;
        unsigned flags;
    };
    // Each number is judged by itself: the third row holds limits that are accepted, the fourth
    // values just beyond them, which give the defaults 3, 6 and 5. Of the flags, 128 is kept and 1
    // dropped, and 0x40 is set in every row. Text without four numbers gives all the defaults,
    // even when its first numbers are good.
    const Row rows[] = {
        {"0, 100, 40, 0", 3, 6, 5, 0x40},
        {"2, 8, 4, 128", 2, 8, 4, 0xC0},
        {"64, 4, 32, 1", 64, 4, 32, 0x40},
        {"65, 3, 33, 129", 3, 6, 5, 0xC0},
        {"abc", 3, 6, 5, 0x40},
        {"1, 2", 3, 6, 5, 0x40},
        {"1, 5, 2", 3, 6, 5, 0x40},
        {"1, x, 2, 128", 3, 6, 5, 0x40},
        {"", 3, 6, 5, 0x40},
        {nullptr, 3, 6, 5, 0x40},
    };
    for (const Row& r : rows) {
        // The rows share one global set of preferences. A row that expects defaults also shows
        // that nothing of the row before it is left.
        epLoadPrefs(r.text);
        // The last row has no text at all, and a null pointer must not be streamed into the trace.
        SCOPED_TRACE(r.text ? r.text : "(none)");
        EXPECT_EQ(epPrefs().minSpacing, r.minSpacing);
        EXPECT_EQ(epPrefs().curveRes, r.curveRes);
        EXPECT_EQ(epPrefs().closeSpacing, r.closeSpacing);
        EXPECT_EQ(epPrefs().flags, r.flags);
    }
    epResetPrefs();
}

TEST(EpPrefs, SavedAsFourNumbersAndReadersKeepTheirLimits)
{
    epResetPrefs();
    char text[48] = "";
    epSavePrefs(text);
    EXPECT_STREQ(text, "3, 6, 5, 64");
    // The sheet stores what was typed; the readers apply the lower limits.
    epSetPrefs(0, 1, 0, true);
    // The values given as 0, 1 and 0 are read as 1, 2 and 2. A caller that uses the readers is
    // thus spared a spacing of zero.
    EXPECT_EQ(epMinSpacing(), 1);
    EXPECT_EQ(epCurveResolution(), 2);
    EXPECT_EQ(epCloseSpacing(), 2);
    EXPECT_TRUE(epAdvancedCreate());
    EXPECT_TRUE(epOwnPenFeedback());
    epSavePrefs(text);
    // The saved text has the numbers as typed and not the raised ones. The last is 128 for the
    // advanced switch plus 64, the bit that is also in the defaults.
    EXPECT_STREQ(text, "0, 1, 0, 192");
    int a = 0, b = 0, c = 0;
    bool adv = false;
    edGetLineDrawPrefs(&a, &b, &c, &adv);
    // Three values checked in one number: 0, 1, 0 make 10. This function hands out the stored
    // values without the lower limits.
    EXPECT_EQ(a * 100 + b * 10 + c, 10);
    EXPECT_TRUE(adv);
    epResetPrefs();
}

TEST(EpShear, TheSideHandleTable)
{
    const PageRect box = {1000, 2000, 3000, 4000};
    // The first column is the handle: 0 right, 1 top, 2 left, 3 bottom. Then come where the handle
    // was, where it is dragged to, the node to move and where that node must end up.
    struct Row {
        int k;
        PagePoint s, p, pt, want;
    };
    // The side opposite the handle stays fixed, and a node moves by its share of the distance to
    // it. With the right handle going from 3000 to 4000 and 300 down, a node half-way at x 2000
    // gets half of both: 2000 + 500 = 2500 and 2000 + 150 = 2150. A handle dropped exactly onto
    // the fixed side would flatten the shape, so the start positions come back.
    const Row rows[] = {
        // Right handle onto the left side: the start positions.
        {0, {3000, 3000}, {1000, 3000}, {3000, 2000}, {3000, 2000}},
        // Right handle past the left side: mirrored.
        {0, {3000, 3000}, {0, 3000}, {3000, 2000}, {0, 2000}},
        {0, {3000, 3000}, {0, 3000}, {2000, 2500}, {500, 2500}},
        // Right handle out by half and down by 300: sheared by the distance.
        {0, {3000, 3000}, {4000, 3300}, {3000, 2000}, {4000, 2300}},
        {0, {3000, 3000}, {4000, 3300}, {2000, 2000}, {2500, 2150}},
        // Top handle up by 1000 and right by 200.
        {1, {2000, 2000}, {2200, 1000}, {1000, 2000}, {1200, 1000}},
        {1, {2000, 2000}, {2200, 1000}, {1000, 3000}, {1100, 2500}},
        // Left handle to 500: the right side stays.
        {2, {1000, 3000}, {500, 3000}, {1000, 2000}, {500, 2000}},
        {2, {1000, 3000}, {500, 3000}, {2000, 2000}, {1750, 2000}},
        // Bottom handle onto the top side.
        {3, {2000, 4000}, {2000, 2000}, {1000, 4000}, {1000, 4000}},
        {3, {2000, 4000}, {2600, 5000}, {1000, 4000}, {1600, 5000}},
    };
    for (const Row& r : rows) {
        const PagePoint got = epShearPoint(r.k, box, r.s, r.p, r.pt);
        EXPECT_EQ(got.x, r.want.x) << r.k << " " << r.pt.x << "," << r.pt.y;
        EXPECT_EQ(got.y, r.want.y) << r.k << " " << r.pt.x << "," << r.pt.y;
    }
}

TEST(EpCurveDrag, AnchorGroupsAndControlPartners)
{
    int g[4];
    ASSERT_EQ(epAnchorGroup(3, 7, false, g), 3);
    // The indices are packed into one number, so that their order is checked too: 2, 3, 4 make
    // 234. Below, 0 and 1 make just 1.
    EXPECT_EQ(g[0] * 100 + g[1] * 10 + g[2], 234);
    ASSERT_EQ(epAnchorGroup(0, 7, false, g), 2);
    EXPECT_EQ(g[0] * 10 + g[1], 1);
    ASSERT_EQ(epAnchorGroup(6, 7, false, g), 2);
    EXPECT_EQ(g[0] * 10 + g[1], 56);
    ASSERT_EQ(epAnchorGroup(6, 7, true, g), 4);
    // In a closed curve the last point repeats the first, so both ends and the control beside each
    // form one group: 0, 1, 5 and 6. Moving fewer of them would open the curve.
    EXPECT_EQ(g[0] * 1000 + g[1] * 100 + g[2] * 10 + g[3], 156);
    struct Row {
        int c, n;
        bool closed;
        int anchor, opposite;
    };
    // A control next to an open end has no partner, shown as -1. In a closed curve controls 1 and
    // 5 meet across the joint and are partners, though the anchor reported is 0 for the one and 6
    // for the other.
    const Row rows[] = {{1, 7, false, 0, -1}, {5, 7, false, 6, -1}, {2, 7, false, 3, 4},
                        {4, 7, false, 3, 2},  {1, 7, true, 0, 5},   {5, 7, true, 6, 1}};
    for (const Row& r : rows) {
        int a = 0, q = 0;
        epControlPartners(r.c, r.n, r.closed, &a, &q);
        EXPECT_EQ(a, r.anchor) << r.c;
        EXPECT_EQ(q, r.opposite) << r.c;
    }
    // The control goes from the left of the anchor (2880, 1440) to above it. Its partner, 480 to
    // the right, makes the same quarter turn and ends 480 below, at y 1440 + 480 = 1920.
    const PagePoint q = epTurnOpposite({2880, 1440}, {2400, 1440}, {2880, 960}, {3360, 1440});
    EXPECT_EQ(q.x, 2880);
    EXPECT_EQ(q.y, 1920);
}

TEST(EpWrite, HelpersWithoutAView)
{
    PagePoint p[5] = {{1, 1}, {1, 1}, {2, 2}, {2, 2}, {1, 1}};
    // Only neighbours that are equal are merged, in place: 1 1 2 2 1 becomes 1 2 1. The last point
    // equals the first and stays.
    EXPECT_EQ(epDropDuplicates(p, 5), 3);
    EXPECT_EQ(p[2].x, 1);
    const PagePoint a[4] = {{0, 0}, {10, 0}, {10, 5}, {0, 5}};
    const PagePoint b[4] = {{0, 0}, {0, 5}, {10, 5}, {10, 0}};
    const PagePoint c[4] = {{0, 0}, {10, 1}, {10, 5}, {0, 5}};
    // Both directions round the rectangle count. One corner off by a single unit is enough to
    // fail, and so is a list of three points.
    EXPECT_TRUE(epIsAxisRect(a, 4));
    EXPECT_TRUE(epIsAxisRect(b, 4));
    EXPECT_FALSE(epIsAxisRect(c, 4));
    EXPECT_FALSE(epIsAxisRect(a, 3));
}

TEST_F(NodeView, ARectangleIsAPolygonWhileEditedAndComesBackUnchanged)
{
    GmHandle r = add(1440, 1440, 1440, 720);
    // Putting the object on the page may have marked it as modified. Cleared here, the flag
    // checked at the end speaks for the editing alone.
    wsClearModified(view);
    edit(r);
    EXPECT_EQ(wsGetMode(view), kEpModeReshape);
    // The record itself changes its kind while it is edited, under the same handle. Code that runs
    // in between sees a polygon with four points.
    EXPECT_EQ(obGetType(r), kObtPolygon);
    EXPECT_EQ(epNodeCount(), 4);
    EXPECT_EQ(epGetObj(), r);
    end();
    EXPECT_EQ(wsGetMode(view), 2);
    EXPECT_EQ(obGetType(r), kObtRectangle);
    EXPECT_EQ(str(rect(r)), "1440,1440,2880,2160");
    // The rectangle keeps its width and height as data, and these have to be rebuilt from the
    // corners.
    EXPECT_EQ(dataI32(r, 0), 1440);
    EXPECT_EQ(dataI32(r, 4), 720);
    EXPECT_FALSE(wsIsModified(view));
    EXPECT_EQ(current(), r);
    // Starting and ending without a change leaves no Undo step, although the kind went to polygon
    // and back.
    EXPECT_EQ(undoKind(), 0);
}

TEST_F(NodeView, ClicksAndABandSelectNodes)
{
    addPoints(kObtPolygon, kSquare);
    edit(top()[0]);
    ASSERT_EQ(epNodeCount(), 4);
    click(px(2880, 2880));
    EXPECT_EQ(selected(), "2");
    // A click on a segment selects its two ends in the direction of the segment. This one closes
    // the polygon, so node 3 comes before node 0.
    click(px(1440, 2160));
    EXPECT_EQ(selected(), "3 0");
    drag(px(2400, 1000), px(3300, 3300));
    EXPECT_EQ(selected(), "1 2");
    PageRect b = {};
    ASSERT_TRUE(epGetSelBox(&b));
    // Both nodes have the same x, so the box has no width and is still a valid result.
    EXPECT_EQ(str(b), "2880,1440,2880,2880");
    // Two nodes are too few for side handles. A null rectangle is allowed when just the answer is
    // wanted.
    EXPECT_FALSE(epGetSideHandle(0, nullptr));
    epSelectOnly(3);
    // Next wraps from the last node to the first, and the call after it wraps back.
    epSelectNext();
    EXPECT_EQ(selected(), "0");
    epSelectPrev();
    EXPECT_EQ(selected(), "3");
    click(px(5000, 5000));
    EXPECT_EQ(selected(), "");
}

TEST_F(NodeView, MoreThanTwoSelectedGetFourSideHandles)
{
    addPoints(kObtPolygon, kSquare);
    edit(top()[0]);
    nodeCommand(215);
    EXPECT_EQ(selected(), "0 1 2 3");
    // Half sizes h + p and 3(h + p): h = 3 pixels + 1 = 46, p = 15.
    const char* want[4] = {"2819,1977,2941,2343", "1977,1379,2343,1501", "1379,1977,1501,2343",
                           "1977,2819,2343,2941"};
    for (int k = 0; k < 4; ++k) {
        PageRect h = {};
        ASSERT_TRUE(epGetSideHandle(k, &h));
        // The right handle is centred on (2880, 2160). Across it reaches 46 + 15 = 61 each way,
        // 2819 to 2941, and along the side 3 x 61 = 183, 1977 to 2343. The top and bottom handles
        // have the two swapped.
        EXPECT_EQ(str(h), want[k]);
    }
    EXPECT_STREQ(epCursorNameAt({2880, 2160}), "shr_ns");
    EXPECT_STREQ(epCursorNameAt({2160, 1440}), "shr_ew");
    EXPECT_STREQ(epCursorNameAt({2000, 2000}), "rcsel");
    epClearSelection();
    // A null pointer and an empty string are different answers: null over a node, the empty string
    // over bare page. A caller has to tell them apart.
    EXPECT_EQ(epCursorNameAt({1440, 1440}), nullptr);
    EXPECT_STREQ(epCursorNameAt({2160, 1440}), "linesel");
    EXPECT_STREQ(epCursorNameAt({5000, 5000}), "");
}

TEST_F(NodeView, ASideHandleDraggedPastTheBoxMirrorsAndOntoItChangesNothing)
{
    // The fifth node lies in the middle of the square, to show how a point that is not on a side
    // moves.
    GmHandle o = addPoints(kObtPolygon, {{1440, 1440}, {2880, 1440}, {2880, 2880}, {1440, 2880}, {2160, 2160}});
    edit(o);
    nodeCommand(215);
    drag(px(2880, 2160), px(1440, 2160));
    EXPECT_EQ(nodes(), "1440,1440 2880,1440 2880,2880 1440,2880 2160,2160");
    // Dropping the handle onto the opposite side counts as no change, so there must be no Undo
    // step either.
    EXPECT_EQ(undoKind(), 0);
    drag(px(2880, 2160), px(720, 2160));
    // From 2880 to 720 the width goes from 1440 to -720, a factor of -0.5 about the fixed x 1440.
    // The middle node, 720 away from it, lands at 1440 - 360 = 1080.
    EXPECT_EQ(nodes(), "1440,1440 720,1440 720,2880 1440,2880 1080,2160");
    EXPECT_EQ(stored(o), "1440,1440 720,1440 720,2880 1440,2880 1080,2160");
    EXPECT_EQ(undoKind(), kUdChange);
}

TEST_F(NodeView, WithSnapOneNodeLandsOnTheGridTwoKeepTheirDistance)
{
    wsSetSnapGrid(view, true, 16);
    GmHandle o = addPoints(kObtPolyline, {{1440, 1440}, {2880, 1440}, {2880, 2880}});
    edit(o);
    drag(px(2880, 1440), px(2985, 1500));
    PagePoint q;
    ASSERT_TRUE(epGetNode(1, &q));
    // Sixteen grid steps to 1440 units make 90 each. The drop point (2985, 1500) is off the grid
    // in both directions, so a remainder of 0 can only come from snapping.
    EXPECT_EQ(q.x % 90, 0);
    EXPECT_EQ(q.y % 90, 0);
    EXPECT_NE(q.x, 2880);
    // The segment from node 1 to node 2 taken at its middle.
    PagePoint a, b;
    epGetNode(1, &a);
    epGetNode(2, &b);
    // Worked out from the present nodes, because node 1 has just been moved by the snap.
    const PagePoint mid = {(a.x + b.x) / 2, (a.y + b.y) / 2};
    drag(px(mid.x, mid.y), px(mid.x + 300, mid.y + 200));
    PagePoint a2, b2;
    epGetNode(1, &a2);
    epGetNode(2, &b2);
    // Snapping each end by itself could change the length or slope of the segment. Both must get
    // the same shift.
    EXPECT_EQ(b2.x - a2.x, b.x - a.x);
    EXPECT_EQ(b2.y - a2.y, b.y - a.y);
    EXPECT_NE(a2.x, a.x);
}

TEST_F(NodeView, ABezierNodeNeverSnapsAndAClosedCurveStaysClosed)
{
    wsSetSnapGrid(view, true, 16);
    GmHandle o = addPoints(kObtBezier, {{1440, 1440}, {1920, 1440}, {2400, 1440}, {2880, 1440}});
    edit(o);
    EXPECT_EQ(wsGetMode(view), kEpModeReshape);
    drag(px(2880, 1440), px(2985, 1500));
    // 2985 is no multiple of 90, so the node was left where the mouse put it although the grid is
    // on. The control beside it does not follow a left drag.
    EXPECT_EQ(nodes(), "1440,1440 1920,1440 2400,1440 2985,1500");
    end();
    GmHandle c = addPoints(kObtClosedCurve, {{1440, 1440}, {1920, 1005}, {2400, 1005}, {2880, 1440},
                                             {2400, 1875}, {1920, 1875}, {1440, 1440}}, 0);
    edit(c);
    drag(px(1440, 1440), px(1200, 1500));
    // Node 0 and its repeat at the end move together. If one stayed behind, the record would be a
    // closed curve with a gap.
    EXPECT_EQ(nodes(), "1200,1500 1920,1005 2400,1005 2880,1440 2400,1875 1920,1875 1200,1500");
}

TEST_F(NodeView, RightDragsOnBezierControls)
{
    GmHandle o = addPoints(kObtBezier, {{1440, 1440}, {1920, 1005}, {2400, 1440}, {2880, 1440},
                                        {3360, 1440}, {3840, 1875}, {4320, 1440}});
    edit(o);
    rightDrag(px(1920, 1005), px(2070, 1005));
    // Control 1 belongs to the end anchor 0 and has no partner, so it moves alone.
    EXPECT_EQ(nodes(), "1440,1440 2070,1005 2400,1440 2880,1440 3360,1440 3840,1875 4320,1440");
    rightDrag(px(2400, 1440), px(2880, 960));
    // Control 2 is taken to 480 above its anchor (2880, 1440). Its partner, node 4, turns with it
    // to 480 below, which keeps the curve smooth there.
    EXPECT_EQ(nodes(), "1440,1440 2070,1005 2880,960 2880,1440 2880,1920 3840,1875 4320,1440");
    EXPECT_EQ(stored(o), nodes());
    EXPECT_EQ(selected(), "");
}

TEST_F(NodeView, ARightDoubleClickUndoesTheLastChange)
{
    GmHandle o = addPoints(kObtPolyline, {{1440, 1440}, {2880, 1440}, {2880, 2880}});
    edit(o);
    drag(px(2880, 1440), px(3600, 1440));
    EXPECT_EQ(stored(o), "1440,1440 3600,1440 2880,2880");
    moveTo(px(4500, 4500));
    progtest::postDoubleClick(view, px(4500, 4500), progtest::Button::Right);
    settle();
    // Undo may put another record in place of the edited one. The test asks for the handle again
    // and makes sure there is one.
    ASSERT_NE(epGetObj(), nullptr);
    EXPECT_EQ(stored(epGetObj()), "1440,1440 2880,1440 2880,2880");
    EXPECT_EQ(nodes(), "1440,1440 2880,1440 2880,2880");
    EXPECT_EQ(wsGetMode(view), kEpModeReshape);
}

TEST_F(NodeView, WriteBackMergesPolylineDuplicatesNotBezierOnes)
{
    GmHandle o = addPoints(kObtPolyline, {{1440, 1440}, {2880, 1440}, {2880, 2880}, {1440, 2880}});
    edit(o);
    // Sets node 2 onto node 1, as a drag could do. The commit has to drop one of them from the
    // record and from the node list alike.
    epSetNode(2, PagePoint{2880, 1440});
    SendMessageA(view, kWsMsgCommit, 0, 0);
    EXPECT_EQ(stored(o), "1440,1440 2880,1440 1440,2880");
    EXPECT_EQ(epNodeCount(), 3);
    end();
    GmHandle b = addPoints(kObtBezier, {{1440, 1440}, {1920, 1440}, {2400, 1440}, {2880, 1440}});
    edit(b);
    epSetNode(1, PagePoint{1440, 1440});
    SendMessageA(view, kWsMsgCommit, 0, 0);
    // A curve must keep its count of three per segment plus one. Dropping the doubled control
    // would make the points behind it change their roles.
    EXPECT_EQ(stored(b), "1440,1440 1440,1440 2400,1440 2880,1440");
}

TEST_F(NodeView, TwoNodesEndAsALineWithoutFill)
{
    GmHandle o = addPoints(kObtPolygon, {{1440, 1440}, {2880, 1440}, {2880, 2880}}, kFillSolid);
    edit(o);
    const PagePoint two[2] = {{1440, 1440}, {2880, 2880}};
    ASSERT_TRUE(epSetNodes(two, 2));
    SendMessageA(view, kWsMsgCommit, 0, 0);
    EXPECT_EQ(obGetType(o), kObtLine);
    // The kind is already a line after the commit; the end must not turn it into anything else.
    end();
    EXPECT_EQ(obGetType(o), kObtLine);
    GmLock<ObjRec> r(o);
    EXPECT_EQ(r->fillKind, 0);
    EXPECT_EQ(undoKind(), 0);
}

TEST_F(NodeView, FourAxisParallelNodesEndAsARectangleOrSquare)
{
    struct Row {
        PagePoint moved;
        int16_t kind;
    };
    const Row rows[] = {{{2880, 1440}, kObtSquare}, {{4320, 1440}, kObtPolygon}, {{2880, 1500}, kObtPolygon}};
    for (const Row& row : rows) {
        // Node 1 starts 60 too low, so the shape is no rectangle until the row moves the node. The
        // first row completes a square, the second moves it too far right, the third leaves it.
        GmHandle o = addPoints(kObtPolygon, {{1440, 1440}, {2880, 1500}, {2880, 2880}, {1440, 2880}});
        edit(o);
        epSetNode(1, row.moved);
        // No commit is sent: the end of the mode alone has to write the moved node and then judge
        // the shape.
        end();
        EXPECT_EQ(obGetType(o), row.kind) << row.moved.x << "," << row.moved.y;
        EXPECT_EQ(undoKind(), 0);
    }
    GmHandle o = addPoints(kObtPolygon, {{1440, 1440}, {4320, 1500}, {4320, 2880}, {1440, 2880}});
    edit(o);
    epSetNode(1, PagePoint{4320, 1440});
    end();
    EXPECT_EQ(obGetType(o), kObtRectangle);
    EXPECT_EQ(str(rect(o)), "1440,1440,4320,2880");
    // Width 4320 - 1440 = 2880 and height 2880 - 1440 = 1440, written when the polygon turns into
    // a rectangle.
    EXPECT_EQ(dataI32(o, 0), 2880);
    EXPECT_EQ(dataI32(o, 4), 1440);
}

TEST_F(NodeView, TheChangeHookSeesEveryCommitAndTheEnd)
{
    g_calls.clear();
    GmHandle o = addPoints(kObtPolyline, {{1440, 1440}, {2880, 1440}, {2880, 2880}});
    edit(o);
    // Set after the start, so the list begins with the first change.
    epSetHook(recordHook);
    drag(px(2880, 1440), px(3600, 1440));
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].ws, view);
    // Code and argument in one number: code 1 with argument 0 is a commit. The end gives two more
    // calls, a commit and then code 2.
    EXPECT_EQ(g_calls[0].code * 10 + g_calls[0].arg, 10);
    EXPECT_EQ(g_calls[0].obj, o);
    end();
    ASSERT_EQ(g_calls.size(), 3u);
    EXPECT_EQ(g_calls[1].code, 1);
    EXPECT_EQ(g_calls[2].code * 10 + g_calls[2].arg, 20);
    EXPECT_EQ(g_calls[2].obj, o);
    // The hook lasts for one editing session. Whoever wants the next one too has to set it again.
    EXPECT_EQ(epGetHook(), nullptr);
}

TEST_F(NodeView, ADamagedRecordAtTheRectangleRecognitionIsReported)
{
    // Fill kind 3 asks for a gradient record the block does not hold.
    GmHandle o = addPoints(kObtPolygon, kSquare, 3, 0);
    edit(o);
    end();
    ASSERT_EQ(boxes.realBoxes(), 1u);
    EXPECT_EQ(boxes.last().text, "Error in object data");
    EXPECT_EQ(boxes.last().caption, "Press OK button to continue");
    EXPECT_EQ(obGetType(o), kObtPolygon);
    // The failed recognition must not cost the user the object: it stays on the page as a polygon
    // with its four points.
    EXPECT_TRUE(wsHasObj(view, o));
    EXPECT_EQ(stored(o), "1440,1440 2880,1440 2880,2880 1440,2880");
}

TEST_F(NodeView, FailedAllocationsBuildNothingAndLeakNothing)
{
    GmHandle o = addPoints(kObtPolyline, {{1440, 1440}, {2880, 1440}, {2880, 2880}});
    // Two passes, one for each of the first two allocations of the start. Either failure must give
    // one box and an empty node list.
    for (int n = 1; n <= 2; ++n) {
        LeakCheck leaks;
        boxes.clear();
        gmFailAfter(n);
        EXPECT_FALSE(epBeginEdit(view, o));
        gmFailAfter(0);
        EXPECT_EQ(epNodeCount(), 0);
        ASSERT_EQ(boxes.realBoxes(), 1u);
        EXPECT_EQ(boxes.last().text, "Memory allocation failed");
        // Cleared before the leak check, so that what the state itself still holds is not counted
        // as lost.
        epClearState();
        EXPECT_EQ(leaks.delta(), 0);
    }
    // The write-back cannot grow the record: the old points stay.
    std::vector<PagePoint> many;
    // The y goes up and down by 100, so no two neighbours are equal and the count stays at 200,
    // far more than the record has room for.
    for (int i = 0; i < 200; ++i) many.push_back(PagePoint{1440 + 10 * i, 1440 + (i % 2) * 100});
    boxes.clear();
    gmFailAfter(1);
    // Starts as true, so that the false found below must have been written by the call.
    bool changed = true;
    EXPECT_EQ(epWriteNodes(o, many.data(), 200, &changed), o);
    gmFailAfter(0);
    EXPECT_FALSE(changed);
    EXPECT_EQ(stored(o), "1440,1440 2880,1440 2880,2880");
    EXPECT_TRUE(wsHasObj(view, o));
    EXPECT_EQ(boxes.realBoxes(), 1u);
}

TEST_F(NodeView, AStartWithoutNodesStillEntersTheModeAndADoubleClickEnds)
{
    GmHandle o = addPoints(kObtPolyline, {{1440, 1440}, {2880, 1440}, {2880, 2880}});
    // Selecting and settling come first. The failure is meant for the Edit command, and other work
    // in the queue could use it up.
    selSelectObj(view, o);
    settle();
    gmFailAfter(1);
    command(401);
    gmFailAfter(0);
    EXPECT_EQ(wsGetMode(view), kEpModeReshape);
    // The mode is entered with an empty list, so the handlers of the mode have to cope with no
    // nodes at all.
    EXPECT_EQ(epNodeCount(), 0);
    doubleClick(px(4000, 4000));
    EXPECT_EQ(wsGetMode(view), 2);
    EXPECT_EQ(stored(o), "1440,1440 2880,1440 2880,2880");
}

TEST_F(NodeView, TheWriteBackGrowsTheRecordAndKeepsItsLineEnds)
{
    GmHandle o = pointObj(kObtLine, {{1440, 1440}, {2880, 1440}}, kObfLineEndAtEnd);
    {
        GmLock<ObjRec> r(o);
        // The data holds a 2-byte count, then 8 bytes per point, then the 6 bytes of the line end.
        // With two points these start at 2 + 16.
        unsigned char* end = obDataAt(r.get(), 2 + 16, 6);
        ASSERT_NE(end, nullptr);
        // A pattern of six different bytes, so that a shift by even one byte would show.
        for (int i = 0; i < 6; ++i) end[i] = static_cast<unsigned char>(0xA0 + i);
    }
    wsAppendObj(view, o);
    edit(o);
    const PagePoint three[3] = {{1440, 1440}, {2880, 1440}, {2880, 2880}};
    ASSERT_TRUE(epSetNodes(three, 3));
    SendMessageA(view, kWsMsgCommit, 0, 0);
    EXPECT_EQ(obGetType(o), kObtPolyline);
    EXPECT_EQ(stored(o), "1440,1440 2880,1440 2880,2880");
    GmLock<ObjRec> r(o);
    // A third point pushes the line end back by 8 bytes, to 2 + 24. Growing the record without
    // moving these bytes would overwrite them with the new point.
    const unsigned char* end = obDataAt(r.get(), 2 + 24, 6);
    ASSERT_NE(end, nullptr);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(end[i], 0xA0 + i);
    EXPECT_EQ(r->length, kObHeaderSize + r->nameLen + 2 + 24 + 6);
}

namespace {
// Keeps the last prompt alone, unlike the list in the command tests. 0 stands for none so far.
int g_prompt = 0;
void epNodesNotePrompt(int id) { g_prompt = id; }
}  // namespace

TEST_F(NodeView, ThePromptAndThePaletteButtonsComeAndGo)
{
    HINSTANCE inst = GetModuleHandleA(nullptr);
    WNDCLASSA known = {};
    // The class may be registered already by other code in the same program. Only a class
    // registered here is taken away again at the end.
    const bool ownClass = !GetClassInfoA(inst, kBlClass, &known);
    if (ownClass) blRegisterClass(inst);
    RECT r = {0, 0, 30, 500};
    HWND list = blCreate(frame, nullptr, 8, &r, 0xC000, kEditTools, kEditToolsCount, 24, 24, true);
    ASSERT_NE(list, nullptr);
    // The editor finds the palette through this global handle. It is set back to null before the
    // window is destroyed, so that nothing reaches a dead window.
    tboxSetWnd(list);
    const EdStatusHooks saved = edGetStatusHooks();
    EdStatusHooks h = {};
    h.showPrompt = epNodesNotePrompt;
    edSetStatusHooks(&h);
    g_prompt = 0;
    GmHandle c = addPoints(kObtBezier, {{1440, 1440}, {1920, 1440}, {2400, 1440}, {2880, 1440}});
    edit(c);
    EXPECT_EQ(g_prompt, 9013);
    // A curve brings two buttons and a polyline one. After each end the count must be back at the
    // start value, or the buttons would pile up from session to session.
    EXPECT_EQ(blGetCount(list), kEditToolsCount + 2);
    end();
    EXPECT_EQ(blGetCount(list), kEditToolsCount);
    GmHandle p = addPoints(kObtPolyline, {{1440, 2880}, {2880, 2880}, {2880, 4320}});
    edit(p);
    EXPECT_EQ(blGetCount(list), kEditToolsCount + 1);
    end();
    EXPECT_EQ(blGetCount(list), kEditToolsCount);
    edSetStatusHooks(&saved);
    tboxSetWnd(nullptr);
    DestroyWindow(list);
    if (ownClass) UnregisterClassA(kBlClass, inst);
}

TEST_F(NodeView, AnArrowAsksFirstAndCancelLeavesIt)
{
    const PagePoint ends[2] = {{1440, 1440}, {2880, 2160}};
    GmHandle a = edMakeObj(nullptr, kObtArrow, ends, 2);
    ASSERT_NE(a, nullptr);
    wsAppendObj(view, a);
    // The answer has to be waiting before edit(), since the question comes up inside that call.
    boxes.answer(IDCANCEL);
    edit(a);
    ASSERT_EQ(boxes.realBoxes(), 1u);
    EXPECT_EQ(boxes.last().text, "Change to polygon object and edit?");
    EXPECT_EQ(obGetType(a), kObtArrow);
    EXPECT_EQ(wsGetMode(view), 2);
    // The second time the question is not cancelled and editing starts. The object is then asked
    // for through epGetObj(), as the polygon may be a new record in place of the arrow.
    edit(a);
    EXPECT_EQ(wsGetMode(view), kEpModeReshape);
    ASSERT_NE(epGetObj(), nullptr);
    EXPECT_EQ(obGetType(epGetObj()), kObtPolygon);
    EXPECT_GT(epNodeCount(), 2);
}

TEST_F(NodeView, CutPasteAndCloneLeaveTheEditedObjectAlone)
{
    GmHandle o = addPoints(kObtPolyline, {{1440, 1440}, {2880, 1440}, {2880, 2880}});
    edit(o);
    // With all nodes selected, the commands cannot fail merely for lack of a selection.
    nodeCommand(215);
    // Each of the three is refused with a beep. Carried out on the whole object, they could take
    // the record away from under the node editor.
    for (int id : {201, 203, 212}) nodeCommand(id);
    EXPECT_EQ(boxes.beeps(), 3u);
    EXPECT_TRUE(wsHasObj(view, o));
    EXPECT_EQ(epGetObj(), o);
    EXPECT_EQ(wsGetMode(view), kEpModeReshape);
    EXPECT_EQ(stored(o), "1440,1440 2880,1440 2880,2880");
}
