// The About box of both programs and the tip of the day's state: the
// version line, the folders, "Home Path:", the auto-close splash, the web
// page button's setting, "TipOfDay" and the tips file.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdio>
#include <string>
#include "foundation/app.h"
#include "foundation/appenv.h"
#include "foundation/cfg.h"
#include "shell/about.h"
#include "shell/tipshow.h"
#include "workspace/tipday.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

namespace {
// Ends in a backslash so that the fixture's title can be appended directly; the result is the key
// under HKEY_CURRENT_USER that gets deleted between runs.
const char kKey[] = "Software\\Tallowmere\\Quillvane Pro\\";

std::string g_offered;
// Null makes chooseFolder act as a cancelled dialog. The value outlives a test, so each test that
// presses the folder button sets it first.
const char* g_chosen = nullptr;
// Answers in place of the folder dialog and keeps the folder it was offered for a later check. On
// false, out is left unwritten; on true, out must have room for g_chosen and its terminator.
bool chooseFolder(HWND, const char*, const char* initial, char* out)
{
    g_offered = initial ? initial : "";
    if (!g_chosen) return false;
    strcpy(out, g_chosen);
    return true;
}

// A program folder of its own and settings keyed for this process.
struct AboutBox : testing::Test {
    // The process id keeps two runs at the same time from sharing settings; the folder name below
    // carries it for the same reason.
    std::string title = "About test " + std::to_string(GetCurrentProcessId());
    std::string dir;
    void SetUp() override
    {
        char base[MAX_PATH] = "";
        GetTempPathA(sizeof base, base);
        dir = std::string(base) + "abouttest" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(dir.c_str(), nullptr);
        appSetVersion("522", "Build 014", "3.0");
        // A failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(appInitPaths("Quillvane Pro", title.c_str(), dir.c_str(), "522"));
        mwSetAppTitle("Quillvane Pro");
        fdlgSetFolderRunner(chooseFolder);
    }
    // The folder runner, tips file and runtime flag are process-wide, so they are put back here
    // for the next test. The tips file has to go before the folder, since RemoveDirectoryA removes
    // only an empty one; in tests that wrote no tips the delete simply fails.
    void TearDown() override
    {
        fdlgSetFolderRunner(nullptr);
        tipSetFile(nullptr);
        RegDeleteKeyA(HKEY_CURRENT_USER, (std::string(kKey) + title).c_str());
        appFreePaths();
        cfgSetKeyNames("", "");
        appSetRuntime(0);
        DeleteFileA((dir + "\\tips.txt").c_str());
        RemoveDirectoryA(dir.c_str());
    }
    // The buffer starts empty, so a name without a value and a stored empty text both read as "".
    static std::string setting(const char* name)
    {
        char text[kCfgMaxText] = "";
        cfgGetStr(name, text);
        return text;
    }
};
}  // namespace

TEST_F(AboutBox, DesignProgramShowsVersionAndProgramFolderOnly)
{
    DialogDriver d({dlgPress(IDOK)});
    EXPECT_EQ(aboutShow(nullptr, 0), 1);
    // Stops here if the box never opened, because seen(0) below needs a step that ran.
    ASSERT_EQ(d.stepsRun(), 1u);
    const DlgSnapshot& s = d.seen(0).before;
    EXPECT_EQ(s.text(kAboutVersion), "Version 5.22  Build 014");
    EXPECT_EQ(s.text(kAboutTitle), "Quillvane Pro");
    EXPECT_EQ(s.text(kAboutExeDir), dir);
    EXPECT_FALSE(s.at(kAboutHomeDir).visible);
    EXPECT_FALSE(s.at(kAboutHomeBtn).visible);
    EXPECT_TRUE(s.at(kAboutWebBtn).visible);
    EXPECT_EQ(s.text(kAboutWebBtn), "Quillvane Home Page");
    EXPECT_TRUE(s.at(IDOK).visible);
    EXPECT_FALSE(d.seen(0).after.open);
}

TEST_F(AboutBox, RuntimeBoxStoresAChosenHomeFolder)
{
    appSetRuntime(1);
    g_chosen = "C:\\Users\\Shared\\Quill";
    std::string shown;
    // The first step presses the folder button; the second reads the field while the box is still
    // open, as its window is gone once aboutShow returns.
    DialogDriver d({DlgStep().press(kAboutHomeBtn), DlgStep().run([&](HWND box) {
                        char text[MAX_PATH] = "";
                        GetDlgItemTextA(box, kAboutHomeDir, text, sizeof text);
                        shown = text;
                    }).press(IDOK)});
    EXPECT_EQ(aboutShow(nullptr, 0), 1);
    ASSERT_EQ(d.stepsRun(), 2u);
    EXPECT_TRUE(d.seen(0).before.at(kAboutHomeDir).visible);
    EXPECT_EQ(d.seen(0).before.text(kAboutHomeDir), dir);
    // With no home folder stored, the picker starts from the program folder, the same one the box
    // displayed.
    EXPECT_EQ(g_offered, dir);
    EXPECT_EQ(shown, "C:\\Users\\Shared\\Quill");
    EXPECT_EQ(setting("UserHomeDir"), "C:\\Users\\Shared\\Quill");
}

TEST_F(AboutBox, AFolderThatCannotBeBrowsedLeavesTheBoxUnchanged)
{
    appSetRuntime(1);
    // Set explicitly, as an earlier test may have left a folder here.
    g_chosen = nullptr;
    std::string shown;
    DialogDriver d({DlgStep().press(kAboutHomeBtn), DlgStep().run([&](HWND box) {
                        char text[MAX_PATH] = "";
                        GetDlgItemTextA(box, kAboutHomeDir, text, sizeof text);
                        shown = text;
                    }).press(IDOK)});
    EXPECT_EQ(aboutShow(nullptr, 0), 1);
    EXPECT_EQ(shown, dir);
    // Even leaving with OK stores nothing when no folder was chosen.
    EXPECT_EQ(setting("UserHomeDir"), "");
}

TEST_F(AboutBox, AnAutoCloseTimeHidesTheButtonsAndClosesTheBox)
{
    // Each flag starts at the opposite of what is expected, so a step that never ran fails the
    // checks.
    bool okShown = true, webShown = true, closedItself = false;
    DialogDriver d({DlgStep()
                        .run([&](HWND box) {
                            okShown = IsWindowVisible(GetDlgItem(box, IDOK)) != 0;
                            webShown = IsWindowVisible(GetDlgItem(box, kAboutWebBtn)) != 0;
                            // Only the box's own timer is let through until it closes the box.
                            for (int i = 0; i < 100 && IsWindowVisible(box); ++i) {
                                // Waits at most 50 ms a round, so 100 rounds give up after about
                                // five seconds if the box stays open.
                                MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_TIMER);
                                MSG m;
                                while (PeekMessageA(&m, box, WM_TIMER, WM_TIMER, PM_REMOVE)) DispatchMessageA(&m);
                            }
                            // A dialog that has ended is hidden before it is destroyed, and
                            // IsWindowVisible is false in both states.
                            closedItself = !IsWindowVisible(box);
                        })
                        .press(0)});
    EXPECT_EQ(aboutShow(nullptr, 300), 1);
    EXPECT_EQ(d.stepsRun(), 1u);
    EXPECT_FALSE(okShown);
    EXPECT_FALSE(webShown);
    EXPECT_TRUE(closedItself);
    EXPECT_FALSE(d.overran());
}

TEST_F(AboutBox, TheWebPageButtonOpensOnlyASetAddress)
{
    char address[kCfgMaxText] = "";
    EXPECT_FALSE(aboutWebSite(address, sizeof address));
    // An empty address counts the same as one never set.
    cfgSetStr("WebSite", "");
    EXPECT_FALSE(aboutWebSite(address, sizeof address));
    cfgSetStr("WebSite", "https://quillvane.example/");
    EXPECT_TRUE(aboutWebSite(address, sizeof address));
    EXPECT_STREQ(address, "https://quillvane.example/");
    // Pressing it with nothing set opens nothing and keeps the box.
    cfgSetStr("WebSite", "");
    // The second step can run only if the box survived the first press.
    DialogDriver d({dlgPress(kAboutWebBtn), dlgPress(IDOK)});
    EXPECT_EQ(aboutShow(nullptr, 0), 1);
    EXPECT_EQ(d.stepsRun(), 2u);
    EXPECT_TRUE(d.seen(0).after.open);
}

TEST_F(AboutBox, TipStateReadsTwoNumbersElseShowsTipZero)
{
    struct Case {
        const char* stored;   // null: never set
        bool show;
        int index;
    } cases[] = {
        {nullptr, true, 0}, {"0 7", false, 7}, {"1 3", true, 3}, {"x", true, 0}, {"5", true, 0}, {"", true, 0},
    };
    for (const Case& c : cases) {
        // Starts each case without a value, so none sees what the case before it stored.
        RegDeleteKeyA(HKEY_CURRENT_USER, (std::string(kKey) + title).c_str());
        if (c.stored) cfgSetStr("TipOfDay", c.stored);
        // Neither a valid index nor an expected one, so a load that leaves it unwritten is
        // noticed.
        int index = -1;
        EXPECT_EQ(tipLoadState(&index), c.show) << (c.stored ? c.stored : "(none)");
        EXPECT_EQ(index, c.index) << (c.stored ? c.stored : "(none)");
    }
    tipSaveState(0, 12);
    EXPECT_EQ(setting("TipOfDay"), "0 12");
}

TEST_F(AboutBox, ShowAtStartOffStillShowsTipSevenOnTheCommand)
{
    // Binary mode keeps the written \r\n as it is; text mode would turn it into \r\r\n.
    FILE* f = fopen((dir + "\\tips.txt").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    for (int i = 0; i < 9; ++i) fprintf(f, "Tip number %d\r\n", i);
    fclose(f);
    tipSetFile("tips.txt");
    // Show-at-start off, next tip 7. The file holds tips 0 to 8, so the index after it, 8, is
    // still in range.
    cfgSetStr("TipOfDay", "0 7");
    MsgRecorder boxes;
    {
        // The step is there to be left unused: zero steps run proves no dialog opened. The block
        // ends this driver before the next one is made.
        DialogDriver none({dlgPress(1)});
        EXPECT_EQ(tipShowAtStart(nullptr), 0);
        EXPECT_EQ(none.stepsRun(), 0u);
    }
    DialogDriver d({dlgPress(1)});
    EXPECT_EQ(tipShow(nullptr), 1);
    ASSERT_EQ(d.stepsRun(), 1u);
    EXPECT_EQ(d.seen(0).before.text(100), "Tip number 7");
    // Showing tip 7 moves the index on to 8 and leaves the show flag at 0.
    EXPECT_EQ(setting("TipOfDay"), "0 8");
    EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(AboutBox, AMissingTipsFileIsToldByTheTipDialog)
{
    // Only the name is set; no such file is written to the program folder.
    tipSetFile("tips.txt");
    MsgRecorder boxes;
    DialogDriver d({dlgPress(1)});
    // The result is 1 although no tip dialog opened: the message box alone reports the failure,
    // with the full path.
    EXPECT_EQ(tipShow(nullptr), 1);
    EXPECT_EQ(d.stepsRun(), 0u);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, tipErrorText(-1, (dir + "\\tips.txt").c_str()));
}

// Relies on TearDown having cleared the name set by earlier tests. Unlike a named file that is
// missing, this gives 0 and no message.
TEST_F(AboutBox, NoTipsFileNameShowsNothing)
{
    MsgRecorder boxes;
    EXPECT_EQ(tipShow(nullptr), 0);
    EXPECT_EQ(boxes.count(), 0u);
}
