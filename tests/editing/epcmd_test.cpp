// The node commands on a real page view: the reshape popup by kind, Delete,
// Insert and Append, Align, the size and move steps with their repeats,
// the turns, Smooth Node, the conversions with their undo, the menu states
// and the refusals.
#include "tests/editing/epnode_util.h"
#include <string>
#include <vector>
#include "editing/edstatus.h"
#include "editing/epcmd.h"
#include "editing/eppoints.h"
#include "editing/lnconv.h"
#include "foundation/gm.h"
#include "foundation/mnu.h"
#include "tests/support/dlgdriver.h"

namespace {
// notePopup refills this list on each call, so it holds the entries of the last popup alone. A
// test that expects no popup has to clear it first, or the entries of an earlier one would still
// be there.
std::vector<std::string> g_items;
void notePopup(HMENU menu, HWND, POINT)
{
    g_items.clear();
    char text[64];
    // The index is a position and not a command id, hence MF_BYPOSITION. Texts longer than 63
    // characters would be cut to the buffer.
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        g_items.push_back(text);
    }
}

// Prompt ids in the order they came. The tests read back(), which needs at least one entry, so a
// command that is expected to prompt must have run before.
std::vector<int> g_epCmdPrompts;
void notePrompt(int id) { g_epCmdPrompts.push_back(id); }

// Puts a recorder on the status prompt and on the popup for the length of one test. Both hooks are
// global to the program, so the earlier ones are kept here and put back, or later tests would
// write into these lists.
struct NodeCmds : NodeView {
    EdStatusHooks saved = {};
    MnuPopupHook savedPopup = nullptr;
    void SetUp() override
    {
        NodeView::SetUp();
        saved = edGetStatusHooks();
        // Zeroed first: the callbacks other than showPrompt stay null during the test.
        EdStatusHooks h = {};
        h.showPrompt = notePrompt;
        edSetStatusHooks(&h);
        g_epCmdPrompts.clear();
        savedPopup = mnuSetPopupHook(notePopup);
    }
    void TearDown() override
    {
        // The hooks go back before the base TearDown, which may still end an open edit mode. A
        // prompt raised by that goes to the saved hooks and not into the list of this test.
        mnuSetPopupHook(savedPopup);
        edSetStatusHooks(&saved);
        NodeView::TearDown();
    }
    // Posts the move and the click without settling, so that several clicks can wait in the queue
    // together. A modal stroke loop reads them from there; a settle after the first click would
    // start the loop with nothing left to read.
    void postClickAt(POINT p)
    {
        PostMessageA(view, WM_MOUSEMOVE, 0, progtest::packedPoint(p));
        progtest::postClick(view, p, progtest::Button::Left);
    }
    void postDoubleClickAt(POINT p)
    {
        PostMessageA(view, WM_MOUSEMOVE, 0, progtest::packedPoint(p));
        progtest::postDoubleClick(view, p);
    }
    // Like nodeCommand, but with an lParam for the step commands. The tests use three forms: 0 is
    // one step at once, a plain number n is repeat tick n, and MAKELPARAM(n, 1) is the release of
    // the button.
    void send(int id, LPARAM lp)
    {
        SendMessageA(view, WM_COMMAND, static_cast<WPARAM>(id), lp);
        settle();
    }
    // The handle must be a live record, because the lock is read without a null test. After an
    // Undo that means the handle from epGetObj() and not the one held before.
    uint32_t flags(GmHandle h)
    {
        GmLock<ObjRec> r(h);
        return r->flags;
    }
    uint8_t fill(GmHandle h)
    {
        GmLock<ObjRec> r(h);
        return r->fillKind;
    }
};

// Two cubic segments in 3 x 2 + 1 = 7 points. Nodes 0, 3 and 6 are anchors, nodes 1, 2, 4 and 5
// their controls.
const std::vector<PagePoint> kBezier3 = {{1440, 1440}, {1800, 1000}, {2200, 1000}, {2880, 1440},
                                         {3200, 1900}, {3600, 1900}, {4320, 1440}};
}  // namespace

TEST_F(NodeCmds, ThePopupListsTheEntriesOfTheEditedKind)
{
    GmHandle o = addPoints(kObtPolyline, {{1440, 1440}, {2880, 1440}, {2880, 2880}});
    edit(o);
    // The result tells whether a popup was shown: 1 here, 0 for the kind without a table further
    // down.
    EXPECT_EQ(popReshapeMenu(frame, MAKELPARAM(100, 100)), 1);
    EXPECT_EQ(g_items, (std::vector<std::string>{"&Insert Node", "&Append", "&Close", "&Thin", "To &Bezier",
                                                 "&Smooth Fit"}));
    // The other kinds are checked through the table alone, without an object of each. The lists
    // are compared whole, so the order of the entries counts as well as their text.
    struct Row {
        int16_t kind;
        std::vector<std::string> items;
    };
    const Row rows[] = {
        {kObtLine, {"&Append"}},
        {kObtPolygon, {"&Insert Node", "&Open", "&Thin", "To Closed &Bezier", "&Smooth Fit"}},
        {kObtPolyHV, {"&Insert Node", "&Append", "&Close", "To &Bezier", "&Smooth Fit"}},
        {kObtBezier, {"&Insert Node", "&Append", "&Smooth Node", "&Close", "To &Polyline"}},
        {kObtClosedCurve, {"&Insert Node", "&Smooth Node", "&Open", "To &Polygon"}},
    };
    for (const Row& r : rows) {
        const MenuItemDef* t = nullptr;
        const int n = epReshapeTable(r.kind, &t);
        std::vector<std::string> got;
        for (int i = 0; i < n; ++i) got.push_back(t[i].text);
        EXPECT_EQ(got, r.items) << r.kind;
    }
    // A kind without a table.
    epSetKind(kObtRectangle);
    // Emptied by hand, so that an empty list afterwards proves that the popup hook was not called.
    g_items.clear();
    EXPECT_EQ(popReshapeMenu(frame, MAKELPARAM(100, 100)), 0);
    EXPECT_TRUE(g_items.empty());
    ASSERT_EQ(boxes.realBoxes(), 1u);
    EXPECT_EQ(boxes.last().text, "Incorrect object type in popReshapeMenu()");
    // The object on the page is still a polyline. The kind is set back so that ending the mode in
    // TearDown works with a kind that matches its points.
    epSetKind(kObtPolyline);
}

TEST_F(NodeCmds, DeletingCurveAnchorsAndTheirUndo)
{
    GmHandle c = addPoints(kObtBezier, kBezier3);
    edit(c);
    epSelectOnly(3);
    // Taking out anchor 3 takes its two controls, nodes 2 and 4, with it. Nodes 0, 1, 5 and 6
    // remain, and the two segments become one that keeps the outer controls.
    nodeCommand(205);
    EXPECT_EQ(stored(c), "1440,1440 1800,1000 3600,1900 4320,1440");
    EXPECT_EQ(epSelectedCount(), 0);
    nodeCommand(200);
    // The handle is fetched again after Undo, since the object being edited need not be the same
    // record as before.
    c = epGetObj();
    EXPECT_EQ(stored(c), "1440,1440 1800,1000 2200,1000 2880,1440 3200,1900 3600,1900 4320,1440");
    // Controls alone delete nothing.
    epSelectOnly(1);
    nodeCommand(205);
    ASSERT_EQ(boxes.realBoxes(), 1u);
    EXPECT_EQ(boxes.last().text,
              "Nothing deleted because only control points were selected.  To delete, you must select node(s)");
    // Still all seven nodes: the refused command must not have taken the control out before it
    // showed the box.
    EXPECT_EQ(epNodeCount(), 7);
    end();

    // Three segments in 3 x 3 + 1 = 10 points, the last one a repeat of the first.
    GmHandle z = addPoints(kObtClosedCurve, {{1000, 1000}, {1100, 900}, {1200, 900}, {1300, 1000}, {1400, 1100},
                                             {1500, 1100}, {1600, 1000}, {1400, 1500}, {1100, 1500}, {1000, 1000}});
    edit(z);
    epSelectOnly(0);
    // Deleting the start anchor removes node 0, its repeat 9 and the controls 1 and 8 beside them.
    // The ring then starts at old node 3, and its last segment runs from node 6 over the left-over
    // controls 7 and 2 back to 3. The new last point must again equal the first.
    nodeCommand(205);
    EXPECT_EQ(stored(z), "1300,1000 1400,1100 1500,1100 1600,1000 1400,1500 1200,900 1300,1000");
    EXPECT_EQ(obGetType(z), kObtClosedCurve);
}

TEST_F(NodeCmds, APolygonDeletedDownToTwoNodesIsALine)
{
    GmHandle p = addPoints(kObtPolygon, {{1440, 1440}, {2880, 1440}, {2880, 2880}, {1440, 2880}}, kFillSolid);
    edit(p);
    // Three nodes are left after this delete, which is still enough for a polygon. The second
    // delete takes (1440, 2880), now at index 2, and leaves two.
    epSelectOnly(1);
    nodeCommand(205);
    EXPECT_EQ(obGetType(p), kObtPolygon);
    epSelectOnly(2);
    nodeCommand(205);
    EXPECT_EQ(obGetType(p), kObtLine);
    EXPECT_EQ(stored(p), "1440,1440 2880,2880");
    // Two left: a further delete is not allowed.
    epSelectOnly(0);
    EXPECT_FALSE(epCanDelete());
    end();
    // A line has no inside, so the solid fill given at the start must be gone. It is read after
    // the mode has ended.
    EXPECT_EQ(fill(p), 0);
}

TEST_F(NodeCmds, InsertAddsANodeOnTheClickedSegment)
{
    GmHandle o = addPoints(kObtPolyline, {{1440, 1440}, {2880, 1440}, {2880, 2880}});
    edit(o);
    nodeCommand(206);
    EXPECT_EQ(wsGetMode(view), kEpModeInsert);
    EXPECT_EQ(g_epCmdPrompts.back(), 914);
    // A press beside the line stays in the mode.
    click(client(2000, 2500));
    EXPECT_EQ(wsGetMode(view), kEpModeInsert);
    EXPECT_EQ(epNodeCount(), 3);
    // The middle of the segment from node 1 to node 2. The new node has to come between them, at
    // index 2, and the mode falls back to reshape after this one insertion.
    click(client(2880, 2160));
    EXPECT_EQ(wsGetMode(view), kEpModeReshape);
    EXPECT_EQ(g_epCmdPrompts.back(), 9013);
    EXPECT_EQ(stored(o), "1440,1440 2880,1440 2880,2160 2880,2880");
    nodeCommand(200);
    EXPECT_EQ(stored(epGetObj()), "1440,1440 2880,1440 2880,2880");
}

TEST_F(NodeCmds, InsertOnACurveAddsAnAnchorWithItsControlsOnTheCurve)
{
    // The controls lie at even thirds of a straight line, so x grows evenly with the curve
    // parameter and the click at 2160 is the half-way point.
    GmHandle c = addPoints(kObtBezier, {{1440, 1440}, {1920, 1440}, {2400, 1440}, {2880, 1440}});
    edit(c);
    nodeCommand(206);
    click(client(2160, 1440));
    EXPECT_EQ(wsGetMode(view), kEpModeReshape);
    ASSERT_EQ(epNodeCount(), 7);
    PagePoint s[3];
    // An insertion adds three points, so four become seven. The new anchor is at index 3 with its
    // controls at 2 and 4, and all three start on the same spot.
    for (int i = 0; i < 3; ++i) epGetNode(2 + i, &s[i]);
    EXPECT_EQ(s[0], s[1]);
    EXPECT_EQ(s[1], s[2]);
    EXPECT_EQ(s[0].y, 1440);
    // The anchor lands on a sample of the curve and not on the exact click, so its x may differ by
    // up to the hit distance.
    EXPECT_LE(std::abs(s[0].x - 2160), 46);
    PagePoint q;
    // The old second control moves from index 2 to index 5 and keeps its place on the page.
    epGetNode(5, &q);
    EXPECT_EQ(q, (PagePoint{2400, 1440}));
    // The sampling alone: three legs of 480 at t = 46 give 31 samples.
    const std::vector<PagePoint> seg = {{0, 0}, {480, 0}, {960, 0}, {1440, 0}};
    PagePoint hit;
    // The samples are 1440 / 31 = 46.5 apart, and number 15 lies at 696.8, rounded to 697. From
    // (700, 30) that is 3 across and 30 down, within the 46 allowed. At a height of 100 no sample
    // is near enough.
    EXPECT_EQ(epHitCurveSample(seg.data(), 4, {700, 30}, 46, &hit), 0);
    EXPECT_EQ(hit, (PagePoint{697, 0}));
    EXPECT_EQ(epHitCurveSample(seg.data(), 4, {700, 100}, 46, &hit), -1);
    // The point is on the line itself, yet with a distance of 1 it is no hit: what counts is the
    // distance to a sample, not to the curve.
    EXPECT_EQ(epHitCurveSample(seg.data(), 4, {700, 0}, 1, &hit), -1);
}

TEST_F(NodeCmds, AppendStartsAtTheNearerEnd)
{
    GmHandle o = addPoints(kObtLine, {{1440, 1440}, {2880, 1440}});
    edit(o);
    nodeCommand(267);
    EXPECT_EQ(wsGetMode(view), kEpModeAppend);
    EXPECT_EQ(g_epCmdPrompts.back(), 9010);
    // The stroke's clicks are all posted first: its loop reads them.
    postClickAt(client(3600, 2160));
    // The double click both sets the last point and ends the stroke. It gives one point and not
    // two, as the stored list shows.
    postDoubleClickAt(client(3600, 2880));
    settle();
    EXPECT_EQ(wsGetMode(view), kEpModeReshape);
    EXPECT_EQ(obGetType(o), kObtPolyline);
    EXPECT_EQ(stored(o), "1440,1440 2880,1440 3600,2160 3600,2880");
    // Nearer node 0: the new points come first, reversed.
    nodeCommand(267);
    // The first click decides the end: (720, 720) is about 1018 from node 0 and far more from the
    // last node. The points were clicked as 720,720 then 720,1440 and are stored the other way
    // round, so the line still runs on into old node 0.
    postClickAt(client(720, 720));
    postDoubleClickAt(client(720, 1440));
    settle();
    EXPECT_EQ(stored(o), "720,1440 720,720 1440,1440 2880,1440 3600,2160 3600,2880");
    // The right button ends appending at once.
    nodeCommand(267);
    PostMessageA(view, WM_RBUTTONDOWN, 0, progtest::packedPoint(client(720, 720)));
    settle();
    EXPECT_EQ(wsGetMode(view), kEpModeReshape);
    // The cancelled append added no point.
    EXPECT_EQ(epNodeCount(), 6);
}

TEST_F(NodeCmds, AlignNeedsTwoNodesAndMaySelectMore)
{
    GmHandle p = addPoints(kObtPolygon, {{1440, 1440}, {2880, 2880}, {3600, 1440}, {2160, 2000}});
    edit(p);
    epSelectOnly(0);
    nodeCommand(420);
    ASSERT_EQ(boxes.realBoxes(), 1u);
    EXPECT_EQ(boxes.last().text, "Before using the alignment command, you must first select the nodes to align.");
    EXPECT_EQ(stored(p), "1440,1440 2880,2880 3600,1440 2160,2000");
    // The segment 0-1 selects its two ends; node 3 lies in their box.
    epSelectAt(PagePoint{2160, 2160});
    EXPECT_EQ(selected(), "0 1");
    nodeCommand(420);
    // Node 1 takes the x of node 0, while node 3 keeps its 2160: it joins the selection but is not
    // moved by this command.
    EXPECT_EQ(stored(p), "1440,1440 1440,2880 3600,1440 2160,2000");
    EXPECT_EQ(selected(), "0 1 3");
    nodeCommand(200);
    EXPECT_EQ(stored(epGetObj()), "1440,1440 2880,2880 3600,1440 2160,2000");
}

TEST_F(NodeCmds, FiveRepeatTicksMoveFiveStepsAndCommitOnce)
{
    GmHandle o = addPoints(kObtPolyline, {{1440, 1440}, {2880, 1440}, {2880, 2880}});
    edit(o);
    epSelectOnly(1);
    for (int tick = 1; tick <= 5; ++tick) send(760, tick);
    // Nothing is written while the button is held.
    EXPECT_EQ(stored(o), "1440,1440 2880,1440 2880,2880");
    // A step is 15 page units, so five ticks make 2880 + 75 = 2955. The release carries count 6
    // but adds no sixth step; it only writes what the ticks have moved.
    send(760, MAKELPARAM(6, 1));
    EXPECT_EQ(stored(o), "1440,1440 2955,1440 2880,2880");
    // One step: Undo goes back to before the ticks.
    nodeCommand(200);
    o = epGetObj();
    EXPECT_EQ(stored(o), "1440,1440 2880,1440 2880,2880");
    // Released before the first tick: one single step.
    epSelectOnly(1);
    // A release with count 1 means that no tick came before it. The step is then made by the
    // release itself, or a short press would do nothing: 1440 - 15 = 1425.
    send(762, MAKELPARAM(1, 1));
    EXPECT_EQ(stored(o), "1440,1440 2880,1425 2880,2880");
    // The arrow key: one step at once.
    epSelectOnly(2);
    send(761, 0);
    EXPECT_EQ(stored(o), "1440,1440 2880,1425 2865,2880");
}

TEST_F(NodeCmds, SizeStepsScaleTheSelectionAboutItsCentre)
{
    GmHandle o = addPoints(kObtPolyline, {{1440, 1440}, {1440, 2160}, {1440, 2880}, {3000, 3000}});
    edit(o);
    // Tall and narrow enough to take the three nodes at x 1440 and to leave the one at (3000,
    // 3000), which shows that the others stay put.
    const PageRect r = {1400, 1400, 1500, 2900};
    epSelectInRect(&r);
    EXPECT_EQ(selected(), "0 1 2");
    // Nodes on one vertical line: "Enlarge" changes only the height.
    send(755, 0);
    EXPECT_EQ(stored(o), "1440,1425 1440,2160 1440,2895 3000,3000");
    // A repeat: three ticks of "Shrink Vertically", then the release.
    for (int tick = 1; tick <= 3; ++tick) send(754, tick);
    EXPECT_EQ(stored(o), "1440,1425 1440,2160 1440,2895 3000,3000");
    // Three ticks of 15 bring the ends in by 45, to 1470 and 2850. As with the moves, the release
    // writes the result and adds no step.
    send(754, MAKELPARAM(4, 1));
    EXPECT_EQ(stored(o), "1440,1470 1440,2160 1440,2850 3000,3000");
    // One node: nothing.
    epSelectOnly(3);
    // A single node has no extent to scale, so the command must leave it where it is.
    send(751, 0);
    EXPECT_EQ(stored(o), "1440,1470 1440,2160 1440,2850 3000,3000");
}

TEST_F(NodeCmds, TurningNodesByTheMouseAndByTheDialog)
{
    GmHandle o = addPoints(kObtPolyline, {{1000, 2000}, {3000, 2000}});
    edit(o);
    // Nothing was selected before: the command selects all nodes by itself, otherwise there would
    // be nothing to turn.
    nodeCommand(213);
    EXPECT_EQ(wsGetMode(view), kEpModeRotate);
    EXPECT_EQ(g_epCmdPrompts.back(), 915);
    EXPECT_EQ(selected(), "0 1");
    // A quarter turn about the centre (2000, 2000): the right end goes up.
    drag(client(3000, 2000), client(2000, 1000));
    EXPECT_EQ(stored(o), "2000,3000 2000,1000");
    // The double click leaves the turning mode only; node editing goes on in reshape mode.
    doubleClick(client(4000, 4000));
    EXPECT_EQ(wsGetMode(view), kEpModeReshape);
    EXPECT_EQ(g_epCmdPrompts.back(), 9013);
    nodeCommand(200);
    o = epGetObj();
    EXPECT_EQ(stored(o), "1000,2000 3000,2000");
    // 30 degrees typed: counter-clockwise on the screen about the box centre.
    DialogDriver d({dlgSetPress(100, "30", IDOK)});
    nodeCommand(214);
    ASSERT_EQ(d.stepsRun(), 1u);
    // Radius 1000 about (2000, 2000): cos 30 gives 866 and sin 30 gives 500. The right end goes to
    // (2866, 1500), since y grows downwards, and the left end to the opposite point.
    EXPECT_EQ(stored(o), "1134,2500 2866,1500");
    // Cancel changes nothing.
    DialogDriver c({dlgPress(IDCANCEL)});
    nodeCommand(214);
    EXPECT_EQ(stored(o), "1134,2500 2866,1500");
    // The argument is in tenths of a degree. Halves round away from zero, on both sides alike.
    EXPECT_EQ(epWholeDegrees(305), 31);
    EXPECT_EQ(epWholeDegrees(-305), -31);
    EXPECT_EQ(epWholeDegrees(304), 30);
}

TEST_F(NodeCmds, SmoothNodePutsTheAnchorOnItsControlLine)
{
    GmHandle c = addPoints(kObtBezier, {{0, 1000}, {500, 500}, {1000, 500}, {1300, 1400}, {1000, 2000},
                                        {2000, 2000}, {2400, 1000}});
    edit(c);
    epSelectOnly(3);
    nodeCommand(259);
    // Between (1000, 500) and (1000, 2000): distances 948.7 and 670.8.
    EXPECT_EQ(stored(c), "0,1000 500,500 1000,500 1000,1379 1000,2000 2000,2000 2400,1000");
}

TEST_F(NodeCmds, ConversionsChangeTheKindAndUndoBringsItBack)
{
    // The 6 extra bytes make room for the line-end data that belongs to the flag set below.
    GmHandle o = addPoints(kObtPolyline, {{1440, 1440}, {2880, 1440}, {2880, 2880}}, 0, 6);
    {
        GmLock<ObjRec> r(o);
        r->flags |= kObfLineEndAtEnd;
    }
    edit(o);
    nodeCommand(251);
    EXPECT_EQ(obGetType(o), kObtPolygon);
    EXPECT_EQ(fill(o), 0);
    // A closed shape has no ends, so both bits must be clear after closing.
    EXPECT_EQ(flags(o) & 0x30000u, 0u);
    EXPECT_EQ(epGetKind(), kObtPolygon);
    nodeCommand(252);
    EXPECT_EQ(obGetType(o), kObtPolyline);
    nodeCommand(253);
    EXPECT_EQ(obGetType(o), kObtBezier);
    // Each of the two legs becomes a cubic segment: 3 x 2 + 1 = 7. Closing adds a third segment
    // and gives 3 x 3 + 1 = 10.
    EXPECT_EQ(epNodeCount(), 7);
    // Curves and straight shapes are edited by different window procedures, so a conversion
    // between them has to change the procedure of the view as well.
    EXPECT_EQ(GetWindowLongPtrA(view, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(epCurveProc));
    nodeCommand(251);
    EXPECT_EQ(obGetType(o), kObtClosedCurve);
    EXPECT_EQ(epNodeCount(), 10);
    nodeCommand(254);
    EXPECT_EQ(obGetType(o), kObtPolygon);
    EXPECT_EQ(stored(o), "1440,1440 2880,1440 2880,2880");
    EXPECT_EQ(GetWindowLongPtrA(view, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(epShapeProc));
    nodeCommand(200);
    o = epGetObj();
    EXPECT_EQ(obGetType(o), kObtClosedCurve);
    EXPECT_EQ(epNodeCount(), 10);
    // Undo has to bring back the window procedure along with the kind; points of a curve under the
    // procedure for shapes would be handled wrongly.
    EXPECT_EQ(GetWindowLongPtrA(view, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(epCurveProc));
    // Connect All Nodes toggles the flag.
    nodeCommand(258);
    EXPECT_EQ(flags(o) & kObfJoinPairs, static_cast<uint32_t>(kObfJoinPairs));
    nodeCommand(258);
    EXPECT_EQ(flags(o) & kObfJoinPairs, 0u);
}

TEST_F(NodeCmds, ThinAndSmoothFit)
{
    // Every point within the tolerance (3 x 10 pixels) of the first.
    GmHandle o = addPoints(kObtPolyline, {{1440, 1440}, {1500, 1440}, {1560, 1470}, {1620, 1440}, {1680, 1500}});
    edit(o);
    nodeCommand(279);
    // The ends stay. The middle point is the mean of points 1 to 4: 6360 / 4 = 1590 and 5850 / 4 =
    // 1462.5, cut to 1462.
    EXPECT_EQ(stored(o), "1440,1440 1590,1462 1680,1500");
    EXPECT_EQ(obGetType(o), kObtPolyline);
    end();
    GmHandle s = addPoints(kObtPolyline, {{1440, 1440}, {2000, 2000}, {2600, 1500}, {3200, 2200}, {3800, 1400}});
    edit(s);
    nodeCommand(278);
    EXPECT_EQ(obGetType(s), kObtBezier);
    // How many segments the fit yields is left open. Fixed are the layout of a curve, one anchor
    // plus three points per segment, and the two ends.
    EXPECT_EQ((epNodeCount() - 1) % 3, 0);
    PagePoint first, last;
    epGetNode(0, &first);
    epGetNode(epNodeCount() - 1, &last);
    EXPECT_EQ(first, (PagePoint{1440, 1440}));
    EXPECT_EQ(last, (PagePoint{3800, 1400}));
}

TEST_F(NodeCmds, TooManyPointsAndFailedAllocationsLeaveTheObject)
{
    std::vector<PagePoint> many;
    // As a curve these points would need 3 x 10667 + 1 = 32002 entries. The command must refuse
    // before it changes the object.
    for (int i = 0; i < 10668; ++i) many.push_back(PagePoint{1440 + (i % 100) * 10, 1440 + (i / 100) * 10});
    GmHandle o = addPoints(kObtPolyline, many);
    edit(o);
    const std::string before = stored(o);
    nodeCommand(253);
    ASSERT_EQ(boxes.realBoxes(), 1u);
    EXPECT_EQ(boxes.last().text, kLnTooManyPoints);
    EXPECT_EQ(obGetType(o), kObtPolyline);
    EXPECT_EQ(stored(o), before);
    end();

    GmHandle p = addPoints(kObtPolyline, {{1440, 1440}, {2880, 1440}, {2880, 2880}});
    // Started when the object is already on the page, so that the edit state and the conversions
    // are counted and the object itself is not.
    LeakCheck leaks;
    edit(p);
    for (int n = 1; n <= 4; ++n) {
        // Lets the n-th allocation from here fail, and so reaches a different step of the
        // conversion on each pass.
        gmFailAfter(n);
        nodeCommand(253);
        // Switched off before the checks, because the Undo below needs memory too.
        gmFailAfter(0);
        // Either the conversion failed and the old points are untouched, or it went through and is
        // undone. Each pass thus starts from a polyline again.
        if (obGetType(p) == kObtPolyline) EXPECT_EQ(stored(p), "1440,1440 2880,1440 2880,2880") << n;
        else nodeCommand(200);
        p = epGetObj();
        EXPECT_EQ(obGetType(p), kObtPolyline) << n;
    }
    end();
    EXPECT_EQ(leaks.delta(), 0);
}

TEST_F(NodeCmds, TheEditAndAttributeMenusWhileNodesAreEdited)
{
    GmHandle o = addPoints(kObtPolyline, {{1440, 1440}, {2880, 1440}, {2880, 2880}});
    edit(o);
    // The Edit menu's eleven places (0 a separator), then an item the design
    // program adds, which keeps its own state.
    HMENU edit = CreatePopupMenu();
    const int ids[] = {200, 0, 201, 202, 203, 0, 205, 206, 0, 215, 212, 0, 157};
    for (int id : ids) AppendMenuA(edit, id ? MF_STRING : MF_SEPARATOR, static_cast<UINT_PTR>(id), id ? "x" : nullptr);
    auto enabled = [&]() {
        // One digit per command in the order of this list, 1 for enabled. "000001101" therefore
        // means that 206, 215 and 157 can be chosen.
        std::string s;
        for (int id : {200, 201, 202, 203, 205, 206, 215, 212, 157})
            s += (GetMenuState(edit, static_cast<UINT>(id), MF_BYCOMMAND) & MF_GRAYED) ? '0' : '1';
        return s;
    };
    epMenuState(view, edit);
    EXPECT_EQ(enabled(), "000001101");
    char text[32] = "";
    // Position 7 counts the separators and is command 206. It was added as "x", so the text shows
    // that epMenuState renames it.
    GetMenuStringA(edit, 7, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "&Insert");
    epSelectOnly(1);
    nodeCommand(205);
    epSelectOnly(1);
    epMenuState(view, edit);
    // Undo is now possible. Delete stays grey although a node is selected, because two nodes are
    // all that is left.
    EXPECT_EQ(enabled(), "100001101");
    nodeCommand(206);
    epMenuState(view, edit);
    // While a node is being inserted every command of the node editor is off; 157, which is not
    // its own, keeps its state.
    EXPECT_EQ(enabled(), "000000001");
    DestroyMenu(edit);
    HMENU attr = CreatePopupMenu();
    for (int id : {501, 502, 504}) AppendMenuA(attr, MF_STRING, static_cast<UINT_PTR>(id), "x");
    epAttributeMenuState(view, attr);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(GetMenuState(attr, static_cast<UINT>(i), MF_BYPOSITION) & MF_GRAYED);
    DestroyMenu(attr);
}

TEST_F(NodeCmds, CloseEndNodesAndConnectAllNodesOnTheSelectedLine)
{
    GmHandle o = addPoints(kObtBezier, {{1440, 1440}, {1920, 1000}, {2400, 1000}, {2880, 1440}});
    // The object is selected but not being edited, so the commands go through command() and not
    // through nodeCommand().
    selSelectObj(view, o);
    settle();
    command(251);
    settle();
    EXPECT_EQ(obGetType(o), kObtClosedCurve);
    // The added segment is straight: its controls lie at thirds of the way from 2880 back to 1440,
    // at 2400 and 1920.
    EXPECT_EQ(stored(o), "1440,1440 1920,1000 2400,1000 2880,1440 2400,1440 1920,1440 1440,1440");
    command(258);
    settle();
    EXPECT_EQ(flags(o) & kObfJoinPairs, static_cast<uint32_t>(kObfJoinPairs));
    command(200);
    settle();
    GmHandle back = wsGetSelObj(view);
    // Undo takes back the flag alone. The curve stays closed, since closing it was a step of its
    // own.
    EXPECT_EQ(obGetType(back), kObtClosedCurve);
    EXPECT_EQ(flags(back) & kObfJoinPairs, 0u);
    // A polygon is closed already: a beep, nothing changes.
    GmHandle p = addPoints(kObtPolygon, {{1440, 2880}, {2880, 2880}, {2880, 4320}});
    selSelectObj(view, p);
    settle();
    command(251);
    settle();
    EXPECT_EQ(boxes.beeps(), 1u);
    EXPECT_EQ(obGetType(p), kObtPolygon);
}
