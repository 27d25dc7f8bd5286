// Dragging handles: a box's edges follow the handle, a rotated rectangle
// becomes a polygon first, a rotated text scales from its corners only, a
// drag to zero width is refused, and a line end dropped on the other end
// has the line deleted (and Undo bring it back).
#include "tests/editing/seltest_util.h"
#include "editing/edhandle.h"
#include "editing/edmake.h"
#include "model/obxform.h"
#include "richtext/txtext.h"

TEST_F(SelView, ACornerDragResizesTheBox)
{
    GmHandle r = add(1440, 1440, 1440, 720);
    click(px(2000, 1800));
    ASSERT_EQ(current(), r);
    ASSERT_EQ(hover(px(2880, 2160)), 2);
    drag(px(2880, 2160), shifted(px(2880, 2160), 48, 24));
    EXPECT_EQ(str(rect(r)), "1440,1440,3600,2520");
    EXPECT_EQ(undoKind(), kUdChange);
    EXPECT_TRUE(wsIsModified(view));
    GmHandle back = undo();
    EXPECT_EQ(str(rect(back)), "1440,1440,2880,2160");
}

TEST_F(SelView, ARotatedRectangleBecomesAPolygonFirst)
{
    GmHandle r = add(2880, 2880, 1440, 720, kObtRectangle, 300);
    click(px(3600, 3240));
    ASSERT_EQ(current(), r);
    ASSERT_EQ(hover(px(4320, 3240)), 6);
    drag(px(4320, 3240), shifted(px(4320, 3240), 30, 0));
    EXPECT_EQ(obGetType(r), kObtPolygon);
    {
        GmLock<ObjRec> rec(r);
        int16_t n = 0;
        ASSERT_NE(obPointList(rec.get(), &n), nullptr);
        EXPECT_EQ(n, 4);
        EXPECT_EQ(rec->rotation, 0);
    }
    EXPECT_EQ(undoKind(), kUdChange);
}

TEST_F(SelView, ARotatedTextResizesFromItsCornersOnly)
{
    const PagePoint corners[2] = {{2880, 2880}, {5760, 3600}};
    GmHandle t = edMakeObj(nullptr, kObtText, corners, 2);
    ASSERT_NE(t, nullptr);
    t = txSetText(view, t, "corner", kTxKindPlain);
    PagePoint c = {0, 0};
    obGetCenter(t, &c);
    obRotateTree(t, c, 300);
    wsAppendObj(view, t);
    const PageRect before = rect(t);
    click(px((before.left + before.right) / 2, (before.top + before.bottom) / 2));
    ASSERT_EQ(current(), t);
    EXPECT_EQ(edHandlesOf(t).style, kHsCorners);
    // The middle handles do nothing: the pointer there is over the object.
    for (PagePoint m : {PagePoint{before.right, (before.top + before.bottom) / 2},
                        PagePoint{(before.left + before.right) / 2, before.bottom}})
        EXPECT_EQ(hover(px(m.x, m.y)), kHoverNone);
    // A corner reshapes it (the rectangle it is fitted to scales about the
    // opposite corner by the smaller ratio).
    ASSERT_EQ(hover(px(before.right, before.bottom)), 2);
    const int32_t w = before.right - before.left, h = before.bottom - before.top;
    drag(px(before.right, before.bottom), px(before.right + w, before.bottom + h / 4));
    EXPECT_NE(str(rect(t)), str(before));
    EXPECT_EQ(undoKind(), kUdChange);
    EXPECT_EQ(current(), t);
}

TEST_F(SelView, AResizeToZeroWidthIsRefused)
{
    GmHandle r = add(1440, 1440, 1440, 720);
    click(px(2000, 1800));
    ASSERT_EQ(hover(px(2880, 1800)), 6);
    drag(px(2880, 1800), px(1440, 1800));
    ASSERT_EQ(boxes.realBoxes(), 1u);
    EXPECT_EQ(boxes.last().text,
              "You have reduced the oject size to zero, which is not allowed.  The resize action is ignored.");
    EXPECT_EQ(str(rect(r)), "1440,1440,2880,2160");
    EXPECT_EQ(undoKind(), 0);
    EXPECT_EQ(current(), r);
}

TEST_F(SelView, ALineEndDroppedOnTheOtherDeletesTheLine)
{
    GmHandle a = add(6000, 6000, 720, 720);
    GmHandle line = addLine(kObtLine, {1440, 1440}, {2880, 2880});
    click(px(2160, 2160));
    ASSERT_EQ(current(), line);
    ASSERT_EQ(hover(px(2880, 2880)), 1);
    // The end follows first: a move that keeps the line.
    drag(px(2880, 2880), px(2880, 4320));
    EXPECT_EQ(str(rect(line)), "1440,1440,2880,4320");
    EXPECT_EQ(undoKind(), kUdChange);
    ASSERT_EQ(hover(px(2880, 4320)), 1);
    moveTo(px(2880, 4320));
    progtest::postPress(view, px(2880, 4320));
    progtest::postDragRest(view, px(2880, 4320), px(1440, 1440));
    // The loop runs at the press; the Delete it posts stays queued.
    MSG m;
    while (PeekMessageA(&m, view, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) DispatchMessageA(&m);
    ASSERT_EQ(boxes.realBoxes(), 1u);
    EXPECT_EQ(boxes.last().text, "The object will be deleted because of the 0 size.\nTo restore, please select Undo.");
    EXPECT_EQ(undoKind(), 0);
    std::vector<MSG> commands;
    while (PeekMessageA(&m, view, WM_COMMAND, WM_COMMAND, PM_REMOVE)) commands.push_back(m);
    bool deletePosted = false;
    for (const MSG& c : commands) {
        deletePosted = deletePosted || LOWORD(c.wParam) == 205;
        PostMessageA(view, c.message, c.wParam, c.lParam);
    }
    EXPECT_TRUE(deletePosted);
    settle();
    EXPECT_EQ(top(), std::vector<GmHandle>{a});
    EXPECT_EQ(current(), nullptr);
    GmHandle back = undo();
    ASSERT_EQ(top().size(), 2u);
    EXPECT_EQ(obGetType(top()[1]), kObtLine);
    EXPECT_EQ(str(rect(top()[1])), "1440,1440,2880,4320");
    (void)back;
}
