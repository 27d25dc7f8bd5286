// The runtime customisation file beside the program.
#include <gtest/gtest.h>
#include "tests/support/dlgdriver.h"
#include <windows.h>
#include <cstring>
#include <string>
#include "shell/cofile.h"
#include "tests/support/damage.h"
#include "tests/support/msgrecorder.h"

namespace {
// Builds a block of 102 bytes: the length at 0, a name at 6, the check word at 14 and the options
// at 18. The check and length parameters change only what is written in the block, not its size.
Bytes coBlock(int32_t options, uint32_t check = kCoCheckWord, int32_t length = 102)
{
    Bytes b(102, 0);
    put32(b, 0, length);
    memcpy(&b[6], "Quvane", 7);
    memcpy(&b[14], &check, 4);
    put32(b, 18, options);
    return b;
}

struct CoFile : testing::Test {
    std::string path;
    void SetUp() override
    {
        char p[MAX_PATH];
        coPath(p);
        path = p;
    }
    // The file lies where coPath says, outside any scratch directory, so one left behind would be
    // read by later tests.
    void TearDown() override { DeleteFileA(path.c_str()); }
};

// From the cases: bit 0x1 clears the first flag, 0x2 sets the second, 0x4 clears the third and 0x8
// clears the fourth. With 0x10 alone none of these apply, giving 1, 0, 1, 1.
TEST_F(CoFile, OptionWordGivesTheFourFlags)
{
    const struct { int32_t options; int flags[4]; } cases[] = {
        {0x1, {0, 0, 1, 1}}, {0x3, {0, 1, 1, 1}}, {0x4, {1, 0, 0, 1}}, {0x8, {1, 0, 1, 0}}, {0x10, {1, 0, 1, 1}},
    };
    for (const auto& c : cases) {
        putFile(path, coBlock(c.options));
        int f[4] = {9, 9, 9, 9};
        EXPECT_TRUE(coGetOptions(&f[0], &f[1], &f[2], &f[3]));
        for (int i = 0; i < 4; ++i) EXPECT_EQ(c.flags[i], f[i]) << c.options << " flag " << i;
    }
}

// A complete block with a wrong check word still reads as TRUE, with options 0. A short or missing
// file gives FALSE.
TEST_F(CoFile, ForeignShortOrMissingFilesGiveOptionWordZero)
{
    MsgRecorder rec;
    int32_t o = 5;
    putFile(path, coBlock(0x1, kCoCheckWord + 1));
    EXPECT_TRUE(coReadOptions(&o));
    EXPECT_EQ(0, o);
    putFile(path, coBlock(0x1, kCoCheckWord, 90));
    coReadOptions(&o);
    EXPECT_EQ(0, o);
    Bytes shortFile = coBlock(0x1);
    // Cuts the block inside the option word, which takes bytes 18 to 21.
    shortFile.resize(20);
    putFile(path, shortFile);
    EXPECT_FALSE(coReadOptions(&o));
    EXPECT_EQ(0, o);
    DeleteFileA(path.c_str());
    int f[4] = {9, 9, 9, 9};
    EXPECT_FALSE(coGetOptions(&f[0], &f[1], &f[2], &f[3]));
    // Without a file all four flags are 0, unlike the defaults that a readable file starts from.
    EXPECT_EQ(0, f[0] + f[1] + f[2] + f[3]);
}

TEST(DevCommand, TakesOnlyItsCommand)
{
    EXPECT_TRUE(devCommand(nullptr, 860));
    EXPECT_FALSE(devCommand(nullptr, 862));
    // 861 opens the animated library control's test dialog.
    DialogDriver driver({dlgPress(IDOK)});
    EXPECT_TRUE(devCommand(nullptr, 861));
    EXPECT_EQ(driver.seen(0).before.caption, "OLB Animation test");
    // The window class outlives the dialog, so it is removed for the sake of later tests.
    UnregisterClassA("aooc", GetModuleHandleA(nullptr));
}
}  // namespace
