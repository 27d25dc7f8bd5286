// The runtime entry's first steps (program level, runtime flag, version
// texts) and the tip of the day of its start-up.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdio>
#include <string>
#include "foundation/app.h"
#include "foundation/appenv.h"
#include "foundation/cfg.h"
#include "runtime/rtstart.h"
#include "shell/tipshow.h"
#include "tests/support/dlgdriver.h"
#include "tests/support/msgrecorder.h"

// Checks what the runtime's start sets and when it shows the tip of the day. The first test lets
// rtInitSwitches replace level, runtime flag and version texts that were set to other values
// beforehand. The tip tests store a TipOfDay setting, call tipShowAtStart while a DialogDriver
// works the dialog, then read the setting back. They use a scratch folder with three tips and a
// registry key named after the process, which the fixture removes again.
TEST(RtEntry, SetsLevelOneTheRuntimeFlagAndTheVersionTexts)
{
    appSetLevel(0);
    appSetRuntime(0);
    appSetVersion("100", "Build 001", "1.0");
    rtInitSwitches();
    EXPECT_EQ(appGetLevel(), 1);
    EXPECT_TRUE(appIsLevelSet());
    EXPECT_FALSE(appIsLevel2());
    EXPECT_EQ(appIsRuntime(), 1);
    char text[64] = "";
    appGetVersionLabel(text);
    EXPECT_STREQ(text, "Version 5.22");
    appGetBuildText(text);
    EXPECT_STREQ(text, "Build 014");
    appGetVersionText(text);
    EXPECT_STREQ(text, "3.0");
    // Level and runtime flag belong to the whole process, so they are put back for the tests that
    // follow.
    appSetLevel(0);
    appSetRuntime(0);
}

namespace {
const char kKey[] = "Software\\Tallowmere\\Quillvane Pro\\";

// A program folder of its own holding the runtime's tips file, and settings
// keyed for this process only.
struct StartTip : testing::Test {
    std::string title = "Start tip " + std::to_string(GetCurrentProcessId());
    std::string dir;
    void SetUp() override
    {
        char base[MAX_PATH] = "";
        GetTempPathA(sizeof base, base);
        dir = std::string(base) + "rttip" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(dir.c_str(), nullptr);
        // Binary mode keeps the line ends as written; text mode would turn each \r\n into \r\r\n.
        FILE* f = fopen((dir + "\\zolttips.txt").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fputs("First tip\r\nSecond tip\r\nThird tip\r\n", f);
        fclose(f);
        appSetRuntime(1);
        appInitPaths("Quillvane Pro", title.c_str(), dir.c_str(), "522");
        tipSetFile("zolttips.txt");
    }
    void TearDown() override
    {
        RegDeleteKeyA(HKEY_CURRENT_USER, (std::string(kKey) + title).c_str());
        tipSetFile(nullptr);
        appFreePaths();
        cfgSetKeyNames("", "");
        appSetRuntime(0);
        // The file goes first, as RemoveDirectoryA removes only an empty folder.
        DeleteFileA((dir + "\\zolttips.txt").c_str());
        RemoveDirectoryA(dir.c_str());
    }
    static std::string setting()
    {
        char text[kCfgMaxText] = "";
        cfgGetStr("TipOfDay", text);
        return text;
    }
};
}  // namespace

TEST_F(StartTip, ShownUnlessTheSettingsFirstNumberIsZero)
{
    // The setting's second number is the zero-based index of the next tip: "1 2" shows the third
    // and stores 3. An index past the end, such as 7 with three tips, starts over at the first and
    // stores 1. Text without two numbers counts as never set, so a lone "0" does not turn the tip
    // off. When no dialog is shown the text stays as it was, leading blank included.
    struct Case {
        const char* stored;   // null: never set
        bool shown;
        const char* tip;      // the tip the dialog shows first
        const char* after;    // the setting after Close
    } cases[] = {
        {nullptr, true, "First tip", "1 1"},
        {"1 2", true, "Third tip", "1 3"},
        {"1 7", true, "First tip", "1 1"},
        {"0", true, "First tip", "1 1"},        // one number is no state
        {"no tips", true, "First tip", "1 1"},
        {"0 0", false, nullptr, "0 0"},
        {"0 2", false, nullptr, "0 2"},
        {" 0 5", false, nullptr, " 0 5"},
    };
    for (const Case& c : cases) {
        // Each round starts without a stored value, because Close in the round before wrote one.
        RegDeleteKeyA(HKEY_CURRENT_USER, (std::string(kKey) + title).c_str());
        if (c.stored) cfgSetStr("TipOfDay", c.stored);
        MsgRecorder boxes;
        DialogDriver d({dlgPress(1)});
        EXPECT_EQ(tipShowAtStart(nullptr), c.shown ? 1 : 0) << (c.stored ? c.stored : "(none)");
        EXPECT_EQ(d.stepsRun(), c.shown ? 1u : 0u) << (c.stored ? c.stored : "(none)");
        // Without a dialog the driver has nothing recorded to look at.
        if (c.shown && d.stepsRun() == 1) {
            EXPECT_EQ(d.seen(0).before.caption, "Tip of the Day");
            EXPECT_EQ(d.seen(0).before.text(100), c.tip);
        }
        EXPECT_EQ(setting(), c.after) << (c.stored ? c.stored : "(none)");
        EXPECT_EQ(boxes.count(), 0u);
    }
}

TEST_F(StartTip, ClearingTheBoxTurnsItOffForTheNextStart)
{
    MsgRecorder boxes;
    {
        // The inner block ends this driver before the second one is set up.
        DialogDriver d({DlgStep().check(104, false).press(1)});
        EXPECT_EQ(tipShowAtStart(nullptr), 1);
        EXPECT_EQ(d.stepsRun(), 1u);
    }
    // The first number turned 0, yet the second still moved on past the tip just shown.
    EXPECT_EQ(setting(), "0 1");
    // The driver stands ready so that a dialog opening against expectation is closed and counted
    // instead of holding up the test.
    DialogDriver none({dlgPress(1)});
    EXPECT_EQ(tipShowAtStart(nullptr), 0);
    EXPECT_EQ(none.stepsRun(), 0u);
    EXPECT_EQ(boxes.count(), 0u);
}
