// The Pattern dialog in the design program: a user opens it from the
// Attribute menu (501), draws a stroke across the top row of the pattern
// editor, adds the pattern to the library and presses OK; the library file
// "qzptn.evl" then stands beside the program with the one pattern.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "tests/programs/designuser.h"
#include "tests/programs/progshot.h"
#include "tests/programs/userinput.h"

using namespace designuser;

namespace {
std::vector<unsigned char> patternsFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
}  // namespace

TEST(ProgramPatterns, ADrawnPatternAddedAndOkWritesTheLibrary)
{
    DesignUser u("patterns");
    ASSERT_TRUE(u.start());
    const std::string lib = u.folder.file("qzptn.evl");
    ASSERT_FALSE(progtest::exists(lib));

    u.post(501);
    HWND dlg = progtest::waitTop(u.pid(), "#32770", "Pattern");
    ASSERT_NE(dlg, nullptr);
    HWND editor = FindWindowExA(dlg, nullptr, "ptneditclass", nullptr);
    ASSERT_NE(editor, nullptr);
    HWND list = GetDlgItem(dlg, 102);
    EXPECT_EQ(0, SendMessageA(list, LB_GETCOUNT, 0, 0));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, 114)));

    // A stroke from the first cell of the top row to the fourth.
    RECT rc;
    GetClientRect(editor, &rc);
    const int step = (rc.right - 1) / 8;
    progtest::postDrag(editor, POINT{step / 2, step / 2}, POINT{3 * step + step / 2, step / 2});
    ASSERT_TRUE(poll([&] { return IsWindowEnabled(GetDlgItem(dlg, 112)) != FALSE; }));
    progtest::postCommand(dlg, 112);
    ASSERT_TRUE(poll([&] { return SendMessageA(list, LB_GETCOUNT, 0, 0) == 1; }));
    ASSERT_TRUE(poll([&] { return IsWindowEnabled(GetDlgItem(dlg, 114)) != FALSE; }));
    UpdateWindow(dlg);
    const progtest::Shot shot = progtest::grabWindow(dlg);
    if (const char* dir = getenv("QUILLVANE_SHOTS")) progtest::saveBmp(shot, std::string(dir) + "\\pattern-dialog.bmp");
    EXPECT_EQ(0u, progtest::pixelAt(editor, step / 2, step / 2));
    EXPECT_EQ(0u, progtest::pixelAt(editor, 3 * step + step / 2, step / 2));
    EXPECT_EQ(0xFFFFFFu, progtest::pixelAt(editor, 4 * step + step / 2, step / 2));

    progtest::postCommand(dlg, 999);
    ASSERT_TRUE(poll([&] { return !IsWindow(dlg); }));
    const std::vector<unsigned char> bytes = patternsFileBytes(lib);
    ASSERT_EQ(40u + 2u + 24u, bytes.size());
    EXPECT_EQ(0, memcmp(&bytes[16], "PTNLIB", 7));
    EXPECT_EQ(1, bytes[40]);
    EXPECT_EQ(0, bytes[41]);
    const unsigned char head[] = {24, 0, 0, 0, 8, 0, 8, 0, 0x0F, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(0, memcmp(&bytes[42], head, sizeof head));
    EXPECT_EQ(0u, u.close());
}
