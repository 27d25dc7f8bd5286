// The brush line tool on a real page view: strokes drawn by posted drags,
// the switch to edit mode, stepping, deleting and resizing segments, the
// popup's texts, the width and profile settings, and the end of the tool.
#include "tests/editing/seltest_util.h"
#include <cstring>
#include "editing/eddraw.h"
#include "editing/edbrush.h"
#include "graphics/grbrush.h"

namespace {
// The fixture drives the tool through window messages to the view. A test calls start(), draws in
// create mode, then sends kBlnCmdToggle to reach edit mode, where commands work on the current
// segment.
struct BrushTool : SelView {
    // The checks here are EXPECTs, which do not stop the test, so a caller that goes on to use the
    // handle has to check it itself.
    GmHandle start()
    {
        EXPECT_EQ(1, edChooseTool(view, 1356, kObtBrushLine));
        settle();
        EXPECT_EQ(kBlnToolMode, wsGetMode(view));
        return blnToolObject();
    }
    // Each stroke runs 3000 right and 600 down in page units, so strokes started 1800 apart, as at
    // 1200 and 3000, do not overlap.
    void stroke(int32_t y)
    {
        drag(px(1500, y), px(4500, y + 600));
    }
    void send(int cmd, LPARAM lp = 0)
    {
        SendMessageA(view, WM_COMMAND, static_cast<WPARAM>(cmd), lp);
        settle();
    }
    void TearDown() override
    {
        // A test may already have left the mode. If not, it is ended here, so that the base
        // teardown runs with no tool active.
        if (wsGetMode(view) == kBlnToolMode) {
            SendMessageA(view, kWsMsgEndMode, 0, 0);
            settle();
        }
        SelView::TearDown();
    }
};

TEST_F(BrushTool, ADragCapturesAStroke)
{
    const size_t before = top().size();
    GmHandle obj = start();
    ASSERT_NE(nullptr, obj);
    // Choosing the tool puts an object on the page at once, before the first stroke.
    EXPECT_EQ(before + 1, top().size());
    EXPECT_EQ(kBlnStateCreate, blnToolState());
    EXPECT_EQ(98, header(obj).length);
    stroke(1500);
    ASSERT_EQ(1, blnSegCount(obj));
    BrushLineSegment* s = blnLockSegment(obj, 0);
    ASSERT_NE(nullptr, s);
    EXPECT_EQ(17, s->samples);
    EXPECT_EQ(200, s->width);
    EXPECT_EQ(3, s->profileKind);
    EXPECT_GE(s->pointCount, 4);
    // The points form a chain of Bezier pieces: one starting point, then three for each piece,
    // giving 4, 7, 10 and so on.
    EXPECT_EQ(1, s->pointCount % 3);
    // The lock is released through the object's handle, and s must not be used after this.
    gmUnlock(obj);
    ObjRec r = header(obj);
    EXPECT_NEAR(3000, r.cx, 120);
    EXPECT_NEAR(1800, r.cy, 120);
}

TEST_F(BrushTool, EditModeNeedsAStroke)
{
    start();
    send(kBlnCmdToggle);
    ASSERT_EQ(1u, boxes.boxes().size());
    EXPECT_EQ("You must draw lines first before you can switch to edit mode", boxes.last().text);
    EXPECT_EQ(kBlnStateCreate, blnToolState());
    HMENU m = blnMakePopup();
    char text[40] = "";
    GetMenuStringA(m, 0, text, sizeof text, MF_BYPOSITION);
    // The popup's first item names the mode the toggle would lead to, not the present one.
    EXPECT_STREQ("Edit Mode", text);
    GetMenuStringA(m, 1, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ("&Done", text);
    DestroyMenu(m);
}

TEST_F(BrushTool, StepsWrapAndDeleteNeedsACurrentSegment)
{
    GmHandle obj = start();
    stroke(1200);
    stroke(3000);
    stroke(4800);
    ASSERT_EQ(3, blnSegCount(obj));
    send(kBlnCmdToggle);
    EXPECT_EQ(kBlnStateEdit, blnToolState());
    HMENU m = blnMakePopup();
    char text[40] = "";
    GetMenuStringA(m, 0, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ("Create Mode", text);
    DestroyMenu(m);

    // Nothing is current yet, so the delete command 205 must leave all three segments.
    send(205);
    EXPECT_EQ(3, blnSegCount(obj));
    // Each row gives a command, the segment it starts from and the one expected. Command 408 steps
    // back and wraps from 0 to 2, 409 steps forward and wraps from 2 to 0, and from -1 both go to
    // segment 0.
    struct Step {
        int cmd;
        int32_t from, to;
    } steps[] = {{408, -1, 0}, {408, 0, 2}, {409, 2, 0}, {409, 0, 1}, {409, -1, 0}, {408, 1, 0}};
    for (const Step& s : steps) {
        blnSetCurSeg(obj, s.from);
        send(s.cmd);
        EXPECT_EQ(s.to, blnGetCurSeg(obj)) << s.cmd << " from " << s.from;
    }
    int a = 0, b = 0;
    blnQuerySegSelected(view, &a, &b);
    EXPECT_EQ(0, a);
    // The last step left segment 0 current, so b is 1. After the delete below none is current and
    // b is 0.
    EXPECT_EQ(1, b);
    blnSetCurSeg(obj, 1);
    send(205);
    EXPECT_EQ(2, blnSegCount(obj));
    EXPECT_EQ(-1, blnGetCurSeg(obj));
    blnQuerySegSelected(view, &a, &b);
    EXPECT_EQ(0, b);
}

TEST_F(BrushTool, SizeWithNoneCurrentGrowsTheWholeObject)
{
    GmHandle obj = start();
    stroke(1500);
    send(kBlnCmdToggle);
    ObjRec before = header(obj);
    int32_t sx = 0, sy = 0;
    wsGetSnapStep(view, &sx, &sy);
    // With a zero step the expected width would equal the old one, and the test would pass without
    // any resize.
    ASSERT_GT(sx, 0);
    send(751);
    ObjRec after = header(obj);
    EXPECT_NEAR(before.width + 2 * sx, after.width, 2);
    EXPECT_NEAR(before.height, after.height, 2);
}

TEST_F(BrushTool, WidthAndProfileChangeTheCurrentSegment)
{
    GmHandle obj = start();
    stroke(1500);
    EXPECT_FALSE(blnApplyWidthText(view, "abc"));
    EXPECT_FALSE(blnApplyWidthText(view, "0"));
    EXPECT_FALSE(blnApplyWidthText(view, "-3"));
    EXPECT_EQ(200, blnGetWidthSetting());
    send(kBlnCmdToggle);
    // Only a current segment takes the new values, so it is selected first. The typed number is
    // multiplied by 20: 12 becomes 240.
    blnSelectSegment(view, obj, 0);
    EXPECT_TRUE(blnApplyWidthText(view, "12"));
    EXPECT_EQ(240, blnGetWidthSetting());
    blnApplyProfile(view, 5);
    BrushLineSegment* s = blnLockSegment(obj, 0);
    ASSERT_NE(nullptr, s);
    EXPECT_EQ(240, s->width);
    EXPECT_EQ(5, s->profileKind);
    gmUnlock(obj);
    // The settings outlast the tool, and other tests expect the width 200 and profile 3 at their
    // start.
    blnApplyWidthText(view, "10");
    blnApplyProfile(view, 3);
}

TEST_F(BrushTool, ADoubleClickEndsTheToolAndDropsAnEmptyBrushLine)
{
    const size_t before = top().size();
    start();
    EXPECT_EQ(before + 1, top().size());
    doubleClick(px(3000, 3000));
    settle();
    EXPECT_NE(kBlnToolMode, wsGetMode(view));
    EXPECT_EQ(before, top().size());
}

// Segment points are stored relative to the object's centre. An edit can move that centre, so
// points from before and after are compared in page coordinates. The result is empty when the
// segment cannot be locked.
std::vector<PagePoint> pagePoints(GmHandle obj, int32_t i)
{
    std::vector<PagePoint> v;
    BrushLineSegment* s = blnLockSegment(obj, i);
    if (!s) return v;
    ObjRec r = header(obj);
    for (int32_t k = 0; k < s->pointCount; ++k) v.push_back({blnSegPoints(s)[k].x + r.cx, blnSegPoints(s)[k].y + r.cy});
    gmUnlock(obj);
    return v;
}

TEST_F(BrushTool, AnEndHandleDragStretchesAndTurnsTheSegment)
{
    GmHandle obj = start();
    stroke(1500);
    send(kBlnCmdToggle);
    blnSelectSegment(view, obj, 0);
    std::vector<PagePoint> before = pagePoints(obj, 0);
    ASSERT_GE(before.size(), 4u);
    const PagePoint first = before.front(), last = before.back();
    drag(px(first.x, first.y), px(first.x, first.y + 1500));
    std::vector<PagePoint> after = pagePoints(obj, 0);
    ASSERT_EQ(before.size(), after.size());
    // The end opposite the dragged one has to stay put, so it gets a much tighter tolerance than
    // the dragged end.
    EXPECT_NEAR(last.x, after.back().x, 2);
    EXPECT_NEAR(last.y, after.back().y, 2);
    EXPECT_NEAR(first.x, after.front().x, 16);
    EXPECT_NEAR(first.y + 1500, after.front().y, 16);
    EXPECT_EQ(1, undoKind());
}

TEST_F(BrushTool, ARightDragOnAHandleTurnsTheSegment)
{
    GmHandle obj = start();
    stroke(1500);
    send(kBlnCmdToggle);
    blnSelectSegment(view, obj, 0);
    std::vector<PagePoint> before = pagePoints(obj, 0);
    const PagePoint first = before.front();
    moveTo(px(first.x, first.y));
    progtest::postDrag(view, px(first.x, first.y), px(first.x, first.y + 1200), progtest::Button::Right, 0);
    settle();
    std::vector<PagePoint> after = pagePoints(obj, 0);
    ASSERT_EQ(before.size(), after.size());
    EXPECT_TRUE(after.front().x != first.x || after.front().y != first.y);
    EXPECT_EQ(1, undoKind());
}

TEST_F(BrushTool, EscEndsTheCaptureKeepingTheStrokeSoFar)
{
    GmHandle obj = start();
    moveTo(px(1500, 1500));
    progtest::postPress(view, px(1500, 1500), progtest::Button::Left, 0);
    progtest::postMoves(view, px(1500, 1500), px(4500, 2400), progtest::Button::Left, 0);
    // No button release is posted, so the capture is still on when Escape arrives. Posting the key
    // keeps it behind the moves in the queue; a sent key would overtake them.
    PostMessageA(view, WM_KEYDOWN, VK_ESCAPE, 0);
    settle();
    EXPECT_NE(view, GetCapture());
    EXPECT_EQ(1, blnSegCount(obj));
    EXPECT_EQ(kBlnToolMode, wsGetMode(view));
}

TEST_F(BrushTool, MoveCommandsMoveOnlyACurrentSegment)
{
    GmHandle obj = start();
    stroke(1500);
    send(kBlnCmdToggle);
    int32_t sx = 0, sy = 0;
    wsGetSnapStep(view, &sx, &sy);
    ObjRec before = header(obj);
    send(760);
    EXPECT_EQ(before.cx, header(obj).cx);
    blnSelectSegment(view, obj, 0);
    send(760);
    // The segment is the object's only one, so its move shows in the object's centre. Command 760
    // moves it right by one step, 763 down by one.
    EXPECT_EQ(before.cx + sx, header(obj).cx);
    send(763);
    EXPECT_EQ(before.cy + sy, header(obj).cy);
}

TEST_F(BrushTool, TheCurrentStrokeShowsItsEndHandles)
{
    GmHandle obj = start();
    stroke(1500);
    PagePoint ends[2];
    {
        std::vector<PagePoint> v = pagePoints(obj, 0);
        ends[0] = v.front();
        ends[1] = v.back();
    }
    HDC dc = GetDC(view);
    // In create mode no handles are shown.
    InvalidateRect(view, nullptr, TRUE);
    settle();
    for (PagePoint e : ends) {
        POINT c = px(e.x, e.y);
        // The probe lies two pixels up and left of the end, inside the area a handle would cover.
        // It must be white now and black once the segment is selected in edit mode.
        EXPECT_EQ(RGB(255, 255, 255), GetPixel(dc, c.x - 2, c.y - 2));
    }
    send(kBlnCmdToggle);
    blnSelectSegment(view, obj, 0);
    InvalidateRect(view, nullptr, TRUE);
    settle();
    for (PagePoint e : ends) {
        // Off the stroke, whose profile narrows to nothing at its ends.
        POINT c = px(e.x, e.y);
        EXPECT_EQ(RGB(0, 0, 0), GetPixel(dc, c.x - 2, c.y - 2));
        EXPECT_EQ(RGB(0, 0, 0), GetPixel(dc, c.x + 2, c.y - 2));
    }
    POINT off = px(ends[0].x - 600, ends[0].y - 600);
    EXPECT_EQ(RGB(255, 255, 255), GetPixel(dc, off.x, off.y));
    ReleaseDC(view, dc);
}

TEST_F(BrushTool, TheEditCommandReentersWithTheObject)
{
    GmHandle obj = start();
    stroke(1500);
    send(kBlnCmdDone);
    EXPECT_NE(kBlnToolMode, wsGetMode(view));
    // The finished object stays selected, which is how command 401 finds it and reopens it in edit
    // mode instead of adding a new one.
    EXPECT_EQ(obj, current());
    command(401);
    EXPECT_EQ(kBlnToolMode, wsGetMode(view));
    EXPECT_EQ(kBlnStateEdit, blnToolState());
    EXPECT_EQ(obj, blnToolObject());
}
}  // namespace
