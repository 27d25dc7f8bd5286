// The Field menu's focus, number, conversion and height commands on a real
// page view.
#include "tests/editing/edtest_util.h"
#include <cstring>
#include <string>
#include "editing/edcmd.h"
#include "editing/edfldcmd.h"
#include "editing/edfldmenu.h"
#include "editing/note.h"
#include "editing/selcur.h"
#include "editing/udstep.h"
#include "formlogic/fldaligndlg.h"
#include "formlogic/fldattr.h"
#include "formlogic/fldquery.h"
#include "formlogic/fldrec.h"
#include "formlogic/propattr.h"
#include "model/obgroup.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "richtext/txattr.h"
#include "tests/formlogic/fldmake.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

namespace {
// Places one single-line entry field on a live page view. Message boxes and beeps go to the
// recorder, so refused commands can be checked without a box waiting for an answer.
struct FieldMenu : ActiveView {
    MsgRecorder boxes;
    GmHandle field = nullptr;
    void SetUp() override
    {
        ActiveView::SetUp();
        field = makeField(kObtEntry, 1, 0, -240, {1000, 1000, 4000, 1400}, "PRICE");
        wsAppendObj(view, field);
    }
    EntryFieldData defaults()
    {
        EntryFieldData d = {};
        wsGetPageProp(view, kPgaFieldProps, &d);
        return d;
    }
};
}  // namespace

TEST_F(FieldMenu, SetFocusTogglesTwoAndOne)
{
    selSelectObj(view, field);
    EXPECT_EQ(fldGetFillMode(field), 1);
    // The commands run one after the other on the same field, so the mode goes from 1 to 2, back
    // to 1 and to 2 again.
    edCommand(view, field, kEdCmdFldFocus, 0);
    EXPECT_EQ(fldGetFillMode(field), 2);
    edCommand(view, field, kEdCmdFldFocus, 0);
    EXPECT_EQ(fldGetFillMode(field), 1);
    edCommand(view, field, kEdCmdFldFocus, 0);
    EXPECT_EQ(fldGetFillMode(field), 2);
    EXPECT_TRUE(wsIsModified(view));
}

TEST_F(FieldMenu, SetFocusWithoutAFieldTogglesTheDefault)
{
    const int16_t was = defaults().fillMode;
    EXPECT_EQ(edFieldFocus(view, nullptr), 1);
    // 2 becomes 1 and any other value becomes 2, so a default that has neither value yet also ends
    // at 2.
    EXPECT_EQ(defaults().fillMode, was == 2 ? 1 : 2);
    EXPECT_EQ(edFieldFocus(view, nullptr), 1);
    EXPECT_EQ(defaults().fillMode, was == 2 ? 2 : (was == 1 ? 1 : 2));
}

TEST_F(FieldMenu, DefaultHeightOnAGroupChangesOnlyItsSingleLineField)
{
    GmHandle single = makeField(kObtEntry, 1, 0, -240, {1000, 2000, 4000, 3000}, "A");
    GmHandle multi = makeField(kObtEntry, 1, 0, -240, {1000, 3200, 4000, 5000}, "B");
    {
        EntryFieldData* d = dataIn<EntryFieldData>(multi);
        // These flags include the multi-line bit, which makes B the member that the command has to
        // pass over.
        d->textFlags = 0x39;
    }
    ASSERT_TRUE(fldIsSingleLine(single));
    ASSERT_FALSE(fldIsSingleLine(multi));
    GmHandle group = obMakeGroup(kObtGroup, single, multi, nullptr);
    // Works out the group's rectangle from its members before the group goes on the page.
    obGetGroupRect(nullptr, group);
    wsAppendObj(view, group);
    const PageRect multiBefore = rectOf(multi);
    EXPECT_EQ(edFieldDefaultHeight(view, group), 1);
    const PageRect s = rectOf(single);
    // The top edge stays and the bottom moves up, so the field shrinks from its 1000 units without
    // shifting.
    EXPECT_EQ(s.top, 2000);
    EXPECT_LT(s.bottom - s.top, 1000);
    const PageRect m = rectOf(multi);
    EXPECT_EQ(0, memcmp(&m, &multiBefore, sizeof m));
    // The group refits to its members, with the same margin all round.
    const PageRect g = rectOf(group);
    // The top margin is measured from the single-line field and the bottom one from the multi-line
    // field. With members from 2000 to 5000 the group runs from 1995 to 5005.
    EXPECT_EQ(s.top - g.top, 5);
    EXPECT_EQ(g.bottom - m.bottom, 5);
}

TEST_F(FieldMenu, DefaultHeightRefusesOtherObjects)
{
    GmHandle rect = boxObj(kObtRectangle, 3000, 3000, 720, 720);
    wsAppendObj(view, rect);
    // A single object that is not a field is refused with a box, while a group is searched for
    // fields it can change.
    EXPECT_EQ(edFieldDefaultHeight(view, rect), 0);
    ASSERT_EQ(boxes.realBoxes(), 1u);
    EXPECT_EQ(boxes.last().text, "Default Height command acts on singled-lined field object only.");
}

TEST_F(FieldMenu, EntryToListPostsTheEditCommand)
{
    selSelectObj(view, field);
    MSG drop;
    // Empties the queue of earlier command messages, so a 401 found later can only have been
    // posted by the conversion.
    while (PeekMessageA(&drop, view, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
    }
    // The menu command returns 0 although the conversion succeeds, so success is read from the
    // type of the selected object.
    EXPECT_EQ(edCommand(view, field, kEdCmdFldToList, 0), 0);
    GmHandle now = wsGetSelObj(view);
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(obGetType(now), kObtListField);
    MSG msg;
    bool posted = false;
    // The low word of wParam holds the command number. The loop takes out all waiting commands,
    // since others may lie before or after the one looked for.
    while (PeekMessageA(&msg, view, WM_COMMAND, WM_COMMAND, PM_REMOVE))
        if (LOWORD(msg.wParam) == 401) posted = true;
    EXPECT_TRUE(posted);
    // Converting back starts from the newly selected object, not from the field of the fixture.
    EXPECT_EQ(edListToEntry(view, now), 1);
    EXPECT_EQ(obGetType(wsGetSelObj(view)), kObtEntry);
}

namespace {
DlgStep clickedItem(int id)
{
    DlgStep s;
    s.run([id](HWND d) { SendDlgItemMessageA(d, id, BM_CLICK, 0, 0); });
    return s;
}

GmHandle newLabel(const char* text)
{
    LOGFONTA lf = {};
    // A negative height asks for the height of the characters themselves, without the spacing that
    // a positive one would include.
    lf.lfHeight = -240;
    lf.lfWeight = 400;
    strcpy(lf.lfFaceName, "Arial");
    return txNewSimpleTextWith(nullptr, &lf, 4, 0, 0, text);
}

// Asks for the style alone and passes null for the other output. The style starts at 0, so an
// object that sets none reads as having no frame.
int16_t frameOf(GmHandle h)
{
    int16_t style = 0;
    propGetFrame(h, &style, nullptr);
    return style;
}
}  // namespace

TEST_F(FieldMenu, BorderStyleOnAFieldThroughTheMenuAndCancel)
{
    {
        EntryFieldData* d = dataIn<EntryFieldData>(field);
        // Starts from style 1, so that both the cancel, which must keep 1, and the OK, which must
        // give 2, can be told apart.
        d->frameStyle = 0x0001;
    }
    selSelectObj(view, field);
    DialogDriver cancel({clickedItem(1102).press(IDCANCEL)});
    EXPECT_EQ(edFieldBorder(view, field), 0);
    EXPECT_EQ(cancel.seen(0).before.caption, "Border Style");
    EXPECT_EQ(frameOf(field), 0x0001);
    // After a cancel there must be neither an undo step nor a modified form, or the user could
    // undo a change that never happened.
    EXPECT_EQ(udGetSaved(view), nullptr);
    EXPECT_FALSE(wsIsModified(view));

    DialogDriver d({clickedItem(1102).press(IDOK)});
    edCommand(view, field, kEdCmdFldBorder, 0);
    ASSERT_EQ(d.stepsRun(), 1u);
    EXPECT_EQ(d.seen(0).before.caption, "Border Style");
    EXPECT_EQ(frameOf(field), 0x0002);
    EXPECT_NE(udGetSaved(view), nullptr);
    EXPECT_TRUE(wsIsModified(view));
}

TEST_F(FieldMenu, BorderStyleOnLabelsNotesAndGroups)
{
    GmHandle label = newLabel("Name");
    ASSERT_NE(label, nullptr);
    wsAppendObj(view, label);
    DialogDriver onLabel({clickedItem(1101).press(IDOK)});
    EXPECT_EQ(edFieldBorder(view, label), 1);
    EXPECT_EQ(onLabel.seen(0).before.caption, "Border Style");
    // The edited label is taken from the selection, since the old handle may no longer be the
    // object on the page.
    label = wsGetSelObj(view);
    ASSERT_EQ(obGetType(label), kObtLabel);
    // The style sits in the low byte, so the rest of the value is masked off before comparing.
    EXPECT_EQ(frameOf(label) & 0xFF, 1);

    GmHandle note = noteCreate(view, 6000, 6000);
    ASSERT_NE(note, nullptr);
    wsAppendObj(view, note);
    DialogDriver onNote({clickedItem(1102).press(IDOK)});
    EXPECT_EQ(edFieldBorder(view, note), 1);
    EXPECT_EQ(onNote.seen(0).before.caption, "Border Style");
    // A note's border is read with its own function, not through frameOf as for labels and fields.
    EXPECT_EQ(noteGetBorder(note) & 0xFF, 2);

    // A group holding a field: every field of it takes the style.
    GmHandle a = makeField(kObtEntry, 1, 0, -240, {1000, 2000, 4000, 2400}, "A");
    GmHandle b = makeField(kObtListField, 1, 0, -240, {1000, 3000, 4000, 3400}, "B");
    GmHandle group = obMakeGroup(kObtGroup, a, b, nullptr);
    obGetGroupRect(nullptr, group);
    wsAppendObj(view, group);
    DialogDriver onGroup({clickedItem(1101).press(IDOK)});
    EXPECT_EQ(edFieldBorder(view, group), 1);
    EXPECT_EQ(onGroup.seen(0).before.caption, "Border Style");
    // The group's members are changed in place, so the handles from before the command are still
    // good for reading, for the entry field as well as the list field.
    EXPECT_EQ(frameOf(a) & 0xFF, 1);
    EXPECT_EQ(frameOf(b) & 0xFF, 1);
}

TEST_F(FieldMenu, BorderStyleWithoutAFieldEditsTheDefault)
{
    GmHandle rect = boxObj(kObtRectangle, 3000, 3000, 720, 720);
    wsAppendObj(view, rect);
    // Nothing selected and a selected rectangle must act alike: both edit the page's defaults, and
    // the caption says so.
    for (GmHandle sel : {static_cast<GmHandle>(nullptr), rect}) {
        EntryFieldData d = defaults();
        // Reset in each round, or the second would pass on the style that the first one stored.
        d.frameStyle = 0;
        setProp(kPgaFieldProps, d);
        DialogDriver dd({clickedItem(1102).press(IDOK)});
        EXPECT_EQ(edFieldBorder(view, sel), 1);
        EXPECT_EQ(dd.seen(0).before.caption, "Label/Field Border Style");
        EXPECT_EQ(defaults().frameStyle & 0xFF, 2);
    }
    const int16_t before = defaults().frameStyle;
    DialogDriver cancel({clickedItem(1101).press(IDCANCEL)});
    EXPECT_EQ(edFieldBorder(view, nullptr), 0);
    EXPECT_EQ(defaults().frameStyle, before);
}

TEST_F(FieldMenu, LabelAlignOnALabelAndOnAGroupHoldingAField)
{
    GmHandle label = newLabel("Name");
    ASSERT_NE(label, nullptr);
    wsAppendObj(view, label);
    selSelectObj(view, label);
    DialogDriver d({clickedItem(kAlnRight).press(IDOK)});
    edCommand(view, label, 522, 0);
    ASSERT_EQ(d.stepsRun(), 1u);
    EXPECT_EQ(d.seen(0).before.caption, "Label Align");
    label = wsGetSelObj(view);
    ASSERT_EQ(obGetType(label), kObtLabel);
    // Right is 2 in the low two bits, and the mask also requires 0x100 to be clear.
    EXPECT_EQ(txGetSimpleAlign(label) & 0x103, 2);
    EXPECT_NE(udGetSaved(view), nullptr);
    EXPECT_TRUE(wsIsModified(view));

    // Cancel leaves it and keeps no undo step.
    DialogDriver cancel({clickedItem(kAlnCentre).press(IDCANCEL)});
    EXPECT_EQ(edFieldAlign(view, label), 0);
    EXPECT_EQ(txGetSimpleAlign(wsGetSelObj(view)) & 0x103, 2);
    // The OK above had saved an undo step, so null here shows that the cancelled command leaves
    // not even the earlier one.
    EXPECT_EQ(udGetSaved(view), nullptr);

    GmHandle a = makeField(kObtEntry, 1, 0, -240, {1000, 2000, 4000, 2400}, "A");
    // The rectangle has no alignment; the group is accepted because of the field beside it.
    GmHandle r = boxObj(kObtRectangle, 3000, 5000, 720, 720);
    GmHandle group = obMakeGroup(kObtGroup, a, r, nullptr);
    obGetGroupRect(nullptr, group);
    wsAppendObj(view, group);
    DialogDriver g({clickedItem(kAlnCentre).press(IDOK)});
    EXPECT_EQ(edFieldAlign(view, group), 1);
    EXPECT_EQ(g.seen(0).before.caption, "Label Align");
    // The centre value 1 is read from the member field itself, since the group merely passes the
    // command on.
    EXPECT_EQ(propGetAlign(a) & 0x103, 1);
}
