// Each program started for the first time (a folder of its own, no set-up
// file) opens its frame over most of the work area, wholly on it; the next
// start opens where the first one was left.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "tests/programs/progrun.h"

using namespace progtest;

namespace {
void firstStartFitsTheWorkArea(const ProgramKind& kind)
{
    RECT area = {};
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0));
    ASSERT_EQ(1280, area.right - area.left);
    ASSERT_EQ(1024, area.bottom - area.top);
    UserFolder home(std::string("firstsize") + kind.exe);
    const std::string copy = home.addProgram(kind.exe);
    ASSERT_FALSE(copy.empty());
    RECT first = {};
    {
        Program p(kind, "", copy);
        ASSERT_TRUE(p.startFrame());
        ASSERT_FALSE(IsZoomed(p.frame));
        GetWindowRect(p.frame, &first);
        // The test screen's work area is the whole 1280 x 1024 screen; the
        // frame takes nine tenths of it each way, centred.
        EXPECT_EQ(64, first.left);
        EXPECT_EQ(51, first.top);
        EXPECT_EQ(1216, first.right);
        EXPECT_EQ(973, first.bottom);
        EXPECT_EQ(0u, p.close());
    }
    Program again(kind, "", copy);
    ASSERT_TRUE(again.startFrame());
    RECT r = {};
    GetWindowRect(again.frame, &r);
    EXPECT_EQ(first.left, r.left);
    EXPECT_EQ(first.top, r.top);
    EXPECT_EQ(first.right, r.right);
    EXPECT_EQ(first.bottom, r.bottom);
    EXPECT_EQ(0u, again.close());
}
}  // namespace

TEST(FirstStart, DesignFrameFitsTheWorkArea) { firstStartFitsTheWorkArea(kDesign); }

TEST(FirstStart, RuntimeFrameFitsTheWorkArea) { firstStartFitsTheWorkArea(kRuntime); }
