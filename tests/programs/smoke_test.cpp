#include <gtest/gtest.h>
#include <windows.h>
#include "tests/programs/progrun.h"

using namespace progtest;

namespace {
// Starts the program, waits for its frame, closes it, answers the exit code.
DWORD startAndClose(const ProgramKind& kind)
{
    Program p(kind);
    if (!p.startFrame()) {
        p.close();
        return 1002;
    }
    return p.close();
}
}  // namespace

TEST(Programs, DesignProgramStartsAndClosesCleanly)
{
    EXPECT_EQ(startAndClose(kDesign), 0u);
}

TEST(Programs, RuntimeStartsAndClosesCleanly)
{
    EXPECT_EQ(startAndClose(kRuntime), 0u);
}
