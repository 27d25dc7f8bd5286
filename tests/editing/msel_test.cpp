// Multiple-selection mode (4): clicks toggle objects and their marks, a
// double click finishes, Align Left against the leftmost extent and its
// undo, merging text objects in reading order and its undo, and the
// refusal of a merge with other objects listed.
#include "tests/editing/seltest_util.h"
#include "editing/edmake.h"
#include "richtext/txtext.h"

namespace {
// Drives the multiple-selection mode with mouse clicks and menu commands, and reads back the
// listed objects, their rectangles, the page's pixels and the undo kind. The fixture has the view
// in kMsMode before a test body starts, so a click on an object lists it or takes it off the list.
// Objects go on the page first, are then clicked at a point inside them, and a command then works
// on the list.
struct MultiView : SelView {
    void SetUp() override
    {
        SelView::SetUp();
        msEnterMode(view);
        settle();
        ASSERT_EQ(wsGetMode(view), kMsMode);
    }
    GmHandle text(int32_t left, int32_t top, const char* s)
    {
        const PagePoint corners[2] = {{left, top}, {left + 1440, top + 300}};
        GmHandle t = edMakeObj(nullptr, kObtText, corners, 2);
        t = txSetText(view, t, s, kTxKindPlain);
        wsAppendObj(view, t);
        return t;
    }
    // The plain text comes in a block of its own, which is freed here once the inner scope has
    // ended the lock. strnlen stops at the block's size, so a text without a terminating zero is
    // not read past its end.
    std::string textOf(GmHandle h)
    {
        GmHandle t = txGetPlainText(h);
        std::string out;
        {
            GmLock<char> p(t);
            if (p) out.assign(p.get(), strnlen(p.get(), gmSize(t)));
        }
        gmFree(t);
        return out;
    }
};
}  // namespace

TEST_F(MultiView, AClickTogglesTheObjectAndItsMarks)
{
    GmHandle a = add(1440, 1440, 1440, 720);
    settle();
    const std::vector<uint32_t> before = pixels();
    click(px(2000, 1800));
    EXPECT_EQ(msCount(), 1);
    EXPECT_TRUE(msHas(a));
    const std::vector<uint32_t> marked = pixels();
    EXPECT_NE(marked, before);
    click(px(2000, 1800));
    EXPECT_EQ(msCount(), 0);
    EXPECT_EQ(pixels(), before);
    EXPECT_EQ(wsGetMode(view), kMsMode);
}

TEST_F(MultiView, ADoubleClickWithNothingListedSelectsNothing)
{
    add(1440, 1440, 1440, 720);
    doubleClick(px(7200, 7200));
    EXPECT_EQ(wsGetMode(view), 2);
    EXPECT_EQ(current(), nullptr);
    EXPECT_EQ(undoKind(), 0);
}

TEST_F(MultiView, AlignLeftPutsTheLeftEdgesOnTheLeftmostExtent)
{
    GmHandle a = add(1440, 1440, 1440, 720);
    GmHandle b = add(2880, 2880, 720, 720);
    for (GmHandle h : {a, b}) {
        GmLock<ObjRec> r(h);
        // The line reaches half its width beyond the rectangle, so a's extent starts at 1440 - 40
        // / 2 = 1420, the value both left edges must take.
        r->lineWidth = 40;
    }
    click(px(2000, 1800));
    click(px(3240, 3240));
    ASSERT_EQ(msCount(), 2);
    command(420);
    EXPECT_EQ(rect(a).left, 1420);
    EXPECT_EQ(rect(b).left, 1420);
    EXPECT_EQ(rect(b).top, 2880);
    EXPECT_EQ(undoKind(), kUdPart);
    undo();
    EXPECT_EQ(rect(a).left, 1440);
    EXPECT_EQ(rect(b).left, 2880);
    // Outside mode 4 the thin command does nothing.
    doubleClick(px(9000, 9000));
    ASSERT_EQ(wsGetMode(view), 2);
    selSwitchTo(view, a);
    command(421);
    EXPECT_EQ(rect(a).left, 1440);
}

TEST_F(MultiView, ThreeTextsInTwoRowsMergeLeftFirstAndUndoFreesTheMerged)
{
    // Stands 40 units higher than the left text, so an order by top alone would begin with "two";
    // the two must count as one row.
    GmHandle right = text(4320, 1400, "two");
    GmHandle left = text(1440, 1440, "one");
    GmHandle below = text(1440, 2880, "three");
    const std::vector<GmHandle> before = top();
    LeakCheck leaks;
    // The clicks go right, left, below, so the merged order cannot come from the order of listing.
    for (GmHandle h : {right, left, below}) {
        const PageRect r = rect(h);
        click(px((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    }
    ASSERT_EQ(msCount(), 3);
    command(499);
    EXPECT_EQ(wsGetMode(view), 2);
    GmHandle merged = current();
    ASSERT_NE(merged, nullptr);
    // Hard returns read as line breaks in the plain text.
    EXPECT_EQ(textOf(merged), "one\r\ntwo\r\nthree");
    EXPECT_EQ(top(), (std::vector<GmHandle>{merged}));
    EXPECT_EQ(undoKind(), kUdMergeText);
    EXPECT_EQ(undo(), left);
    EXPECT_EQ(top(), before);
    EXPECT_EQ(leaks.delta(), 0);
}

TEST_F(MultiView, AMergeWithAnotherObjectListedIsRefused)
{
    GmHandle t = text(1440, 1440, "one");
    GmHandle r = add(4320, 1440, 720, 720);
    click(px(2000, 1500));
    click(px(4680, 1800));
    ASSERT_EQ(msCount(), 2);
    command(499);
    ASSERT_EQ(boxes.realBoxes(), 1u);
    EXPECT_EQ(boxes.last().text, "Must be all text object in order to merge.");
    // The refusal changes neither the page list nor the mode.
    EXPECT_EQ(top(), (std::vector<GmHandle>{t, r}));
    EXPECT_EQ(wsGetMode(view), kMsMode);
}
