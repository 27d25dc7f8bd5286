// Each program, started as a new user would (from a folder of its own, so
// that folder is the home folder), keeps its frame's place in its set-up
// file across a restart.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "tests/programs/ownframe.h"

namespace {
std::string builtProgram(const char* exe)
{
    std::string p = std::string("Z:") + PROGRAM_DIR + "/" + exe;
    for (char& c : p)
        if (c == '/') c = '\\';
    return p;
}

struct Running {
    PROCESS_INFORMATION pi = {};
    HWND frame = nullptr;
    Running(const std::string& exe, const char* frameClass, const char* title)
    {
        std::string cmd = "\"" + exe + "\"";
        STARTUPINFOA si = {};
        si.cb = sizeof si;
        if (!CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return;
        for (int i = 0; i < 200 && !frame; ++i) {
            HWND f = findOwnFrame(pi.dwProcessId, frameClass, title);
            if (f && FindWindowExA(f, nullptr, "MDICLIENT", nullptr))
                frame = f;
            else
                Sleep(50);
        }
    }
    DWORD close()
    {
        DWORD code = 1001;
        if (frame) PostMessageA(frame, WM_CLOSE, 0, 0);
        if (pi.hProcess && WaitForSingleObject(pi.hProcess, 20000) == WAIT_OBJECT_0)
            GetExitCodeProcess(pi.hProcess, &code);
        else if (pi.hProcess)
            TerminateProcess(pi.hProcess, 1);
        return code;
    }
    ~Running()
    {
        if (pi.hThread) CloseHandle(pi.hThread);
        if (pi.hProcess) CloseHandle(pi.hProcess);
    }
};

void keepsPlace(const char* exe, const char* frameClass, const char* title, const char* setupName)
{
    char base[MAX_PATH];
    GetTempPathA(sizeof base, base);
    const std::string dir = std::string(base) + "place" + std::to_string(GetCurrentProcessId()) + exe;
    CreateDirectoryA(dir.c_str(), nullptr);
    const std::string copy = dir + "\\" + exe, setup = dir + "\\" + setupName;
    ASSERT_TRUE(CopyFileA(builtProgram(exe).c_str(), copy.c_str(), FALSE));
    {
        Running first(copy, frameClass, title);
        ASSERT_NE(nullptr, first.frame);
        SetWindowPos(first.frame, nullptr, 100, 80, 800, 600, SWP_NOZORDER | SWP_NOACTIVATE);
        EXPECT_EQ(0u, first.close());
    }
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(setup.c_str()));
    {
        Running again(copy, frameClass, title);
        ASSERT_NE(nullptr, again.frame);
        RECT r = {};
        GetWindowRect(again.frame, &r);
        EXPECT_EQ(100, r.left);
        EXPECT_EQ(80, r.top);
        EXPECT_EQ(900, r.right);
        EXPECT_EQ(680, r.bottom);
        EXPECT_EQ(0u, again.close());
    }
    DeleteFileA(setup.c_str());
    DeleteFileA(copy.c_str());
    RemoveDirectoryA(dir.c_str());
}
}  // namespace

TEST(Programs, RuntimeKeepsItsPlaceInItsSetupFile) { keepsPlace("zolt.exe", "Zolt", "Zolt", "~kzsetup"); }

TEST(Programs, DesignProgramKeepsItsPlaceInItsSetupFile)
{
    keepsPlace("qzedit.exe", "qzedit", "Quillvane Pro", "~qzsetup");
}
