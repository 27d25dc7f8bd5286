// Quick Tour/Samples opens the sample menu shipped beside the programs: the
// runtime opens it itself, the design program starts the runtime on it;
// neither warns that the file is missing.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "tests/programs/progfiles.h"
#include "tests/programs/progrun.h"
#include "tests/programs/progwindows.h"

using namespace progtest;

namespace {
// The document window of the frame showing the sample menu.
HWND sampleMenuDoc(HWND frame)
{
    for (HWND d : docsOf(frame ? FindWindowExA(frame, nullptr, "MDICLIENT", nullptr) : nullptr))
        if (lowerCase(windowTextOf(d)).find("samplemenu") != std::string::npos) return d;
    return nullptr;
}
}  // namespace

TEST(ProgramSamples, RuntimeOpensTheSampleMenu)
{
    ASSERT_TRUE(exists(builtFile("sample\\samplemenu.qz")));
    Program z(kRuntime);
    ASSERT_TRUE(z.startFrame());
    z.post(95);
    EXPECT_TRUE(poll([&] { return sampleMenuDoc(z.frame) != nullptr; }));
    EXPECT_TRUE(dialogsOf(z.pid()).empty()) << z.openDialogs();
    EXPECT_EQ(z.close(), 0u);
}

TEST(ProgramSamples, DesignProgramStartsTheRuntimeOnTheSampleMenu)
{
    Program p(kDesign);
    ASSERT_TRUE(p.start());
    p.post(95);
    HWND runtime = nullptr;
    const bool opened = poll(
        [&] {
            for (HWND w = FindWindowExA(nullptr, nullptr, "Zolt", nullptr); w; w = FindWindowExA(nullptr, w, "Zolt", nullptr))
                if (sampleMenuDoc(w)) runtime = w;
            return runtime != nullptr;
        },
        60000);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(dialogsOf(p.pid()).empty()) << p.openDialogs();
    if (runtime) {
        DWORD pid = 0;
        GetWindowThreadProcessId(runtime, &pid);
        EXPECT_TRUE(dialogsOf(pid).empty()) << dialogsText(pid);
        HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE | PROCESS_QUERY_INFORMATION, FALSE, pid);
        PostMessageA(runtime, WM_CLOSE, 0, 0);
        if (process) {
            if (WaitForSingleObject(process, 20000) != WAIT_OBJECT_0) TerminateProcess(process, 1);
            CloseHandle(process);
        }
    }
    EXPECT_EQ(p.close(), 0u);
}
