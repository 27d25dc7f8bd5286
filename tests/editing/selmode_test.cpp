// Selection mode on a real page view, driven by posted mouse messages:
// picking in turn through a stack, thin lines, locked objects, the cursor of
// each hover code, moving with the grid, dragging margins and guides, the
// rubber band and the chain it makes, and its undo. One pixel is 15 page
// units; with snapping in inches and 16 subdivisions the grid is 90.
#include "tests/editing/seltest_util.h"
#include "editing/edhandle.h"
#include "editing/guide.h"
#include "model/frm.h"
#include "model/pg.h"

namespace {
// A hook procedure gets no pointer of the caller's, so the view to watch and the modes seen are
// kept in globals. The test that uses them sets both before it installs the hook.
HWND g_selModeWatched = nullptr;
std::vector<int16_t> g_selModeModes;
// Notes the view's mode as each mouse move is taken from the queue, before that move is
// dispatched, so the value is what earlier messages left. Only PM_REMOVE counts, or a move that
// was first peeked at would be noted twice. The message is passed on in every case.
LRESULT CALLBACK selModeWatchModes(int code, WPARAM wp, LPARAM lp)
{
    const MSG* m = reinterpret_cast<const MSG*>(lp);
    if (code == HC_ACTION && wp == PM_REMOVE && m && m->message == WM_MOUSEMOVE) g_selModeModes.push_back(wsGetMode(g_selModeWatched));
    return CallNextHookEx(nullptr, code, wp, lp);
}
}  // namespace

TEST_F(SelView, ClicksOnAStackSelectFrontToBackAndWrap)
{
    GmHandle a = add(1440, 1440, 1440, 1440);
    GmHandle b = add(1800, 1800, 1440, 1440);
    GmHandle c = add(2160, 2160, 1440, 1440);
    // The point lies in all three squares: a ends at 2880, b at 3240 and c at 3600. The last added
    // is in front.
    const POINT p = px(2400, 2400);
    const GmHandle want[] = {c, b, a, c, b};
    for (GmHandle w : want) {
        click(p);
        EXPECT_EQ(current(), w);
    }
    EXPECT_EQ(wsGetMode(view), 2);
    // A click on empty paper selects nothing.
    click(px(7200, 7200));
    EXPECT_EQ(current(), nullptr);
}

TEST_F(SelView, AThinVerticalLineIsPickedTwoPixelsAway)
{
    GmHandle line = addLine(kObtVLine, {2880, 1440}, {2880, 4320});
    const POINT on = px(2880, 2880);
    // Four pixels are 60 page units and miss; two are 30 and hit, on either side of the line.
    click(shifted(on, 4, 0));
    EXPECT_EQ(current(), nullptr);
    click(shifted(on, 2, 0));
    EXPECT_EQ(current(), line);
    click(shifted(on, -2, 0));
    EXPECT_EQ(current(), line);
}

TEST_F(SelView, ALockedObjectIsNotPickedAndADragOnItIsARubberBand)
{
    GmHandle locked = add(1440, 1440, 2880, 2880);
    obSetFlags(locked, kObfLock, true);
    // The band runs from 2000 to 5400 across and 2000 to 2600 down, so it holds this object whole
    // but only part of the locked one.
    GmHandle small = add(4800, 2100, 400, 400);
    click(px(2000, 2000));
    EXPECT_EQ(current(), nullptr);
    // From the locked object round the small one: the band takes it.
    drag(px(2000, 2000), px(5400, 2600));
    EXPECT_EQ(current(), small);
    // The locked object stays where it was, though the press was made on it.
    EXPECT_EQ(rect(locked).left, 1440);
}

TEST_F(SelView, CursorsFollowTheHoverCode)
{
    GmHandle r = add(1440, 1440, 2880, 1440);
    click(px(2880, 2160));
    ASSERT_EQ(current(), r);
    const struct {
        PagePoint at;
        int16_t code;
        LPCSTR id;
    } handles[] = {{{1440, 1440}, 0, IDC_SIZENWSE}, {{4320, 2880}, 2, IDC_SIZENWSE}, {{1440, 2880}, 3, IDC_SIZENESW},
                   {{1440, 2160}, 4, IDC_SIZEWE},   {{4320, 2160}, 6, IDC_SIZEWE},   {{2880, 1440}, 5, IDC_SIZENS},
                   {{2880, 2880}, 7, IDC_SIZENS}};
    for (const auto& h : handles) {
        EXPECT_EQ(hover(px(h.at.x, h.at.y)), h.code) << h.code;
        // Handles can be compared because LoadCursor gives the same one for a shared cursor that
        // is already loaded.
        EXPECT_EQ(GetCursor(), LoadCursor(nullptr, h.id)) << h.code;
    }
    // The top-right corner is the rotation handle's.
    EXPECT_EQ(hover(px(4320, 1440)), kHandleRotate);
    EXPECT_EQ(GetCursor(), LoadCursorA(GetModuleHandleA(nullptr), "rotate"));
    // Over the movable current object: "move".
    EXPECT_EQ(hover(px(2880, 2160)), kHoverNone);
    EXPECT_EQ(GetCursor(), LoadCursorA(GetModuleHandleA(nullptr), "move"));
    // Nothing under the pointer: the arrow.
    EXPECT_EQ(hover(px(7200, 7200)), kHoverNone);
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_ARROW));
}

TEST_F(SelView, LineEndsMarginsAndGuidesHaveTheirCursors)
{
    GmHandle line = addLine(kObtLine, {1440, 4320}, {2880, 5760});
    click(px(2160, 5040));
    ASSERT_EQ(current(), line);
    // A line has codes for its two ends only, 0 for the first point and 1 for the second.
    EXPECT_EQ(hover(px(2880, 5760)), 1);
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_CROSS));
    EXPECT_EQ(hover(px(1440, 4320)), 0);
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_CROSS));
    // A click on empty paper drops the line, so its ends cannot answer in place of the margins.
    click(px(7200, 8000));
    // The margins answer only while the form shows them.
    PageRect inner;
    ASSERT_TRUE(pgGetInnerRect(wsGetCurPage(view), &inner));
    const uint32_t flags = frmGetViewFlags(wsGetForm(view));
    // The low two bits are cleared to hide the margins; setting bit 0 further down shows them.
    frmSetViewFlags(wsGetForm(view), flags & ~0x3u);
    EXPECT_EQ(hover(px(inner.left, 6000)), kHoverNone);
    frmSetViewFlags(wsGetForm(view), (flags & ~0x3u) | 0x1);
    const struct {
        PagePoint at;
        int16_t code;
        LPCSTR id;
    } edges[] = {{{inner.left, 6000}, 101, IDC_SIZEWE},
                 {{5000, inner.top}, 102, IDC_SIZENS},
                 {{inner.right, 6000}, 103, IDC_SIZEWE},
                 {{5000, inner.bottom}, 104, IDC_SIZENS}};
    for (const auto& e : edges) {
        EXPECT_EQ(hover(px(e.at.x, e.at.y)), e.code) << e.code;
        EXPECT_EQ(GetCursor(), LoadCursor(nullptr, e.id)) << e.code;
    }
    // The margins are hidden again so that the codes below can come only from the guides.
    frmSetViewFlags(wsGetForm(view), flags & ~0x3u);
    // A null block starts a new one, and guideAdd returns the block to go on with, so its result
    // has to be kept.
    GmHandle g = guideAdd(nullptr, 6480, kGuideVert, nullptr);
    g = guideAdd(g, 7920, kGuideHorz, nullptr);
    pgSetGuides(wsGetCurPage(view), g);
    // The test still owns its block after pgSetGuides and frees it; the page answers for its
    // guides without it.
    gmFree(g);
    EXPECT_EQ(hover(px(6480, 9000)), kHoverGuideV);
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_SIZEWE));
    EXPECT_EQ(hover(px(9000, 7920)), kHoverGuideH);
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_SIZENS));
}

TEST_F(SelView, ASmallObjectKeepsTheArrowAndMoves)
{
    GmHandle s = add(1440, 1440, 90, 90);
    click(px(1485, 1485));
    ASSERT_EQ(current(), s);
    // The object is 90 units or 6 pixels across. Its corner gives no handle code, so the press
    // there moves the object instead of sizing it.
    EXPECT_EQ(hover(px(1440, 1440)), kHoverNone);
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_ARROW));
    drag(px(1440, 1440), px(1440 + 600, 1440 + 300));
    EXPECT_EQ(str(rect(s)), "2040,1740,2130,1830");
    EXPECT_EQ(undoKind(), kUdMove);
}

TEST_F(SelView, AMoveWithSnapPutsTheCornerOnTheGrid)
{
    // Sixteen subdivisions of an inch of 1440 units make a grid of 90.
    wsSetSnapGrid(view, true, 16);
    GmHandle r = add(1000, 1000, 1440, 720);
    click(px(1500, 1300));
    ASSERT_EQ(current(), r);
    g_selModeWatched = view;
    g_selModeModes.clear();
    // The hook covers this thread only, so no module handle is needed, and it is in place just for
    // the drag.
    HHOOK hook = SetWindowsHookExA(WH_GETMESSAGE, selModeWatchModes, nullptr, GetCurrentThreadId());
    drag(px(1500, 1300), shifted(px(1500, 1300), 30, 30));
    UnhookWindowsHookEx(hook);
    // Mode 3 lasts only while the button is down, so it has to be caught by the hook; after the
    // drag the view is back in mode 2.
    EXPECT_NE(std::find(g_selModeModes.begin(), g_selModeModes.end(), 3), g_selModeModes.end()) << "moving mode";
    EXPECT_EQ(wsGetMode(view), 2);
    // 1000 + 450 both ways, on the grid of 90.
    EXPECT_EQ(str(rect(r)), "1440,1440,2880,2160");
    EXPECT_EQ(undoKind(), kUdMove);
    EXPECT_TRUE(wsIsModified(view));
    // Undo puts it back.
    undo();
    // The old position is off the grid, and undo restores it as it was without snapping.
    EXPECT_EQ(str(rect(r)), "1000,1000,2440,1720");
}

TEST_F(SelView, AMoveReleasedAtItsStartRecordsNoUndo)
{
    GmHandle r = add(1440, 1440, 1440, 720);
    click(px(2000, 1800));
    ASSERT_EQ(current(), r);
    // Emptied first, so that a kind of 0 at the end means this drag recorded nothing.
    udClear(view);
    dragBack(px(2000, 1800), px(2400, 2100));
    EXPECT_EQ(str(rect(r)), "1440,1440,2880,2160");
    EXPECT_EQ(undoKind(), 0);
}

TEST_F(SelView, AMarginDragStoresTheMargins)
{
    // The margin can be dragged only while the form shows it.
    frmSetViewFlags(wsGetForm(view), frmGetViewFlags(wsGetForm(view)) | 0x1);
    GmHandle page = wsGetCurPage(view);
    PageRect before;
    ASSERT_TRUE(pgGetInnerRect(page, &before));
    drag(px(before.left, 6000), shifted(px(before.left, 6000), 24, 0));
    PageRect after;
    ASSERT_TRUE(pgGetInnerRect(page, &after));
    // 24 pixels of 15 units are 360, and only the margin that was dragged changes.
    EXPECT_EQ(after.left, before.left + 360);
    EXPECT_EQ(after.right, before.right);
    EXPECT_EQ(undoKind(), kUdMargins);
    undo();
    ASSERT_TRUE(pgGetInnerRect(page, &after));
    EXPECT_EQ(str(after), str(before));
}

TEST_F(SelView, AGuideDragWithShiftTakesTheObjectsOnIt)
{
    GmHandle on = add(2880, 1440, 1440, 720);
    GmHandle right = add(1440, 2880, 1440, 720);   // its right edge on the guide
    GmHandle off = add(5000, 5000, 720, 720);
    GmHandle g = guideAdd(nullptr, 2880, kGuideVert, nullptr);
    pgSetGuides(wsGetCurPage(view), g);
    gmFree(g);
    // The press is on the guide well below the objects, so that none of them is picked. 30 pixels
    // are 450 units, which takes the guide from 2880 to 3330.
    drag(px(2880, 9000), shifted(px(2880, 9000), 30, 0), MK_SHIFT);
    GmHandle now = pgGetGuides(wsGetState(view));
    {
        // The lock ends with this block, before the handle is freed.
        GmLock<GuideBlock> b(now);
        ASSERT_TRUE(b);
        EXPECT_EQ(guideAt(b.get(), 0, kGuideVert), 3330);
    }
    gmFree(now);
    EXPECT_EQ(rect(on).left, 3330);
    EXPECT_EQ(rect(right).right, 3330);
    EXPECT_EQ(rect(off).left, 5000);
    EXPECT_EQ(undoKind(), kUdGuideMove);
    // One undo brings both objects back together.
    undo();
    EXPECT_EQ(rect(on).left, 2880);
    EXPECT_EQ(rect(right).right, 2880);
}

TEST_F(SelView, AGuideDragWithoutShiftMovesTheGuideAlone)
{
    GmHandle on = add(2880, 1440, 1440, 720);
    GmHandle g = guideAdd(nullptr, 2880, kGuideVert, nullptr);
    pgSetGuides(wsGetCurPage(view), g);
    gmFree(g);
    drag(px(2880, 9000), shifted(px(2880, 9000), 30, 0));
    EXPECT_EQ(rect(on).left, 2880);
    // Without the objects the drag is recorded under another undo kind than the one with Shift.
    EXPECT_EQ(undoKind(), kUdGuides);
}

TEST_F(SelView, ARubberBandRoundOneObjectSelectsItself)
{
    GmHandle a = add(1440, 1440, 720, 720);
    add(4320, 1440, 720, 720);
    drag(px(1200, 1200), px(2400, 2400));
    EXPECT_EQ(current(), a);
    EXPECT_EQ(obGetType(current()), kObtRectangle);
    // Both objects are still at the top level, so no chain was made for a single one.
    EXPECT_EQ(top().size(), 2u);
}

TEST_F(SelView, ARubberBandRoundThreeMakesAChainAndUndoGivesTheOrderBack)
{
    GmHandle a = add(1440, 1440, 720, 720);
    // Added between the members on purpose: the chain takes a, b and c out from around it, and
    // undo has to put it back between a and b.
    GmHandle outside = add(6000, 6000, 720, 720);
    GmHandle b = add(2880, 1440, 720, 720);
    GmHandle c = add(1440, 2880, 720, 720);
    const std::vector<GmHandle> before = top();
    drag(px(1200, 1200), px(4000, 4000));
    GmHandle chain = current();
    ASSERT_EQ(obGetType(chain), kObtChain);
    EXPECT_EQ(undoKind(), kUdMultiSel);
    // The members have left the top level, and the chain that holds them comes last.
    EXPECT_EQ(top(), (std::vector<GmHandle>{outside, chain}));
    std::vector<GmHandle> members;
    for (GmHandle m = obGetFirstChild(chain); m; m = obGetNextSibling(m)) members.push_back(m);
    EXPECT_EQ(members, (std::vector<GmHandle>{a, b, c}));
    EXPECT_EQ(obGetParent(a), chain);
    EXPECT_EQ(undo(), nullptr);
    EXPECT_EQ(top(), before);
    EXPECT_EQ(obGetParent(a), nullptr);
}

TEST_F(SelView, SelectingAnotherObjectDissolvesTheChain)
{
    GmHandle a = add(1440, 1440, 720, 720);
    GmHandle b = add(2880, 1440, 720, 720);
    GmHandle other = add(6000, 6000, 720, 720);
    drag(px(1200, 1200), px(4000, 2400));
    ASSERT_EQ(obGetType(current()), kObtChain);
    click(px(6300, 6300));
    EXPECT_EQ(current(), other);
    // Unlike undo, dissolving does not restore the old places: a and b now come after the other
    // object, in their own order.
    EXPECT_EQ(top(), (std::vector<GmHandle>{other, a, b}));
    EXPECT_EQ(obGetParent(a), nullptr);
}

TEST_F(SelView, ACtrlClickGoesToMultipleSelectionWithBothListed)
{
    GmHandle a = add(1440, 1440, 720, 720);
    GmHandle b = add(2880, 1440, 720, 720);
    click(px(1800, 1800));
    ASSERT_EQ(current(), a);
    click(px(3240, 1800), MK_CONTROL);
    EXPECT_EQ(wsGetMode(view), kMsMode);
    EXPECT_EQ(msCount(), 2);
    EXPECT_TRUE(msHas(a));
    EXPECT_TRUE(msHas(b));
    // A double click on empty paper ends multiple selection and turns the listed objects into a
    // chain.
    doubleClick(px(7200, 7200));
    EXPECT_EQ(wsGetMode(view), 2);
    ASSERT_EQ(obGetType(current()), kObtChain);
    EXPECT_EQ(obCountChildren(current()), 2);
    EXPECT_EQ(undoKind(), kUdMultiSel);
}

TEST_F(SelView, AChainThatCannotBeMadeLeavesTheObjectsOnThePage)
{
    add(1440, 1440, 720, 720);
    add(2880, 1440, 720, 720);
    add(1440, 2880, 720, 720);
    const std::vector<GmHandle> before = top();
    const PageRect band = {1200, 1200, 4000, 4000};
    int failed = 0;
    // Each round lets the simulated allocation failure come later, so that the chain is broken off
    // at different stages and at last succeeds.
    for (int n = 1; n <= 12; ++n) {
        // The selection is made anew in each round; finding 3 objects again also shows that the
        // round before left them on the page.
        ASSERT_EQ(msSelectInRect(wsGetFirstObj(view), &band), 3);
        gmFailAfter(n);
        GmHandle chain = msMakeChain(view);
        // Switched off at once, so that the checks and the ungrouping run with memory working.
        gmFailAfter(0);
        boxes.clear();
        if (!chain) {
            ++failed;
            EXPECT_EQ(top(), before) << n;
            for (GmHandle h : before) EXPECT_EQ(obGetParent(h), nullptr) << n;
            continue;
        }
        EXPECT_EQ(obCountChildren(chain), 3) << n;
        // Ungrouping restores the starting order for the next round.
        wsUngroupObj(view, chain);
        EXPECT_EQ(top(), before) << n;
    }
    // Without at least one failure the loop would have tested nothing but success.
    EXPECT_GT(failed, 0);
    EXPECT_EQ(msCount(), 0);
}

TEST_F(SelView, ALockedCurrentObjectGetsNoHandleDrag)
{
    GmHandle r = add(1440, 1440, 1440, 720);
    click(px(2000, 1800));
    ASSERT_EQ(current(), r);
    // Locked only after the click, since a locked object cannot be picked.
    obSetFlags(r, kObfLock, true);
    // This is the bottom-right corner, which has handle code 2 on an unlocked object.
    EXPECT_EQ(hover(px(2880, 2160)), kHoverNone);
    drag(px(2880, 2160), shifted(px(2880, 2160), 40, 40));
    EXPECT_EQ(str(rect(r)), "1440,1440,2880,2160");
    // The drag may leave another kind of undo behind, but not the one for a change of the object.
    EXPECT_NE(undoKind(), kUdChange);
}
