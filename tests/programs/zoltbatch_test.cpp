// A text-merge batch file run from Tools > Run Batch File as a new user
// meets it: the chooser "Select a Text-Merge Batch File" takes the file's
// name, the batch opens its debug window "Zolt Batch Debug", which echoes
// every line with its result and stays open after the run.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdio>
#include <string>
#include "tests/programs/userinput.h"
#include "tests/programs/zoltuser.h"

using namespace zoltuser;

TEST(ZoltBatch, RunsIntoItsDebugWindow)
{
    Install in("batch");
    const std::string bat = in.file("run.xbt");
    {
        FILE* f = fopen(bat.c_str(), "wb");
        ASSERT_NE(nullptr, f);
        fputs("dbgmode\r\nenablelog\r\nno_such_word\r\nmtx_exit\r\nmtx_hold\r\n", f);
        fclose(f);
    }
    Zolt z(in.exe);
    ASSERT_TRUE(z.start()) << z.openDialogs();
    z.post(9324);
    HWND ask = progtest::waitTop(z.pid(), "#32770", "Select a Text-Merge Batch File");
    ASSERT_NE(nullptr, ask) << z.openDialogs();
    SetDlgItemTextA(ask, 100, bat.c_str());
    press(ask, IDOK);
    HWND debug = progtest::waitTop(z.pid(), "vx_Data", "Zolt Batch Debug");
    ASSERT_NE(nullptr, debug) << z.openDialogs();
    const std::string want =
        "enablelog\r\n   Start...\r\n   *Error code = [-3]Unrecognized command\r\n"
        "no_such_word\r\n   Unrecognized batch command\r\n"
        "mtx_exit\r\nExit command encountered.";
    std::string shown;
    EXPECT_TRUE(poll([&] {
        shown = progtest::controlText(GetDlgItem(debug, 1));
        return shown == want;
    })) << shown;
    // The window stays after the run; the chooser is gone.
    EXPECT_TRUE(IsWindowVisible(debug));
    EXPECT_FALSE(IsWindow(ask));
    // Its place: 500 x 200 at the bottom right of the work area.
    RECT work, r;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    GetWindowRect(debug, &r);
    EXPECT_EQ(work.right, r.right);
    EXPECT_EQ(work.bottom, r.bottom);
    EXPECT_EQ(500, r.right - r.left);
    EXPECT_EQ(200, r.bottom - r.top);
    EXPECT_EQ(0u, z.close());
}
