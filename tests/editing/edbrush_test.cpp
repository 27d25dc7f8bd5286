// The brush line tool on a real page view: strokes drawn by posted drags,
// the switch to edit mode, stepping, deleting and resizing segments, the
// popup's texts, the width and profile settings, and the end of the tool.
#include "tests/editing/seltest_util.h"
#include <cstring>
#include "editing/eddraw.h"
#include "editing/edbrush.h"
#include "graphics/grbrush.h"

namespace {
struct BrushTool : SelView {
    GmHandle start()
    {
        EXPECT_EQ(1, edChooseTool(view, 1356, kObtBrushLine));
        settle();
        EXPECT_EQ(kBlnToolMode, wsGetMode(view));
        return blnToolObject();
    }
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
    EXPECT_EQ(1, s->pointCount % 3);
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

    send(205);
    EXPECT_EQ(3, blnSegCount(obj));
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
    blnSelectSegment(view, obj, 0);
    EXPECT_TRUE(blnApplyWidthText(view, "12"));
    EXPECT_EQ(240, blnGetWidthSetting());
    blnApplyProfile(view, 5);
    BrushLineSegment* s = blnLockSegment(obj, 0);
    ASSERT_NE(nullptr, s);
    EXPECT_EQ(240, s->width);
    EXPECT_EQ(5, s->profileKind);
    gmUnlock(obj);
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

TEST_F(BrushTool, TheEditCommandReentersWithTheObject)
{
    GmHandle obj = start();
    stroke(1500);
    send(kBlnCmdDone);
    EXPECT_NE(kBlnToolMode, wsGetMode(view));
    EXPECT_EQ(obj, current());
    command(401);
    EXPECT_EQ(kBlnToolMode, wsGetMode(view));
    EXPECT_EQ(kBlnStateEdit, blnToolState());
    EXPECT_EQ(obj, blnToolObject());
}
}  // namespace
