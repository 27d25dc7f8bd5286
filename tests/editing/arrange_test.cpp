// Arrangement of group members (stacks, grids, circles), the Align Objects
// commands on texts, locked objects and groups with their undo, Even Space,
// the Object Layout Manager and Object Search, on a real page view in
// selection mode.
#include "tests/editing/seltest_util.h"
#include <algorithm>
#include <cstring>
#include <random>
#include "editing/edalign.h"
#include "editing/edcmds.h"
#include "editing/edmake.h"
#include "editing/grparrange.h"
#include "editing/objlayout.h"
#include "editing/objsearch.h"
#include "model/frm.h"
#include "model/obj.h"
#include "richtext/txattr.h"
#include "richtext/txtext.h"
#include "tests/model/pfiletest_util.h"
#include "tests/support/dlgdriver.h"
#include "workspace/cmdfilews.h"
#include "workspace/wspage.h"

namespace {
// Builds objects on the page of the view and reads back their places, so that the tests can
// compare exact page units, 1440 to the inch. Many tests pass through chainOf, because the
// arranging functions work on the members of a chain or group and not on loose objects.
struct Arrange : SelView {
    // A rectangle without a line, so its extents are its rectangle.
    GmHandle box(int32_t left, int32_t top, int32_t w, int32_t h)
    {
        GmHandle o = add(left, top, w, h);
        GmLock<ObjRec> r(o);
        r->lineWidth = 0;
        return o;
    }
    // The objects gathered in a chain, selected.
    GmHandle chainOf(const std::vector<GmHandle>& objs)
    {
        // Clearing first keeps objects of an earlier gathering out of this chain. The new chain is
        // then selected, so that tests can either pass its handle or send a command that acts on
        // the selection.
        msClear();
        for (GmHandle h : objs) msToggle(h);
        GmHandle chain = msMakeChain(view);
        selSelectObj(view, chain);
        settle();
        return chain;
    }
    PagePoint topLeft(GmHandle h)
    {
        const PageRect r = rect(h);
        return {r.left, r.top};
    }
    PagePoint centre(GmHandle h)
    {
        PagePoint c = {0, 0};
        obGetCenter(h, &c);
        return c;
    }
    GmHandle text(int32_t left, int32_t top, const char* s)
    {
        const PagePoint corners[2] = {{left, top}, {left + 1440, top + 300}};
        GmHandle t = edMakeObj(nullptr, kObtText, corners, 2);
        // The handle that txSetText returns replaces the one from edMakeObj, so the object is
        // appended to the page only after this call.
        t = txSetText(view, t, s, kTxKindPlain);
        wsAppendObj(view, t);
        return t;
    }
    // Gives 0 when the format can not be locked. The unlock belongs inside the branch, since only
    // a successful lock may be released.
    uint16_t alignOf(GmHandle t)
    {
        uint16_t a = 0;
        if (TxFormat* f = txLockFormat(t)) {
            a = f->align;
            gmUnlock(t);
        }
        return a;
    }
    UndoStep step()
    {
        // Zeroed first, so that the fields hold defined values even if the call fills in nothing.
        UndoStep s = {};
        wsGetUndoStep(view, &s);
        return s;
    }
};

}  // namespace

TEST_F(Arrange, AVerticalStackWithGapZeroPutsEachTopOnTheBottomBefore)
{
    // Made in the order a, b, c, but c lies above b. The expected places therefore show that the
    // stack goes by position and not by the order of making or selecting.
    GmHandle a = box(1440, 1440, 1440, 720);
    GmHandle b = box(4320, 3600, 720, 360);
    GmHandle c = box(2880, 2400, 1000, 500);
    GmHandle chain = chainOf({a, b, c});
    EXPECT_TRUE(grpStackVertical(chain, 0));
    // By their tops: a, c, b; the lefts stay.
    EXPECT_EQ(str(rect(a)), "1440,1440,2880,2160");
    // c starts at the bottom of a, 1440 + 720 = 2160, and ends at 2660, where b starts. The
    // chain's own rectangle has to shrink with them, to a bottom of 3020.
    EXPECT_EQ(str(rect(c)), "2880,2160,3880,2660");
    EXPECT_EQ(str(rect(b)), "4320,2660,5040,3020");
    EXPECT_EQ(str(rect(chain)), "1440,1440,5040,3020");
    // Already stacked: nothing moves.
    EXPECT_FALSE(grpStackVertical(chain, 0));
    // The horizontal stack goes by left edges: a ends at 2880, so with the gap of 100 c starts at
    // 2980 and ends at 3980, and b starts at 4080.
    EXPECT_TRUE(grpStackHorizontal(chain, 100));
    EXPECT_EQ(rect(c).left, 2980);
    EXPECT_EQ(rect(b).left, 4080);
}

TEST_F(Arrange, ACircleOfFourStartsAtItsAngleAndCutsTowardsZero)
{
    // Start angles are in tenths of a degree and the members follow counterclockwise, a quarter
    // turn apart for four. Page y grows downwards, so a place above the centre has the smaller y.
    const struct {
        int32_t radius, start;
        PagePoint first, second, third, fourth;
    } cases[] = {
        // 90 degrees: the highest straight above the centre, then left, below, right.
        {1000, 900, {6000, 5000}, {5000, 6000}, {6000, 7000}, {7000, 6000}},
        // 45 degrees: 1001 x 0.7071 = 707.8, cut to 707 either way.
        {1001, 450, {6707, 5293}, {5293, 5293}, {5293, 6707}, {6707, 6707}},
        // 0 degrees: the highest right of the centre, the second above it.
        {1000, 0, {7000, 6000}, {6000, 5000}, {5000, 6000}, {6000, 7000}},
    };
    for (const auto& c : cases) {
        // The tops 1440, 1600, 2000 and 2400 rise with the index, so m[0] is the highest and takes
        // the start angle. All four are the same size, and the centres are compared, because the
        // centres are what lie on the circle.
        GmHandle m[4] = {box(1440, 1440, 400, 400), box(2880, 1600, 400, 400), box(1440, 2000, 400, 400),
                         box(2880, 2400, 400, 400)};
        GmHandle chain = chainOf({m[0], m[1], m[2], m[3]});
        const PagePoint at = {6000, 6000};
        EXPECT_TRUE(grpCircle(chain, &at, c.radius, c.start));
        EXPECT_EQ(centre(m[0]), c.first) << c.start;
        // In the 45 degree case the offset to the left is -707.8. Cut towards zero it gives 6000 -
        // 707 = 5293, where rounding down would give 5292.
        EXPECT_EQ(centre(m[1]), c.second) << c.start;
        EXPECT_EQ(centre(m[2]), c.third) << c.start;
        EXPECT_EQ(centre(m[3]), c.fourth) << c.start;
        // A radius of 0 is refused and reported as no change.
        EXPECT_FALSE(grpCircle(chain, &at, 0, c.start));
        // The selection is dropped before the objects it refers to are deleted. The page is
        // emptied so that each case starts with its own four boxes.
        selClearCurrent(view);
        for (GmHandle h : top()) wsDeleteObj(view, h);
    }
}

TEST_F(Arrange, AGridOfFiveTwoPerRowFillsThreeRows)
{
    std::vector<GmHandle> m;
    // The left edges fall from 5440 to 1440 while the tops rise from 1440 to 2240, so the order by
    // left edge is the reverse of the order of making.
    for (int i = 0; i < 5; ++i) m.push_back(box(1440 + 1000 * (4 - i), 1440 + 200 * i, 500, 300));
    GmHandle chain = chainOf(m);
    ASSERT_EQ(str(rect(chain)), "1440,1440,5940,2540");
    // The 1000 and 600 are steps from corner to corner, not gaps between the boxes: the second
    // column starts at 1440 + 1000 = 2440 although the boxes are 500 wide. The grid begins at the
    // chain's top left corner, and the third row lies at 1440 + 2 * 600 = 2640.
    EXPECT_TRUE(grpGrid(chain, 2, 0, 1000, 600));
    // By their left edges: m4, m3, m2, m1, m0.
    EXPECT_EQ(topLeft(m[4]), (PagePoint{1440, 1440}));
    EXPECT_EQ(topLeft(m[3]), (PagePoint{2440, 1440}));
    EXPECT_EQ(topLeft(m[2]), (PagePoint{1440, 2040}));
    EXPECT_EQ(topLeft(m[1]), (PagePoint{2440, 2040}));
    EXPECT_EQ(topLeft(m[0]), (PagePoint{1440, 2640}));
    EXPECT_EQ(grpCountMembers(chain), 5);
    // Neither count: nothing moves.
    EXPECT_FALSE(grpGrid(chain, 0, 0, 1000, 600));
    // Columns of two, by left edges then tops: m4, m2, m0, m3, m1.
    EXPECT_TRUE(grpGrid(chain, 0, 2, 1000, 600));
    // This pass sorts the places left by the first grid, not the original ones. m4 and m2 fill the
    // first column, m0 and m3 the second, and m1 starts the third at 1440 + 2 * 1000 = 3440.
    EXPECT_EQ(topLeft(m[0]), (PagePoint{2440, 1440}));
    EXPECT_EQ(topLeft(m[1]), (PagePoint{3440, 1440}));
    EXPECT_EQ(topLeft(m[3]), (PagePoint{2440, 2040}));
}

TEST_F(Arrange, AlignTopOnAHorizontalTextChangesNothingAndAlignLeftClearsJustify)
{
    GmHandle t = text(1440, 1440, "words");
    // Starts at 0x106. Command 422 must leave that value and record no undo step, while 420 drops
    // the bits 0x100 and 0x2 and keeps 0x4.
    ASSERT_TRUE(txSetAlign(view, t, 0x104 | 0x2));
    selSelectObj(view, t);
    settle();
    EXPECT_EQ(edAlignCmd(view, t, 422, 0), 0);
    EXPECT_EQ(alignOf(t), 0x106);
    EXPECT_EQ(undoKind(), 0);
    EXPECT_EQ(edAlignCmd(view, t, 420, 0), 1);
    EXPECT_EQ(alignOf(t), 0x4);
    EXPECT_EQ(undoKind(), kUdChange);
    EXPECT_TRUE(wsIsModified(view));
}

TEST_F(Arrange, ALockedObjectIsRefusedWith889)
{
    GmHandle a = box(1440, 1440, 720, 720);
    GmHandle b = box(2880, 2880, 720, 720);
    GmHandle chain = chainOf({a, b});
    {
        // The flag is set on the chain itself, not on its members, and the inner block ends the
        // record lock before the command runs.
        GmLock<ObjRec> r(chain);
        r->flags |= kObfLock;
    }
    EXPECT_EQ(edAlignCmd(view, chain, 420, 0), 0);
    ASSERT_EQ(boxes.realBoxes(), 1u);
    EXPECT_EQ(boxes.last().text, "The object is locked and can not be changed");
    // The unlocked member has not moved either, so the refusal comes before the arranging starts.
    EXPECT_EQ(rect(b).left, 2880);
}

TEST_F(Arrange, AlignLeftOnAGroupAndUndoPutsTheMembersBack)
{
    GmHandle a = box(1440, 1440, 1440, 720);
    GmHandle b = box(3600, 2880, 720, 720);
    GmHandle c = box(2400, 4320, 500, 500);
    GmHandle chain = chainOf({a, b, c});
    command(kEdCmdGroup);
    // The command puts a group in place of the chain, so the handle to work with from here on is
    // the current selection.
    GmHandle group = current();
    ASSERT_EQ(obGetType(group), kObtGroup);
    command(420);
    for (GmHandle h : {a, b, c}) EXPECT_EQ(rect(h).left, 1440);
    EXPECT_EQ(rect(b).top, 2880);
    // The step names the group and is of the part kind. Its undo moves the members back in place,
    // which is why a, b and c and the selected group are still valid handles below.
    const UndoStep s = step();
    EXPECT_EQ(s.kind, kUdPart);
    EXPECT_EQ(s.arg, kUdPartArrange);
    EXPECT_EQ(s.obj, group);
    undo();
    EXPECT_EQ(str(rect(a)), "1440,1440,2880,2160");
    EXPECT_EQ(str(rect(b)), "3600,2880,4320,3600");
    EXPECT_EQ(str(rect(c)), "2400,4320,2900,4820");
    EXPECT_EQ(str(rect(group)), "1440,1440,4320,4820");
    EXPECT_EQ(current(), group);
    (void)chain;
}

TEST_F(Arrange, Command781StacksWithTheGapOfTheHighWord)
{
    GmHandle a = box(1440, 1440, 1440, 720);
    GmHandle b = box(1440, 4320, 720, 720);
    GmHandle chain = chainOf({a, b});
    command(kEdCmdStackV, MAKELPARAM(0, 100));
    // a ends at 1440 + 720 = 2160, and the gap of 100 puts b at 2260.
    EXPECT_EQ(rect(b).top, 2260);
    EXPECT_EQ(undoKind(), kUdPart);
    // 783 and 784 are refused and record nothing.
    udClear(view);
    for (int id : {783, 784}) {
        EXPECT_EQ(edAlignMembers(view, chain, id, 0), 0);
        EXPECT_EQ(undoKind(), 0);
    }
    // This command is accepted, so it returns 1 and records a step, unlike the two refused ones.
    EXPECT_EQ(edAlignMembers(view, chain, kEdCmdArrangeNone, 0), 1);
    EXPECT_EQ(undoKind(), kUdPart);
    // Members of anything but a group or chain: a beep.
    EXPECT_EQ(edAlignMembers(view, a, 420, 0), 0);
    EXPECT_EQ(boxes.beeps(), 1u);
}

TEST_F(Arrange, EvenSpaceXOnAChainOfThreeSpreadsTheRemainderLeft)
{
    // Widths 1000, 500, 700 over 0 .. 5001 wide: free 2801, gaps 1400, one left over.
    GmHandle a = box(1440, 1440, 1000, 300);
    GmHandle b = box(4000, 2000, 500, 300);
    GmHandle c = box(5741, 1600, 700, 300);
    // Gathered as c, a, b to show that the spacing follows the left edges.
    GmHandle chain = chainOf({c, a, b});
    command(kEdCmdEvenSpaceX);
    EXPECT_EQ(rect(a).left, 1440);
    // b goes to 2440 + 1400 = 3840 and ends at 4340, so c goes to 5740. The one unit left over is
    // not handed out: c moves left by 1, and the chain's right edge goes from 6441 to 6440.
    EXPECT_EQ(rect(b).left, 3840);
    EXPECT_EQ(rect(c).left, 5740);
    EXPECT_EQ(rect(b).top, 2000);
    EXPECT_EQ(undoKind(), kUdChange);
    EXPECT_EQ(rect(chain).right, 6440);
    EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(Arrange, EvenSpaceRefusesOtherObjectsAndLeavesTwoMembers)
{
    GmHandle a = box(1440, 1440, 1000, 300);
    GmHandle b = box(4000, 2000, 500, 300);
    // With two members there is no inner one to move, so both commands do nothing, without a
    // message or an undo step. An object that is neither group nor chain does get the message.
    chainOf({a, b});
    command(kEdCmdEvenSpaceX);
    command(kEdCmdEvenSpaceY);
    EXPECT_EQ(rect(b).left, 4000);
    EXPECT_EQ(undoKind(), 0);
    EXPECT_EQ(boxes.count(), 0u);
    selSwitchTo(view, a);
    command(kEdCmdEvenSpaceX);
    ASSERT_EQ(boxes.realBoxes(), 1u);
    EXPECT_EQ(boxes.last().text, "Must select a group or chain object");
}

TEST_F(Arrange, LayoutGridXYOfSevenInThreeColumnsPreviewsThreeThreeOne)
{
    std::vector<GmHandle> m;
    for (int i = 0; i < 7; ++i) m.push_back(box(1440 + 600 * i, 1440 + 100 * i, 400, 300));
    GmHandle chain = chainOf(m);
    std::vector<PagePoint> seen;
    DialogDriver d({DlgStep()
                        .selectText(kLayKind, "Grid -XY")
                        .set(kLayHorz, "0.5")
                        .set(kLayVert, "0.25")
                        .set(kLayColumns, "3")
                        .command(kLayColumns, EN_KILLFOCUS)
                        .run([&](HWND) {
                            for (GmHandle h : m) seen.push_back(topLeft(h));
                        })
                        .press(IDOK)});
    EXPECT_EQ(edLayoutManager(view, chain), 1);
    ASSERT_EQ(seen.size(), 7u);
    // 0.5 inch is 720 page units and 0.25 inch is 360. As in grpGrid they are steps from corner to
    // corner: the columns start at 1440, 2160 and 2880, the rows at 1440, 1800 and 2160.
    const std::vector<PagePoint> expected = {{1440, 1440}, {2160, 1440}, {2880, 1440}, {1440, 1800},
                                             {2160, 1800}, {2880, 1800}, {1440, 2160}};
    EXPECT_EQ(seen, expected);
    // The before snapshot shows the dialog after the step's settings and just ahead of its button
    // press, so it reflects the grid that was chosen.
    const DlgSnapshot& s = d.seen(0).before;
    EXPECT_EQ(s.caption, "Object Layout Manager");
    EXPECT_TRUE(s.at(kLayColumns).enabled);
    EXPECT_FALSE(s.at(kLayRows).enabled);
    EXPECT_FALSE(s.at(kLayAngle).enabled);
    const UndoStep st = step();
    EXPECT_EQ(st.kind, kUdPart);
    EXPECT_EQ(st.arg, kUdPartArrange);
    EXPECT_TRUE(wsIsModified(view));
    undo();
    // The last box was made at 1440 + 6 * 600 across and 1440 + 6 * 100 down. Undo goes back to
    // that and not to some preview.
    EXPECT_EQ(topLeft(m[6]), (PagePoint{1440 + 3600, 2040}));
}

TEST_F(Arrange, LayoutStartsAtFlowDownAndCircularFillsHalfTheSmallerSide)
{
    GmHandle a = box(1440, 1440, 720, 720);
    GmHandle b = box(4320, 2880, 720, 720);
    GmHandle chain = chainOf({a, b});
    // The chain is 3600 x 2160 page units: half the height is 0.75 inch.
    DialogDriver d({DlgStep().selectText(kLayKind, "Circular").press(IDCANCEL)});
    EXPECT_EQ(edLayoutManager(view, chain), 0);
    const DlgSnapshot& s = d.seen(0).before;
    // For a circle the horizontal field holds the radius. The smaller side is 2160, and half of
    // it, 1080 page units, is 0.75 inch.
    EXPECT_EQ(s.text(kLayHorz), "0.75");
    EXPECT_EQ(s.text(kLayValueLabel), "Radius");
    EXPECT_TRUE(s.at(kLayAngle).enabled);
    EXPECT_FALSE(s.at(kLayVert).enabled);
    // Cancel after the preview: back to the snapshot, no step.
    EXPECT_EQ(str(rect(a)), "1440,1440,2160,2160");
    EXPECT_EQ(str(rect(b)), "4320,2880,5040,3600");
    EXPECT_EQ(undoKind(), 0);
    // The second dialog shows that the Circular choice of the cancelled one does not carry over.
    DialogDriver start({dlgPress(IDCANCEL)});
    edLayoutManager(view, chain);
    const DlgSnapshot& first = start.seen(0).before;
    EXPECT_EQ(first.text(kLayKind), "Flow Down");
    EXPECT_EQ(first.text(kLayHorz), "0.000");
    EXPECT_EQ(first.text(kLayColumns), "0");
    EXPECT_TRUE(first.at(kLayVert).enabled);
    EXPECT_FALSE(first.at(kLayHorz).enabled);
    EXPECT_EQ(first.text(kLayValueLabel), "Spacing");
}

TEST_F(Arrange, LayoutRefusesANonNumberAndCancelAfterPreviewsRestores)
{
    GmHandle a = box(1440, 1440, 720, 720);
    GmHandle b = box(4320, 2880, 720, 720);
    GmHandle chain = chainOf({a, b});
    HWND focused = nullptr;
    std::string beforeOk, afterOk;
    // All three steps run in one dialog: the first two preview different layouts, the refused OK
    // leaves the dialog open, and the third step looks at it and cancels.
    DialogDriver d({DlgStep().selectText(kLayKind, "Flow Right").set(kLayHorz, "1").command(kLayHorz, EN_KILLFOCUS),
                    DlgStep()
                        .selectText(kLayKind, "Circular")
                        .run([&](HWND) { beforeOk = str(rect(a)) + " " + str(rect(b)); })
                        .set(kLayHorz, "x")
                        .press(IDOK),
                    DlgStep()
                        .run([&](HWND dlg) {
                            // The handle serves only as a flag: it is not null when the field with
                            // the wrong text has the focus again.
                            focused = GetFocus() == GetDlgItem(dlg, kLayHorz) ? dlg : nullptr;
                            afterOk = str(rect(a)) + " " + str(rect(b));
                        })
                        .press(IDCANCEL)});
    EXPECT_EQ(edLayoutManager(view, chain), 0);
    ASSERT_EQ(d.stepsRun(), 3u);
    ASSERT_GE(boxes.realBoxes(), 1u);
    EXPECT_EQ(boxes.last().text, "Must enter a number");
    EXPECT_NE(focused, nullptr);
    // The refused value moved nothing.
    EXPECT_EQ(afterOk, beforeOk);
    // Makes sure that the preview had really moved the boxes; otherwise the comparison above would
    // hold without proving anything.
    EXPECT_NE(beforeOk, "1440,1440,2160,2160 4320,2880,5040,3600");
    EXPECT_TRUE(d.seen(1).after.open);
    // Cancel goes back to the places from before the dialog opened, past both previews.
    EXPECT_EQ(str(rect(a)), "1440,1440,2160,2160");
    EXPECT_EQ(str(rect(b)), "4320,2880,5040,3600");
    EXPECT_EQ(undoKind(), 0);
}

TEST_F(Arrange, LayoutFlowRightPreviewsAtOnce)
{
    GmHandle a = box(1440, 1440, 720, 720);
    GmHandle b = box(4320, 2880, 720, 720);
    GmHandle chain = chainOf({a, b});
    int32_t left = 0;
    DialogDriver d({DlgStep()
                        .selectText(kLayKind, "Flow Right")
                        .set(kLayHorz, "1")
                        .command(kLayHorz, EN_KILLFOCUS)
                        .run([&](HWND) { left = rect(b).left; })
                        .press(IDCANCEL)});
    edLayoutManager(view, chain);
    // Here the value is a gap between edges: a ends at 2160, and 1 inch adds 1440. It has to be
    // read while the dialog is open, since Cancel puts b back at 4320.
    EXPECT_EQ(left, 2160 + 1440);
    EXPECT_EQ(rect(b).left, 4320);
}

TEST_F(Arrange, LayoutOnARectangleIsRefused)
{
    GmHandle a = box(1440, 1440, 720, 720);
    selSelectObj(view, a);
    // No dialog driver is set up, as the refusal has to come before the dialog opens.
    EXPECT_EQ(edLayoutManager(view, a), 0);
    ASSERT_EQ(boxes.realBoxes(), 1u);
    EXPECT_EQ(boxes.last().text, "To use the object layout command, you must select a group or chain object.");
}

TEST_F(Arrange, ObjectSearchWithNothingNamedSaysSoAndOpensNoDialog)
{
    box(1440, 1440, 720, 720);
    // The driver stands ready only to prove that no dialog came: its step count stays 0.
    DialogDriver d({dlgPress(IDCANCEL)});
    command(732);
    EXPECT_EQ(d.stepsRun(), 0u);
    ASSERT_EQ(boxes.realBoxes(), 1u);
    EXPECT_EQ(boxes.last().text, "No objects have been named.  Can not do search");
}

TEST_F(Arrange, ObjectSearchTurnsToThePageAndSelectsTheObject)
{
    GmHandle one = box(1440, 1440, 720, 720);
    char name[32] = "Box1";
    obSetName(one, name);
    frmAddPage(wsGetForm(view), pageWith({newRect("Box2", 1000)}));
    DialogDriver d({DlgStep().selectText(kOidxList, "Box2").press(IDOK)});
    command(732);
    ASSERT_EQ(d.stepsRun(), 1u);
    EXPECT_EQ(d.seen(0).before.caption, "Object Search");
    // The list covers the whole form, so Box2 appears although it is on the second page and the
    // view still shows the first.
    EXPECT_EQ(d.seen(0).before.items(kOidxList), (std::vector<std::string>{"Box1", "Box2"}));
    EXPECT_EQ(wsGetCurPageIndex(view), 1);
    ASSERT_NE(current(), nullptr);
    char chosen[32] = "";
    obGetName(current(), chosen);
    EXPECT_STREQ(chosen, "Box2");
    // Cancel stays.
    DialogDriver cancel({dlgPress(IDCANCEL)});
    // The 7 is an arbitrary start value that shows whether a cancelled search writes to the page.
    int16_t page = 7;
    EXPECT_FALSE(objSearchDlg(view, &page, name));
    EXPECT_EQ(page, 7);
    wsSwitchPage(view, 0);
}

TEST(ObjIndex, NamesAndPagesComeFromTheLinesAndDamageReadsNoFurther)
{
    // Builds an index block: the total size in 4 bytes, the kind and the count in 2 bytes each,
    // then the lines with their closing zero, which the total includes. The caller frees the
    // block.
    auto block = [](int16_t count, const std::string& lines) {
        const int32_t total = static_cast<int32_t>(8 + lines.size() + 1);
        GmHandle h = gmReAlloc(nullptr, total);
        GmLock<char> p(h);
        const int16_t kind = 203;
        memcpy(p.get(), &total, 4);
        memcpy(p.get() + 4, &kind, 2);
        memcpy(p.get() + 6, &count, 2);
        memcpy(p.get() + 8, lines.c_str(), lines.size() + 1);
        return h;
    };
    GmHandle index = block(3, "Box1\t    0\nBox2\t    1\nLast\t    4\n");
    EXPECT_EQ(objIndexNames(index), (std::vector<std::string>{"Box1", "Box2", "Last"}));
    // The name is found regardless of case, and a name that is not in the list gives -1.
    EXPECT_EQ(objIndexPage(index, "box2"), 1);
    EXPECT_EQ(objIndexPage(index, "Last"), 4);
    EXPECT_EQ(objIndexPage(index, "None"), -1);
    gmFree(index);
    // The count ends the list; so does an empty line.
    index = block(1, "Box1\t    0\nBox2\t    1\n");
    EXPECT_EQ(objIndexNames(index), (std::vector<std::string>{"Box1"}));
    gmFree(index);
    // The count promises five lines, but reading stops at the empty one, so Box2 is not reached.
    index = block(5, "Box1\t    0\n\nBox2\t    1\n");
    EXPECT_EQ(objIndexNames(index), (std::vector<std::string>{"Box1"}));
    gmFree(index);
    // A line without a page number finds nothing.
    index = block(1, "Box1\tx\n");
    EXPECT_EQ(objIndexPage(index, "Box1"), -1);
    gmFree(index);
    EXPECT_TRUE(objIndexNames(nullptr).empty());
}

TEST(ObjIndex, DamagedBlocksOfAnySizeAreReadWithinThemselves)
{
    // The fixed seed gives the same blocks in every run, so a failing round can be repeated.
    std::mt19937 rng(118);
    LeakCheck leaks;
    for (int round = 0; round < 300; ++round) {
        // Sizes run from 0 to 63, so some blocks are shorter than the 8 bytes of the header. For 0
        // a single byte is allocated and left unwritten.
        const int32_t n = static_cast<int32_t>(rng() % 64);
        GmHandle h = gmReAlloc(nullptr, n ? n : 1);
        {
            GmLock<unsigned char> p(h);
            // About three bytes in four are a, b or c, which makes runs that can pass for names;
            // the rest are random and may be zeros, tabs or line ends.
            for (int32_t i = 0; i < n; ++i) p.get()[i] = static_cast<unsigned char>(rng() % 4 ? 'a' + rng() % 3 : rng());
        }
        const std::vector<std::string> names = objIndexNames(h);
        for (const std::string& s : names) EXPECT_LE(s.size(), static_cast<size_t>(n));
        // The result does not matter with random contents; the lookup only has to return without
        // reading beyond the block.
        objIndexPage(h, "a");
        gmFree(h);
    }
}

TEST_F(Arrange, EvenSpaceInMultipleSelectionMakesTheChainFirst)
{
    GmHandle a = box(1440, 1440, 1000, 300);
    GmHandle b = box(2640, 2000, 500, 300);
    GmHandle c = box(5741, 1600, 700, 300);
    msEnterMode(view);
    settle();
    for (GmHandle h : {a, b, c}) msToggle(h);
    // No chain exists yet: the command gathers the toggled objects into one, returns to selection
    // mode and then spaces them. Width and free space are as in the test with a ready chain, so b
    // and c land on the same 3840 and 5740.
    command(kEdCmdEvenSpaceX);
    EXPECT_EQ(wsGetMode(view), kSelMode);
    GmHandle chain = current();
    ASSERT_EQ(obGetType(chain), kObtChain);
    EXPECT_EQ(grpCountMembers(chain), 3);
    EXPECT_EQ(rect(b).left, 3840);
    EXPECT_EQ(rect(c).left, 5740);
    EXPECT_EQ(undoKind(), kUdChange);
    // Undo puts the chain's copy back with the members where they were.
    GmHandle back = undo();
    ASSERT_NE(back, nullptr);
    std::vector<int32_t> lefts;
    // This step brings back a copy, so the members are read from the returned chain and not
    // through a, b and c. The lefts are sorted because the order of the members is not what is
    // tested.
    for (GmHandle m = obGetFirstChild(back); m; m = obGetNextSibling(m)) lefts.push_back(rect(m).left);
    std::sort(lefts.begin(), lefts.end());
    EXPECT_EQ(lefts, (std::vector<int32_t>{1440, 2640, 5741}));
}

TEST_F(Arrange, LayoutResetAndSpinStepsWorkOnThePreview)
{
    GmHandle a = box(1440, 1440, 720, 720);
    GmHandle b = box(4320, 2880, 720, 720);
    GmHandle chain = chainOf({a, b});
    std::string spun, reset;
    DialogDriver d({DlgStep()
                        .selectText(kLayKind, "Flow Down")
                        // Up from 0.00 by 0.2 inch: b 288 page units under a.
                        .scroll(kLayVertSpin, SB_LINEUP)
                        .run([&](HWND) { spun = str(rect(b)); })
                        .press(kLayReset),
                    DlgStep().run([&](HWND) { reset = str(rect(b)); }).press(IDOK)});
    EXPECT_EQ(edLayoutManager(view, chain), 1);
    EXPECT_EQ(d.seen(0).before.text(kLayVert), "0.20");
    // a ends at 2160, so b starts at 2160 + 288 = 2448 and keeps its height of 720.
    EXPECT_EQ(spun, "4320,2448,5040,3168");
    // Reset moves the boxes back while the dialog stays open; the second step reads them before
    // pressing OK.
    EXPECT_EQ(reset, "4320,2880,5040,3600");
    // OK applies the field again: the step keeps the snapshot.
    EXPECT_EQ(rect(b).top, 2448);
    EXPECT_EQ(undoKind(), kUdPart);
    undo();
    EXPECT_EQ(rect(b).top, 2880);
}
