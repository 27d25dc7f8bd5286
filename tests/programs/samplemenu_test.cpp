// Quick Tour/Samples opens the sample menu shipped beside the programs: the
// runtime opens it itself, the design program starts the runtime on it;
// neither warns that the file is missing.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "tests/programs/builtprogram.h"

using builtprogram::builtPath;
using builtprogram::Program;
using builtprogram::waitFor;

namespace {
std::string textOf(HWND w)
{
    char t[512] = "";
    if (w) GetWindowTextA(w, t, sizeof t);
    return t;
}

std::string lower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// A shown dialog or message box of the process.
struct BoxQuery {
    DWORD pid;
    HWND found;
};
BOOL CALLBACK matchBox(HWND w, LPARAM lp)
{
    BoxQuery* q = reinterpret_cast<BoxQuery*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    char cls[32] = "";
    GetClassNameA(w, cls, sizeof cls);
    if (pid == q->pid && IsWindowVisible(w) && strcmp(cls, "#32770") == 0) {
        q->found = w;
        return FALSE;
    }
    return TRUE;
}
HWND boxOf(DWORD pid)
{
    BoxQuery q = {pid, nullptr};
    EnumWindows(matchBox, reinterpret_cast<LPARAM>(&q));
    return q.found;
}

// The document window of the frame showing the sample menu.
HWND sampleMenuDoc(HWND frame)
{
    HWND client = frame ? FindWindowExA(frame, nullptr, "MDICLIENT", nullptr) : nullptr;
    for (HWND d = client ? FindWindowExA(client, nullptr, "xqzdoc", nullptr) : nullptr; d;
         d = FindWindowExA(client, d, "xqzdoc", nullptr))
        if (lower(textOf(d)).find("samplemenu") != std::string::npos) return d;
    return nullptr;
}
}  // namespace

TEST(ProgramSamples, RuntimeOpensTheSampleMenu)
{
    ASSERT_NE(GetFileAttributesA(builtPath("sample\\samplemenu.qz").c_str()), INVALID_FILE_ATTRIBUTES);
    Program z("zolt.exe", "Zolt");
    ASSERT_NE(z.frame, nullptr);
    PostMessageA(z.frame, WM_COMMAND, 95, 0);
    HWND doc = nullptr;
    EXPECT_TRUE(waitFor([&] { return (doc = sampleMenuDoc(z.frame)) != nullptr; }));
    EXPECT_EQ(boxOf(z.pi.dwProcessId), nullptr) << textOf(boxOf(z.pi.dwProcessId));
    EXPECT_EQ(z.close(), 0u);
}

TEST(ProgramSamples, DesignProgramStartsTheRuntimeOnTheSampleMenu)
{
    Program p("qzedit.exe", "qzedit");
    ASSERT_NE(p.frame, nullptr);
    ASSERT_NE(p.doc(), nullptr);
    PostMessageA(p.frame, WM_COMMAND, 95, 0);
    HWND runtime = nullptr;
    const bool opened = waitFor(
        [&] {
            for (HWND w = FindWindowExA(nullptr, nullptr, "Zolt", nullptr); w; w = FindWindowExA(nullptr, w, "Zolt", nullptr))
                if (sampleMenuDoc(w)) runtime = w;
            return runtime != nullptr;
        },
        600);
    EXPECT_TRUE(opened);
    EXPECT_EQ(boxOf(p.pi.dwProcessId), nullptr) << textOf(boxOf(p.pi.dwProcessId));
    if (runtime) {
        DWORD pid = 0;
        GetWindowThreadProcessId(runtime, &pid);
        EXPECT_EQ(boxOf(pid), nullptr) << textOf(boxOf(pid));
        HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE | PROCESS_QUERY_INFORMATION, FALSE, pid);
        PostMessageA(runtime, WM_CLOSE, 0, 0);
        if (process) {
            if (WaitForSingleObject(process, 20000) != WAIT_OBJECT_0) TerminateProcess(process, 1);
            CloseHandle(process);
        }
    }
    EXPECT_EQ(p.close(), 0u);
}
