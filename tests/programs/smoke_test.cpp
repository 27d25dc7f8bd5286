#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include "tests/programs/ownframe.h"

namespace {
std::string programPath(const char* exe)
{
    std::string p = std::string("Z:") + PROGRAM_DIR + "/" + exe;
    for (char& c : p)
        if (c == '/') c = '\\';
    return p;
}

// Starts the program, waits for its frame, closes it, answers the exit code.
DWORD startAndClose(const char* exe, const char* frameClass, const char* title)
{
    std::string cmd = "\"" + programPath(exe) + "\"";
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return 1000;
    // The frame is findable while its creation still runs: wait for the
    // MDI client too.
    HWND frame = nullptr, client = nullptr;
    for (int i = 0; i < 200 && !client; ++i) {
        frame = findOwnFrame(pi.dwProcessId, frameClass, title);
        if (frame) client = FindWindowExA(frame, nullptr, "MDICLIENT", nullptr);
        if (!client) Sleep(50);
    }
    DWORD code = 1001;
    if (frame) {
        PostMessageA(frame, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(pi.hProcess, 20000) == WAIT_OBJECT_0)
            GetExitCodeProcess(pi.hProcess, &code);
        if (!client) code = 1002;
    }
    if (code >= 1000) TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return code;
}
}  // namespace

TEST(Programs, DesignProgramStartsAndClosesCleanly)
{
    EXPECT_EQ(startAndClose("qzedit.exe", "qzedit", "Quillvane Pro"), 0u);
}

TEST(Programs, RuntimeStartsAndClosesCleanly)
{
    EXPECT_EQ(startAndClose("zolt.exe", "Zolt", "Zolt"), 0u);
}
