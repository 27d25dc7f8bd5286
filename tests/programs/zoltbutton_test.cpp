// A button in the real runtime window: the order form's Fill runs its own
// commands. It puts "Filled by button" in Notes and asks "Add one to Qty?";
// OK adds one to Qty and Total follows, Cancel changes nothing, and a press
// let go beside the button runs nothing. Resting the pointer on the button
// shows its commands in the message line. The real mouse clicks.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "tests/programs/userinput.h"
#include "tests/programs/zoltpage.h"
#include "tests/programs/zoltuser.h"

using namespace zoltuser;
using namespace zoltpage;

namespace {
RECT row(int i) { return RECT{2160, 720 + i * 720, 7200, 720 + i * 720 + 480}; }
const RECT kQty = row(1), kPrice = row(2), kButtonTotal = row(3), kNotes = row(4);
const RECT kButtonFill = {2160, 9360, 3960, 9840};

// A click of the real mouse at the client point of the page window: the
// button is held while the press is tracked, as a hand would hold it.
void buttonRealClick(const Zolt& z, POINT at)
{
    ClientToScreen(z.view, &at);
    SetCursorPos(at.x, at.y);
    Sleep(50);
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    Sleep(50);
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
}
}  // namespace

TEST(ZoltButton, FillPutsNotesAndAsksBeforeAddingToQty)
{
    Install in("button");
    ASSERT_TRUE(in.copyIn(sampleFile("order.qz"), "order.qz"));
    Zolt z(in.exe);
    ASSERT_TRUE(z.open(in.file("order.qz"))) << z.openDialogs();
    mouseAside(z);
    Layout l;
    ASSERT_TRUE(steadyLayout(z, &l)) << "no red frames on the page";
    // Qty 3 at 2.50: Total 7.50.
    progtest::postClick(z.view, l.at(4000, 1680));
    ASSERT_TRUE(poll([&] { return messageLine(z) == "Qty"; })) << messageLine(z) << z.openDialogs();
    mouseAside(z);
    ASSERT_TRUE(typeUntil(z, "3 tab", "Price")) << messageLine(z) << z.openDialogs();
    ASSERT_TRUE(typeUntil(z, "2 . 5 tab", "Notes")) << messageLine(z) << z.openDialogs();
    EXPECT_TRUE(comesToShow(z, l, kButtonTotal, "7.50"));

    // The pointer on the button: its commands in the message line.
    const POINT fill = l.at((kButtonFill.left + kButtonFill.right) / 2, (kButtonFill.top + kButtonFill.bottom) / 2);
    POINT onScreen = fill;
    ClientToScreen(z.view, &onScreen);
    SetCursorPos(onScreen.x, onScreen.y);
    EXPECT_TRUE(poll([&] { return messageLine(z).find("put Notes Filled by button") == 0; })) << messageLine(z);

    // Pressed: Notes is filled, then the question; OK adds one.
    buttonRealClick(z, fill);
    ASSERT_TRUE(z.answerBox("Add one to Qty?", IDOK)) << z.openDialogs();
    EXPECT_TRUE(comesToShow(z, l, kNotes, "Filled by button"));
    EXPECT_TRUE(comesToShow(z, l, kQty, "4"));
    EXPECT_TRUE(comesToShow(z, l, kButtonTotal, "10.00"));

    // Pressed again and cancelled: nothing more changes.
    buttonRealClick(z, fill);
    ASSERT_TRUE(z.answerBox("Add one to Qty?", IDCANCEL)) << z.openDialogs();
    EXPECT_TRUE(comesToShow(z, l, kQty, "4"));
    EXPECT_TRUE(comesToShow(z, l, kButtonTotal, "10.00"));
    EXPECT_TRUE(comesToShow(z, l, kNotes, "Filled by button"));
    EXPECT_TRUE(comesToShow(z, l, kPrice, "2.50"));
    // Pressed, then let go beside it: nothing runs.
    POINT beside = l.at(kButtonFill.right + 720, (kButtonFill.top + kButtonFill.bottom) / 2);
    ClientToScreen(z.view, &beside);
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    Sleep(100);
    SetCursorPos(beside.x, beside.y);
    Sleep(100);
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    Sleep(500);
    EXPECT_EQ(nullptr, z.waitBox("Add one to Qty?", 1500)) << z.openDialogs();
    z.end();
}
