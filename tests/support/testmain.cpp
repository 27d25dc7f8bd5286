// Test entry: no box may block a test run, so until a test installs its own
// recorder every box is printed and answered with OK.
//
// A test program runs many tests in one process (ctest runs it in shards), so
// one test that hangs or crashes must still be named: a watchdog thread ends
// the process when a single test runs past its time, and a fault outside any
// handler is reported with the test it happened in.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "foundation/msg.h"
#include "tests/support/filetree.h"
#include <windows.h>

namespace {

int unattendedSink(HWND, const char* text, const char* caption, unsigned)
{
    fprintf(stderr, "[message box] %s: %s\n", caption ? caption : "", text ? text : "");
    return IDOK;
}

// The test now running, for the watchdog and the fault report.
CRITICAL_SECTION g_currentLock;
std::string g_testName;
DWORD g_testStart = 0;
DWORD g_limitMs = 240 * 1000;

void endProcess(const char* tag, const std::string& name, const char* why)
{
    printf("\n[  %s ] %s: %s\n", tag, name.c_str(), why);
    printf("[  FAILED  ] %s\n", name.c_str());
    fflush(stdout);
    fflush(stderr);
    TerminateProcess(GetCurrentProcess(), 3);
}

class CurrentTest : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo& info) override
    {
        EnterCriticalSection(&g_currentLock);
        g_testName = std::string(info.test_suite_name()) + "." + info.name();
        g_testStart = GetTickCount();
        LeaveCriticalSection(&g_currentLock);
    }
    void OnTestEnd(const testing::TestInfo&) override
    {
        EnterCriticalSection(&g_currentLock);
        g_testName.clear();
        LeaveCriticalSection(&g_currentLock);
    }
};

DWORD WINAPI watchdog(void*)
{
    for (;;) {
        Sleep(1000);
        EnterCriticalSection(&g_currentLock);
        const bool late = !g_testName.empty() && GetTickCount() - g_testStart > g_limitMs;
        const std::string name = g_testName;
        LeaveCriticalSection(&g_currentLock);
        if (late) {
            char why[64];
            snprintf(why, sizeof why, "still running after %lu s", g_limitMs / 1000);
            endProcess("TIMEOUT", name, why);
        }
    }
}

LONG WINAPI unhandledFault(EXCEPTION_POINTERS* info)
{
    EnterCriticalSection(&g_currentLock);
    const std::string name = g_testName.empty() ? std::string("(between tests)") : g_testName;
    LeaveCriticalSection(&g_currentLock);
    char why[64];
    snprintf(why, sizeof why, "unhandled exception 0x%08lx",
             info && info->ExceptionRecord ? info->ExceptionRecord->ExceptionCode : 0UL);
    endProcess("CRASHED", name, why);
    return EXCEPTION_EXECUTE_HANDLER;
}

// Test programs run as several processes at once (shards of one program
// too), and many tests keep their files under fixed names in the temporary
// folder: each process gets a temporary folder of its own, so that one
// shard's set-up never deletes or rewrites a file another shard is checking.
// Programs the tests start inherit it.
std::string g_ownTemp;

void useOwnTempFolder()
{
    char base[MAX_PATH];
    const DWORD n = GetTempPathA(sizeof base, base);
    if (n == 0 || n >= sizeof base) return;
    char dir[MAX_PATH + 32];
    snprintf(dir, sizeof dir, "%sqvt%lu", base, static_cast<unsigned long>(GetCurrentProcessId()));
    if (!CreateDirectoryA(dir, nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return;
    SetEnvironmentVariableA("TMP", dir);
    SetEnvironmentVariableA("TEMP", dir);
    g_ownTemp = dir;
}

}  // namespace

int main(int argc, char** argv)
{
    msgSetSink(unattendedSink);
    useOwnTempFolder();
    testing::InitGoogleTest(&argc, argv);
    InitializeCriticalSection(&g_currentLock);
    if (const char* limit = getenv("QUILLVANE_TEST_TIMEOUT")) {
        const long seconds = strtol(limit, nullptr, 10);
        if (seconds > 0) g_limitMs = static_cast<DWORD>(seconds) * 1000;
    }
    testing::UnitTest::GetInstance()->listeners().Append(new CurrentTest);
    SetUnhandledExceptionFilter(unhandledFault);
    if (HANDLE t = CreateThread(nullptr, 0, watchdog, nullptr, 0, nullptr)) CloseHandle(t);
    int rc = RUN_ALL_TESTS();
    if (!g_ownTemp.empty()) testfiles::removeTree(g_ownTemp);
    // The verdict is written; end the process here. Under Wine with many test
    // processes at once, the runtime's exit-time teardown (library detach and
    // thread-local cleanup) now and then faults after a passed run, which
    // would turn a passed test into a crash.
    fflush(stdout);
    fflush(stderr);
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(rc));
    return rc;
}
