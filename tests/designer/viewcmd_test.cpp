// The frame's view commands: the scroll style of each command, Status
// hiding and showing the status window with the standard tool bar, the
// Scale commands on a page view, the guides switch, and the tab-order
// dialog driven as a user drives it.
#include "tests/designer/paintprobe.h"
#include <string>
#include "designer/taborder.h"
#include "designer/viewcmd.h"
#include "foundation/mwrec.h"
#include "model/frm.h"
#include "shell/mwtoolflags.h"
#include "tests/support/dlgdriver.h"

namespace {
// Drives the scroll-style, status and scale commands and the modal tab-order dialog, and checks
// return values, window state and the item list. A list is a memory handle holding names that each
// end in a comma; the dialog rewrites it in place, so a test builds it with textListOf, reads it
// back with listText and frees it itself. DialogDriver gets its steps before tabOrderDialog is
// called, because that call returns only once the dialog has closed. What the driver saw around
// each step is read afterwards.
std::string listText(GmHandle h)
{
    GmLock<char> p(h);
    return p ? std::string(p.get()) : std::string();
}

GmHandle textListOf(const char* text)
{
    return gmFromStr(text);
}
}  // namespace

// 1226 gives style 0, while 1227 and 1228 both give 2. The null frame shows that 1230 reports
// itself handled without a window, and that 1229 and 1225 are turned down with 0.
TEST(ViewCommands, ScrollStyleOfEachCommand)
{
    struct Case {
        int id, style;
    } cases[] = {{1226, 0}, {1227, 2}, {1228, 2}};
    for (const Case& c : cases) EXPECT_EQ(c.style, cmdScrollStyleOf(c.id)) << c.id;
    EXPECT_EQ(1, cmdViewCommand(nullptr, 1230));
    EXPECT_EQ(0, cmdViewCommand(nullptr, 1229));
    EXPECT_EQ(0, cmdScrollStyle(nullptr, 1225));
}

TEST(ViewCommands, StatusHidesAndShowsTheStatusWindowAndToolBarTogether)
{
    HWND frame = CreateWindowExA(0, "STATIC", "frame", WS_OVERLAPPEDWINDOW, 0, 0, 600, 400, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(mwCreateFrameData(frame, kMwToolStatus | kMwToolStdBar));
    FrameData d;
    ASSERT_TRUE(mwGetFrameData(frame, &d));
    d.status = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, frame, nullptr, nullptr, nullptr);
    d.stdBar = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 20, 10, 10, frame, nullptr, nullptr, nullptr);
    // d is a copy of the frame's record, so the two new handles must be written back before the
    // toggle can find them.
    mwPutFrameData(frame, d);
    // IsWindowVisible is also false for a child of a hidden parent, so without this the checks
    // after the second toggle would fail.
    ShowWindow(frame, SW_SHOW);
    EXPECT_EQ(1, cmdToggleStatus(frame));
    EXPECT_FALSE(IsWindowVisible(d.status));
    EXPECT_FALSE(IsWindowVisible(d.stdBar));
    EXPECT_FALSE(mwIsToolShown(frame, kMwToolStatus));
    EXPECT_FALSE(mwIsToolShown(frame, kMwToolStdBar));
    EXPECT_EQ(1, cmdToggleStatus(frame));
    EXPECT_TRUE(IsWindowVisible(d.status));
    EXPECT_TRUE(IsWindowVisible(d.stdBar));
    EXPECT_TRUE(mwIsToolShown(frame, kMwToolStatus));
    EXPECT_TRUE(mwIsToolShown(frame, kMwToolStdBar));
    mwFreeFrameData(frame);
    DestroyWindow(frame);
}

// Code 185 stands for 100 %. The return value is 1 when the scale changes and 0 when the view
// already has it, so the same call gives 1 and then 0.
TEST_F(SampleView, ZoomingToTheSameScaleAgainDoesNothing)
{
    // The sample view stands at 25 % (188).
    EXPECT_EQ(0, wsCmdZoom(view, 188, nullptr));
    EXPECT_EQ(1, wsCmdZoom(view, 185, nullptr));
    EXPECT_EQ(100, wsGetZoomPercent(view));
    EXPECT_EQ(0, wsCmdZoom(view, 185, nullptr));
}

TEST(TabOrder, EmptyListShowsNothing)
{
    GmHandle names = textListOf("");
    // Starts at a value the dialog does not produce, so the 0 afterwards proves that the flag is
    // written even when no dialog appears.
    int useDefault = 7;
    EXPECT_EQ(0, tabOrderDialog(nullptr, "Set Tab Order", names, ',', nullptr, &useDefault));
    EXPECT_EQ(0, useDefault);
    gmFree(names);
}

TEST(TabOrder, OkStaysGreyWhileAnItemIsHeldAndTheNewOrderIsKept)
{
    GmHandle names = textListOf("Name,Street,City,");
    int useDefault = 0;
    // Button 103 takes City, item 2, out of the list and holds it in control 99. Button 102 then
    // puts it in front of the selected item 0: Name,Street becomes City,Name,Street.
    DialogDriver drv({DlgStep().select(100, 2).press(103), DlgStep().select(100, 0).press(102), dlgPress(IDOK)});
    EXPECT_EQ(1, tabOrderDialog(nullptr, "Fields of Page 1", names, ',', nullptr, &useDefault));
    ASSERT_GE(drv.seen().size(), 3u);
    EXPECT_EQ("Fields of Page 1", drv.seen(0).before.caption);
    EXPECT_FALSE(drv.seen(0).after.at(IDOK).enabled);
    EXPECT_EQ("City", drv.seen(0).after.text(99));
    EXPECT_TRUE(drv.seen(1).after.at(IDOK).enabled);
    EXPECT_EQ("City,Name,Street,", listText(names));
    EXPECT_EQ(0, useDefault);
    gmFree(names);
}

TEST(TabOrder, MoveWithoutASelectionIsRefused)
{
    MsgRecorder rec;
    GmHandle names = textListOf("A,B,");
    // An index of -1 clears the list box selection, so button 103 has nothing to take and a
    // message appears instead. Cancel then ends the dialog with the list as it was.
    DialogDriver drv({DlgStep().run([](HWND d) { SendDlgItemMessageA(d, 100, LB_SETCURSEL, static_cast<WPARAM>(-1), 0); })
                          .press(103),
                      dlgPress(IDCANCEL)});
    EXPECT_EQ(0, tabOrderDialog(nullptr, "Set Tab Order", names, ',', nullptr, nullptr));
    ASSERT_EQ(rec.realBoxes(), 1u);
    EXPECT_EQ("Must select an item to move", rec.last().text);
    EXPECT_EQ("A,B,", listText(names));
    gmFree(names);
}

TEST(TabOrder, UseDefaultAsksAndSetsTheFlag)
{
    struct Case {
        int answer, result, flag;
    } cases[] = {{IDOK, 1, 1}, {IDCANCEL, 0, 0}};
    for (const Case& c : cases) {
        MsgRecorder rec;
        rec.answer(c.answer);
        GmHandle names = textListOf("A,B,");
        int useDefault = 0;
        // Button 112 asks the question. When it is declined the dialog stays open with the flag at
        // 0, and the Cancel step is what ends it.
        DialogDriver drv({dlgPress(112), dlgPress(IDCANCEL)});
        EXPECT_EQ(c.result, tabOrderDialog(nullptr, "Set Tab Order", names, ',', nullptr, &useDefault));
        ASSERT_EQ(rec.realBoxes(), 1u);
        EXPECT_EQ("Use default tab order (by position)?", rec.last().text);
        EXPECT_EQ(c.flag, useDefault);
        gmFree(names);
    }
}

TEST(TabOrder, LoadDefaultRefillsAndMovingTheLastUpKeepsTheLength)
{
    GmHandle names = textListOf("C,A,B,");
    // Button 111 replaces C,A,B with the default A,B,C, so item 2 is now C. Button 104 moves it up
    // one place, which gives A,C,B with the closing comma kept.
    DialogDriver drv({dlgPress(111), DlgStep().select(100, 2).press(104), dlgPress(IDOK)});
    EXPECT_EQ(1, tabOrderDialog(nullptr, "Set Tab Order", names, ',', "A,B,C,", nullptr));
    ASSERT_GE(drv.seen().size(), 2u);
    EXPECT_EQ((std::vector<std::string>{"A", "B", "C"}), drv.seen(0).after.items(100));
    EXPECT_EQ("A,C,B,", listText(names));
    gmFree(names);
}

// The expected styles alternate 2, 0, 2, 0, so from the second case on a command that stored
// nothing would leave the wrong value behind.
TEST_F(SampleView, ScrollStyleIsKeptForNewWindows)
{
    struct Case {
        int id, style;
    } cases[] = {{1228, 2}, {1226, 0}, {1227, 2}, {1226, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(1, cmdScrollStyle(frame, c.id));
        EXPECT_EQ(c.style, envGetScrollStyle()) << c.id;
    }
}
