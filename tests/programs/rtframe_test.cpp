// The runtime's frame as a user meets it: one instance that takes the
// files of a second start, the minimised start of "-rbm", the tool bar, the
// customisation file's menu bar and tool bar, and Exit writing the set-up.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <cstring>
#include <string>
#include "foundation/cfg.h"
#include "tests/programs/progrun.h"
#include "tests/programs/zoltuser.h"

using namespace progtest;
using zoltuser::Install;
using zoltuser::Zolt;

namespace {
void putComain(const std::string& path, int32_t options, uint32_t check = 0x31564E51u)
{
    unsigned char b[102] = {};
    int32_t len = 102;
    memcpy(b, &len, 4);
    memcpy(b + 6, "Quvane", 7);
    memcpy(b + 14, &check, 4);
    memcpy(b + 18, &options, 4);
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD n = 0;
    WriteFile(h, b, sizeof b, &n, nullptr);
    CloseHandle(h);
}
}  // namespace

TEST(RuntimeFrame, ToolBarAndExitWritingTheSetup)
{
    Install in;
    Zolt z(in.exe);
    ASSERT_TRUE(z.start());
    HWND bar = GetDlgItem(z.frame, 21);
    ASSERT_TRUE(bar);
    EXPECT_EQ(35, SendMessageA(bar, TB_BUTTONCOUNT, 0, 0));
    EXPECT_TRUE(SendMessageA(bar, TB_ISBUTTONENABLED, 9100, 0));
    EXPECT_FALSE(SendMessageA(bar, TB_ISBUTTONENABLED, 9101, 0));
    EXPECT_TRUE(SendMessageA(bar, TB_ISBUTTONHIDDEN, 9130, 0));
    EXPECT_TRUE(FindWindowExA(z.frame, nullptr, "kz_kzmsg", nullptr));
    EXPECT_TRUE(GetMenu(z.frame));
    PostMessageA(z.frame, WM_COMMAND, 9110, 0);
    EXPECT_EQ(0u, z.waitExit());
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(in.file("~kzsetup").c_str()));
}

TEST(RuntimeFrame, SecondStartHandsItsFileToTheFirst)
{
    Install in;
    Zolt first(in.exe);
    ASSERT_TRUE(first.start());
    EXPECT_EQ(nullptr, first.waitDoc(0));
    // A copy of the sample: the runtime writes the form's log beside it.
    ASSERT_TRUE(in.addSample());
    Zolt second(in.exe);
    ASSERT_TRUE(second.launch("\"" + in.file("sample.qz") + "\""));
    EXPECT_EQ(0u, second.waitExit());
    HWND doc = first.waitDoc(10000);
    ASSERT_TRUE(doc);
    EXPECT_EQ(0u, first.close());
}

TEST(RuntimeFrame, MinimisedOptionOpensNothing)
{
    Install in;
    ASSERT_TRUE(in.addSample());
    Zolt z(in.exe);
    ASSERT_TRUE(z.start("-rbm \"" + in.file("sample.qz") + "\""));
    EXPECT_TRUE(IsIconic(z.frame));
    // The hook of 98 has run once a command posted after it is answered.
    EXPECT_EQ(nullptr, z.waitDoc(1000));
    EXPECT_EQ(0u, z.close());
}

TEST(RuntimeFrame, CustomisationFileTakesMenuBarAndToolBar)
{
    Install in;
    // A file of another installation (its check word differs) changes nothing.
    const struct { int32_t options; uint32_t check; bool menu; bool tools; } cases[] = {
        {0x1, 0x31564E51u, false, true}, {0x4, 0x31564E51u, true, false}, {0x3, 0x31564E51u, true, true},
        {0x5, 0x12345678u, true, true},
    };
    for (const auto& c : cases) {
        putComain(in.file("~comain"), c.options, c.check);
        Zolt z(in.exe);
        ASSERT_TRUE(z.start()) << c.options;
        EXPECT_EQ(c.menu, GetMenu(z.frame) != nullptr) << c.options;
        HWND bar = GetDlgItem(z.frame, 21);
        EXPECT_EQ(c.tools, bar && IsWindowVisible(bar)) << c.options;
        EXPECT_EQ(0u, z.close()) << c.options;
        DeleteFileA(in.file("~kzsetup").c_str());
    }
}

// The start file is the program's setting: later starts must not look for
// it, whatever happened in the test.
struct ClearStartFile {
    ~ClearStartFile()
    {
        cfgSetKeyNames("Quillvane Pro", "Zolt Version 5.22");
        cfgSetStr("StartFile", "");
        cfgSetKeyNames("", "");
    }
};

TEST(RuntimeFrame, FirstRunOpensTheWelcomeForm)
{
    ClearStartFile clear;
    Install in;
    ASSERT_TRUE(in.copyIn(sampleFile("sample.qz"), "welcome.qz"));
    Zolt z(in.exe);
    ASSERT_TRUE(z.start());
    HWND doc = z.waitDoc(10000);
    ASSERT_TRUE(doc);
    char title[256] = "";
    GetWindowTextA(doc, title, sizeof title);
    EXPECT_NE(nullptr, strstr(title, "welcome.qz")) << title;
    EXPECT_EQ(0u, z.close());
    cfgSetKeyNames("Quillvane Pro", "Zolt Version 5.22");
    char kept[kCfgMaxText] = "";
    cfgGetStr("StartFile", kept);
    EXPECT_EQ(in.file("welcome.qz"), kept);
    cfgSetKeyNames("", "");
}

TEST(RuntimeFrame, ToolsFollowTheOpenForm)
{
    Install in;
    ASSERT_TRUE(in.addSample());
    Zolt z(in.exe);
    ASSERT_TRUE(z.start("\"" + in.file("sample.qz") + "\""));
    ASSERT_TRUE(z.waitDoc(10000));
    HWND bar = GetDlgItem(z.frame, 21);
    ASSERT_TRUE(bar);
    auto on = [&](int id) { return SendMessageA(bar, TB_ISBUTTONENABLED, static_cast<WPARAM>(id), 0) != 0; };
    // The open is answered before the tools are set: wait for them.
    poll([&] { return on(9101); }, 10000);
    // Slide Show (877) included.
    for (int id : {9101, 1201, 2100, 439, 618, 191, 877}) EXPECT_TRUE(on(id)) << id;
    EXPECT_FALSE(on(617));
    SendMessageA(z.frame, WM_COMMAND, 618, 0);
    EXPECT_TRUE(on(617));
    SendMessageA(z.frame, WM_COMMAND, 9101, 0);
    EXPECT_EQ(nullptr, FindWindowExA(z.client, nullptr, "xqzdoc", nullptr));
    SendMessageA(z.frame, WM_COMMAND, 933, 0);
    EXPECT_FALSE(on(9101));
    EXPECT_TRUE(on(9100));
    EXPECT_EQ(0u, z.close());
}
