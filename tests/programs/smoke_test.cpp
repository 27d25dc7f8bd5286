#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>

namespace {
std::string programPath(const char* exe)
{
    std::string p = std::string("Z:") + PROGRAM_DIR + "/" + exe;
    for (char& c : p)
        if (c == '/') c = '\\';
    return p;
}

// The program's own frame: other copies may run beside this test.
struct FindArgs {
    DWORD pid;
    const char* cls;
    const char* title;
    HWND found;
};
BOOL CALLBACK matchFrame(HWND w, LPARAM lp)
{
    FindArgs* a = reinterpret_cast<FindArgs*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    char name[64] = {}, text[256] = {};
    GetClassNameA(w, name, sizeof name);
    GetWindowTextA(w, text, sizeof text);
    // A maximised document adds its title after the program's.
    if (pid == a->pid && strcmp(name, a->cls) == 0 && strncmp(text, a->title, strlen(a->title)) == 0) {
        a->found = w;
        return FALSE;
    }
    return TRUE;
}
HWND findFrame(DWORD pid, const char* cls, const char* title)
{
    FindArgs a = {pid, cls, title, nullptr};
    EnumWindows(matchFrame, reinterpret_cast<LPARAM>(&a));
    return a.found;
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
        frame = findFrame(pi.dwProcessId, frameClass, title);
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
