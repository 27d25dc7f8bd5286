// The menus of table edit mode as resources: the "Ta&ble" popup of both main
// menus and the right-click menus of a selected block of cells.
#include <gtest/gtest.h>
#include <windows.h>
#include <vector>
#include "editing/tbmenu.h"

namespace {
HMENU popupOf(HMENU bar, UINT first)
{
    for (int i = 0; i < GetMenuItemCount(bar); ++i) {
        HMENU p = GetSubMenu(bar, i);
        if (p && GetMenuItemID(p, 0) == first) return p;
    }
    return nullptr;
}

// Item ids by position: a sub-menu shows as -1 followed by nothing, a
// separator as 0.
std::vector<int> idsOf(HMENU m)
{
    std::vector<int> out;
    for (int i = 0; i < GetMenuItemCount(m); ++i)
        out.push_back(GetSubMenu(m, i) ? -static_cast<int>(GetMenuItemID(GetSubMenu(m, i), 0))
                                       : static_cast<int>(GetMenuItemID(m, i)));
    return out;
}

std::wstring textAt(HMENU m, int pos)
{
    wchar_t buf[128] = L"";
    GetMenuStringW(m, static_cast<UINT>(pos), buf, 128, MF_BYPOSITION);
    return buf;
}

const std::vector<int> kTableIds = {631, 525, -665, 0, -648, -649, 2240, 0, -635, -673, 209, 671, 758, -677, 0, 694, 698};
const std::vector<int> kBlockIds = {2350, 0, 201, 202, 203, 0, -673, 209, 671};

TEST(TableMenus, TheTablePopupHoldsItsSeventeenPositionsInBothLanguages)
{
    for (const char* name : {"QZEDIT", "QZ_TAIWAN"}) {
        HMENU bar = LoadMenuA(GetModuleHandleA(nullptr), name);
        ASSERT_NE(bar, nullptr) << name;
        HMENU table = popupOf(bar, 631);
        ASSERT_NE(table, nullptr) << name;
        EXPECT_EQ(idsOf(table), kTableIds) << name;
        EXPECT_EQ(idsOf(GetSubMenu(table, 4)), (std::vector<int>{648, 652})) << name;
        EXPECT_EQ(idsOf(GetSubMenu(table, 5)), (std::vector<int>{649, 653})) << name;
        EXPECT_EQ(idsOf(GetSubMenu(table, 8)), (std::vector<int>{635, 636, 637, 638})) << name;
        EXPECT_EQ(idsOf(GetSubMenu(table, 9)), (std::vector<int>{673, 674, 675, 676})) << name;
        EXPECT_EQ(idsOf(GetSubMenu(table, 13)), (std::vector<int>{677, 678})) << name;
        DestroyMenu(bar);
    }
    HMENU bar = LoadMenuA(GetModuleHandleA(nullptr), "QZEDIT");
    HMENU table = popupOf(bar, 631);
    EXPECT_EQ(textAt(table, 0), L"&Frame...");
    EXPECT_EQ(textAt(table, 1), L"&Edit Corner...");
    EXPECT_EQ(textAt(table, 2), L"&Tab Sequence");
    EXPECT_EQ(textAt(table, 4), L"Column &Width");
    EXPECT_EQ(textAt(table, 5), L"Row Heigh&t");
    EXPECT_EQ(textAt(table, 10), L"C&lear");
    EXPECT_EQ(textAt(table, 11), L"&Join");
    EXPECT_EQ(textAt(table, 16), L"Data Commit...");
    DestroyMenu(bar);
}

TEST(TableMenus, TheRightClickMenusHoldTheBlockCommands)
{
    EXPECT_STREQ(tbTableMenuName(1), "R_CLICK_TBEDIT");
    EXPECT_STREQ(tbTableMenuName(2), "R_CLICK_TBEDIT_TAIWAN");
    for (int language : {1, 2}) {
        HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), tbTableMenuName(language));
        ASSERT_NE(menu, nullptr) << language;
        HMENU block = GetSubMenu(menu, 0);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(idsOf(block), kBlockIds) << language;
        EXPECT_EQ(idsOf(GetSubMenu(block, 6)), (std::vector<int>{673, 674, 675, 676})) << language;
        DestroyMenu(menu);
    }
    HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), "R_CLICK_TBEDIT");
    EXPECT_EQ(textAt(menu, 0), L"Block Selected");
    EXPECT_EQ(textAt(GetSubMenu(menu, 0), 0), L"&Undo");
    DestroyMenu(menu);
}
}  // namespace
