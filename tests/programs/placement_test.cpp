// Each program, started as a new user would (from a folder of its own, so
// that folder is the home folder), keeps its frame's place in its set-up
// file across a restart.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "tests/programs/progrun.h"

using namespace progtest;

namespace {
void keepsPlace(const ProgramKind& kind, const char* setupName)
{
    UserFolder home(std::string("place") + kind.exe);
    const std::string copy = home.addProgram(kind.exe), setup = home.file(setupName);
    ASSERT_FALSE(copy.empty());
    {
        Program first(kind, "", copy);
        ASSERT_TRUE(first.startFrame());
        SetWindowPos(first.frame, nullptr, 100, 80, 800, 600, SWP_NOZORDER | SWP_NOACTIVATE);
        EXPECT_EQ(0u, first.close());
    }
    EXPECT_TRUE(exists(setup));
    {
        Program again(kind, "", copy);
        ASSERT_TRUE(again.startFrame());
        RECT r = {};
        GetWindowRect(again.frame, &r);
        EXPECT_EQ(100, r.left);
        EXPECT_EQ(80, r.top);
        EXPECT_EQ(900, r.right);
        EXPECT_EQ(680, r.bottom);
        EXPECT_EQ(0u, again.close());
    }
}
}  // namespace

TEST(Programs, RuntimeKeepsItsPlaceInItsSetupFile) { keepsPlace(kRuntime, "~kzsetup"); }

TEST(Programs, DesignProgramKeepsItsPlaceInItsSetupFile) { keepsPlace(kDesign, "~qzsetup"); }
