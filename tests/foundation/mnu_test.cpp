// Menu utilities on real menus.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include "foundation/mnu.h"

namespace {
// The buffer starts empty, so a position without an item or text gives "".
std::string itemText(HMENU m, int pos)
{
    char buf[128] = "";
    GetMenuStringA(m, pos, buf, sizeof buf, MF_BYPOSITION);
    return buf;
}
// GetMenuState answers -1 for a missing item, which has the grey bit set, so a position past the
// end also reads as greyed.
bool greyed(HMENU m, int pos) { return (GetMenuState(m, pos, MF_BYPOSITION) & MF_GRAYED) != 0; }

// Items 11 to 14 sit at positions 0 to 3, which keeps ids and positions apart in the tests. The
// caller destroys the menu.
HMENU fourItems()
{
    HMENU m = CreatePopupMenu();
    AppendMenuA(m, MF_STRING, 11, "a");
    AppendMenuA(m, MF_STRING, 12, "b");
    AppendMenuA(m, MF_STRING, 13, "c");
    AppendMenuA(m, MF_STRING, 14, "d");
    return m;
}
}  // namespace

TEST(Menus, EnableByPositionChangesOnlyTheFlaggedItems)
{
    HMENU m = fourItems();
    // Greyed beforehand so that an item past the two flags can be seen to keep its state,
    // whichever way the function might have set it.
    EnableMenuItem(m, 3, MF_BYPOSITION | MF_GRAYED);
    const int16_t flags[2] = {0, 1};
    mnuEnableByPos(m, flags, 2);
    EXPECT_TRUE(greyed(m, 0));
    EXPECT_FALSE(greyed(m, 1));
    EXPECT_FALSE(greyed(m, 2));   // beyond the flags: untouched
    EXPECT_TRUE(greyed(m, 3));
    mnuEnableAll(m);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(greyed(m, i)) << i;
    // Null flags with a count of 0 grey the whole menu, which is not the same as leaving items
    // beyond the flags alone.
    mnuEnableByPos(m, nullptr, 0);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(greyed(m, i)) << i;
    mnuEnableByPos(nullptr, flags, 2);   // no menu: nothing
    DestroyMenu(m);
}

TEST(Menus, FindCheckAndCutAfterAnItem)
{
    HMENU m = fourItems();
    EXPECT_EQ(mnuFindPos(m, 13), 2);
    EXPECT_EQ(mnuFindPos(m, 99), -1);
    EXPECT_EQ(mnuFindPos(nullptr, 13), -1);
    mnuCheckItem(m, 12, true);
    EXPECT_TRUE(GetMenuState(m, 12, MF_BYCOMMAND) & MF_CHECKED);
    mnuCheckItem(m, 12, false);
    EXPECT_FALSE(GetMenuState(m, 12, MF_BYCOMMAND) & MF_CHECKED);
    // An unknown id must remove nothing; treating the -1 of a failed search as a position would
    // cut the menu from its start.
    mnuRemoveAfterId(m, 99);
    EXPECT_EQ(GetMenuItemCount(m), 4);
    mnuRemoveAfterId(m, 12);
    // 12 sits at position 1 and stays, while positions 2 and 3 go.
    EXPECT_EQ(GetMenuItemCount(m), 2);
    EXPECT_EQ(itemText(m, 1), "b");
    DestroyMenu(m);
}

TEST(Menus, PopupFromATableWithASeparator)
{
    MenuItemDef table[3] = {};
    table[0].id = 201;
    strcpy(table[0].text, "&Open");
    // An id of 0 makes the entry a separator, whatever its text.
    table[1].id = 0;
    table[2].id = 202;
    // A text filling all 24 bytes without a NUL is cut at the entry's end.
    memcpy(table[2].text, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 24);
    HMENU m = mnuCreatePopup(table, 3);
    ASSERT_TRUE(m);
    ASSERT_EQ(GetMenuItemCount(m), 3);
    EXPECT_EQ(itemText(m, 0), "&Open");
    EXPECT_EQ(GetMenuItemID(m, 0), 201u);
    MENUITEMINFOA info = {};
    // Windows checks the structure's size, so cbSize has to be set before the call.
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE;
    GetMenuItemInfoA(m, 1, TRUE, &info);
    EXPECT_TRUE(info.fType & MFT_SEPARATOR);
    EXPECT_EQ(itemText(m, 2), "ABCDEFGHIJKLMNOPQRSTUVWX");
    EXPECT_EQ(GetMenuItemID(m, 2), 202u);
    DestroyMenu(m);
}

TEST(Menus, SubmenusFoundAndRenamedOnTheMenuBar)
{
    HWND w = CreateWindowExA(0, "STATIC", "", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    HMENU bar = CreateMenu();
    HMENU file = fourItems();
    HMENU edit = CreatePopupMenu();
    AppendMenuA(edit, MF_STRING, 300, "Cut");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(edit), "&Edit");
    SetMenu(w, bar);
    // A submenu is recognised by the id of its first item: 300 opens Edit, whereas 12 is second in
    // File and finds nothing.
    EXPECT_EQ(mnuFindSubMenu(bar, 300), edit);
    EXPECT_EQ(mnuFindSubMenu(bar, 12), nullptr);   // not a first item
    // 0 means nothing was changed, either because the title is already the same or, as with 999
    // below, because no submenu matches.
    EXPECT_EQ(mnuRenameTopMenu(w, 300, "&Edit"), 0);
    EXPECT_EQ(mnuRenameTopMenu(w, 300, "&Table"), 1);
    EXPECT_EQ(itemText(GetMenu(w), 1), "&Table");
    // Renaming must keep the submenu's handle, since it is still in use for the items below it.
    EXPECT_EQ(GetSubMenu(GetMenu(w), 1), edit);
    EXPECT_EQ(mnuRenameTopMenu(w, 999, "x"), 0);
    // The new menu has to load before the old one is given up; with an unknown name the window
    // keeps its bar.
    EXPECT_EQ(mnuReplaceMenu(w, "no_such_menu"), 0);
    EXPECT_EQ(GetMenu(w), bar);
    EXPECT_EQ(mnuReplaceMenu(w, "datawin"), 1);
    EXPECT_EQ(itemText(GetMenu(w), 0), "&Save...");
    EXPECT_EQ(GetMenuItemID(GetMenu(w), 1), 120u);
    // Destroying a window also destroys the menu attached to it, so no DestroyMenu follows.
    DestroyWindow(w);
}

TEST(Menus, BitmapPopupKeepsItsHandlesUntilFreed)
{
    HWND w = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    MenuBitmapDef table[2] = {};
    table[0].id = 501;
    strcpy(table[0].bitmapName, "missingbmp");
    table[1].id = 502;
    strcpy(table[1].bitmapName, "no_such_bitmap");
    HMENU m = mnuCreateBitmapPopup(w, table, 2);
    ASSERT_TRUE(m);
    // An entry whose bitmap cannot be loaded still gets its menu item; its handle in the table
    // stays null.
    EXPECT_EQ(GetMenuItemCount(m), 2);
    EXPECT_EQ(GetMenuItemID(m, 0), 501u);
    EXPECT_TRUE(table[0].bitmap);
    EXPECT_EQ(table[1].bitmap, nullptr);
    // DestroyMenu does not delete bitmaps shown by the items. The table keeps their handles for
    // mnuFreeBitmaps, which runs once no menu uses them and nulls the entries.
    DestroyMenu(m);
    mnuFreeBitmaps(table, 2);
    EXPECT_EQ(table[0].bitmap, nullptr);
    DestroyWindow(w);
}
