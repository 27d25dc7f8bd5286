// The text-import set-up dialog: lists and delimiter at the start, a
// configuration saved from its fields, the mapper opened in Notepad with
// its path quoted, and the question on closing a changed dialog.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "foundation/wnd.h"
#include "rtcommands/itxconf.h"
#include "rtcommands/itxsetup.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

namespace {
// Command lines collected by recordLaunch. The launcher is a plain function with no object of its
// own, so the list it shares with the test has to be static.
std::vector<std::string>& started()
{
    static std::vector<std::string> s;
    return s;
}
// Stands in for starting a program: it notes the command line, an empty string if there is none,
// and returns 1 without running anything.
intptr_t recordLaunch(const WndLaunch& what)
{
    started().push_back(what.commandLine ? what.commandLine : "");
    return 1;
}
std::string tempPath(const char* name)
{
    char temp[MAX_PATH] = "";
    GetTempPathA(sizeof temp, temp);
    return std::string(temp) + name;
}
}  // namespace

TEST(TextImportSetup, SavesItsFieldsAndOpensTheMapper)
{
    MsgRecorder boxes;
    started().clear();
    // From here on no Notepad is really started. The earlier launcher is kept and put back as soon
    // as the dialog has closed.
    WndLauncherFn before = wndSetLauncher(recordLaunch);
    const std::string path = tempPath("itxsetup.icf");
    // Removes the result of an earlier run, so that the file read at the end can only come from
    // this dialog.
    DeleteFileA(path.c_str());
    // Four steps in one dialog: edit the mapper while none is named, fill in the fields and save,
    // edit the mapper again, then change the end text and cancel. The lists are chosen by position
    // from 0, so 2 in the start test is "Text line match".
    DialogDriver driver({
        DlgStep().press(kItxSetEditMapper),
        DlgStep()
            .select(kItxSetStartTest, 2)
            .set(kItxSetStartText, "RECORD")
            .select(kItxSetStartOption, 0)
            .select(kItxSetEndTest, 0)
            .select(kItxSetEndOption, 1)
            .set(kItxSetDelimiter, ":")
            .set(kItxSetMapper, "C:\\maps\\my people.txt")
            .set(kItxSetPath, path)
            .press(kItxSetSave),
        DlgStep().press(kItxSetEditMapper),
        DlgStep().set(kItxSetEndText, "END").press(IDCANCEL),
    });
    EXPECT_TRUE(itxShowSetupDlg(nullptr));
    wndSetLauncher(before);
    EXPECT_FALSE(driver.overran());
    // The state before the first step shows what the dialog starts with.
    const DlgSnapshot& first = driver.seen(0).before;
    EXPECT_EQ("=", first.text(kItxSetDelimiter));
    EXPECT_EQ((std::vector<std::string>{"Blank line", "Form feed", "Text line match", "Text line starts with"}),
              first.items(kItxSetStartTest));
    EXPECT_EQ((std::vector<std::string>{"After the matched line", "Matched line not included"}),
              first.items(kItxSetEndOption));
    EXPECT_EQ("Text Import Configuration: " + path, driver.seen(1).after.caption);
    // Saving and the second mapper click raise no message: the two come from the first step and
    // from cancelling with a change.
    ASSERT_EQ(2u, boxes.count());
    EXPECT_EQ("No mapper file selected", boxes.boxes()[0].text);
    EXPECT_EQ("Content has been changed.  Save it?", boxes.boxes()[1].text);
    // One launch only, as the first click had no mapper to open. The path is quoted because it
    // contains a blank.
    EXPECT_EQ((std::vector<std::string>{"notepad.exe \"C:\\maps\\my people.txt\""}), started());
    // The answer OK saved the end text too.
    GmHandle c = itxReadConf(nullptr, path.c_str());
    ASSERT_NE(nullptr, c);
    {
        GmLock<ItxConf> p(c);
        EXPECT_EQ(kItxTestLineMatch, p->startTest);
        // The stored options are not list positions: the first start option is stored as 1, and
        // the second end option as 3.
        EXPECT_EQ(1, p->startOption);
        EXPECT_EQ(kItxTestBlank, p->endTest);
        EXPECT_EQ(3, p->endOption);
        EXPECT_EQ(':', p->delimiter);
    }
    std::string s;
    EXPECT_TRUE(itxGetStr(c, kItxStartText, &s));
    EXPECT_EQ("RECORD", s);
    EXPECT_TRUE(itxGetStr(c, kItxEndText, &s));
    EXPECT_EQ("END", s);
    EXPECT_TRUE(itxGetStr(c, kItxMapperFile, &s));
    EXPECT_EQ("C:\\maps\\my people.txt", s);
    gmFree(c);
}
