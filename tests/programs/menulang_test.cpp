// The design program carries the Traditional Chinese main menu with its
// texts intact, the older-form save dialog and the right-click menus of
// table edit mode; the runtime has none of them.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "tests/programs/progfiles.h"

namespace {
std::wstring menuText(HMENU menu, UINT item, UINT flag)
{
    wchar_t text[128] = L"";
    GetMenuStringW(menu, item, text, 128, flag);
    return text;
}
}  // namespace

TEST(ProgramMenus, DesignProgramHoldsTheChineseMenuAndTheSaveOptionDialog)
{
    const progtest::ProgramFile designFile("qzedit.exe");
    HMODULE design = designFile.get();
    ASSERT_NE(nullptr, design);
    HMENU menu = LoadMenuW(design, L"QZ_TAIWAN");
    ASSERT_NE(nullptr, menu);
    EXPECT_EQ(13, GetMenuItemCount(menu));
    EXPECT_EQ(L"\u6a94\u6848(&F)", menuText(menu, 0, MF_BYPOSITION));                        // 檔案
    EXPECT_EQ(L"\u8868\u683c(&B)", menuText(menu, 8, MF_BYPOSITION));                        // 表格
    EXPECT_EQ(L"\u958b\u65b0\u6a94\u6848(&N)\tCtrl+N", menuText(GetSubMenu(menu, 0), 100, MF_BYCOMMAND));
    EXPECT_EQ(L"\u7e41\u9ad4\u4e2d\u6587\u4ecb\u9762", menuText(menu, 1920, MF_BYCOMMAND));   // 繁體中文介面
    DestroyMenu(menu);
    EXPECT_NE(nullptr, FindResourceA(design, "nosavebtn", RT_DIALOG));
    // The right-click menus of table edit mode, in both languages.
    EXPECT_NE(nullptr, FindResourceA(design, "R_CLICK_TBEDIT", RT_MENU));
    EXPECT_NE(nullptr, FindResourceA(design, "R_CLICK_TBEDIT_TAIWAN", RT_MENU));

    const progtest::ProgramFile runtimeFile("zolt.exe");
    HMODULE runtime = runtimeFile.get();
    ASSERT_NE(nullptr, runtime);
    EXPECT_EQ(nullptr, FindResourceA(runtime, "QZ_TAIWAN", RT_MENU));
    EXPECT_EQ(nullptr, FindResourceA(runtime, "nosavebtn", RT_DIALOG));
    EXPECT_EQ(nullptr, FindResourceA(runtime, "R_CLICK_TBEDIT", RT_MENU));
}
