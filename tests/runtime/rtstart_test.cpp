// The runtime's start-up inputs: developer mode and the customisation file.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdio>
#include <cstring>
#include <string>
#include "foundation/app.h"
#include "shell/mwproc.h"
#include "foundation/cfg.h"
#include "shell/cofile.h"
#include "shell/envfile.h"
#include "model/envsetup.h"
#include "runtime/rmwframe.h"
#include "runtime/rtdev.h"
#include "tests/support/damage.h"
#include "tests/support/msgrecorder.h"

namespace {
// Frees the set-up records through a save into a scratch file.
void discardStartSetup()
{
    char dir[MAX_PATH], path[MAX_PATH];
    GetTempPathA(sizeof dir, dir);
    // The process id keeps test programs running side by side off each other's scratch file.
    snprintf(path, sizeof path, "%srtdiscard%lu", dir, GetCurrentProcessId());
    envSaveSetup(nullptr, path);
    DeleteFileA(path);
}

struct RtStart : testing::Test {
    std::string title = "Test Version 5.22 rt " + std::to_string(GetCurrentProcessId());
    std::string coFile;
    void SetUp() override
    {
        cfgSetKeyNames("Quillvane Pro", title.c_str());
        appSetRuntime(1);
        char p[MAX_PATH];
        coPath(p);
        coFile = p;
    }
    void TearDown() override
    {
        // This also runs after the developer mode test, which loads no set-up itself.
        discardStartSetup();
        DeleteFileA(coFile.c_str());
        // The title is the same for all tests of one process, so a DeveloperMode value left here
        // would be seen by the next test.
        RegDeleteKeyA(HKEY_CURRENT_USER, ("Software\\Tallowmere\\Quillvane Pro\\" + title).c_str());
        cfgSetKeyNames("", "");
        appSetRuntime(0);
    }
};

// Builds a 102-byte customisation block: its own length at 0, the tag at 6, the check word at 14
// and the options at 18. The rest stays zero.
Bytes coBlock(int32_t options)
{
    Bytes b(102, 0);
    put32(b, 0, 102);
    // Seven bytes are the six letters and the closing zero.
    memcpy(&b[6], "Quvane", 7);
    uint32_t check = kCoCheckWord;
    memcpy(&b[14], &check, 4);
    put32(b, 18, options);
    return b;
}

// A frame with a one-item menu bar.
HWND frameWithMenu()
{
    // A class name can be registered once per process, so later calls skip it. After a failure the
    // flag stays false and the next call tries again.
    static bool registered = false;
    if (!registered) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.cbWndExtra = 20;   // the frame's window longs
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "RtStartFrame";
        registered = RegisterClassA(&wc) != 0;
    }
    HMENU bar = CreateMenu();
    AppendMenuA(bar, MF_STRING, 1, "&File");
    return CreateWindowA("RtStartFrame", "frame", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, bar,
                         GetModuleHandleA(nullptr), nullptr);
}

TEST_F(RtStart, DeveloperModeIsTheSettingFixedAtStart)
{
    EXPECT_EQ(0, rtDevModeCheck());
    EXPECT_EQ(0, rtIsDevMode());
    cfgSetInt("DeveloperMode", 1);
    EXPECT_EQ(0, rtIsDevMode());   // asked once, at start
    EXPECT_EQ(1, rtDevModeCheck());
    EXPECT_EQ(1, rtIsDevMode());
    cfgSetStr("DeveloperMode", "1");   // not an integer: off
    EXPECT_EQ(0, rtDevModeCheck());
}

// The customisation file sets the tool bar and message-line flags and can
// take the menu bar away; without it the set-up's flags stand.
TEST_F(RtStart, CustomisationFileShapesTheFrame)
{
    MsgRecorder rec;
    // With a file, the two low flags start set and options take them away: 0x4 clears flag 0x2,
    // 0x8 clears flag 0x1, so 0xC turns 0x0103 into 0x0100. The high byte stays. Option 0x1
    // removes the menu bar unless 0x2 is set too, as rows 0x1 and 0x3 show.
    const struct { int32_t options; bool file; int16_t flags; bool menu; } cases[] = {
        {0, false, 0x0101, true},   // no file: the set-up's flags
        {0x1, true, 0x0103, false},
        {0x3, true, 0x0103, true},
        {0x4, true, 0x0101, true},
        {0x8, true, 0x0102, true},
        {0xC, true, 0x0100, true},
    };
    for (const auto& c : cases) {
        // Loaded anew each round, since discardStartSetup frees the records at the round's end.
        ASSERT_TRUE(envLoadSetup(nullptr));
        envSetToolFlags(0x0101);
        if (c.file)
            putFile(coFile, coBlock(c.options));
        else
            DeleteFileA(coFile.c_str());
        HWND frame = frameWithMenu();
        ASSERT_TRUE(frame);
        // Before rmwOnCreate the frame has no record, and its flags read as 0.
        EXPECT_EQ(0, rmwGetToolFlags(frame));
        EXPECT_EQ(1, rmwOnCreate(frame));
        EXPECT_EQ(c.flags, rmwGetToolFlags(frame)) << c.options;
        // The result is also written back to the set-up, not just kept with the frame.
        EXPECT_EQ(static_cast<uint16_t>(c.flags), envGetToolFlags()) << c.options;
        EXPECT_EQ(c.menu, GetMenu(frame) != nullptr) << c.options;
        rmwSetToolFlag(frame, kRmwFlagCmdWin, false);
        EXPECT_FALSE(rmwHasToolFlag(frame, kRmwFlagCmdWin));
        // The record is freed while the window still exists, so the calls below meet a live frame
        // without one.
        rmwFreeRecord(frame);
        rmwSetToolFlags(frame, 0x7);   // no record: ignored
        EXPECT_EQ(0, rmwGetToolFlags(frame));
        DestroyWindow(frame);
        discardStartSetup();
    }
    EXPECT_EQ(0u, rec.count());
}
}  // namespace
