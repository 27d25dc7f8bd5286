// The shadow dialogs and the Image Fill Option dialog driven as a user
// would: offsets typed and stepped (wrapping at 24 points), text that is no
// whole number keeping the dialog open, Use Default, the colour chooser,
// the sharpness scroll bar; the page's Object Shadow; and the fill option
// boxes that exclude "Entire Rectangle".
#include <gtest/gtest.h>
#include <windows.h>
#include "editing/fillopt.h"
#include "editing/shddlg.h"
#include "model/pg.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"
#include "workspace/clr.h"
#include <vector>

namespace {
// Takes the place of the system's colour dialog: it fills in the result and returns TRUE, as if
// the user had picked teal and pressed OK.
BOOL chooseTeal(CHOOSECOLORA* cc)
{
    cc->rgbResult = RGB(0, 128, 128);
    return TRUE;
}
}  // namespace

TEST(ShdDialog, TypedOffsetsAreStoredInPageUnits)
{
    MsgRecorder boxes;
    ShadowSpec s = {};
    // The steps must be lined up before the call, since shdDialog returns only once the dialog has
    // been closed by one of them.
    DialogDriver d({DlgStep().set(kShdIdHOffset, "30").set(kShdIdVOffset, "-3").press(kShdIdOk)});
    EXPECT_EQ(1, shdDialog(nullptr, &s));
    EXPECT_EQ("Define Shadow", d.seen(0).before.caption);
    // A point is 20 page units, so 30 becomes 600 and -3 becomes -60. The typed 30 is kept
    // although stepping wraps at 24.
    EXPECT_EQ(600, s.dx);
    EXPECT_EQ(-60, s.dy);
    EXPECT_EQ(0x808080, s.color);
}

TEST(ShdDialog, SpinsWrapAndUseDefaultRestores)
{
    MsgRecorder boxes;
    // In points this is 10 across and -2 down, so one step down on the second field gives -3.
    // Stepping up from 24 wraps to -24, and in the next step going down from -24 wraps to 24.
    ShadowSpec s = {200, -40, 0x0000FF};
    DialogDriver d({DlgStep().set(kShdIdHOffset, "24").scroll(kShdIdHSpin, SB_LINEUP).scroll(kShdIdVSpin, SB_LINEDOWN),
                    DlgStep().set(kShdIdVOffset, "-24").scroll(kShdIdVSpin, SB_LINEDOWN),
                    DlgStep().press(kShdIdDefault), dlgPress(kShdIdOk)});
    EXPECT_EQ(1, shdDialog(nullptr, &s));
    ASSERT_EQ(4u, d.seen().size());
    EXPECT_EQ("-24", d.seen(0).after.text(kShdIdHOffset));
    EXPECT_EQ("-3", d.seen(0).after.text(kShdIdVOffset));
    EXPECT_EQ("24", d.seen(1).after.text(kShdIdVOffset));
    EXPECT_EQ("5", d.seen(2).after.text(kShdIdHOffset));
    EXPECT_EQ("5", d.seen(2).after.text(kShdIdVOffset));
    // Use Default puts 5 points in both fields, 5 * 20 = 100 units, and also replaces the red
    // given at the start with grey.
    EXPECT_EQ(100, s.dx);
    EXPECT_EQ(100, s.dy);
    EXPECT_EQ(0x808080, s.color);
}

TEST(ShdDialog, TextThatIsNoWholeNumberKeepsTheDialogOpen)
{
    MsgRecorder boxes;
    ShadowSpec s = {40, 60, 0x123456};
    DialogDriver d({DlgStep().set(kShdIdHOffset, "1.5").press(kShdIdOk), DlgStep().set(kShdIdHOffset, "4").set(kShdIdVOffset, "x").press(kShdIdOk),
                    dlgPress(kShdIdCancel)});
    EXPECT_EQ(0, shdDialog(nullptr, &s));
    ASSERT_EQ(3u, d.seen().size());
    EXPECT_TRUE(d.seen(0).after.open);
    EXPECT_TRUE(d.seen(1).after.open);
    // One beep for each refused OK. The second try had a valid 4 across, yet nothing of it reaches
    // the spec, because one bad field stops both from being stored.
    EXPECT_EQ(2u, boxes.beeps());
    EXPECT_EQ(40, s.dx);
    EXPECT_EQ(60, s.dy);
    EXPECT_EQ(0x123456, s.color);
}

TEST(ShdDialog, ColourChooserAndSharpness)
{
    MsgRecorder boxes;
    ClrChooseRunFn old = clrSetChooseRunner(chooseTeal);
    int16_t dx = 20, dy = 40;
    COLORREF colour = 0x808080;
    int sharpness = 3;
    DialogDriver d({DlgStep().scroll(kShdIdSharpScroll, SB_PAGEDOWN, false),
                    DlgStep().scroll(kShdIdSharpScroll, SB_PAGEDOWN, false).scroll(kShdIdSharpScroll, SB_LINEUP, false),
                    DlgStep().press(kShdIdColor), dlgPress(kShdIdOk)});
    EXPECT_EQ(1, shdDialogSharp(nullptr, &dx, &dy, &colour, &sharpness));
    // Put back before the ASSERT below, which would leave the test early and let later tests run
    // with the teal chooser.
    clrSetChooseRunner(old);
    ASSERT_EQ(4u, d.seen().size());
    EXPECT_EQ("Specify Shadow", d.seen(0).before.caption);
    EXPECT_EQ("7", d.seen(0).before.text(kShdIdSharpness));
    EXPECT_EQ("9", d.seen(1).before.text(kShdIdSharpness));
    EXPECT_EQ(9, sharpness);
    EXPECT_EQ(RGB(0, 128, 128), colour);
    EXPECT_EQ(20, dx);
    EXPECT_EQ(40, dy);
}

TEST(ShdDialog, ObjectShadowEditsThePageDefault)
{
    MsgRecorder boxes;
    // The user's default page, made once for the program's run.
    pgFreeRecord(pgNewRecord(nullptr));
    // Counting starts only after a first page has been made and freed, so that what is set up once
    // for the whole run isn't taken for a leak.
    LeakCheck leaks;
    GmHandle page = pgNewRecord(nullptr);
    ASSERT_NE(nullptr, page);
    {
        DialogDriver d({dlgSetPress(kShdIdHOffset, "7", kShdIdOk)});
        EXPECT_EQ(1, pgShadowDlg(nullptr, page));
    }
    ShadowSpec s = {};
    pgGetAttr(page, kPgaShadow, &s);
    // 7 points become 140 units; the untouched field keeps its 5 points, 100 units.
    EXPECT_EQ(140, s.dx);
    EXPECT_EQ(100, s.dy);
    {
        DialogDriver d({dlgSetPress(kShdIdHOffset, "9", kShdIdCancel)});
        EXPECT_EQ(0, pgShadowDlg(nullptr, page));
    }
    // Read again from the page, because s is a copy and would still show 140 even if Cancel had
    // changed the record.
    pgGetAttr(page, kPgaShadow, &s);
    EXPECT_EQ(140, s.dx);
    pgFreeRecord(page);
    EXPECT_EQ(0, leaks.delta());
}

TEST(FillOptDialog, EntireRectangleExcludesTheOtherBoxes)
{
    MsgRecorder boxes;
    // Boxes 101 to 106 stand for bits 0 to 5, and box 100, "Entire Rectangle", for a value of 0.
    // In the second case 0x42 loses bit 1 with box 102 and gains 0x10 with box 105; 0x40 has no
    // box among these and survives, giving 0x50. In the third, box 100 clears that bit too.
    struct Case {
        const char* what;
        int16_t start;
        std::vector<int> check, uncheck;
        int16_t expected;
    } cases[] = {
        {"a box clears Entire", 0, {102}, {}, 2},
        {"other bits kept", 0x42, {105}, {102}, 0x50},
        {"Entire clears the boxes", 0x41 | 8, {100}, {}, 0},
    };
    for (const Case& c : cases) {
        int16_t option = c.start;
        DlgStep step;
        // Every change of a box is followed by its BN_CLICKED, the message on which the dialog can
        // act to clear the boxes that exclude each other.
        for (int id : c.uncheck) step.check(id, false).command(id, BN_CLICKED);
        for (int id : c.check) step.check(id, true).command(id, BN_CLICKED);
        DialogDriver d({step.press(0), dlgPress(IDOK)});
        EXPECT_EQ(1, imgFillOptDialog(nullptr, nullptr, &option)) << c.what;
        EXPECT_EQ(c.expected, option) << c.what;
        // Compared with the expected value and not with the starting one, so the boxes are looked
        // at with the clicks already made.
        const DlgSnapshot& shown = d.seen(0).before;
        EXPECT_EQ(c.expected == 0 ? 1 : 0, shown.at(100).checked) << c.what;
        for (int id = 101; id <= 106; ++id)
            EXPECT_EQ((c.expected >> (id - 101)) & 1, shown.at(id).checked) << c.what << " " << id;
    }
    // The value 4 is bit 2, which shows as box 103. Box 101 is clicked before Cancel, and the
    // caller's option must still be 4 afterwards.
    int16_t option = 4;
    DialogDriver d({DlgStep().check(101, true).command(101, BN_CLICKED).press(IDCANCEL)});
    EXPECT_EQ(0, imgFillOptDialog(nullptr, "Fill Picture", &option));
    EXPECT_EQ("Fill Picture", d.seen(0).before.caption);
    EXPECT_EQ(1, d.seen(0).before.at(103).checked);
    EXPECT_EQ(4, option);
}
