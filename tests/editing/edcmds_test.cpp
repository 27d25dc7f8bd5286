// The Edit and Modify menu commands on a real page view in selection mode:
// display flags, order, group and ungroup, flip, clone, composite, delete
// and cut, go to, select all, the object information dialogs, the
// edit-object command by type, the in-place text edit and the form
// password. Beeps and message boxes are recorded.
#include <gtest/gtest.h>
#include "tests/editing/seltest_util.h"
#include "tests/support/cliplock.h"
#include "tests/support/dlgdriver.h"
#include "editing/clipfmt.h"
#include "editing/edclipcmd.h"
#include "editing/edcmds.h"
#include "editing/edobjinfo.h"
#include "editing/grddlg.h"
#include "editing/kinddata.h"
#include "foundation/valdlg.h"
#include "editor/txanywnd.h"
#include "editor/txedit.h"
#include "graphics/grarrow.h"
#include "graphics/grgroup.h"
#include "model/frm.h"
#include "model/pg.h"
#include "workspace/wsmode.h"
#include "workspace/wspage.h"
#include "workspace/wstxhooks.h"

namespace {
// Runs the edit commands on real objects of a page view and checks the page's object order, flags,
// selection, undo step, modified state and recorded message boxes. Most tests put three rectangles
// on the page, select one or gather two in a chain, send a command and then read the state back.
// The object list runs from back to front, so a vector such as {c, a, b} means that b is topmost.
// Tests that loop over cases empty the undo steps, the selection and the page after each round,
// and tests that need the clipboard hold a lock on it.
const char kLocked[] = "Can not %s the object because the object is either locked or in a non-editable layer";

// Fills the verb into the refusal text, so a test names only the action, such as "edit" or "flip
// left-right".
std::string lockedText(const char* verb)
{
    char text[200];
    snprintf(text, sizeof text, kLocked, verb);
    return text;
}

uint32_t flagsOf(GmHandle h)
{
    GmLock<ObjRec> r(h);
    // An object that can't be locked reads as having no flags.
    return r ? r->flags : 0;
}

std::string objNameOf(GmHandle h)
{
    // Starts out empty, so an object without a name gives "" and not leftover bytes.
    char n[32] = "";
    obGetName(h, n);
    return n;
}

struct EdCmds : SelView {
    void SetUp() override
    {
        // The page view hosts text edits as the design program's does.
        wsRegisterEditorHooks();
        SelView::SetUp();
    }
    // Three rectangles side by side, a (backmost), b, c (topmost).
    GmHandle a = nullptr, b = nullptr, c = nullptr;
    // The rectangles start at 1440, 3600 and 5760 and are 1440 wide, so there are 720 units
    // between neighbours.
    void three()
    {
        a = add(1440, 1440, 1440, 720);
        b = add(3600, 1440, 1440, 720);
        c = add(5760, 1440, 1440, 720);
    }
    void select(GmHandle h)
    {
        selSelectObj(view, h);
        settle();
    }
    // a and b gathered in a chain, selected.
    GmHandle chainOfTwo()
    {
        // The multiple selection is emptied first, so members toggled earlier can't end up in this
        // chain.
        msClear();
        msToggle(a);
        msToggle(b);
        GmHandle chain = msMakeChain(view);
        select(chain);
        return chain;
    }
    GmHandle text(const char* s)
    {
        // The length includes the closing zero byte. The block stays the caller's and is freed
        // once the text object has been made from it.
        GmHandle block = gmFromBytes(s, static_cast<int32_t>(strlen(s) + 1));
        GmHandle t = clipMakeTextObj(view, block, kClipTextPlain);
        gmFree(block);
        // A failed text object comes back as null without being appended, so callers check the
        // result before they use it.
        if (t) wsAppendObj(view, t);
        return t;
    }
};

TEST_F(EdCmds, EachDisplayFlagCommandSetsThenClearsItsBitOnTheWholeTree)
{
    struct Case {
        int id;
        uint32_t bit;
    };
    // The bits don't follow the order of the ids: 417 stands for 0x10 but 418 for 0x4, and 742 for
    // 0x200 but 743 for 0x100.
    const Case cases[] = {{416, 0x8}, {417, 0x10}, {418, 0x4}, {419, 0x80}, {740, 0x20}, {742, 0x200}, {743, 0x100}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.id);
        three();
        GmHandle chain = chainOfTwo();
        command(kEdCmdGroup);
        ASSERT_EQ(kObtGroup, obGetType(chain));
        // One member has the bit already: the group's own (clear) bit
        // decides, so every member ends with it.
        obSetFlags(b, k.bit, true);
        command(k.id);
        EXPECT_EQ(kUdChange, undoKind());
        EXPECT_EQ(k.bit, flagsOf(chain) & k.bit);
        EXPECT_EQ(k.bit, flagsOf(a) & k.bit);
        EXPECT_EQ(k.bit, flagsOf(b) & k.bit);
        command(k.id);
        EXPECT_EQ(0u, flagsOf(chain) & k.bit);
        EXPECT_EQ(0u, flagsOf(a) & k.bit);
        EXPECT_EQ(0u, flagsOf(b) & k.bit);
        EXPECT_TRUE(wsIsModified(view));
        // Each round builds its own objects, so the steps and the selection that refer to the old
        // ones go first and the page is emptied last.
        udClear(view);
        selSetCurrent(view, nullptr);
        wsFreeObjList(view, wsGetFirstObj(view));
    }
}

TEST_F(EdCmds, ShadowWithNothingSelectedTogglesTheDefaultFlagsOfNewObjects)
{
    uint32_t before = 0, after = 0;
    ASSERT_TRUE(wsGetPageProp(view, 45, &before));
    command(kEdCmdShadow);
    ASSERT_TRUE(wsGetPageProp(view, 45, &after));
    // The expected value flips only bit 0x8, so the check holds whether new objects have a shadow
    // by default or not. The second command has to bring back the starting value.
    EXPECT_EQ(before ^ 0x8u, after);
    command(kEdCmdShadow);
    ASSERT_TRUE(wsGetPageProp(view, 45, &after));
    EXPECT_EQ(before, after);
}

TEST_F(EdCmds, ShadowOnAChainWhoseMembersHaveItChangesNothingStored)
{
    three();
    for (GmHandle h : {a, b, c}) obSetFlags(h, kObfShadow, true);
    // Cleared after the setup, so a modified form below can only come from the commands under
    // test.
    wsClearModified(view);
    command(kEdCmdSelectAll);
    GmHandle chain = current();
    ASSERT_EQ(kObtChain, obGetType(chain));
    // The chain's own (clear) bit decides: every member keeps the shadow it
    // had, and the form is as it was.
    command(kEdCmdShadow);
    EXPECT_EQ(kObfShadow, flagsOf(chain) & kObfShadow);
    for (GmHandle h : {a, b, c}) EXPECT_EQ(kObfShadow, flagsOf(h) & kObfShadow);
    EXPECT_FALSE(wsIsModified(view));
    // Again: now every member loses it, which is a change.
    command(kEdCmdShadow);
    for (GmHandle h : {a, b, c}) EXPECT_EQ(0u, flagsOf(h) & kObfShadow);
    EXPECT_TRUE(wsIsModified(view));
}

TEST_F(EdCmds, ShadowOnOneObjectThatLacksItIsAChange)
{
    three();
    select(b);
    wsClearModified(view);
    command(kEdCmdShadow);
    EXPECT_EQ(kObfShadow, flagsOf(b) & kObfShadow);
    EXPECT_TRUE(wsIsModified(view));
}

TEST_F(EdCmds, SelectAllChainsEveryObjectAndLeavesTheFormUnchanged)
{
    three();
    wsClearModified(view);
    command(kEdCmdSelectAll);
    GmHandle chain = current();
    ASSERT_EQ(kObtChain, obGetType(chain));
    EXPECT_EQ(kSelMode, wsGetMode(view));
    EXPECT_EQ(3, obCountChildren(chain));
    EXPECT_FALSE(wsIsModified(view));
    // Select All again, then nothing selected: each time the chain goes
    // back into the page in the order it came from.
    command(kEdCmdSelectAll);
    EXPECT_EQ(kObtChain, obGetType(current()));
    EXPECT_FALSE(wsIsModified(view));
    selSetCurrent(view, nullptr);
    settle();
    // Since every object was in the chain, putting the members back gives the original order, and
    // the form counts as unchanged.
    EXPECT_EQ((std::vector<GmHandle>{a, b, c}), top());
    EXPECT_FALSE(wsIsModified(view));
}

TEST_F(EdCmds, AChainOfSomeObjectsLeavesThemOnTopWhichIsAChange)
{
    three();
    wsClearModified(view);
    chainOfTwo();
    selSetCurrent(view, nullptr);
    settle();
    // Only a and b were chained, and they return at the chain's place on top. That moves c from
    // the front to the back, so this time the form has changed.
    EXPECT_EQ((std::vector<GmHandle>{c, a, b}), top());
    EXPECT_TRUE(wsIsModified(view));
}

TEST_F(EdCmds, Command840DropsTheSelection)
{
    three();
    select(b);
    command(kEdCmdFlag400);
    EXPECT_EQ(0x400u, flagsOf(b) & 0x400);
    // This flag command also ends the selection, unlike the shadow command, which leaves its
    // object selected.
    EXPECT_EQ(nullptr, current());
}

TEST_F(EdCmds, OrderCommandsRecordTheirStepAndUndoPutsTheOrderBack)
{
    struct Case {
        int id;
        int pick;               // 0 a, 1 b, 2 c
        int16_t kind;
        // Holds indices into a, b, c: {2, 0, 1} means that c is now at the back, then a, with b on
        // top.
        std::vector<int> order;   // afterwards, back to front
    };
    const Case cases[] = {
        {kEdCmdToBack, 2, kUdOrder, {2, 0, 1}},   {kEdCmdToFront, 0, kUdOrder, {1, 2, 0}},
        {kEdCmdBackward, 2, kUdOrderStep, {0, 2, 1}}, {kEdCmdForward, 0, kUdOrderStep, {1, 0, 2}},
        // The first object sent backward stays; the step is recorded all the
        // same, and undoing it leaves the order alone too.
        {kEdCmdBackward, 0, kUdOrderStep, {0, 1, 2}}, {kEdCmdForward, 2, kUdOrderStep, {0, 1, 2}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.id);
        three();
        // The handles are new in every round, so the indices of the case are turned into handles
        // here.
        const GmHandle objs[] = {a, b, c};
        select(objs[k.pick]);
        command(k.id);
        // Moving to either end records kUdOrder, while moving by one place records kUdOrderStep.
        EXPECT_EQ(k.kind, undoKind());
        std::vector<GmHandle> want;
        for (int i : k.order) want.push_back(objs[i]);
        EXPECT_EQ(want, top());
        undo();
        EXPECT_EQ((std::vector<GmHandle>{a, b, c}), top());
        udClear(view);
        selSetCurrent(view, nullptr);
        wsFreeObjList(view, wsGetFirstObj(view));
    }
}

TEST_F(EdCmds, ByPositionSortsThePageAndUndoRestoresIt)
{
    // Added right to left: by position they come left to right.
    c = add(5760, 1440, 1440, 720);
    b = add(3600, 1440, 1440, 720);
    a = add(1440, 1440, 1440, 720);
    command(kEdCmdByPosition);
    EXPECT_EQ(kUdOrder, undoKind());
    EXPECT_EQ((std::vector<GmHandle>{a, b, c}), top());
    undo();
    // Undo returns to the order in which the objects were added, which is c, b, a here.
    EXPECT_EQ((std::vector<GmHandle>{c, b, a}), top());
}

TEST_F(EdCmds, GroupMakesALastingGroupAndUngroupGivesTheMembersBack)
{
    three();
    GmHandle chain = chainOfTwo();
    command(kEdCmdGroup);
    EXPECT_EQ(kObtGroup, obGetType(chain));
    // The chain turns into the group in place: the handle stays the same and remains selected.
    EXPECT_EQ(chain, current());
    EXPECT_EQ(kUdChange, undoKind());
    EXPECT_EQ((std::vector<GmHandle>{c, chain}), top());
    command(kEdCmdUngroup);
    EXPECT_EQ(nullptr, current());
    // The members take the group's place in the list, above c, and keep their order among
    // themselves.
    EXPECT_EQ((std::vector<GmHandle>{c, a, b}), top());
}

TEST_F(EdCmds, UngroupOfAChainOnlyEndsTheSelection)
{
    three();
    // Taken before the chain is made, so the last two checks would notice a shift from either
    // chaining or ungrouping.
    const PageRect ra = rect(a), rb = rect(b);
    chainOfTwo();
    command(kEdCmdUngroup);
    EXPECT_EQ(nullptr, current());
    // The chain's members come back where the chain lay (on top), unmoved.
    EXPECT_EQ((std::vector<GmHandle>{c, a, b}), top());
    EXPECT_EQ(str(ra), str(rect(a)));
    EXPECT_EQ(str(rb), str(rect(b)));
}

TEST_F(EdCmds, FlipMirrorsEditableShapesBeepsForACircleAndRefusesALockedObject)
{
    GmHandle circle = add(1440, 1440, 720, 720, kObtCircle);
    GmHandle line = addLine(kObtLine, {1440, 2880}, {2880, 3600});
    select(circle);
    command(kEdCmdFlipH);
    // A circle is turned down with a beep alone and no undo step, while the locked line further
    // down gets a message box.
    EXPECT_EQ(1u, boxes.beeps());
    EXPECT_EQ(0, undoKind());

    select(line);
    const PageRect before = rect(line);
    command(kEdCmdFlipV);
    EXPECT_EQ(kUdChange, undoKind());
    EXPECT_EQ(str(before), str(rect(line)));   // mirrored about its own centre

    obSetFlags(line, kObfLock, true);
    command(kEdCmdFlipH);
    ASSERT_EQ(1u, boxes.realBoxes());
    EXPECT_EQ(lockedText("flip left-right"), boxes.last().text);
}

TEST_F(EdCmds, CloneCopiesAreUnnamedAndUndoneTogether)
{
    a = add(1440, 1440, 720, 720);
    char name[] = "Original";
    ASSERT_NE(nullptr, obSetName(a, name));
    select(a);
    CmpData setup = {};
    setup.size = sizeof setup;
    setup.kind = 0;
    setup.count = 4;   // the object and three copies
    setup.stepX = 1440;
    setup.scaleX = setup.scaleY = 1.0f;
    // The count in the setup includes the original, so 4 gives 3 new objects.
    EXPECT_EQ(3, edCloneWith(view, a, setup));
    settle();
    const std::vector<GmHandle> page = top();
    ASSERT_EQ(4u, page.size());
    EXPECT_EQ(kUdClone, undoKind());
    for (size_t i = 1; i < page.size(); ++i) {
        EXPECT_EQ("", objNameOf(page[i]));
        // Each copy lies one step further right than the last: with a step of 1440 the left edges
        // are 2880, 4320 and 5760.
        EXPECT_EQ(1440 + 1440 * static_cast<int32_t>(i), rect(page[i]).left);
    }
    EXPECT_EQ("Original", objNameOf(a));
    undo();
    EXPECT_EQ((std::vector<GmHandle>{a}), top());
}

TEST_F(EdCmds, CloneOfMoreThanAHundredCopiesIsRefused)
{
    a = add(1440, 1440, 720, 720);
    CmpData setup = {};
    setup.kind = 2;
    // 11 by 10 makes 110 places, over a hundred even without the one the original takes. Nothing
    // may be created in part, so the page still holds just the original.
    setup.count = 11;
    setup.rows = 10;
    EXPECT_EQ(0, edCloneWith(view, a, setup));
    ASSERT_EQ(1u, boxes.count());
    EXPECT_EQ("Too many copies to create.  Please retry", boxes.last().text);
    EXPECT_EQ((std::vector<GmHandle>{a}), top());
}

TEST_F(EdCmds, CompositeRefusalsNameTheirReason)
{
    three();
    GmHandle report = add(1440, 4320, 2880, 1440, kObtReport);
    select(report);
    command(kEdCmdComposite);
    ASSERT_EQ(1u, boxes.count());
    EXPECT_EQ("Can not use a report table object to create a composite object", boxes.last().text);

    chainOfTwo();
    command(kEdCmdComposite);
    ASSERT_EQ(2u, boxes.count());
    EXPECT_EQ("Can not make composite object from chain object.  Must group it first", boxes.last().text);

    selSetCurrent(view, nullptr);
    select(c);
    // The mode word is changed only around the command and put back before the checks, so that
    // nothing later runs in the wrong mode.
    wsSetModeWord(view, 5);
    command(kEdCmdComposite);
    wsSetModeWord(view, kSelMode);
    ASSERT_EQ(3u, boxes.count());
    EXPECT_EQ("The command is effective only in select mode", boxes.last().text);
}

TEST_F(EdCmds, CommandsWithoutTheirSelectionOnlyBeep)
{
    three();
    const int ids[] = {kEdCmdCopy, kEdCmdDelete, kEdCmdCut, kEdCmdGroup, kEdCmdUngroup, kEdCmdToBack,
                       kEdCmdToFront, kEdCmdBackward, kEdCmdForward, kEdCmdFlipH, kEdCmdFlipV, kEdCmdClone};
    size_t beeps = 0;
    for (int id : ids) {
        SCOPED_TRACE(id);
        command(id);
        // Counts up by one for each command, so a command that stays silent or beeps twice fails
        // under its own id.
        EXPECT_EQ(++beeps, boxes.beeps());
        EXPECT_EQ((std::vector<GmHandle>{a, b, c}), top());
    }
    EXPECT_EQ(0u, boxes.realBoxes());
    // Group wants a chain: a plain object beeps too.
    select(a);
    command(kEdCmdGroup);
    EXPECT_EQ(beeps + 1, boxes.beeps());
}

TEST_F(EdCmds, DeleteRecordsItsStepAndCutCopiesFirst)
{
    // The clipboard is shared by all programs on the desktop, so the lock is held for the whole
    // test.
    ClipboardTestLock clipboardLock;
    ASSERT_TRUE(clipInit(nullptr));
    three();
    select(b);
    command(kEdCmdDelete);
    EXPECT_EQ(kUdDelete, undoKind());
    EXPECT_EQ((std::vector<GmHandle>{a, c}), top());
    EXPECT_EQ(nullptr, current());
    undo();
    EXPECT_EQ(3u, top().size());

    // Undo may bring the object back under another handle, so it is taken from its old place in
    // the list instead of from b.
    GmHandle back = top()[1];
    select(back);
    ASSERT_TRUE(testOpenClipboard(nullptr));
    // Emptied first, so the object format found after Cut must have been put there by that
    // command.
    EmptyClipboard();
    CloseClipboard();
    command(kEdCmdCut);
    EXPECT_EQ(kUdDelete, undoKind());
    EXPECT_EQ(2u, top().size());
    EXPECT_TRUE(IsClipboardFormatAvailable(clipObjFormat()));
    clipEmpty(view);
}

TEST_F(EdCmds, GoToWrapsAndSelectAllOfOneObjectSelectsIt)
{
    three();
    command(kEdCmdGoPrev);
    // With nothing selected, going back starts at the last object. From there Next wraps to the
    // first, and further down Previous wraps from the first to the last.
    EXPECT_EQ(c, current());
    command(kEdCmdGoNext);
    EXPECT_EQ(a, current());
    command(kEdCmdGoLast);
    EXPECT_EQ(c, current());
    command(kEdCmdGoFirst);
    EXPECT_EQ(a, current());
    command(kEdCmdGoPrev);
    EXPECT_EQ(c, current());

    wsFreeObjList(view, wsGetFirstObj(view));
    selClearCurrent(view);
    GmHandle only = add(1440, 1440, 720, 720);
    command(kEdCmdSelectAll);
    // A single object is selected as it is, without a chain around it.
    EXPECT_EQ(only, current());
}

TEST_F(EdCmds, InformationTextsAndFlagChecks)
{
    char text[64];
    // Each number has three decimals and is padded to six characters, so 1.0 gets one leading
    // blank, while 100.000 is longer and is written in full.
    edInfoPairText(1.0, 2.5, text, sizeof text);
    EXPECT_STREQ("( 1.000,  2.500)", text);
    edInfoPairText(-12.25, 100.0, text, sizeof text);
    EXPECT_STREQ("(-12.250, 100.000)", text);
    // Angles are held in tenths of a degree, so 455 reads as 45.5, padded to six characters.
    edInfoAngleText(455, text, sizeof text);
    EXPECT_STREQ("  45.5", text);
    const EdInfoChecks c = edInfoChecksOf(0x8 | 0x4 | 0x1000);
    EXPECT_TRUE(c.shadow);
    // Bit 0x4 means no printing, so the box shows the opposite of the bit.
    EXPECT_FALSE(c.print);
    EXPECT_FALSE(c.lock);
    // Every box on: print means the No Print bit is clear; other bits stay.
    EXPECT_EQ(0x1000u | 0x8 | 0x10 | 0x80 | 0x20, edInfoApplyChecks(0x1004, EdInfoChecks{true, true, true, true, true}));
}

TEST_F(EdCmds, InformationDialogWalksObjectsAndApplyWritesFlagsWithoutUndo)
{
    three();
    char name[] = "Middle";
    obSetName(b, name);
    select(b);
    // One dialog takes all three steps: Next moves from b to c, Apply stores the shadow on c, and
    // Cancel closes the dialog without taking back what was applied.
    DialogDriver driver({DlgStep().press(kOiNext), DlgStep().check(kOiShadow).press(kOiApply),
                         DlgStep().press(IDCANCEL)});
    edObjInfo(view, b, false);
    settle();
    ASSERT_EQ(3u, driver.stepsRun());
    EXPECT_EQ("Basic Object Property", driver.seen(0).before.caption);
    EXPECT_EQ("Middle", driver.seen(0).before.text(kOiName));
    EXPECT_EQ("   0.0", driver.seen(0).before.text(kOiAngle));
    EXPECT_TRUE(driver.seen(0).before.at(kOiNext).enabled);
    // The object lies directly on the page, so there is no parent to go to.
    EXPECT_FALSE(driver.seen(0).before.at(kOiParent).enabled);
    EXPECT_EQ("", driver.seen(1).before.text(kOiName));
    // The dialog ended on c: Apply wrote its flag, no undo step, c selected.
    EXPECT_EQ(0x8u, flagsOf(c) & 0x8);
    EXPECT_EQ(0, undoKind());
    EXPECT_EQ(c, current());
    EXPECT_TRUE(wsIsModified(view));
}

TEST_F(EdCmds, BasePropertyDialogHasNoNavigation)
{
    three();
    select(a);
    DialogDriver driver({DlgStep().press(IDCANCEL)});
    edObjInfo(view, a, true);
    settle();
    ASSERT_EQ(1u, driver.stepsRun());
    const DlgSnapshot& s = driver.seen(0).before;
    EXPECT_EQ("Base Property", s.caption);
    // The snapshot gives an empty class name for a control the dialog doesn't have, so this checks
    // that the buttons are absent and not merely disabled.
    for (int id : {kOiPrev, kOiNext, kOiParent, kOiChild, kOiSibling, kOiFirst, kOiLast, kOiApply})
        EXPECT_EQ("", s.at(id).className) << id;
    EXPECT_EQ("BUTTON", s.at(kOiShadow).className);
}

TEST_F(EdCmds, EditObjectByType)
{
    three();
    // Locked: the refusal names the edit.
    obSetFlags(a, kObfLock, true);
    select(a);
    command(kEdCmdEditObj);
    ASSERT_EQ(1u, boxes.realBoxes());
    EXPECT_EQ(lockedText("edit"), boxes.last().text);

    // An arrow asks first; Cancel keeps it, OK makes it a polygon.
    GmHandle arrow = boxObj(kObtArrow, 2880, 4320, 1440, 720);
    // The same box as above given by its edges: 1440 by 720 around the centre (2880, 4320).
    PageRect r = {2160, 3960, 3600, 4680};
    arrow = arwInit(arrow, &r);
    ASSERT_NE(nullptr, arrow);
    wsAppendObj(view, arrow);
    select(arrow);
    // Covers the first question only. The second run of the command gets no scripted answer and
    // goes through as OK.
    boxes.answer(IDCANCEL);
    command(kEdCmdEditObj);
    EXPECT_EQ("Change to polygon object and edit?", boxes.last().text);
    EXPECT_EQ(kObtArrow, obGetType(current()));
    command(kEdCmdEditObj);
    EXPECT_EQ(kObtPolygon, obGetType(current()));
    EXPECT_EQ(kUdChange, undoKind());

    // A text goes into the in-place edit.
    GmHandle t = text("Hello");
    ASSERT_NE(nullptr, t);
    select(t);
    command(kEdCmdEditObj);
    settle();
    EXPECT_EQ(kTxEditMode, wsGetMode(view));
    EXPECT_EQ(t, txGetEditObj());
    // Ending the edit has to clear the edit object, return to selection mode and select the text
    // again.
    SendMessageA(view, kTxMsgEndEdit, 0, 0);
    settle();
    EXPECT_EQ(nullptr, txGetEditObj());
    EXPECT_EQ(kSelMode, wsGetMode(view));
    EXPECT_EQ(t, current());
}

TEST_F(EdCmds, TheEndOfATextEditFreesItsRecordAndPostsTheFollowUp)
{
    GmHandle t = text("Words");
    ASSERT_NE(nullptr, t);
    select(t);
    // Counted after the text exists but before the record does, so an equal count at the end means
    // the command freed the record it was given.
    const int32_t live = gmLiveBlocks();
    GmHandle rec = gmReAlloc(nullptr, sizeof(TxEditEndRec));
    {
        GmLock<TxEditEndRec> e(rec);
        e->size = sizeof(TxEditEndRec);
        e->obj = t;
        e->command = kEdCmdCopy;
        e->modified = 1;
    }
    wsClearModified(view);
    // With the selection dropped here, finding t selected afterwards shows that the command took
    // it from the record.
    selSetCurrent(view, nullptr);
    command(kEdCmdEndTextEdit, reinterpret_cast<LPARAM>(rec));
    settle();
    EXPECT_EQ(live, gmLiveBlocks());
    EXPECT_EQ(t, current());
    EXPECT_TRUE(wsIsModified(view));
}

TEST_F(EdCmds, FormPasswordIsSetThenChangedThroughItsVerifier)
{
    GmHandle form = wsGetForm(view);
    ASSERT_NE(nullptr, form);
    ASSERT_FALSE(frmHasPassword(form));
    {
        DialogDriver driver({DlgStep().set(102, "Secret").set(103, "Secret").press(IDOK)});
        command(kEdCmdPassword);
        ASSERT_EQ(1u, driver.stepsRun());
        EXPECT_EQ("Create Password", driver.seen(0).before.caption);
    }
    // The form's handle is fetched again after each password change instead of being kept from
    // before.
    form = wsGetForm(view);
    EXPECT_TRUE(frmHasPassword(form));
    // Upper and lower case count as the same: "Secret" was set and "secret" fits, and the old
    // password is accepted below as "SECRET".
    EXPECT_TRUE(frmCheckPassword(form, "secret"));
    EXPECT_TRUE(wsIsModified(view));
    {
        // The old password is typed, never shown.
        DialogDriver driver({DlgStep().set(101, "SECRET").set(102, "Other").set(103, "Other").press(IDOK)});
        command(kEdCmdPassword);
        ASSERT_EQ(1u, driver.stepsRun());
        EXPECT_EQ("Change Password", driver.seen(0).before.caption);
    }
    form = wsGetForm(view);
    EXPECT_TRUE(frmCheckPassword(form, "other"));
    EXPECT_FALSE(frmCheckPassword(form, "secret"));
}
}  // namespace

namespace {
TEST_F(EdCmds, EditOfAGridRunsItsDialogAndCancelDropsTheStep)
{
    const PagePoint pts[2] = {{1440, 1440}, {4320, 2880}};
    GmHandle grid = grdInitData(nullptr, pts, 4, 4);
    ASSERT_NE(nullptr, grid);
    wsAppendObj(view, grid);
    select(grid);
    wsClearModified(view);
    {
        DialogDriver driver({dlgPress(IDCANCEL)});
        command(kEdCmdEditObj);
        ASSERT_EQ(1u, driver.stepsRun());
        EXPECT_EQ("Grid", driver.seen(0).before.caption);
    }
    // The step belonging to the edit must not outlive a cancelled dialog, or Undo would offer a
    // change that never took place.
    EXPECT_EQ(0, undoKind());
    EXPECT_FALSE(wsIsModified(view));
    {
        DialogDriver driver({DlgStep().set(kColEdit, "6").press(IDOK)});
        command(kEdCmdEditObj);
        ASSERT_EQ(1u, driver.stepsRun());
    }
    EXPECT_EQ(kUdChange, undoKind());
    EXPECT_TRUE(wsIsModified(view));
}

TEST_F(EdCmds, GroupPutsTheWholeTreeOnTheCurrentLayer)
{
    three();
    {
        GmLock<ObjRec> r(a);
        // Puts one member on a layer of its own, different from both the current layer 3 and the
        // layer of the others, so grouping has something to bring together.
        r->layer = 7;
    }
    lyrSetCurrent(3);
    GmHandle chain = chainOfTwo();
    command(kEdCmdGroup);
    EXPECT_EQ(kObtGroup, obGetType(chain));
    for (GmHandle h : {chain, a, b}) EXPECT_EQ(3, GmLock<ObjRec>(h)->layer);
    // c is not in the group, so it stays on the layer it was made on.
    EXPECT_EQ(1, GmLock<ObjRec>(c)->layer);
    // The current layer is shared state that would outlast this test, so it is reset.
    lyrResetState();
}

TEST_F(EdCmds, CopyThenPasteAndAClickAddTheObjectAtTheSnappedPoint)
{
    ClipboardTestLock clipboardLock;
    ASSERT_TRUE(clipInit(nullptr));
    wsSetSnapGrid(view, true, 16);
    a = add(1440, 1440, 1440, 720);
    select(a);
    command(kEdCmdCopy);
    command(kEdCmdPaste);
    EXPECT_EQ(6, wsGetMode(view));
    // Entering paste mode drops the selection, and the object pasted by the click becomes the new
    // one.
    EXPECT_EQ(nullptr, current());
    // The click of paste mode (the page view's procedure sends it as 204),
    // two pixels (30 page units) past the grid point (2880, 4320).
    POINT at = px(2880, 4320);
    at.x += 2;
    at.y += 2;
    command(kEdCmdPasteAt, progtest::packedPoint(at));
    ASSERT_EQ(2u, top().size());
    GmHandle pasted = top()[1];
    EXPECT_EQ(pasted, current());
    EXPECT_EQ(kUdNewObj, undoKind());
    // Without snapping the left edge would be 2910, as two pixels are 30 units. The top edge is
    // pulled back to 4320 in the same way.
    EXPECT_EQ(2880, rect(pasted).left);
    EXPECT_EQ(4320, rect(pasted).top);
    EXPECT_EQ(1440, rect(pasted).right - rect(pasted).left);
    clipEmpty(view);
}

TEST_F(EdCmds, PasteWithNothingToPasteBeeps)
{
    ClipboardTestLock clipboardLock;
    ASSERT_TRUE(clipInit(nullptr));
    ASSERT_TRUE(testOpenClipboard(nullptr));
    // Anything left on the clipboard by another program could be pasted, so it is emptied before
    // the command.
    EmptyClipboard();
    CloseClipboard();
    command(kEdCmdPaste);
    EXPECT_EQ(1u, boxes.beeps());
    // The refused command must not leave the view waiting in paste mode for a click.
    EXPECT_EQ(kSelMode, wsGetMode(view));
}
}  // namespace
