// The welcome dialog: the code of each button, a click on a label acting as
// its button, Esc, and "Don't Show This Dialog" with its message; start-up's
// whole turn of it posting the command and clearing the welcome option.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "designer/app.h"
#include "designer/welcome.h"
#include "model/envsetup.h"
#include "tests/designer/setupdir.h"
#include "workspace/btnctl.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

namespace {
// Tests the welcome dialog at two levels. welcomeShow is called directly for its button code and
// its show-again flag; mwShowWelcome then runs the same dialog, posts the matching command to a
// frame and stores the flag as the welcome option. The driver must have its steps before either
// call, since both wait for the dialog to close. StartWelcome supplies the set-up and a plain
// frame window whose queue is read without dispatching, so a posted command is seen but not
// carried out.
const char kNotAgain[] =
    "You have chosen to not to show this welcome dialog in the future.  You can restore this dialog window in the "
    "future by selecting the Environment command in the Preference menu.";

// The bitmap buttons' class, as the program registers it at start.
const bool g_classes = btnRegisterClasses(GetModuleHandleA(nullptr));

// A press and a release of the left button in the dialog over a control.
void clickOver(HWND dlg, int id)
{
    RECT r;
    GetWindowRect(GetDlgItem(dlg, id), &r);
    // The rectangle is in screen coordinates, while mouse messages carry client coordinates, so
    // the centre is converted before it is packed.
    POINT pt = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ScreenToClient(dlg, &pt);
    // The messages go to the dialog and not to the control, so the dialog itself has to find what
    // lies under the point.
    SendMessageA(dlg, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    SendMessageA(dlg, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
}
}  // namespace

TEST(Welcome, EachButtonAnswersItsCodeAndStartUpPostsItsCommand)
{
    ASSERT_TRUE(g_classes);
    // Button id, the code welcomeShow returns, and the command for that code: 101 gives 1, which
    // gives 96. Cancel gives -1, whose command 0 means none.
    struct Case {
        int button;
        int code;
        int command;
    } cases[] = {{100, 0, 100}, {101, 1, 96}, {103, 3, 170}, {104, 4, 121}, {105, 5, 101}, {IDCANCEL, -1, 0}};
    for (const Case& c : cases) {
        MsgRecorder boxes;
        DialogDriver d({dlgPress(c.button)});
        // A value the dialog does not return, so the 1 expected later must have been written by
        // it.
        int showAgain = -7;
        const int code = welcomeShow(nullptr, "Quillvane Pro", &showAgain);
        EXPECT_EQ(code, c.code) << c.button;
        EXPECT_EQ(mwWelcomeCommand(code), c.command) << c.button;
        EXPECT_EQ(showAgain, 1) << c.button;
        ASSERT_EQ(d.stepsRun(), 1u);
        EXPECT_EQ(d.seen(0).before.caption, "Welcome to Quillvane Pro");
        EXPECT_EQ(d.seen(0).before.at(110).checked, BST_UNCHECKED);
        EXPECT_EQ(d.seen(0).before.text(1105), "Existing File");
        EXPECT_EQ(boxes.count(), 0u);
    }
    // Code 2 has no control but keeps its command.
    EXPECT_EQ(welcomeCodeOf(102), 2);
    // Codes 2 and 5 share command 101.
    EXPECT_EQ(mwWelcomeCommand(2), 101);
    // An id that belongs to no button gives -2, which keeps it apart from the -1 of Cancel.
    EXPECT_EQ(welcomeCodeOf(106), -2);
}

TEST(Welcome, AClickOnTheLabelActsAsItsButton)
{
    MsgRecorder boxes;
    // press(0) presses no button, so the 5 can only come from the click: label 1105 acts as button
    // 105.
    DialogDriver d({DlgStep().run([](HWND dlg) { clickOver(dlg, 1105); }).press(0)});
    int showAgain = 0;
    EXPECT_EQ(welcomeShow(nullptr, "Quillvane Pro", &showAgain), 5);
    EXPECT_EQ(showAgain, 1);
    EXPECT_EQ(boxes.count(), 0u);
}

TEST(Welcome, AReleaseWithoutAPressInTheDialogDoesNothing)
{
    MsgRecorder boxes;
    // Label 1101 belongs to button 101, whose code is 1. If the lone release counted, the dialog
    // would end with 1; it stays open instead, and the next step ends it with 4. The null flag
    // pointer is accepted as well.
    DialogDriver d({DlgStep()
                        .run([](HWND dlg) {
                            RECT r;
                            GetWindowRect(GetDlgItem(dlg, 1101), &r);
                            POINT pt = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
                            ScreenToClient(dlg, &pt);
                            SendMessageA(dlg, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
                        })
                        .press(0),
                    dlgPress(104)});
    EXPECT_EQ(welcomeShow(nullptr, "Quillvane Pro", nullptr), 4);
}

TEST(Welcome, EscWithDontShowTickedStillClearsTheOption)
{
    MsgRecorder boxes;
    // The tick counts even though the dialog is cancelled: the code is still -1, but the flag
    // drops from 1 to 0 and the message appears once.
    DialogDriver d({DlgStep().check(110).press(IDCANCEL)});
    int showAgain = 1;
    EXPECT_EQ(welcomeShow(nullptr, "Quillvane Pro", &showAgain), -1);
    EXPECT_EQ(showAgain, 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, kNotAgain);
    EXPECT_EQ(boxes.last().type & MB_ICONMASK, static_cast<unsigned>(MB_ICONINFORMATION));
}

namespace {
struct StartWelcome : SetupDirTest {
    StartWelcome() : SetupDirTest("welcome") {}
    HWND frame = nullptr;
    void SetUp() override
    {
        SetupDirTest::SetUp();
        ASSERT_TRUE(envLoadSetup(file("none").c_str()));
        frame = CreateWindowA("STATIC", "frame", WS_OVERLAPPED, 0, 0, 200, 100, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(frame, nullptr);
    }
    void TearDown() override
    {
        // The frame goes first and the base class last, the reverse of SetUp.
        DestroyWindow(frame);
        SetupDirTest::TearDown();
    }
    // The commands posted to the frame, taken off its queue.
    std::vector<int> posted()
    {
        // Removing the messages leaves the queue free of commands for the next case, so an old one
        // cannot be taken for a new one.
        std::vector<int> ids;
        MSG m;
        while (PeekMessageA(&m, frame, WM_COMMAND, WM_COMMAND, PM_REMOVE)) ids.push_back(LOWORD(m.wParam));
        return ids;
    }
};
}  // namespace

TEST_F(StartWelcome, TheChosenCommandIsPostedToTheFrame)
{
    struct Case {
        DlgStep step;
        std::vector<int> commands;
    } cases[] = {
        {dlgPress(100), {100}}, {dlgPress(101), {96}},  {dlgPress(103), {170}},
        {dlgPress(104), {121}}, {dlgPress(105), {101}}, {dlgPress(IDCANCEL), {}},
    };
    for (Case& c : cases) {
        MsgRecorder boxes;
        // Set to 1 again before each turn, so the check after the dialog does not rest on an
        // earlier case.
        envSetWelcomeOn(1);
        DialogDriver d({c.step});
        mwShowWelcome(frame, "Quillvane Pro");
        EXPECT_EQ(posted(), c.commands);
        EXPECT_EQ(envGetWelcomeOn(), 1);
        EXPECT_EQ(boxes.count(), 0u);
    }
}

TEST_F(StartWelcome, EscWithDontShowTickedPostsNothingAndClearsTheOption)
{
    MsgRecorder boxes;
    envSetWelcomeOn(1);
    DialogDriver d({DlgStep().check(110).press(IDCANCEL)});
    mwShowWelcome(frame, "Quillvane Pro");
    EXPECT_EQ(posted(), std::vector<int>());
    EXPECT_EQ(envGetWelcomeOn(), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, kNotAgain);
}

// The tick and the button act independently: 104 still posts 121, while the option is cleared and
// the message shown.
TEST_F(StartWelcome, ATickedBoxWithAButtonPostsItsCommandAndClearsTheOption)
{
    MsgRecorder boxes;
    envSetWelcomeOn(1);
    DialogDriver d({DlgStep().check(110).press(104)});
    mwShowWelcome(frame, "Quillvane Pro");
    EXPECT_EQ(posted(), std::vector<int>{121});
    EXPECT_EQ(envGetWelcomeOn(), 0);
    EXPECT_EQ(boxes.count(), 1u);
}
