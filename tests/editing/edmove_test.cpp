// Moving the selection by commands: the nudges by the snap step (eight of
// them with Shift's commands), refusals of locked objects and of nudges
// without a selection or outside selection mode, snapping to the page's
// inner rectangle and to the grid, and command 770's signed words.
#include "tests/editing/seltest_util.h"
#include "editing/edmove.h"
#include "model/pg.h"

namespace {
struct MoveView : SelView {
    GmHandle r = nullptr;
    void SetUp() override
    {
        SelView::SetUp();
        r = add(1000, 1000, 1440, 720);
        selSwitchTo(view, r);
        settle();
    }
};
}  // namespace

TEST_F(MoveView, NudgesMoveByTheSnapStep)
{
    wsSetSnapGrid(view, true, 16);
    const struct {
        int cmd;
        int32_t dx, dy;
    } cases[] = {{760, 90, 0},    {761, -90, 0},   {762, 0, -90},  {763, 0, 90},   {764, 90, -90},
                 {765, -90, -90}, {766, -90, 90},  {767, 90, 90},  {830, 720, 0},  {831, -720, 0},
                 {832, 0, -720},  {833, 0, 720}};
    for (const auto& c : cases) {
        const PageRect before = rect(r);
        command(c.cmd);
        const PageRect after = rect(r);
        EXPECT_EQ(after.left - before.left, c.dx) << c.cmd;
        EXPECT_EQ(after.top - before.top, c.dy) << c.cmd;
        EXPECT_EQ(undoKind(), kUdMove) << c.cmd;
    }
    // Without snapping the step is one pixel.
    wsSetSnapGrid(view, false, 16);
    const PageRect before = rect(r);
    command(760);
    EXPECT_EQ(rect(r).left - before.left, 15);
    EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(MoveView, LockedNoSelectionAndOtherModesAreRefused)
{
    obSetFlags(r, kObfLock, true);
    for (int cmd : {760, 833, 431, 438}) {
        boxes.clear();
        command(cmd);
        ASSERT_EQ(boxes.realBoxes(), 1u) << cmd;
        EXPECT_EQ(boxes.last().text, "The object is locked and can not be changed") << cmd;
    }
    EXPECT_EQ(str(rect(r)), "1000,1000,2440,1720");
    obSetFlags(r, kObfLock, false);
    boxes.clear();
    edCommand(view, nullptr, 760, 0);
    EXPECT_EQ(boxes.beeps(), 1u);
    wsSetModeWord(view, 5);
    edCommand(view, r, 761, 0);
    wsSetModeWord(view, 2);
    EXPECT_EQ(boxes.beeps(), 2u);
    EXPECT_EQ(boxes.realBoxes(), 0u);
    EXPECT_EQ(str(rect(r)), "1000,1000,2440,1720");
}

TEST_F(MoveView, SnapToThePageLessItsMargins)
{
    const PageRect margins = {360, 360, 360, 360};
    pgSetRes(wsGetCurPage(view), kPgResMargins, &margins, sizeof margins);
    PageRect area;
    ASSERT_TRUE(pgGetInnerRect(wsGetCurPage(view), &area));
    ASSERT_EQ(area.left, 360);
    command(431);
    EXPECT_EQ(rect(r).left, 360);
    EXPECT_EQ(rect(r).top, 1000);
    EXPECT_EQ(undoKind(), kUdMove);
    command(435);
    const PageRect c = rect(r);
    EXPECT_EQ((c.left + c.right) / 2, (area.left + area.right) / 2);
    EXPECT_EQ((c.top + c.bottom) / 2, (area.top + area.bottom) / 2);
}

TEST_F(MoveView, SnapToGridPutsTheCornerOnIt)
{
    wsSetSnapGrid(view, true, 16);
    command(438);
    EXPECT_EQ(str(rect(r)), "990,990,2430,1710");
    EXPECT_EQ(undoKind(), kUdMove);
    // On the grid already: nothing moves and no step is recorded.
    udClear(view);
    command(438);
    EXPECT_EQ(str(rect(r)), "990,990,2430,1710");
    EXPECT_EQ(undoKind(), 0);
}

TEST_F(MoveView, TheTypedMoveReadsSignedWords)
{
    command(770, MAKELPARAM(0, 65526));
    EXPECT_EQ(str(rect(r)), "1000,990,2440,1710");
    command(770, MAKELPARAM(720, 0));
    EXPECT_EQ(str(rect(r)), "1720,990,3160,1710");
    EXPECT_EQ(undoKind(), kUdMove);
    undo();
    EXPECT_EQ(str(rect(r)), "1000,990,2440,1710");
}
