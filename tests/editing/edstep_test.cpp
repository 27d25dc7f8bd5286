// Resizing the selection by steps (751-756, 771-778), by a percentage (757)
// and Match Size on groups (362-364).
#include "tests/editing/seltest_util.h"
#include "editing/edpercent.h"
#include "editing/edsamesize.h"
#include "editing/edstep.h"
#include "model/objtree.h"
#include "model/obgroup.h"
#include "tests/support/dlgdriver.h"

namespace {
// Each test starts with a selected rectangle of 1000,1000,2440,1720, from which the expected edges
// are worked out.
struct StepView : SelView {
    GmHandle r = nullptr;
    void SetUp() override
    {
        SelView::SetUp();
        r = add(1000, 1000, 1440, 720);
        selSwitchTo(view, r);
        settle();
    }
    // Needs two or three rectangles: the first two are used without a test, and a fourth would be
    // created but never join the group. The edges are turned into a centre and a size for boxObj,
    // so 1030 to 1750 becomes centre 1390 and width 720. The new group becomes the selection.
    GmHandle group(std::vector<PageRect> rects, int16_t type = kObtGroup)
    {
        std::vector<GmHandle> m;
        for (const PageRect& q : rects)
            m.push_back(boxObj(kObtRectangle, (q.left + q.right) / 2, (q.top + q.bottom) / 2, q.right - q.left,
                               q.bottom - q.top, 0, kFillSolid));
        GmHandle g = obMakeGroup(type, m[0], m[1], m.size() > 2 ? m[2] : nullptr, nullptr);
        obGetGroupRect(nullptr, g);
        wsAppendObj(view, g);
        selSwitchTo(view, g);
        settle();
        return g;
    }
    // Lists the members in child order, which is the order given to group() and not the reading
    // order the commands may use to pick their model.
    std::vector<std::string> members(GmHandle g)
    {
        std::vector<std::string> out;
        for (GmHandle m = obGetFirstChild(g); m; m = obGetNextSibling(m)) out.push_back(str(rect(m)));
        return out;
    }
};
}  // namespace

TEST(StepRect, EachCommandMovesItsEdgesByItsOwnStep)
{
    // With these steps 751 moves both sides out by 90, to 910 and 2090, while 771 moves only the
    // right one. 760 is not a step command and returns the rectangle as it was.
    const PageRect r = {1000, 1000, 2000, 1600};
    const struct {
        int cmd;
        const char* want;
    } cases[] = {
        {751, "910,1000,2090,1600"}, {752, "1000,940,2000,1660"}, {753, "1090,1000,1910,1600"},
        {754, "1000,1060,2000,1540"}, {755, "910,940,2090,1660"},  {756, "1090,1060,1910,1540"},
        {771, "1000,1000,2090,1600"}, {772, "1000,1000,1910,1600"}, {773, "910,1000,2000,1600"},
        {774, "1090,1000,2000,1600"}, {775, "1000,1000,2000,1660"}, {776, "1000,1000,2000,1540"},
        {777, "1000,940,2000,1600"},  {778, "1000,1060,2000,1600"}, {760, "1000,1000,2000,1600"},
    };
    // A horizontal step of 90 and a vertical one of 60.
    for (const auto& c : cases) EXPECT_EQ(str(edStepRect(c.cmd, r, 90, 60)), c.want) << c.cmd;
}

// What becomes of a rectangle whose step has carried one edge past the other. Line-like types
// collapse onto the middle of the crossed edges: 1000 and 970 give 985. A rectangle or text gets
// its previous rectangle back, as does a bezier emptied both ways. Horizontal and vertical lines
// keep their previous extent along their own direction and stay flat across it.
TEST(StepRect, EmptiedRectanglesByType)
{
    const PageRect prev = {1000, 1000, 1060, 1600};
    // The previous right edge of 1060 less a step of 90 is 970, left of the left edge at 1000. The
    // bottom of 940 lies above the top in the same way.
    const PageRect flatX = {1000, 1000, 970, 1600}, flatBoth = {1000, 1000, 970, 940},
                   flatY = {1000, 1000, 1060, 940};
    const struct {
        int16_t type;
        PageRect stepped;
        const char* want;
    } cases[] = {
        {kObtLine, flatX, "985,1000,985,1600"},      {kObtPolyline, flatY, "1000,970,1060,970"},
        {kObtBezier, flatBoth, "1000,1000,1060,1600"}, {20, flatX, "985,1000,985,1600"},
        {kObtHLine, flatX, "1000,1000,1060,1000"},   {kObtHLine, flatY, "1000,1000,1060,1000"},
        {kObtVLine, flatY, "1000,1000,1000,1600"},   {kObtRectangle, flatX, "1000,1000,1060,1600"},
        {kObtText, flatY, "1000,1000,1060,1600"},    {kObtRectangle, prev, "1000,1000,1060,1600"},
    };
    for (const auto& c : cases) EXPECT_EQ(str(edStepCollapse(c.type, c.stepped, prev)), c.want) << c.type;
}

TEST_F(StepView, ShiftCtrlUpMovesTheTopUpOneVerticalSnapStep)
{
    // A grid of 16 gives a step of 90 units, which is 1440 / 16, so the top goes from 1000 to 910.
    wsSetSnapGrid(view, true, 16);
    command(777);
    EXPECT_EQ(str(rect(r)), "1000,910,2440,1720");
    EXPECT_EQ(undoKind(), kUdChange);
    EXPECT_TRUE(wsIsModified(view));
    // Each key its own edge.
    command(771);
    // The right edge has gone from 2440 to 2530, and this brings the bottom from 1720 up to 1630.
    command(776);
    EXPECT_EQ(str(rect(r)), "1000,910,2530,1630");
    EXPECT_EQ(boxes.count(), 0u);
    // Only the last command is undone: the bottom returns to 1720 while the right edge stays at
    // 2530. The handle is taken again from undo() because the restored object may have another
    // one.
    r = undo();
    EXPECT_EQ(str(rect(r)), "1000,910,2530,1720");
}

TEST_F(StepView, CtrlLeftOnAnObjectNarrowerThanAStep)
{
    wsSetSnapGrid(view, true, 16);
    // Both objects are 60 wide, less than the step of 90, so the right edge would pass the left.
    // The rectangle refuses this silently and leaves no undo step. The line collapses to the
    // middle of 6000 and 5970, which is 5985, and that counts as a change.
    GmHandle thin = add(4000, 1000, 60, 600);
    GmHandle line = addLine(kObtLine, {6000, 1000}, {6060, 1600});
    selSwitchTo(view, thin);
    command(772);
    EXPECT_EQ(str(rect(thin)), "4000,1000,4060,1600");
    EXPECT_EQ(undoKind(), 0);
    selSwitchTo(view, line);
    command(772);
    EXPECT_EQ(str(rect(line)), "5985,1000,5985,1600");
    EXPECT_EQ(undoKind(), kUdChange);
    EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(StepView, ARepeatedPressShowsAFrameAndResizesAtTheEnd)
{
    wsSetSnapGrid(view, true, 16);
    const std::vector<uint32_t> plain = pixels();
    // The low word counts the repeats and a high word of 1 ends the press. Until then the object
    // keeps its rectangle and only the picture on screen changes.
    command(771, MAKELPARAM(1, 0));
    command(771, MAKELPARAM(2, 0));
    EXPECT_EQ(str(rect(r)), "1000,1000,2440,1720");
    EXPECT_NE(pixels(), plain);
    command(771, MAKELPARAM(3, 1));
    // Two steps, 2440 + 180 = 2620: the message that ends the press adds no third one.
    EXPECT_EQ(str(rect(r)), "1000,1000,2620,1720");
    EXPECT_EQ(undoKind(), kUdChange);
    // What the view shows now is what a whole repaint draws: the frame is
    // gone.
    const std::vector<uint32_t> shown = pixels();
    InvalidateRect(view, nullptr, TRUE);
    settle();
    EXPECT_EQ(pixels(), shown);
}

TEST_F(StepView, APressReleasedBeforeItsFirstRepeatIsOneStepWithoutAFrame)
{
    wsSetSnapGrid(view, true, 16);
    // The first message is also the last here, and it still has to count as one step: each edge
    // moves out by 90.
    command(755, MAKELPARAM(1, 1));
    EXPECT_EQ(str(rect(r)), "910,910,2530,1810");
    EXPECT_EQ(undoKind(), kUdChange);
    // Taken before the forced repaint, so a frame left on the screen would make the two pictures
    // differ.
    const std::vector<uint32_t> shown = pixels();
    InvalidateRect(view, nullptr, TRUE);
    settle();
    EXPECT_EQ(pixels(), shown);
}

TEST_F(StepView, LockedObjectsAndOtherModesAreRefused)
{
    obSetFlags(r, kObfLock, true);
    command(751);
    ASSERT_EQ(boxes.realBoxes(), 1u);
    EXPECT_EQ(boxes.last().text,
              "Can not resize the object because the object is either locked or in a non-editable layer");
    boxes.clear();
    command(757);
    ASSERT_EQ(boxes.realBoxes(), 1u);
    EXPECT_EQ(boxes.last().text,
              "Can not resize the object because the object is either locked or in a non-editable layer");
    obSetFlags(r, kObfLock, false);
    boxes.clear();
    wsSetModeWord(view, 5);
    // Sent straight to edCommand with the object given, and the mode is put back before the checks
    // so that a failure cannot leave the view in mode 5.
    edCommand(view, r, 751, 0);
    edCommand(view, r, 757, 0);
    wsSetModeWord(view, 2);
    // These are totals for both commands together: one beep and one message between them.
    EXPECT_EQ(boxes.beeps(), 1u);
    ASSERT_EQ(boxes.realBoxes(), 1u);
    EXPECT_EQ(boxes.last().text, "The command is effective only in select mode");
    EXPECT_EQ(str(rect(r)), "1000,1000,2440,1720");
}

TEST_F(StepView, FiftyPercentHalvesTheObjectAndItsHatchSpacing)
{
    {
        // The inner block ends the lock before the command works on the object.
        GmLock<ObjRec> h(r);
        h->fillKind = 4;
        h->hatch = 0xA2;
    }
    DialogDriver d({dlgSetPress(100, "50", IDOK)});
    command(757);
    ASSERT_EQ(d.stepsRun(), 1u);
    EXPECT_EQ(d.seen(0).before.caption, "Percent");
    // Scaled about the centre 1720,1360: the size of 1440 by 720 becomes 720 by 360, so the left
    // edge is 1720 - 360 = 1360 and the top 1360 - 180 = 1180.
    EXPECT_EQ(str(rect(r)), "1360,1180,2080,1540");
    {
        GmLock<ObjRec> h(r);
        // Only the high four bits are scaled, 10 to 5; the low four keep their 2.
        EXPECT_EQ(h->hatch, 0x52);
    }
    EXPECT_EQ(undoKind(), kUdChange);
    r = undo();
    EXPECT_EQ(str(rect(r)), "1000,1000,2440,1720");
}

TEST_F(StepView, PercentZeroAndHundredChangeNothing)
{
    // A negative percentage is turned down like 0 and 100, before an undo step is made.
    for (int percent : {0, 100, -50}) {
        EXPECT_FALSE(edResizePercentBy(view, r, percent)) << percent;
        EXPECT_EQ(str(rect(r)), "1000,1000,2440,1720") << percent;
        EXPECT_EQ(undoKind(), 0) << percent;
    }
    DialogDriver d({dlgSetPress(100, "100", IDOK)});
    command(757);
    EXPECT_EQ(d.stepsRun(), 1u);
    EXPECT_EQ(str(rect(r)), "1000,1000,2440,1720");
    EXPECT_FALSE(wsIsModified(view));
}

TEST_F(StepView, SameWidthInALeftAlignedColumnGoesByTheTops)
{
    wsSetSnapGrid(view, true, 16);
    // Lefts within twice the step of 90, heights 900 under the column's 1300.
    GmHandle g = group({{1030, 1500, 1750, 1800}, {1000, 1000, 2440, 1300}, {1000, 2000, 1300, 2300}});
    command(kEdCmdSameWidth);
    // The topmost member, second in child order, is the model with its width of 1440. The others
    // keep their left edges, so the first ends at 1030 + 1440 = 2470 and the group's rectangle
    // grows with it.
    EXPECT_EQ(members(g),
              (std::vector<std::string>{"1030,1500,2470,1800", "1000,1000,2440,1300", "1000,2000,2440,2300"}));
    EXPECT_EQ(undoKind(), kUdChange);
    EXPECT_EQ(str(rect(g)), "1000,1000,2470,2300");
    undo();
    g = current();
    EXPECT_EQ(members(g),
              (std::vector<std::string>{"1030,1500,1750,1800", "1000,1000,2440,1300", "1000,2000,1300,2300"}));
}

TEST_F(StepView, SameWidthOutsideAColumnGoesByTheLefts)
{
    wsSetSnapGrid(view, true, 16);
    // The lefts are too far apart for a column, so the leftmost member gives its width of 900.
    // Going by the tops would have picked the third member and a width of 200.
    GmHandle g = group({{3000, 1000, 3500, 1300}, {1000, 1200, 1900, 1500}, {2000, 900, 2200, 1200}});
    command(kEdCmdSameWidth);
    EXPECT_EQ(members(g),
              (std::vector<std::string>{"3000,1000,3900,1300", "1000,1200,1900,1500", "2000,900,2900,1200"}));
}

TEST_F(StepView, SameHeightByTopsAndSameSizeInReadingOrder)
{
    GmHandle g = group({{3000, 1000, 3500, 1300}, {1000, 1030, 1900, 1630}, {500, 2000, 700, 2100}});
    command(kEdCmdSameHeight);
    // Height goes by the plain top: 1000 comes before 1030, so the first member's 300 is used and
    // the second shrinks to 1330.
    EXPECT_EQ(members(g),
              (std::vector<std::string>{"3000,1000,3500,1300", "1000,1030,1900,1330", "500,2000,700,2300"}));
    selSwitchTo(view, nullptr);
    g = group({{3000, 1000, 3500, 1300}, {1000, 1030, 1900, 1630}, {500, 2000, 700, 2100}}, kObtChain);
    command(kEdCmdSameSize);
    // Tops 1000 and 1030 are one row, read from the left: the second member
    // comes first.
    EXPECT_EQ(members(g),
              (std::vector<std::string>{"3000,1000,3900,1600", "1000,1030,1900,1630", "500,2000,1400,2600"}));
}

TEST_F(StepView, MatchSizeWantsAGroupOrChain)
{
    for (int cmd : {362, 363, 364}) {
        boxes.clear();
        command(cmd);
        // The selection is the single rectangle from SetUp, which has no members to match, so each
        // command stops at the message.
        ASSERT_EQ(boxes.realBoxes(), 1u) << cmd;
        EXPECT_EQ(boxes.last().text, "Must select a group or chain object") << cmd;
        // The type also carries the button bits, so the mask leaves just the icon to compare.
        EXPECT_EQ(boxes.last().type & MB_ICONMASK, static_cast<unsigned>(MB_ICONINFORMATION)) << cmd;
    }
    EXPECT_EQ(str(rect(r)), "1000,1000,2440,1720");
}
