// The control editors driven as real dialogs: what they show, what OK
// stores (name, label, flags, check style, the command pair, the group
// box's border and background), refused names, Cancel, other kinds, the
// remembered place and failing memory.
#include "tests/workspace/wstest_util.h"
#include <cstring>
#include <string>
#include <vector>
#include "formlogic/cmdpair.h"
#include "formlogic/ctlobj.h"
#include "formlogic/dlgrect.h"
#include "model/frmpath.h"
#include "tests/formlogic/fldmake.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"
#include "workspace/ctledit.h"
#include "tests/workspace/wstesthelp.h"

namespace {

std::string labelOf(GmHandle h) { return textOf(ctlGetLabelDup(h)); }

std::string onChecked(GmHandle h)
{
    GmHandle pair = ctlGetCommands(h);
    std::string s = textOf(cmdPairChecked(pair));
    gmFree(pair);
    return s;
}

std::string onUnchecked(GmHandle h)
{
    GmHandle pair = ctlGetCommands(h);
    std::string s = textOf(cmdPairUnchecked(pair));
    gmFree(pair);
    return s;
}

// Points into the record itself, so a write through it changes the control directly.
CtlFieldData* dataOf(GmHandle h) { return dataIn<CtlFieldData>(h); }

// Puts one check box on a one-page form attached to a child view, next to a rectangle named "Used"
// that serves as the name already taken. Tests needing another kind of control make their own and
// free it, since it never joins the page.
struct ControlEditors : testing::Test {
    HWND host = nullptr;
    HWND view = nullptr;
    GmHandle box = nullptr;
    MsgRecorder boxes;
    void SetUp() override
    {
        appSetRuntime(0);
        // The remembered dialog place outlives a dialog, so it is loaded anew here and in
        // TearDown. Otherwise the place from one test would carry over to the next.
        dlgRectLoad("");
        // Static, because a second registration of the same class name in one process would fail.
        static bool registered = false;
        if (!registered) registered = wsRegisterClass(GetModuleHandleA(nullptr), "ctledit_view", bareView) != 0;
        host = newHost();
        RECT r = {0, 0, 400, 300};
        view = wsCreateWindow(host, "ctledit_view", &r, WS_CHILD | WS_VISIBLE);
        ASSERT_NE(view, nullptr);
        box = makeControl(kObtCheckbox, kCtlChecked | kCtl3D, -240, "Yes", {1000, 1000, 3000, 1400});
        // The pair is freed right after it is set, and the tests still read "beep" and "quit" from
        // the control, so the control doesn't depend on this handle.
        GmHandle pair = cmdPairMake(nullptr, "beep", "quit");
        ctlSetCommands(box, pair);
        gmFree(pair);
        GmHandle form = frmNew();
        frmAddPage(form, pageWith({newRect("Used", 500), box}));
        ASSERT_TRUE(wsAttachForm(view, form, 0));
        {
            GmLock<FormRec> f(form);
            f->curPage = 0;
        }
        // Lets code that has just the view window find the form, and with it the page's other
        // objects.
        frmSetFormOfView([](HWND w) { return w ? wsGetForm(w) : nullptr; });
    }
    void TearDown() override
    {
        // Removed before the windows go, so that the lookup can't be asked about a destroyed view.
        frmSetFormOfView(nullptr);
        DestroyWindow(host);
        dlgRectLoad("");
        appSetRuntime(0);
    }
};
}  // namespace

TEST_F(ControlEditors, CheckBoxShowsItsRecordAndOkStoresTheDialog)
{
    GmHandle h = box;
    // The step leaves the Checked box alone, so the flags expected afterwards mix an untouched bit
    // with two changed ones: Checked stays, left text is added and the 3D bit is cleared.
    DialogDriver driver({DlgStep()
                             .set(kCtlEdName, "Agree")
                             .set(kCtlEdLabel, "I agree")
                             .check(kCtlEdLeftText, true)
                             .check(kCtl3DLook, false)
                             .select(kCtlEdStyle, 2)
                             .set(kCtlEdOnChecked, "print")
                             .set(kCtlEdOnUnchecked, "")
                             .press(IDOK)});
    EXPECT_EQ(ctlEditDlg(view, &h, 1), 1);
    EXPECT_EQ(h, box);
    ASSERT_EQ(driver.stepsRun(), 1u);
    const DlgSnapshot& shown = driver.seen(0).before;
    EXPECT_EQ(shown.caption, "Checkbox");
    EXPECT_EQ(shown.items(kCtlEdStyle), (std::vector<std::string>{"Default", "Check Sign", "Circle"}));
    EXPECT_EQ(shown.at(kCtlEdChecked).checked, BST_CHECKED);
    EXPECT_TRUE(shown.at(kCtlEdOnChecked).enabled);
    EXPECT_FALSE(driver.seen(0).after.open);

    EXPECT_EQ(nameOf(box), "Agree");
    EXPECT_EQ(labelOf(box), "I agree");
    EXPECT_EQ(dataOf(box)->flags, kCtlChecked | kCtlLeftText);
    // The stored style is the list index plus one: index 2, "Circle", becomes 3.
    EXPECT_EQ(dataOf(box)->checkStyle, 3);
    EXPECT_EQ(onChecked(box), "print");
    // Clearing the box removes this half of the pair, while the other half takes its new text.
    EXPECT_EQ(onUnchecked(box), "<none>");
    // The new label and commands change the record's length, so the computed size is checked
    // against its real bytes.
    EXPECT_EQ(ctlCalcSizeOf(box), static_cast<int32_t>(bytesOf(box).size()));
}

TEST_F(ControlEditors, CheckBoxOpensWithItsNameLabelFlagsStyleAndCommands)
{
    // Written straight into the record, since the style list stores 1 to 3 and can't produce a 0.
    dataOf(box)->checkStyle = 0;
    GmHandle h = box;
    DialogDriver driver({DlgStep().press(IDCANCEL)});
    EXPECT_EQ(ctlEditDlg(view, &h, 1), 0);
    const DlgSnapshot& shown = driver.seen(0).before;
    EXPECT_EQ(shown.text(kCtlEdName), "C1");
    EXPECT_EQ(shown.text(kCtlEdLabel), "Yes");
    EXPECT_EQ(shown.at(kCtlEdLeftText).checked, BST_UNCHECKED);
    EXPECT_EQ(shown.at(kCtlEdChecked).checked, BST_CHECKED);
    EXPECT_EQ(shown.at(kCtl3DLook).checked, BST_CHECKED);
    EXPECT_EQ(shown.at(kCtlEdStyle).selected, std::vector<int>{0});   // style 0 shows as 1
    EXPECT_EQ(shown.text(kCtlEdOnChecked), "beep");
    EXPECT_EQ(shown.text(kCtlEdOnUnchecked), "quit");
}

TEST_F(ControlEditors, WithoutCommandEditingTheCommandsStayAsTheyWere)
{
    GmHandle h = box;
    DialogDriver driver({DlgStep().set(kCtlEdLabel, "Sure").press(IDOK)});
    // The last argument is 0, which turns command editing off. The command boxes and their helper
    // are disabled, OK still stores the label, and the old commands must survive.
    EXPECT_EQ(ctlEditDlg(view, &h, 0), 1);
    EXPECT_FALSE(driver.seen(0).before.at(kCtlEdOnChecked).enabled);
    EXPECT_FALSE(driver.seen(0).before.at(kCtlEdHelperUnchecked).enabled);
    EXPECT_EQ(labelOf(box), "Sure");
    EXPECT_EQ(onChecked(box), "beep");
    EXPECT_EQ(onUnchecked(box), "quit");
}

TEST_F(ControlEditors, RefusedNamesKeepTheDialogOpenWithTheFocusOnTheName)
{
    GmHandle h = box;
    // Each entry records where the refusal before it left the focus. The check runs at the start
    // of the next step, before that step edits the name, and a non-null value means the focus was
    // on the name box.
    HWND focused[2] = {};
    // One dialog goes through three tries: a name with a space, a name already used on the page,
    // and an empty name, which is accepted. The first two raise a message box each, so two are
    // expected.
    DialogDriver driver({
        DlgStep().set(kCtlEdName, "bad name").press(IDOK),
        DlgStep().run([&](HWND dlg) { focused[0] = GetFocus() == GetDlgItem(dlg, kCtlEdName) ? dlg : nullptr; })
            .set(kCtlEdName, "Used")
            .press(IDOK),
        DlgStep().run([&](HWND dlg) { focused[1] = GetFocus() == GetDlgItem(dlg, kCtlEdName) ? dlg : nullptr; })
            .set(kCtlEdName, "")
            .press(IDOK),
    });
    EXPECT_EQ(ctlEditDlg(view, &h, 1), 1);
    ASSERT_EQ(driver.stepsRun(), 3u);
    EXPECT_TRUE(driver.seen(0).after.open);
    EXPECT_TRUE(driver.seen(1).after.open);
    EXPECT_NE(focused[0], nullptr);
    EXPECT_NE(focused[1], nullptr);
    ASSERT_EQ(boxes.realBoxes(), 2u);
    EXPECT_EQ(boxes.boxes()[0].text, "Field name contain invalid characters.");
    EXPECT_EQ(boxes.boxes()[1].text, "The name: Used  has been used by other object.  Please change.");
    EXPECT_EQ(nameOf(box), "");   // an empty name field leaves the control unnamed
}

TEST_F(ControlEditors, CancelChangesNothing)
{
    // The whole record is compared, so a change to a byte that no getter reads would show up as
    // well.
    const std::vector<unsigned char> before = bytesOf(box);
    GmHandle h = box;
    DialogDriver driver({DlgStep().set(kCtlEdName, "Other").set(kCtlEdLabel, "Changed").check(kCtlEdChecked, false)
                             .press(IDCANCEL)});
    EXPECT_EQ(ctlEditDlg(view, &h, 1), 0);
    EXPECT_EQ(bytesOf(box), before);
}

TEST_F(ControlEditors, RadioButtonFlags)
{
    // Starts with left text as its one flag. The step removes that and adds Checked and 3D, so the
    // result tests both setting and clearing.
    GmHandle radio = makeControl(kObtRadioButton, kCtlLeftText, -240, "One", {0, 0, 2000, 400});
    DialogDriver driver({DlgStep().check(kCtlEdLeftText, false).check(kCtlEdChecked, true).check(kCtl3DLook, true)
                             .set(kCtlEdLabel, "First").set(kCtlEdName, "R1").press(IDOK)});
    GmHandle h = radio;
    EXPECT_EQ(ctlEditDlg(view, &h, 1), 1);
    EXPECT_EQ(driver.seen(0).before.caption, "Radio Button");
    EXPECT_EQ(driver.seen(0).before.at(kCtlEdLeftText).className, "BUTTON");
    EXPECT_EQ(dataOf(radio)->flags, kCtlChecked | kCtl3D);
    EXPECT_EQ(labelOf(radio), "First");
    EXPECT_EQ(dataOf(radio)->checkStyle, 1);   // untouched
    obFreeRecord(radio);
}

TEST_F(ControlEditors, GroupBoxBorderAndBackground)
{
    GmHandle group = makeControl(kObtGroupBox, 0, -240, "Options", {0, 0, 3000, 2000});
    // One driver serves two dialogs here: the first step answers the first call of ctlEditDlg and
    // the second step answers the next one.
    DialogDriver driver({
        DlgStep().set(kCtlEdName, "G1").check(kCtlEdBorder, false).check(kCtlEdSolid, true).press(IDOK),
        DlgStep().check(kCtlEdBorder, true).check(kCtlEdSolid, false).press(IDOK),
    });
    GmHandle h = group;
    EXPECT_EQ(ctlEditDlg(view, &h, 1), 1);
    const DlgSnapshot& first = driver.seen(0).before;
    EXPECT_EQ(first.caption, "Group Box ");
    // The box says "border" while the record holds a "no border" bit, so unchecking the box sets
    // the bit.
    EXPECT_EQ(dataOf(group)->flags & kCtlNoBorder, kCtlNoBorder);
    {
        // The solid background is kept in the common object record as fillKind, not among the
        // control's flags. The block ends the lock before the dialog opens again.
        GmLock<ObjRec> r(group);
        EXPECT_EQ(r->fillKind, 1);
    }
    EXPECT_EQ(ctlEditDlg(view, &h, 1), 1);
    ASSERT_EQ(driver.stepsRun(), 2u);
    // The second opening shows the stored state: no border, solid.
    EXPECT_EQ(driver.seen(1).before.at(kCtlEdBorder).checked, BST_CHECKED);   // as the step set it
    EXPECT_EQ(driver.seen(1).before.text(kCtlEdName), "G1");
    EXPECT_EQ(dataOf(group)->flags & kCtlNoBorder, 0);
    {
        GmLock<ObjRec> r(group);
        EXPECT_EQ(r->fillKind, 0);
    }
    obFreeRecord(group);
}

TEST_F(ControlEditors, GroupBoxOpensWithTheInverseOfItsNoBorderBit)
{
    GmHandle group = makeControl(kObtGroupBox, kCtlNoBorder, -240, "Options", {0, 0, 3000, 2000});
    {
        // Set directly, so this test checks how the dialog loads a record without depending on an
        // earlier OK.
        GmLock<ObjRec> r(group);
        r->fillKind = 1;
    }
    DialogDriver driver({DlgStep().press(IDCANCEL)});
    GmHandle h = group;
    EXPECT_EQ(ctlEditDlg(view, &h, 1), 0);
    EXPECT_EQ(driver.seen(0).before.at(kCtlEdBorder).checked, BST_UNCHECKED);
    EXPECT_EQ(driver.seen(0).before.at(kCtlEdSolid).checked, BST_CHECKED);
    obFreeRecord(group);
}

TEST_F(ControlEditors, OtherKindsOpenNothing)
{
    // An entry field is a valid object but none of the kinds this editor handles. No driver is set
    // up, because the calls must return 0 without a dialog that somebody would have to answer.
    GmHandle field = makeField(kObtEntry, 1, 0, -240, {0, 0, 2000, 400});
    GmHandle h = field;
    EXPECT_EQ(ctlEditDlg(view, &h, 1), 0);
    EXPECT_EQ(ctlEditDlg(view, nullptr, 1), 0);
    GmHandle none = nullptr;
    EXPECT_EQ(ctlEditDlg(view, &none, 1), 0);
    obFreeRecord(field);
}

TEST_F(ControlEditors, OpensAtTheRememberedPlaceAndRemembersWhereItClosed)
{
    // The four numbers are left, top, right and bottom in screen coordinates. The dialog has to
    // open with its corner at 100, 120.
    dlgRectLoad("100, 120, 400, 420");
    RECT seen = {};
    DialogDriver driver({DlgStep()
                             .run([&](HWND dlg) {
                                 // Measured before the move, so it gives both the opening place
                                 // and the size. SWP_NOSIZE keeps that size while the corner goes
                                 // to 150, 160.
                                 GetWindowRect(dlg, &seen);
                                 SetWindowPos(dlg, nullptr, 150, 160, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
                             })
                             .press(IDCANCEL)});
    GmHandle h = box;
    ctlEditDlg(view, &h, 1);
    EXPECT_EQ(seen.left, 100);
    EXPECT_EQ(seen.top, 120);
    char text[64];
    ASSERT_TRUE(dlgRectSave(text, sizeof text));
    // Right and bottom come from the measured size and not from 400 - 100, so the check holds
    // whatever size the dialog really has.
    const std::string expected = "150, 160, " + std::to_string(150 + seen.right - seen.left) + ", " +
                                 std::to_string(160 + seen.bottom - seen.top);
    EXPECT_EQ(std::string(text), expected);
}

TEST_F(ControlEditors, FailingMemoryOnOkLeavesTheControlWhole)
{
    const std::vector<unsigned char> before = bytesOf(box);
    bool sawRefusal = false, sawStore = false;
    // Small values make memory fail early in the OK handling, larger ones let it get further, and
    // 40 is meant to be more than it needs. Every round gets a new control, so one result can't
    // affect the next.
    for (int k : {1, 2, 3, 5, 6, 40}) {
        GmHandle fresh = makeControl(kObtCheckbox, kCtlChecked, -240, "Yes", {1000, 1000, 3000, 1400});
        GmHandle pair = cmdPairMake(nullptr, "beep", "quit");
        ctlSetCommands(fresh, pair);
        gmFree(pair);
        const std::vector<unsigned char> original = bytesOf(fresh);
        bool stayedOpen = false;
        DialogDriver driver({
            DlgStep().set(kCtlEdName, "Fresh").set(kCtlEdLabel, "A far longer label than before").set(kCtlEdOnChecked, "print and beep")
                .run([k](HWND) { gmFailAfter(k); })
                .press(IDOK),
            DlgStep().run([&](HWND) {
                gmFailAfter(0);
                stayedOpen = true;
            }).press(IDCANCEL),
        });
        GmHandle h = fresh;
        const int result = ctlEditDlg(view, &h, 1);
        // Needed for the other outcome: when OK succeeds the second step never runs, and the
        // failures would stay armed for the checks below.
        gmFailAfter(0);
        if (result == 1) {
            sawStore = true;
            EXPECT_EQ(labelOf(fresh), "A far longer label than before") << k;
            EXPECT_EQ(onChecked(fresh), "print and beep") << k;
        } else {
            sawRefusal = true;
            EXPECT_TRUE(stayedOpen) << k;
            // A refused OK must leave no half-stored state: the name, label and commands were all
            // edited, yet the record has to match its old bytes.
            EXPECT_EQ(bytesOf(fresh), original) << k;
        }
        // Holds for both outcomes, since a half-finished resize would make the computed size
        // differ from the real one.
        EXPECT_EQ(ctlCalcSizeOf(fresh), static_cast<int32_t>(bytesOf(fresh).size())) << k;
        obFreeRecord(fresh);
    }
    // These two make sure that the chosen values reached both branches. Without them, a loop that
    // always succeeded or always failed would pass.
    EXPECT_TRUE(sawRefusal);
    EXPECT_TRUE(sawStore);
    EXPECT_EQ(bytesOf(box), before);
}
