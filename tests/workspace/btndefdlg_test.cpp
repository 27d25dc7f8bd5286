// The Define Button and Entry Reference dialogs driven as real dialogs on a
// page view: what they show, what OK stores, refused names, Cancel, the
// picture box and the reference names of the pages up to the current one.
#include "tests/workspace/wstest_util.h"
#include <cstring>
#include <string>
#include <vector>
#include "formlogic/btnobj.h"
#include "formlogic/cntmake.h"
#include "formlogic/cntobj.h"
#include "model/frmpath.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "model/obj.h"
#include "tests/formlogic/btnmake.h"
#include "tests/formlogic/fldmake.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"
#include "workspace/btndefdlg.h"
#include "workspace/erfdlg.h"
#include "tests/workspace/wstesthelp.h"

namespace {
std::string prop(GmHandle h, uint32_t tag) { return textOf(btnGetPropDup(h, tag)); }

// Reads the name through a 32-byte buffer. An object without a name gives an empty string, which
// the unnaming test below relies on.
std::string nameOfObj(GmHandle h)
{
    char n[32];
    obGetName(h, n);
    return n;
}

// BM_CLICK toggles the check box and also sends its parent the click notification, so the dialog's
// own reaction, such as enabling the file box, takes place. The id is captured by value because
// the step runs after this function has returned.
DlgStep clicked(int id)
{
    DlgStep s;
    s.run([id](HWND d) { SendDlgItemMessageA(d, id, BM_CLICK, 0, 0); });
    return s;
}

// Builds a two-page form on a child view, with the first page current. btnDefineDlg takes the
// handle by address, so the tests pass a local copy h and go on with h after the call, while the
// members keep the handles made in SetUp.
struct FormDialogs : testing::Test {
    HWND host = nullptr;
    HWND view = nullptr;
    GmHandle named = nullptr;    // "Next", a legacy next-page button with a picture
    GmHandle unnamed = nullptr;  // no name, its own command list
    GmHandle ref = nullptr;      // an entry reference naming "QTY" of page 2
    // googletest builds a new fixture for each test, so the count of message boxes starts again at
    // zero.
    MsgRecorder boxes;
    void SetUp() override
    {
        appSetRuntime(0);
        // A window class can be registered once per process under one name, and SetUp runs before
        // each test, so the flag has to outlive the fixture. A failed registration leaves it
        // false, and the next SetUp tries again.
        static bool registered = false;
        if (!registered) registered = wsRegisterClass(GetModuleHandleA(nullptr), "btndef_view", bareView) != 0;
        host = newHost();
        RECT r = {0, 0, 400, 300};
        view = wsCreateWindow(host, "btndef_view", &r, WS_CHILD | WS_VISIBLE);
        // A fatal failure here makes googletest skip the test body, but TearDown still runs and
        // destroys the host.
        ASSERT_NE(view, nullptr);
        // The command argument is null, so this record has an action number and no command text.
        // The dialog has to work out the text itself.
        named = makeButton("Next", {1000, 1000, 3000, 1600}, 63, nullptr, "Go on");
        // The length counts the terminating zero: nine characters in "arrow.bmp" plus one makes
        // 10. The returned handle replaces the old one.
        named = btnSetProp(named, kBtnPictureTag, "arrow.bmp", 10);
        unnamed = makeButton(nullptr, {1000, 2000, 3000, 2600}, kBtnOwnList, "beep", "Ring");
        ref = makeEntryRef(1, 0, "QTY", {1000, 3000, 3000, 3400});
        GmHandle form = frmNew();
        // The order matters to the tests: the unnamed button stands between the named one and the
        // reference, so it has a neighbour on both sides. "Used" and "PRICE" are the names the
        // buttons may not take.
        frmAddPage(form, pageWith({newRect("Used", 500), makeField(kObtEntry, 1, 0, -240, {0, 0, 900, 300}, "PRICE"),
                                   makeField(kObtListField, 1, 0, -240, {0, 400, 900, 700}, "AMOUNT"), named,
                                   unnamed, ref}));
        // "QTY" exists on the second page alone. With the first page current, the reference to it
        // can't be resolved.
        frmAddPage(form, pageWith({makeField(kObtEntry, 1, 0, -240, {0, 0, 900, 300}, "QTY")}));
        ASSERT_TRUE(wsAttachForm(view, form, 0));
        {
            // The inner block ends the lock before the form is used again.
            GmLock<FormRec> f(form);
            f->curPage = 0;
        }
        // Gives code that knows a view window a way to reach its form. A null window yields a null
        // form and isn't passed to wsGetForm.
        frmSetFormOfView([](HWND w) { return w ? wsGetForm(w) : nullptr; });
    }
    void TearDown() override
    {
        // The lookup is taken out while the windows still exist. Destroying the host then destroys
        // the child view with it.
        frmSetFormOfView(nullptr);
        DestroyWindow(host);
        appSetRuntime(0);
    }
};
}  // namespace

// ---- Define Button ----

TEST_F(FormDialogs, ButtonOpensWithItsRecordAndLegacyActionAsCommandText)
{
    GmHandle h = named;
    // The single step presses Cancel without editing, so the snapshot shows what the dialog loaded
    // from the record.
    DialogDriver d({DlgStep().press(IDCANCEL)});
    EXPECT_EQ(btnDefineDlg(view, &h, 1), 0);
    const DlgSnapshot& s = d.seen(0).before;
    EXPECT_EQ(s.caption, "Define Button");
    EXPECT_EQ(s.text(kBtnDlgName), "Next");
    EXPECT_EQ(s.text(kBtnDlgLabel), "Go on");
    EXPECT_EQ(s.text(kBtnDlgFile), "arrow.bmp");
    EXPECT_EQ(s.at(kBtnDlgUseImage).checked, BST_CHECKED);
    EXPECT_TRUE(s.at(kBtnDlgFile).enabled);
    EXPECT_TRUE(s.at(kBtnDlgBrowse).enabled);
    // The record holds action 63 and no command list, yet the box shows a command: the legacy
    // action is translated to text when the dialog opens.
    EXPECT_EQ(s.text(kBtnDlgCommands), "nextpage");
    // The box has the opposite sense of the stored flag: checked means the object prints,
    // unchecked is read back through obIsNoPrint.
    EXPECT_EQ(s.at(kBtnDlgPrint).checked, BST_CHECKED);
    EXPECT_EQ(s.at(kBtnDlgDefault).checked, BST_UNCHECKED);
    EXPECT_EQ(s.items(kBtnDlgBorder), (std::vector<std::string>{"Rectangle (Default)", "Recessed Rectangle",
                                                                 "Rounded Rectangle", "Ellipse", "No Frame"}));
    EXPECT_EQ(s.at(kBtnDlgBorder).selected, std::vector<int>{0});
    EXPECT_EQ(h, named);
}

TEST_F(FormDialogs, ButtonOkStoresActionTwentyTwoWithTheLegacyCommand)
{
    // Pressing OK without an edit still converts the button. Action 63 becomes kBtnOwnList, and
    // "nextpage", so far just shown, is stored as the command property.
    GmHandle h = named;
    DialogDriver d({DlgStep().press(IDOK)});
    ASSERT_EQ(btnDefineDlg(view, &h, 1), 1);
    EXPECT_EQ(btnGetAction(h), kBtnOwnList);
    EXPECT_EQ(prop(h, kBtnCommandTag), "nextpage");
    EXPECT_EQ(prop(h, kBtnLabelTag), "Go on");
    // The computed size has to agree with the bytes the record really takes after its properties
    // have changed.
    EXPECT_EQ(btnCalcSizeOf(h), static_cast<int32_t>(bytesOf(h).size()));
}

TEST_F(FormDialogs, ButtonOkTakesEveryBox)
{
    GmHandle h = unnamed;
    // The command text starts with a blank line and ends with a space and a line break. Storing
    // trims both ends but keeps the break between the commands, giving "beep\r\nquit".
    DialogDriver d({DlgStep()
                        .set(kBtnDlgName, "Ring")
                        .set(kBtnDlgLabel, "Ring\r\nBell")
                        .set(kBtnDlgCommands, "  \r\nbeep\r\nquit \r\n")
                        .check(kBtnDlgDefault, true)
                        .check(kBtnDlgPrint, false)
                        .select(kBtnDlgBorder, 3)
                        .press(IDOK)});
    ASSERT_EQ(btnDefineDlg(view, &h, 1), 1);
    EXPECT_EQ(boxes.realBoxes(), 0u);
    EXPECT_EQ(nameOfObj(h), "Ring");
    EXPECT_EQ(prop(h, kBtnLabelTag), "Ring\r\nBell");
    EXPECT_EQ(prop(h, kBtnCommandTag), "beep\r\nquit");
    EXPECT_EQ(prop(h, kBtnPictureTag), "<none>");
    EXPECT_EQ(btnGetAction(h), kBtnOwnList);
    EXPECT_TRUE(btnIsDefault(h));
    EXPECT_TRUE(obIsNoPrint(h));
    // The border style is read from the low byte, so the other bits are masked off. List index 3
    // is "Ellipse".
    EXPECT_EQ(btnData(h)->border & 0xFF, kBtnBorderEllipse);
    // Shown on one line the next time.
    DialogDriver again({DlgStep().press(IDCANCEL)});
    EXPECT_EQ(btnDefineDlg(view, &h, 1), 0);
    // The stored label keeps its line break. The box drops the two break characters on loading, so
    // "Ring\r\nBell" shows as "RingBell".
    EXPECT_EQ(again.seen(0).before.text(kBtnDlgLabel), "RingBell");
    EXPECT_EQ(again.seen(0).before.at(kBtnDlgPrint).checked, BST_UNCHECKED);
    EXPECT_EQ(again.seen(0).before.at(kBtnDlgBorder).selected, std::vector<int>{3});
}

TEST_F(FormDialogs, ButtonWithoutCommandsGetsActionZero)
{
    GmHandle h = unnamed;
    // The button starts with "beep" as its command. Text made of blanks and line breaks counts as
    // no commands: the property goes away and the action falls to 0.
    DialogDriver d({DlgStep().set(kBtnDlgCommands, " \r\n ").press(IDOK)});
    ASSERT_EQ(btnDefineDlg(view, &h, 1), 1);
    EXPECT_EQ(btnGetAction(h), 0);
    EXPECT_EQ(prop(h, kBtnCommandTag), "<none>");
}

TEST_F(FormDialogs, UncheckingTheImageRemovesThePicture)
{
    GmHandle h = named;
    // The named button opens with the image box checked, so one click unchecks it. The "before"
    // snapshot is taken after the step's edits and just before the press, so it shows the file box
    // already emptied and disabled.
    DialogDriver d({clicked(kBtnDlgUseImage).press(IDOK)});
    ASSERT_EQ(btnDefineDlg(view, &h, 1), 1);
    EXPECT_EQ(d.seen(0).before.text(kBtnDlgFile), "");
    EXPECT_FALSE(d.seen(0).before.at(kBtnDlgFile).enabled);
    EXPECT_FALSE(d.seen(0).before.at(kBtnDlgBrowse).enabled);
    EXPECT_FALSE(d.seen(0).before.at(kBtnDlgFileLabel).enabled);
    EXPECT_EQ(prop(h, kBtnPictureTag), "<none>");
}

TEST_F(FormDialogs, MissingPictureFileIsKeptAndTheButtonKeepsItsSize)
{
    GmHandle h = unnamed;
    PageRect before, after;
    obGetRect(h, &before);
    // The click comes first because the file box is disabled while the image box is unchecked. The
    // path names no existing picture, so there is no image size to fit the button to, and the path
    // is stored as typed.
    DialogDriver d({clicked(kBtnDlgUseImage).set(kBtnDlgFile, "C:\\nowhere\\gone.bmp").press(IDOK)});
    ASSERT_EQ(btnDefineDlg(view, &h, 1), 1);
    EXPECT_TRUE(d.seen(0).before.at(kBtnDlgFile).enabled);
    EXPECT_EQ(prop(h, kBtnPictureTag), "C:\\nowhere\\gone.bmp");
    obGetRect(h, &after);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.right, before.right);
    EXPECT_EQ(after.bottom, before.bottom);
}

TEST_F(FormDialogs, BadNamesAreRefusedOnNamedAndUnnamedButtons)
{
    // "Used" is a rectangle and "PRICE" an entry field, so a name must be unique across kinds of
    // object. The other cases refuse a space, a leading digit and a plus sign.
    struct Case {
        bool onNamed;
        const char* name;
        const char* message;
    } cases[] = {
        {true, "Used", "The name: Used  has been used by other object.  Please change."},
        {true, "PRICE", "The name: PRICE  has been used by other object.  Please change."},
        {true, "two words", "Field name contain invalid characters."},
        {false, "Used", "The name: Used  has been used by other object.  Please change."},
        {false, "1st", "Field name contain invalid characters."},
        {false, "a+b", "Field name contain invalid characters."},
    };
    for (const Case& c : cases) {
        GmHandle h = c.onNamed ? named : unnamed;
        // The step also changes the label, so comparing the whole record shows that a refused name
        // stops the other boxes from being stored too.
        const std::vector<unsigned char> was = bytesOf(h);
        // Cleared in each round so that the count of one below belongs to this case.
        boxes.clear();
        // The refused OK leaves the dialog open, so a second step is needed to close it. That
        // Cancel is why the call returns 0.
        DialogDriver d({DlgStep().set(kBtnDlgName, c.name).set(kBtnDlgLabel, "changed").press(IDOK),
                        DlgStep().press(IDCANCEL)});
        EXPECT_EQ(btnDefineDlg(view, &h, 1), 0) << c.name;
        EXPECT_TRUE(d.seen(0).after.open) << c.name;
        ASSERT_EQ(boxes.realBoxes(), 1u) << c.name;
        EXPECT_EQ(boxes.last().text, c.message);
        EXPECT_EQ(bytesOf(h), was) << c.name;
    }
}

TEST_F(FormDialogs, KeepingItsOwnNameInAnyCaseIsAccepted)
{
    GmHandle h = named;
    // "NEXT" differs from the button's present name "Next" in case alone. The button isn't a
    // duplicate of itself, and the new spelling is stored.
    DialogDriver d({DlgStep().set(kBtnDlgName, "NEXT").press(IDOK)});
    ASSERT_EQ(btnDefineDlg(view, &h, 1), 1);
    EXPECT_EQ(boxes.realBoxes(), 0u);
    EXPECT_EQ(nameOfObj(h), "NEXT");
    GmHandle h2 = named;
    // An empty name passes the name check and leaves the button unnamed.
    DialogDriver d2({DlgStep().set(kBtnDlgName, "").press(IDOK)});
    ASSERT_EQ(btnDefineDlg(view, &h2, 1), 1);
    EXPECT_EQ(nameOfObj(h2), "");
}

TEST_F(FormDialogs, ButtonCancelLeavesEveryByte)
{
    GmHandle h = named;
    const std::vector<unsigned char> was = bytesOf(named);
    DialogDriver d({DlgStep()
                        .set(kBtnDlgName, "Other")
                        .set(kBtnDlgLabel, "x")
                        .set(kBtnDlgCommands, "")
                        .check(kBtnDlgPrint, false)
                        .press(IDCANCEL)});
    EXPECT_EQ(btnDefineDlg(view, &h, 1), 0);
    EXPECT_EQ(h, named);
    EXPECT_EQ(bytesOf(named), was);
    // A null handle and an object of another kind are turned away with the same 0 as Cancel.
    GmHandle none = nullptr;
    EXPECT_EQ(btnDefineDlg(view, &none, 1), 0);
    GmHandle notButton = ref;
    EXPECT_EQ(btnDefineDlg(view, &notButton, 1), 0);
}

TEST_F(FormDialogs, ButtonGrownByTheCopyStaysLinkedInThePage)
{
    GmHandle h = unnamed;
    // Fetched before the dialog, so the links can be checked from the neighbour's side afterwards.
    GmHandle prev = obGetPrev(unnamed);
    // 900 characters make the record far larger than the one built from "Ring". The neighbours on
    // both sides must still point to the handle that h holds after OK.
    std::string longLabel(900, 'w');
    DialogDriver d({DlgStep().set(kBtnDlgLabel, longLabel).press(IDOK)});
    ASSERT_EQ(btnDefineDlg(view, &h, 1), 1);
    EXPECT_EQ(obGetNext(prev), h);
    EXPECT_EQ(obGetPrev(obGetNext(h)), h);
    EXPECT_EQ(prop(h, kBtnLabelTag), longLabel);
}

// ---- Entry Reference ----

TEST_F(FormDialogs, ReferenceToALaterPageWarnsAndShowsNoName)
{
    // The list takes names from the pages up to the current one, so "QTY" on the second page is
    // missing, and the warning appears though the field exists.
    DialogDriver d({DlgStep().press(IDOK)});
    ASSERT_EQ(erfEdit(view, ref), 1);
    ASSERT_EQ(boxes.realBoxes(), 1u);
    EXPECT_EQ(boxes.last().text, "The current reference field, QTY, can not be found.  Will show blank instead.");
    const DlgSnapshot& s = d.seen(0).before;
    EXPECT_EQ(s.caption, "Entry Reference");
    // The entry field and the list field are offered. The rectangle "Used" and the button "Next"
    // on the same page are not.
    EXPECT_EQ(s.items(kErfDlgName), (std::vector<std::string>{"PRICE", "AMOUNT"}));
    EXPECT_EQ(s.text(kErfDlgName), "");
    EXPECT_EQ(s.text(kErfDlgAlignV), "Top");
    char n[32];
    erfGetRefName(ref, n);
    EXPECT_STREQ(n, "QTY");   // an empty box keeps the stored name
    EXPECT_EQ(nameOfObj(ref), "R1");
}

TEST_F(FormDialogs, ReferenceOkTakesTheChosenNameAndAlignment)
{
    // Pointing the reference at a field of the current page first avoids the warning, so no
    // message box is expected.
    ASSERT_TRUE(erfSetRefName(ref, "AMOUNT"));
    DialogDriver d({DlgStep().selectText(kErfDlgName, "PRICE").selectText(kErfDlgAlignH, "Right")
                        .selectText(kErfDlgAlignV, "Bottom").press(IDOK)});
    ASSERT_EQ(erfEdit(view, ref), 1);
    EXPECT_EQ(boxes.realBoxes(), 0u);
    EXPECT_EQ(d.seen(0).before.items(kErfDlgName).size(), 2u);
    char n[32];
    erfGetRefName(ref, n);
    EXPECT_STREQ(n, "PRICE");
    // Both alignments share one value: Right with Bottom is stored as 2 | 16, which is 18.
    EXPECT_EQ(erfGetAlign(ref), 2 | 16);
}

TEST_F(FormDialogs, ReferenceShowsTheStoredNameSelectedAndCancelKeepsAll)
{
    ASSERT_TRUE(erfSetRefName(ref, "AMOUNT"));
    const std::vector<unsigned char> was = bytesOf(ref);
    DialogDriver d({DlgStep().set(kErfDlgName, "PRICE").selectText(kErfDlgAlignH, "Center").press(IDCANCEL)});
    EXPECT_EQ(erfEdit(view, ref), 0);
    EXPECT_EQ(boxes.realBoxes(), 0u);
    // "AMOUNT" comes second in the list after "PRICE", hence index 1.
    EXPECT_EQ(d.seen(0).before.at(kErfDlgName).selected, std::vector<int>{1});
    EXPECT_EQ(bytesOf(ref), was);
    // erfEdit refuses a button with 0, the same result as Cancel.
    EXPECT_EQ(erfEdit(view, named), 0);
}
