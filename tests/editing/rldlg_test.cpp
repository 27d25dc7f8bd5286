// Repeat Line (272) and its dialog "epmcopy" on a real page view: the copies
// field and its spin, the placement types, "Update " and "Undo", OK about
// the old centre, the refusals and a generator without memory.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "editing/lncmd.h"
#include "editing/rldlg.h"
#include "editing/rptgen.h"
#include "tests/editing/epnode_util.h"
#include "tests/support/dlgdriver.h"

namespace {
const int kCmdRepeat = 272;

// The page view fixture with what the tests share: the node count read from the object's data,
// selecting a line ahead of the command, and the texts of the message boxes in the order they
// appeared.
struct RepeatLine : NodeView {
    int16_t count(GmHandle h)
    {
        GmLock<ObjRec> r(h);
        return obDataI16(r.get(), 0, -1);
    }
    void pick(GmHandle h)
    {
        selSelectObj(view, h);
        settle();
    }
    std::vector<std::string> texts()
    {
        std::vector<std::string> v;
        for (const RecordedBox& b : boxes.boxes()) v.push_back(b.text);
        return v;
    }
};

// A step that names no button, to be built on with set, select, scroll or press.
DlgStep step() { return dlgPress(0); }
}  // namespace

TEST(RlDialog, LineClassesLimitsAndTheStartRecord)
{
    struct Row {
        int16_t kind, cls;
    };
    const Row rows[] = {{kObtLine, 14}, {kObtHLine, 14}, {kObtVLine, 14}, {kObtPolyline, 14}, {kObtPolyHV, 14},
                        {kObtPolygon, 15}, {kObtBezier, 18}, {kObtLineKind22, 0}, {kObtClosedCurve, 0}};
    // The open kinds share class 14, while the polygon and the Bezier curve have their own. Class
    // 0 marks a kind that cannot be repeated; kObtLineKind22 is refused by the command further
    // down.
    for (const Row& r : rows) EXPECT_EQ(rlLineClass(r.kind), r.cls) << r.kind;
    // The limits agree with 32000 divided by the number of points, rounded down: 16000 for 2, 32
    // for 1000 and 1 for 16001. The spin stops at 64, or at the limit when that is lower.
    EXPECT_EQ(rlMaxCopies(2), 16000);
    EXPECT_EQ(rlSpinTop(2), 64);
    EXPECT_EQ(rlMaxCopies(1000), 32);
    EXPECT_EQ(rlSpinTop(1000), 32);
    EXPECT_EQ(rlMaxCopies(16001), 1);
    const CmpData r = rlStartRecord();
    EXPECT_EQ(r.size, 58);
    EXPECT_EQ(r.kind, kRptRepeatAppend);
    EXPECT_EQ(r.count, 1);
    EXPECT_EQ(r.rotateStep, 0);
    EXPECT_EQ(r.stepX, 0);
    EXPECT_EQ(r.scaleX, 1.0f);
    EXPECT_EQ(r.scaleY, 1.0f);
}

TEST_F(RepeatLine, CopiesOfATwoPointLineAreTypedUpTo16000AndSpunUpTo64)
{
    GmHandle line = addPoints(kObtLine, {{1000, 1000}, {1100, 1000}});
    pick(line);
    // The fields are read as they stand after a step's own input, so seen(0).before already shows
    // the 16000 typed in that step.
    DialogDriver driver({
        step().set(kRlIdCopies, "16000"),
        step().set(kRlIdCopies, "16001"),
        step().set(kRlIdCopies, "0"),
        step().set(kRlIdCopies, "-3"),
        step().set(kRlIdCopies, "63").scroll(kRlIdCopiesSpin, SB_LINEUP),
        step().scroll(kRlIdCopiesSpin, SB_LINEUP),
        step().scroll(kRlIdCopiesSpin, SB_LINEDOWN),
        dlgPress(kRlIdCancel),
    });
    command(kCmdRepeat);
    ASSERT_EQ(driver.stepsRun(), 8u);
    EXPECT_EQ(driver.seen(0).before.caption, "Repeat Line");
    EXPECT_EQ(driver.seen(0).before.items(kRlIdType),
              (std::vector<std::string>{"Repeat Append", "Offset+Append", "Flip Horiz. and Append",
                                        "Flip Verti. and Append"}));
    EXPECT_EQ(driver.seen(0).before.text(kRlIdCopies), "16000");
    // Refused values keep the one before.
    EXPECT_EQ(driver.seen(1).before.text(kRlIdCopies), "16000");
    EXPECT_EQ(driver.seen(2).before.text(kRlIdCopies), "16000");
    EXPECT_EQ(driver.seen(3).before.text(kRlIdCopies), "16000");
    // The spin goes from 63 to its top of 64, wraps from there to 1, and on the way down wraps
    // from 1 back to 64, though 16000 may be typed.
    EXPECT_EQ(driver.seen(4).before.text(kRlIdCopies), "64");
    EXPECT_EQ(driver.seen(5).before.text(kRlIdCopies), "1");
    EXPECT_EQ(driver.seen(6).before.text(kRlIdCopies), "64");
    // One message for each refused value, in the order typed: 16001, 0 and -3.
    EXPECT_EQ(texts(), (std::vector<std::string>{"Too many copies.  The limit for the given line is 16000",
                                                 "The number of copies must not be 0",
                                                 "The number of copies must be at least 1"}));
    // Cancel: the line as it was, no undo step.
    EXPECT_EQ(stored(line), "1000,1000 1100,1000");
    EXPECT_EQ(undoKind(), 0);
}

TEST_F(RepeatLine, ALineOf16001PointsCannotBeRepeated)
{
    std::vector<PagePoint> pts;
    // The height alternates by 20, so neighbouring points never lie on one level. With 16001
    // points the limit is a single copy, which leaves nothing to repeat.
    for (int i = 0; i < 16001; ++i) pts.push_back(PagePoint{1000 + i, 1000 + (i % 2) * 20});
    GmHandle line = addPoints(kObtPolyline, pts);
    pick(line);
    // The step is there only to be counted: if the dialog opened after all, OK would close it and
    // stepsRun would no longer be 0.
    DialogDriver driver({dlgPress(kRlIdOk)});
    command(kCmdRepeat);
    EXPECT_EQ(driver.stepsRun(), 0u);
    EXPECT_EQ(texts(), std::vector<std::string>{"Can not do repeat because the number of nodes is too large"});
    EXPECT_EQ(count(line), 16001);
    EXPECT_EQ(undoKind(), 0);
}

TEST_F(RepeatLine, FlipsGiveTwiceTheLineAndUpdateStartsOverFromTheResult)
{
    GmHandle line = addPoints(kObtPolyline, {{1000, 1000}, {1100, 900}, {1200, 1000}, {1300, 800}, {1400, 1000}});
    pick(line);
    // Type 2 is the horizontal flip. The 5 typed for the copies must not matter, since a flip adds
    // exactly one mirrored copy and its number fields are disabled.
    DialogDriver driver({
        step().select(kRlIdType, 2).set(kRlIdCopies, "5"),
        dlgPress(kRlIdUpdate),
        step().select(kRlIdType, 2),
        dlgPress(kRlIdOk),
    });
    command(kCmdRepeat);
    ASSERT_EQ(driver.stepsRun(), 4u);
    const DlgSnapshot& flip = driver.seen(0).before;
    EXPECT_FALSE(flip.at(kRlIdCopies).enabled);
    EXPECT_FALSE(flip.at(kRlIdOffsetX).enabled);
    EXPECT_FALSE(flip.at(kRlIdScaleX).enabled);
    EXPECT_FALSE(flip.at(kRlIdAngle).enabled);
    // After "Update " the type in force shows again, offsets disabled.
    const DlgSnapshot& over = driver.seen(1).after;
    // The update keeps the dialog open and makes the flipped line the new start, with the type
    // back at the first entry and the copies back at 1.
    ASSERT_TRUE(over.open);
    EXPECT_EQ(over.at(kRlIdType).selected, std::vector<int>{0});
    EXPECT_EQ(over.items(kRlIdType).at(0), "Repeat Append");
    EXPECT_FALSE(over.at(kRlIdOffsetX).enabled);
    EXPECT_FALSE(over.at(kRlIdOffsetY).enabled);
    EXPECT_TRUE(over.at(kRlIdCopies).enabled);
    EXPECT_EQ(over.text(kRlIdCopies), "1");
    // 5 points flipped: 9; flipped again: 17 = 4n - 3, symmetric about the
    // vertical through the last point of the first flip, centred on the
    // old centre (1200, 900).
    EXPECT_EQ(count(line), 17);
    // The x values run from 400 to 2000, with their middle at 1200, and the y values from 800 to
    // 1000, with theirs at 900, just as for the five points at the start.
    EXPECT_EQ(stored(line), "400,1000 500,900 600,1000 700,800 800,1000 900,800 1000,1000 1100,900 1200,1000 "
                            "1300,900 1400,1000 1500,800 1600,1000 1700,800 1800,1000 1900,900 2000,1000");
    EXPECT_EQ(obGetType(line), kObtPolyline);
    EXPECT_EQ(undoKind(), kUdChange);
    EXPECT_TRUE(wsIsModified(view));
}

TEST_F(RepeatLine, OkReplacesThePointsAboutTheOldCentreAndClosesOnRequest)
{
    GmHandle line = addPoints(kObtPolyline, {{1000, 1000}, {1100, 1000}, {1100, 1100}});
    pick(line);
    {
        // Each copy starts on the last point of the one before, so 3 copies of 3 points give 3 * 2
        // + 1 = 7. Laid out from 1000,1000 they would end at 1300,1300 with the centre at 1150;
        // moving it back to 1050 takes 100 off every coordinate.
        DialogDriver driver({step().set(kRlIdCopies, "3"), dlgPress(kRlIdOk)});
        command(kCmdRepeat);
    }
    EXPECT_EQ(stored(line), "900,900 1000,900 1000,1000 1100,1000 1100,1100 1200,1100 1200,1200");
    EXPECT_EQ(current(), line);
    EXPECT_EQ(undoKind(), kUdChange);
    // The test goes on with the handle undo returns, and selects it again before the next command.
    GmHandle back = undo();
    EXPECT_EQ(stored(back), "1000,1000 1100,1000 1100,1100");
    pick(back);
    {
        // Setting the check mark alone does not tell the dialog, so the click is sent as a command
        // too.
        DialogDriver driver({step().set(kRlIdCopies, "2").check(kRlIdClose).command(kRlIdClose, BN_CLICKED),
                             dlgPress(kRlIdOk)});
        command(kCmdRepeat);
    }
    EXPECT_EQ(obGetType(back), kObtPolygon);
    // The 5 points of 2 copies, moved by 50 to keep the centre. The polygon's first point is not
    // stored again at the end.
    EXPECT_EQ(stored(back), "950,950 1050,950 1050,1050 1150,1050 1150,1150");
    EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(RepeatLine, PolyHVRepeatsAsAPolylineAndOtherKindsAndModesAreRefused)
{
    GmHandle hv = addPoints(kObtPolyHV, {{1000, 1000}, {1100, 1000}, {1100, 1100}});
    pick(hv);
    {
        DialogDriver driver({step().set(kRlIdCopies, "2"), dlgPress(kRlIdOk)});
        command(kCmdRepeat);
    }
    // The result has only level and upright segments here, and the object keeps its own kind.
    EXPECT_EQ(obGetType(hv), kObtPolyHV);
    EXPECT_EQ(stored(hv), "950,950 1050,950 1050,1050 1150,1050 1150,1150");
    GmHandle other = addPoints(kObtLineKind22, {{3000, 1000}, {3100, 1000}});
    pick(other);
    {
        DialogDriver driver({dlgPress(kRlIdOk)});
        command(kCmdRepeat);
        // The refusal comes before the dialog is opened, so the waiting step never runs.
        EXPECT_EQ(driver.stepsRun(), 0u);
    }
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, "The Repeat Line command can only be used on line or polygon object");
    EXPECT_EQ(boxes.last().type & MB_ICONINFORMATION, static_cast<unsigned>(MB_ICONINFORMATION));
    // Outside selection mode (node editing): 893.
    edit(hv);
    // Mode 2 is selection mode. The check makes sure that edit really left it, as otherwise the
    // refusal below would not be tested.
    ASSERT_NE(wsGetMode(view), 2);
    edRepeatLine(view, hv);
    EXPECT_EQ(boxes.last().text, "The command is effective only in select mode");
}

TEST_F(RepeatLine, OkWithoutAResultLeavesTheLineAndFailedCopiesAreQuiet)
{
    GmHandle line = addPoints(kObtPolyline, {{1000, 1000}, {1100, 1000}, {1100, 1100}});
    pick(line);
    {
        // The generator's block cannot be had: its message, then OK ends
        // as Cancel.
        DialogDriver driver({step().run([](HWND) { gmFailAfter(1); }).set(kRlIdCopies, "4"),
                             step().run([](HWND) { gmFailAfter(0); }).press(kRlIdOk)});
        command(kCmdRepeat);
        EXPECT_EQ(driver.stepsRun(), 2u);
    }
    // Switched off once more in case the second step did not run, so that the failure cannot reach
    // the rest of the test.
    gmFailAfter(0);
    ASSERT_GE(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, "Failed to allocate memory for the specified curve");
    EXPECT_EQ(stored(line), "1000,1000 1100,1000 1100,1100");
    EXPECT_EQ(undoKind(), 0);
    // The command's own copy of the points fails: nothing opens, no message
    // of its own.
    boxes.clear();
    {
        DialogDriver driver({dlgPress(kRlIdOk)});
        // Set before the command this time, so the failure comes before any dialog can open.
        gmFailAfter(1);
        command(kCmdRepeat);
        gmFailAfter(0);
        EXPECT_EQ(driver.stepsRun(), 0u);
    }
    // Passes with no box at all; if there is one, it may only be the general memory message.
    for (const RecordedBox& b : boxes.boxes()) EXPECT_EQ(b.text, "Memory allocation failed");
    EXPECT_EQ(stored(line), "1000,1000 1100,1000 1100,1100");
}
