// Rotating the selection: the "Rotate" dialog on a rotated object and with a
// field that is no number, the refusals of groups holding pictures and of
// trees holding tables, Rotate 90, and the rotate mode whose pivot is
// dragged before the object is turned about it.
#include "tests/editing/seltest_util.h"
#include "editing/edrotate.h"
#include "tests/support/dlgdriver.h"

namespace {
int16_t rotationOf(GmHandle h)
{
    GmLock<ObjRec> r(h);
    return r ? r->rotation : -1;
}

// A group of the members with its rectangle round them.
GmHandle rotateGroupOf(std::vector<GmHandle> members)
{
    GmHandle g = newObj(kObtGroup);
    PageRect all = {};
    bool first = true;
    for (GmHandle m : members) {
        obAppendChild(g, m);
        PageRect r;
        obGetRect(m, &r);
        if (first)
            all = r;
        else
            rcUnion(&all, &all, &r);
        first = false;
    }
    obSetRect(g, &all);
    return g;
}

}  // namespace

TEST_F(SelView, TheRotateDialogOpensAtMinusTheAngleAndTurnsItBack)
{
    GmHandle r = add(2880, 2880, 1440, 720, kObtRectangle, 300);
    selSwitchTo(view, r);
    DialogDriver d({dlgPress(IDOK)});
    command(214);
    ASSERT_EQ(d.stepsRun(), 1u);
    const DlgSnapshot& seen = d.seen(0).before;
    EXPECT_EQ(seen.caption, "Rotate");
    EXPECT_EQ(seen.text(100), "-30.0");
    EXPECT_EQ(seen.items(100), (std::vector<std::string>{"0", "45", "90", "135", "180", "225", "270", "315"}));
    EXPECT_TRUE(seen.at(102).visible);
    EXPECT_EQ(seen.text(103), "30.0");
    EXPECT_EQ(seen.text(105), "Check here to restore to 0 degree");
    EXPECT_FALSE(d.seen(0).after.open);
    EXPECT_EQ(rotationOf(r), 0);
    EXPECT_EQ(undoKind(), kUdChange);
}

TEST_F(SelView, TheRestoreBoxAndTheSpinOfTheRotateDialog)
{
    GmHandle r = add(2880, 2880, 1440, 720, kObtRectangle, 450);
    selSwitchTo(view, r);
    DialogDriver d({DlgStep().set(100, "10").scroll(101, SB_LINEUP).press(0),
                    DlgStep().check(105).command(105, BN_CLICKED).press(IDOK)});
    command(214);
    ASSERT_EQ(d.stepsRun(), 2u);
    EXPECT_EQ(d.seen(0).before.text(100), "15.00");
    EXPECT_FALSE(d.seen(1).before.at(100).enabled);
    EXPECT_EQ(rotationOf(r), 0);
}

TEST_F(SelView, AFieldThatIsNoNumberIsAnError)
{
    GmHandle r = add(2880, 2880, 1440, 720);
    selSwitchTo(view, r);
    DialogDriver d({dlgSetPress(100, "abc", IDOK), dlgPress(IDCANCEL)});
    command(214);
    ASSERT_EQ(d.stepsRun(), 2u);
    EXPECT_TRUE(d.seen(0).after.open);
    EXPECT_FALSE(d.seen(0).before.at(102).visible);
    ASSERT_EQ(boxes.realBoxes(), 1u);
    EXPECT_EQ(boxes.last().text, "Error in field");
    EXPECT_EQ(rotationOf(r), 0);
    EXPECT_EQ(undoKind(), 0);
}

TEST_F(SelView, GroupsWithPicturesAndTreesWithTablesDoNotRotate)
{
    const struct {
        int16_t inner;
        const char* text;
    } cases[] = {
        {kObtBitmap, "The selected object contains bitmap object which can be rotated only when it is alone."},
        {kObtTable, "The selected object contains objects such as Table, Entry, Button, and Label objects that can "
                    "not be rotated"},
    };
    for (const auto& c : cases) {
        GmHandle g = rotateGroupOf({boxObj(kObtRectangle, 2000, 2000, 720, 720), boxObj(c.inner, 3000, 2000, 720, 720)});
        wsAppendObj(view, g);
        selSwitchTo(view, g);
        for (int cmd : {214, 219, 213}) {
            DialogDriver d({dlgPress(IDCANCEL)});
            boxes.clear();
            command(cmd);
            EXPECT_EQ(d.stepsRun(), 0u) << c.inner << " " << cmd;
            ASSERT_EQ(boxes.realBoxes(), 1u) << c.inner << " " << cmd;
            EXPECT_EQ(boxes.last().text, c.text) << cmd;
            EXPECT_EQ(rotationOf(g), 0);
            EXPECT_EQ(wsGetMode(view), 2);
        }
    }
}

TEST_F(SelView, RotateNinetyTurnsAboutTheCentre)
{
    GmHandle r = add(2880, 2880, 1440, 720);
    selSwitchTo(view, r);
    command(219);
    // A rectangle a quarter turned is the rectangle standing up.
    EXPECT_EQ(str(rect(r)), "3240,2520,3960,3960");
    EXPECT_EQ(undoKind(), kUdChange);
    obSetFlags(r, kObfLock, true);
    command(219);
    ASSERT_EQ(boxes.realBoxes(), 1u);
    EXPECT_EQ(boxes.last().text,
              "Can not rotate the object because the object is either locked or in a non-editable layer");
}

TEST_F(SelView, TheRotateModeTurnsAboutADraggedPivotAndADoubleClickLeaves)
{
    GmHandle r = add(2160, 2520, 1440, 720);   // centre 2880, 2880
    selSwitchTo(view, r);
    command(213);
    ASSERT_EQ(wsGetMode(view), kEdModeRotate);
    EXPECT_EQ(edGetRotCtl().pivot.x, 2880);
    EXPECT_EQ(edGetRotCtl().pivot.y, 2880);
    // The pivot to 3600, 2880.
    drag(px(2880, 2880), px(3600, 2880));
    ASSERT_EQ(edGetRotCtl().pivot.x, 3600);
    ASSERT_EQ(edGetRotCtl().pivot.y, 2880);
    // From the right of the pivot to above it: a quarter turn.
    drag(px(4350, 2880), px(3600, 2130));
    // The centre went round the pivot; the rectangle stands up.
    EXPECT_EQ(str(rect(r)), "3240,2880,3960,4320");
    EXPECT_EQ(undoKind(), kUdChange);
    EXPECT_EQ(wsGetMode(view), kEdModeRotate);
    doubleClick(px(7200, 7200));
    EXPECT_EQ(wsGetMode(view), 2);
    EXPECT_EQ(current(), r);
}
