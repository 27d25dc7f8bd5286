// The Field menu's dialog commands on a selected field or on the page's
// defaults, and the edit-object command opening the button and entry
// reference dialogs, on a real page view.
#include "tests/editing/edtest_util.h"
#include <cstring>
#include <string>
#include "editing/edcmd.h"
#include "editing/edcmds.h"
#include "editing/edfldcmd.h"
#include "editing/selcur.h"
#include "formlogic/btnobj.h"
#include "formlogic/cntmake.h"
#include "formlogic/cntobj.h"
#include "formlogic/fldaligndlg.h"
#include "formlogic/flddefdlg.h"
#include "formlogic/numdlg.h"
#include "tests/formlogic/btnmake.h"
#include "tests/formlogic/fldmake.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"
#include "workspace/btndefdlg.h"
#include "workspace/erfdlg.h"

namespace {
// Clicks a control through BM_CLICK, so the dialog gets the same notification as from a user's
// click and its own handling runs. The step is returned so that further actions can be chained to
// it.
DlgStep clicked(int id)
{
    DlgStep s;
    s.run([id](HWND d) { SendDlgItemMessageA(d, id, BM_CLICK, 0, 0); });
    return s;
}

// Puts one entry field named PRICE on a live page view and records message boxes and beeps for the
// length of the test. The tests edit either this field or, when no field is selected, the page's
// default field properties.
struct FieldCommands : ActiveView {
    GmHandle field = nullptr;
    MsgRecorder boxes;
    void SetUp() override
    {
        ActiveView::SetUp();
        field = makeField(kObtEntry, 1, 0, -240, {1000, 1000, 4000, 1400}, "PRICE");
        wsAppendObj(view, field);
    }
    // Returns a copy taken under the lock, so a test can hold it and compare it with the record
    // after a command has run.
    EntryFieldData fieldData()
    {
        GmLock<ObjRec> r(field);
        return *fldDataOf(r.get());
    }
    // Reads the page property anew at each call, so a change made by a dialog shows up at once.
    EntryFieldData defaults()
    {
        EntryFieldData d = {};
        wsGetPageProp(view, kPgaFieldProps, &d);
        return d;
    }
};
}  // namespace

TEST_F(FieldCommands, AlignOnTheSelectedFieldThroughTheMenuCommand)
{
    selSelectObj(view, field);
    DialogDriver d({clicked(kAlnRight).check(kAlnBottom, false).press(0), clicked(kAlnBottom).press(IDOK)});
    edCommand(view, field, 522, 0);
    ASSERT_EQ(d.stepsRun(), 2u);
    EXPECT_EQ(d.seen(0).before.caption, "Field Alignment");
    // The dialog must open with the field's own alignment, which is at the top before anything is
    // clicked.
    EXPECT_EQ(d.seen(0).before.at(kAlnTop).checked, BST_CHECKED);
    // Right is 2 in the low two bits and bottom is 16 among the bits of 0x1C, 18 together. The
    // mask also covers 0x100, which must be clear.
    EXPECT_EQ(fieldData().align & 0x11F, 2 | 16);
    EXPECT_TRUE(wsIsModified(view));
}

TEST_F(FieldCommands, CancelLeavesTheFieldAndTheFormUnmodified)
{
    {
        GmLock<ObjRec> r(field);
        fldDataOf(r.get())->textFlags = 0x39;   // multi-line text: every command takes it
    }
    const EntryFieldData was = fieldData();
    struct Case {
        int command;
    } cases[] = {{522}, {526}, {529}, {827}};
    for (const Case& c : cases) {
        // A driver with a single step for each command shows that each one opens exactly one
        // dialog.
        DialogDriver d({DlgStep().press(IDCANCEL)});
        edCommand(view, field, c.command, 0);
        EXPECT_EQ(d.stepsRun(), 1u) << c.command;
        const EntryFieldData now = fieldData();
        // The whole record is compared, so a change to a member that this test does not name would
        // show as well.
        EXPECT_EQ(memcmp(&was, &now, sizeof was), 0) << c.command;
        EXPECT_FALSE(wsIsModified(view)) << c.command;
    }
}

TEST_F(FieldCommands, DataTypeOfAFieldAndOfThePageDefaults)
{
    DialogDriver d({DlgStep().selectText(kDtTypeCombo, "Long Integer").press(IDOK)});
    EXPECT_EQ(edFieldDataType(view, field), 1);
    EXPECT_EQ(d.seen(0).before.caption, "Data Type");
    // Choosing the type also sets the display format that goes with it: long integer is stored as
    // 5 with format 1, and real number below as 7 with format 515.
    EXPECT_EQ(fieldData().dataType, 5);
    EXPECT_EQ(fieldData().displayFormat, 1);
    DialogDriver d2({DlgStep().selectText(kDtTypeCombo, "Real Number").press(IDOK)});
    // A null handle sends the same command to the page's defaults, which the caption tells the
    // user.
    EXPECT_EQ(edFieldDataType(view, nullptr), 1);
    EXPECT_EQ(d2.seen(0).before.caption, "Default Data Type");
    EXPECT_EQ(defaults().dataType, 7);
    EXPECT_EQ(defaults().displayFormat, 515);
}

TEST_F(FieldCommands, EditOptionAllowsMultilineOnlyForTextFields)
{
    {
        GmLock<ObjRec> r(field);
        // Type 4 is not a text type, so the dialog must show the multi-line box disabled.
        fldDataOf(r.get())->dataType = 4;
        fldDataOf(r.get())->textFlags = 0x30;
    }
    DialogDriver d({DlgStep().check(kEoSelectAll, true).press(IDOK)});
    EXPECT_EQ(edFieldEditOption(view, field), 1);
    EXPECT_FALSE(d.seen(0).before.at(kEoMultiline).enabled);
    // The mask takes two bits: 0x40 for selecting all, which was just checked, and 0x01 for
    // multi-line, which must stay clear.
    EXPECT_EQ(fieldData().textFlags & 0x41, 0x40);
    DialogDriver d2({DlgStep().check(kEoMultiline, true).press(IDOK)});
    EXPECT_EQ(edFieldEditOption(view, nullptr), 1);
    EXPECT_TRUE(d2.seen(0).before.at(kEoMultiline).enabled);
    EXPECT_EQ(defaults().textFlags & 0x1, 0x1);
}

TEST_F(FieldCommands, SetLineCountAsksWithinOneToThirtyTwo)
{
    {
        GmLock<ObjRec> r(field);
        fldDataOf(r.get())->textFlags = 0x39;   // multi-line text
    }
    DialogDriver d({DlgStep().set(kNumValue, "99").press(IDOK)});
    EXPECT_EQ(edFieldLineCount(view, field), 1);
    EXPECT_EQ(d.seen(0).before.caption, "Set Number of Lines");
    EXPECT_EQ(d.seen(0).before.text(kNumPrompt), "Number of Lines");
    // A number out of range is not refused: 99 is cut down to the upper limit of 32 and the dialog
    // closes with OK.
    EXPECT_EQ(fldGetLineCount(field), 32);
}

TEST_F(FieldCommands, OtherSelectionsEditTheDefaultsOrAreRefused)
{
    GmHandle rect = makeRecord(kObtRectangle, nullptr, 8, {0, 0, 500, 500});
    wsAppendObj(view, rect);
    const int16_t alignBefore = defaults().align;
    DialogDriver d({clicked(kAlnCentre).press(IDOK)});
    // A rectangle has no alignment of its own, so the command edits the page's defaults instead of
    // refusing.
    EXPECT_EQ(edFieldAlign(view, rect), 1);
    EXPECT_EQ(d.seen(0).before.caption, "Field Alignment");
    // Just the horizontal bits are replaced. If the default were 6, that is 4 for the vertical
    // part and 2 for right, the result would be 4 | 1 = 5.
    EXPECT_EQ(defaults().align, static_cast<int16_t>((alignBefore & 0x1C) | 1));

    struct Case {
        int16_t type;
        int (*command)(HWND, GmHandle);
        const char* message;   // null: a beep
    } cases[] = {
        {kObtRectangle, edFieldLineCount, "Line Count command applies to multi-line field only."},
        {kObtEntry, edFieldLineCount, "Line Count command applies to multi-line field only."},
        {kObtEquationField, edFieldDataType,
         "The data type of an equation field is always real number type and can not be changed."},
        {kObtNote, edFieldAlign, nullptr},
    };
    for (const Case& c : cases) {
        GmHandle h = c.type == kObtRectangle ? rect
                     : c.type == kObtNote   ? makeRecord(kObtNote, nullptr, 80, {0, 600, 500, 900})
                                            : makeField(c.type, 1, 0, -240, {0, 1000, 900, 1300}, "F9");
        if (h != rect) {
            GmLock<ObjRec> r(h);
            // 0x30 lacks the multi-line bit 0x01, so the line count command must refuse the entry
            // field. The note has no field data, hence the null that skips it.
            if (EntryFieldData* f = c.type == kObtNote ? nullptr : fldDataOf(r.get())) f->textFlags = 0x30;
        }
        if (h != rect) wsAppendObj(view, h);
        // Cleared after the objects are set up, so the counts belong to this command alone. A beep
        // adds to count() too, which is why the note also expects 1 there.
        boxes.clear();
        EXPECT_EQ(c.command(view, h), 0) << c.type;
        ASSERT_EQ(boxes.count(), 1u) << c.type;
        if (c.message) EXPECT_EQ(boxes.last().text, c.message);
        else EXPECT_EQ(boxes.beeps(), 1u);
    }
}

TEST_F(FieldCommands, AllPropertiesWithoutASelectionEditsTheDefaults)
{
    const EntryFieldData was = defaults();
    // Cancel: the defaults and the form as they were.
    DialogDriver cancel({DlgStep().set(kFdMaxChars, "77").press(IDCANCEL)});
    edCommand(view, nullptr, 527, 0);
    ASSERT_EQ(cancel.stepsRun(), 1u);
    EXPECT_EQ(cancel.seen(0).before.caption, "Default Entry Properties");
    const EntryFieldData same = defaults();
    // The number typed before the cancel must not reach the defaults.
    EXPECT_EQ(memcmp(&was, &same, sizeof was), 0);
    EXPECT_FALSE(wsIsModified(view));

    DialogDriver d({DlgStep()
                        .selectText(kFdType, "Text")
                        .set(kFdMaxChars, "64")
                        .check(kFdRequired, true)
                        .check(kFdSetFocus, false)
                        .press(IDOK)});
    edCommand(view, nullptr, 527, 0);
    ASSERT_EQ(d.stepsRun(), 1u);
    // The text type is stored as 3, and the required box as bit 4 of the entry options.
    EXPECT_EQ(defaults().dataType, 3);
    EXPECT_EQ(defaults().maxChars, 64);
    EXPECT_EQ(defaults().entryOptions & 4, 4);
    // Clearing the set-focus box stores 2, not 0; the focus command switches this member between 2
    // and 1.
    EXPECT_EQ(defaults().fillMode, 2);
    EXPECT_EQ(defaults().linkOptions, 0);
    EXPECT_TRUE(wsIsModified(view));

    // A selection the command does not take beeps and opens nothing.
    boxes.clear();
    GmHandle rect = makeRecord(kObtRectangle, nullptr, 8, {0, 0, 500, 500});
    wsAppendObj(view, rect);
    // This step must stay unused. If a dialog did open, it would be cancelled and the count below
    // would show it, instead of the test waiting for an answer.
    DialogDriver none({DlgStep().press(IDCANCEL)});
    EXPECT_EQ(edAllProperties(view, rect), 0);
    EXPECT_EQ(none.stepsRun(), 0u);
    EXPECT_EQ(boxes.beeps(), 1u);
}

TEST_F(FieldCommands, DoubleClickOpensTheButtonAndReferenceDialogs)
{
    GmHandle button = makeButton("Go", {1000, 2000, 3000, 2600}, kBtnOwnList, "beep", "Old");
    wsAppendObj(view, button);
    DialogDriver d({DlgStep().set(kBtnDlgLabel, "New").press(IDOK)});
    EXPECT_EQ(edEditObj(view, button, 0), 1);
    ASSERT_EQ(d.stepsRun(), 1u);
    EXPECT_EQ(d.seen(0).before.caption, "Define Button");
    // The button was appended last, so the edited one is looked up at the end of the page, and the
    // handle from before the edit is not used again.
    GmHandle now = wsGetCurPage(view) ? pgGetLastObj(wsGetCurPage(view)) : nullptr;
    ASSERT_NE(now, nullptr);
    // The label comes back as a duplicate that belongs to the caller, so it is freed below, after
    // the lock on it has ended.
    GmHandle label = btnGetPropDup(now, kBtnLabelTag);
    ASSERT_NE(label, nullptr);
    {
        GmLock<char> p(label);
        EXPECT_STREQ(p.get(), "New");
    }
    gmFree(label);
    EXPECT_TRUE(wsIsModified(view));

    GmHandle ref = makeEntryRef(1, 0, "PRICE", {1000, 3000, 3000, 3400});
    wsAppendObj(view, ref);
    DialogDriver d2({DlgStep().selectText(kErfDlgAlignH, "Center").press(IDOK)});
    EXPECT_EQ(edEditObj(view, ref, 0), 1);
    EXPECT_EQ(d2.seen(0).before.caption, "Entry Reference");
    EXPECT_EQ(d2.seen(0).before.text(kErfDlgName), "PRICE");
    EXPECT_EQ(boxes.realBoxes(), 0u);
    // Center is stored as 1 in the low two bits. The reference too is looked up again as the last
    // object of the page.
    EXPECT_EQ(erfGetAlign(pgGetLastObj(wsGetCurPage(view))) & 3, 1);
}
