// Test entry: no box may block a test run, so until a test installs its own
// recorder every box is printed and answered with OK.
#include <gtest/gtest.h>
#include <cstdio>
#include "foundation/msg.h"
#include <windows.h>

static int unattendedSink(HWND, const char* text, const char* caption, unsigned)
{
    fprintf(stderr, "[message box] %s: %s\n", caption ? caption : "", text ? text : "");
    return IDOK;
}

int main(int argc, char** argv)
{
    msgSetSink(unattendedSink);
    testing::InitGoogleTest(&argc, argv);
    int rc = RUN_ALL_TESTS();
    // The verdict is written; end the process here. Under Wine with many test
    // processes at once, the runtime's exit-time teardown (library detach and
    // thread-local cleanup) now and then faults after a passed run, which
    // would turn a passed test into a crash.
    fflush(stdout);
    fflush(stderr);
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(rc));
    return rc;
}
