// Test entry: no box may block a test run, so until a test installs its own
// recorder every box is printed and answered with OK.
#include <gtest/gtest.h>
#include <cstdio>
#include "foundation/msg.h"

static int unattendedSink(HWND, const char* text, const char* caption, unsigned)
{
    fprintf(stderr, "[message box] %s: %s\n", caption ? caption : "", text ? text : "");
    return IDOK;
}

int main(int argc, char** argv)
{
    msgSetSink(unattendedSink);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
