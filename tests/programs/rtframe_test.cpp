// The runtime's frame as a user meets it: one instance that takes the
// files of a second start, the minimised start of "-rbm", the tool bar, the
// customisation file's menu bar and tool bar, and Exit writing the set-up.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <cstring>
#include <string>
#include "foundation/cfg.h"
#include "tests/programs/ownframe.h"

namespace {
std::string nativePath(std::string p)
{
    for (char& c : p)
        if (c == '/') c = '\\';
    return "Z:" + p;
}

// A copy of zolt.exe in a folder of its own: that folder is its home folder.
struct Install {
    std::string dir, exe;
    Install()
    {
        char base[MAX_PATH];
        GetTempPathA(sizeof base, base);
        dir = std::string(base) + "rtframe" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(dir.c_str(), nullptr);
        exe = dir + "\\zolt.exe";
        CopyFileA(nativePath(std::string(PROGRAM_DIR) + "/zolt.exe").c_str(), exe.c_str(), FALSE);
    }
    ~Install()
    {
        for (const char* f : {"zolt.exe", "~kzsetup", "~comain", "~kzflist2.txt", "welcome.qz"})
            DeleteFileA((dir + "\\" + f).c_str());
        RemoveDirectoryA(dir.c_str());
    }
    std::string file(const char* name) const { return dir + "\\" + name; }
};

struct Zolt {
    PROCESS_INFORMATION pi = {};
    HWND frame = nullptr, client = nullptr;
    bool start(const std::string& exe, const std::string& args, bool waitFrame = true)
    {
        std::string cmd = "\"" + exe + "\"" + args;
        STARTUPINFOA si = {};
        si.cb = sizeof si;
        if (!CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return false;
        if (!waitFrame) return true;
        for (int i = 0; i < 400 && !client; ++i) {
            frame = findOwnFrame(pi.dwProcessId, "Zolt", "Zolt");
            // Found while its creation runs: wait until it is shown too.
            if (frame && IsWindowVisible(frame)) client = FindWindowExA(frame, nullptr, "MDICLIENT", nullptr);
            if (!client) Sleep(50);
        }
        return client != nullptr;
    }
    // The first document window, waiting for it up to the given tries.
    HWND doc(int tries = 200)
    {
        for (int i = 0; i < tries; ++i) {
            HWND d = client ? FindWindowExA(client, nullptr, "xqzdoc", nullptr) : nullptr;
            if (d) return d;
            Sleep(50);
        }
        return nullptr;
    }
    DWORD wait()
    {
        DWORD code = 1001;
        if (pi.hProcess && WaitForSingleObject(pi.hProcess, 30000) == WAIT_OBJECT_0)
            GetExitCodeProcess(pi.hProcess, &code);
        return code;
    }
    DWORD close()
    {
        if (frame) PostMessageA(frame, WM_CLOSE, 0, 0);
        DWORD code = wait();
        if (code >= 1000 && pi.hProcess) TerminateProcess(pi.hProcess, 1);
        if (pi.hThread) CloseHandle(pi.hThread);
        if (pi.hProcess) CloseHandle(pi.hProcess);
        pi = {};
        return code;
    }
    ~Zolt()
    {
        if (pi.hProcess) close();
    }
};

std::string sample() { return nativePath(std::string(SAMPLE_DIR) + "/sample.qz"); }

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
    Zolt z;
    ASSERT_TRUE(z.start(in.exe, ""));
    HWND bar = GetDlgItem(z.frame, 21);
    ASSERT_TRUE(bar);
    EXPECT_EQ(35, SendMessageA(bar, TB_BUTTONCOUNT, 0, 0));
    EXPECT_TRUE(SendMessageA(bar, TB_ISBUTTONENABLED, 9100, 0));
    EXPECT_FALSE(SendMessageA(bar, TB_ISBUTTONENABLED, 9101, 0));
    EXPECT_TRUE(SendMessageA(bar, TB_ISBUTTONHIDDEN, 9130, 0));
    EXPECT_TRUE(FindWindowExA(z.frame, nullptr, "kz_kzmsg", nullptr));
    EXPECT_TRUE(GetMenu(z.frame));
    PostMessageA(z.frame, WM_COMMAND, 9110, 0);
    EXPECT_EQ(0u, z.wait());
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(in.file("~kzsetup").c_str()));
}

TEST(RuntimeFrame, SecondStartHandsItsFileToTheFirst)
{
    Install in;
    Zolt first;
    ASSERT_TRUE(first.start(in.exe, ""));
    EXPECT_EQ(nullptr, first.doc(1));
    Zolt second;
    ASSERT_TRUE(second.start(in.exe, " \"" + sample() + "\"", false));
    EXPECT_EQ(0u, second.wait());
    HWND doc = first.doc();
    ASSERT_TRUE(doc);
    EXPECT_EQ(0u, first.close());
}

TEST(RuntimeFrame, MinimisedOptionOpensNothing)
{
    Install in;
    Zolt z;
    ASSERT_TRUE(z.start(in.exe, " -rbm " + sample()));
    EXPECT_TRUE(IsIconic(z.frame));
    // The hook of 98 has run once a command posted after it is answered.
    EXPECT_EQ(nullptr, z.doc(20));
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
        Zolt z;
        ASSERT_TRUE(z.start(in.exe, "")) << c.options;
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
    ASSERT_TRUE(CopyFileA(sample().c_str(), in.file("welcome.qz").c_str(), FALSE));
    Zolt z;
    ASSERT_TRUE(z.start(in.exe, ""));
    HWND doc = z.doc();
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
    Zolt z;
    ASSERT_TRUE(z.start(in.exe, " \"" + sample() + "\""));
    ASSERT_TRUE(z.doc());
    HWND bar = GetDlgItem(z.frame, 21);
    ASSERT_TRUE(bar);
    auto on = [&](int id) { return SendMessageA(bar, TB_ISBUTTONENABLED, static_cast<WPARAM>(id), 0) != 0; };
    // The open is answered before the tools are set: wait for them.
    for (int i = 0; i < 200 && !on(9101); ++i) Sleep(50);
    for (int id : {9101, 1201, 191, 877, 2100, 439, 618}) EXPECT_TRUE(on(id)) << id;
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
