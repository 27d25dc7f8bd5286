// "&Target..." on the page view: a selected bitmap re-mapped with one undo
// step, Cancel leaving none, and the page's mapping target of new pictures
// when nothing is selected.
#include <gtest/gtest.h>
#include "editing/edcmd.h"
#include "editing/edpiccmd.h"
#include "editing/edtarget.h"
#include "editing/udstep.h"
#include "graphics/bmpmake.h"
#include "graphics/bmpobj.h"
#include "foundation/map.h"
#include "model/obgeo.h"
#include "model/objgeom.h"
#include "model/pg.h"
#include "workspace/wsobj.h"
#include "tests/editing/edclip_util.h"
#include "tests/graphics/imgtest_util.h"
#include "tests/support/dlgdriver.h"

namespace {
struct Target : EdClipView {
    // A 96 x 48 picture at screen size (1440 x 720 units) on the page, selected.
    GmHandle addPicture()
    {
        GmHandle d = makeDib24(96, 48, [](int, int) { return 0x336699u; });
        GmHandle obj = bmpNewFromDibH(d, PagePoint{1440, 1440}, 1);
        gmFree(d);
        wsAppendObj(view, obj);
        wsSetSelObj(view, obj);
        return obj;
    }
    PageRect rectOf(GmHandle h)
    {
        PageRect r = {};
        obGetRect(h, &r);
        return r;
    }
};
}  // namespace

TEST_F(Target, PrinterMakesTheBitmapSmallerAroundItsCentreAsOneUndoStep)
{
    GmHandle obj = addPicture();
    const PageRect before = rectOf(obj);
    ASSERT_EQ(1440, before.right - before.left);
    // A picture at screen size opens with Screen checked.
    DialogDriver d({DlgStep().press(0), DlgStep().check(101).check(100, false).press(IDOK)});
    edCommand(view, obj, 470, 0);
    ASSERT_EQ(2u, d.stepsRun());
    EXPECT_EQ(1, d.seen(0).before.at(100).checked);
    const PageRect after = rectOf(obj);
    EXPECT_EQ(461, after.right - after.left);   // 96 dots at 300 an inch
    EXPECT_EQ(230, after.bottom - after.top);
    EXPECT_EQ(before.left + before.right, after.left + after.right - 1);
    EXPECT_EQ(obj, wsGetSelObj(view));
    EXPECT_NE(nullptr, udGetSaved(view));
    EXPECT_EQ(2, bmpGetSizeMode(obj));
}

TEST_F(Target, APictureGrownPastTheWindowKeepsItsOldTopLeftCorner)
{
    GmHandle obj = addPicture();
    DialogDriver toPrinter({DlgStep().check(101).check(100, false).press(IDOK)});
    ASSERT_EQ(1, edCmdTarget(view, obj));
    // Ten units inside the window's top-left corner, then back to screen
    // size: grown around its centre it would stand out of the window.
    PageRect w;
    wsSelectMapping(view);
    wndGetClientPage(view, &w);
    const PageRect small = rectOf(obj);
    obOffset(obj, w.left + 10 - small.left, w.top + 10 - small.top);
    DialogDriver toScreen({DlgStep().check(100).check(101, false).press(IDOK)});
    ASSERT_EQ(1, edCmdTarget(view, obj));
    const PageRect after = rectOf(obj);
    EXPECT_EQ(w.left + 10, after.left);
    EXPECT_EQ(w.top + 10, after.top);
    EXPECT_EQ(1440, after.right - after.left);
    EXPECT_EQ(720, after.bottom - after.top);
}

TEST_F(Target, CancelKeepsTheBitmapAndLeavesNoUndo)
{
    GmHandle obj = addPicture();
    DialogDriver d({DlgStep().check(101).press(IDCANCEL)});
    EXPECT_EQ(0, edCmdTarget(view, obj));
    EXPECT_EQ(1440, rectOf(obj).right - rectOf(obj).left);
    EXPECT_EQ(nullptr, udGetSaved(view));
}

TEST_F(Target, NothingSelectedSetsThePagesTargetOfNewPictures)
{
    struct Case { int check; int button; uint8_t stored; };
    const Case cases[] = {{101, IDOK, 2}, {100, IDCANCEL, 2}, {100, IDOK, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.check * 10 + c.button);
        DialogDriver d({DlgStep().check(c.check).check(c.check == 100 ? 101 : 100, false).press(c.button)});
        edCmdTarget(view, nullptr);
        EXPECT_EQ(1u, d.stepsRun());
        uint8_t value = 0;
        wsGetPageProp(view, kPgaImportOption, &value);
        EXPECT_EQ(c.stored, value);
    }
}

TEST_F(Target, PropertiesOfTheSelectedPictureAndNoneWithoutOne)
{
    GmHandle obj = addPicture();
    DialogDriver d({dlgPress(IDOK)});
    EXPECT_EQ(1, imgCommand(view, obj, 586, 0));
    ASSERT_EQ(1u, d.stepsRun());
    EXPECT_EQ("Data in object", d.seen(0).before.text(100));
    EXPECT_EQ("1.00", d.seen(0).before.text(200));
    EXPECT_EQ("0.50", d.seen(0).before.text(201));
    DialogDriver none({dlgPress(IDOK)});
    imgCommand(view, nullptr, 586, 0);
    EXPECT_EQ(0u, none.stepsRun());
}
