// The Field menu's focus, number, conversion and height commands on a real
// page view.
#include "tests/editing/edtest_util.h"
#include <string>
#include "editing/edcmd.h"
#include "editing/edfldmenu.h"
#include "editing/selcur.h"
#include "formlogic/fldattr.h"
#include "formlogic/fldquery.h"
#include "formlogic/fldrec.h"
#include "model/obgroup.h"
#include "model/objtree.h"
#include "model/objtypes.h"
#include "tests/formlogic/fldmake.h"
#include "tests/support/msgrecorder.h"

namespace {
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
        d->textFlags = 0x39;
    }
    ASSERT_TRUE(fldIsSingleLine(single));
    ASSERT_FALSE(fldIsSingleLine(multi));
    GmHandle group = obMakeGroup(kObtGroup, single, multi, nullptr);
    obGetGroupRect(nullptr, group);
    wsAppendObj(view, group);
    const PageRect multiBefore = rectOf(multi);
    EXPECT_EQ(edFieldDefaultHeight(view, group), 1);
    const PageRect s = rectOf(single);
    EXPECT_EQ(s.top, 2000);
    EXPECT_LT(s.bottom - s.top, 1000);
    const PageRect m = rectOf(multi);
    EXPECT_EQ(0, memcmp(&m, &multiBefore, sizeof m));
    // The group refits to its members, with the same margin all round.
    const PageRect g = rectOf(group);
    EXPECT_EQ(s.top - g.top, 5);
    EXPECT_EQ(g.bottom - m.bottom, 5);
}

TEST_F(FieldMenu, DefaultHeightRefusesOtherObjects)
{
    GmHandle rect = boxObj(kObtRectangle, 3000, 3000, 720, 720);
    wsAppendObj(view, rect);
    EXPECT_EQ(edFieldDefaultHeight(view, rect), 0);
    ASSERT_EQ(boxes.realBoxes(), 1u);
    EXPECT_EQ(boxes.last().text, "Default Height command acts on singled-lined field object only.");
}

TEST_F(FieldMenu, EntryToListPostsTheEditCommand)
{
    selSelectObj(view, field);
    MSG drop;
    while (PeekMessageA(&drop, view, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
    }
    EXPECT_EQ(edCommand(view, field, kEdCmdFldToList, 0), 0);
    GmHandle now = wsGetSelObj(view);
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(obGetType(now), kObtListField);
    MSG msg;
    bool posted = false;
    while (PeekMessageA(&msg, view, WM_COMMAND, WM_COMMAND, PM_REMOVE))
        if (LOWORD(msg.wParam) == 401) posted = true;
    EXPECT_TRUE(posted);
    EXPECT_EQ(edListToEntry(view, now), 1);
    EXPECT_EQ(obGetType(wsGetSelObj(view)), kObtEntry);
}
