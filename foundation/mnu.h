// Menu utilities shared by the frames, page views and editors: enabling by
// position, popups from tables of text or bitmap entries, finding and
// renaming submenus, cutting a menu after a command.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
// One popup entry; a command id of 0 is a separator.
struct MenuItemDef {
    int16_t id;
    char text[24];   // NUL inside the 24 bytes
};
// One bitmap popup entry; the handle is filled while its popup is shown.
struct MenuBitmapDef {
    int16_t id;
    char bitmapName[24];
    HBITMAP bitmap;
};
#pragma pack(pop)
static_assert(sizeof(MenuItemDef) == 26, "menu item entry is 26 bytes");
static_assert(offsetof(MenuItemDef, text) == 2, "text after the id");
static_assert(sizeof(MenuBitmapDef) == 30, "bitmap entry is 30 bytes");
static_assert(offsetof(MenuBitmapDef, bitmap) == 26, "handle after the name");

// Item i (below count and the menu's size) is enabled when flags[i] is not 0,
// else greyed; without flags every item is greyed.
void mnuEnableByPos(HMENU menu, const int16_t* flags, int16_t count);
void mnuEnableAll(HMENU menu);
void mnuCheckItem(HMENU menu, int16_t id, bool check);
int16_t mnuFindPos(HMENU menu, int16_t id);           // -1 when no item has it
void mnuRemoveAfterId(HMENU menu, int16_t id);
// The first submenu whose first item carries the id; none when none.
HMENU mnuFindSubMenu(HMENU menu, int16_t id);
// Renames the menu-bar item of that submenu; 0 when nothing changed.
int mnuRenameTopMenu(HWND window, int16_t id, const char* text);
// Renames the popup of the frame's menu bar whose first item carries firstId
// to the UTF-8 text, only when its title differs, and redraws the bar; 1
// when it renamed one, 0 otherwise (no such popup, the same title).
int mnuRenamePopup(HWND frame, int16_t firstId, const char* text);
// Loads the named menu from the window's module as its menu; 1 on success.
int mnuReplaceMenu(HWND window, const char* resourceName);
// A new popup (the caller destroys it): a separator for id 0, else a text.
HMENU mnuCreatePopup(const MenuItemDef* table, int16_t count);
// Tracks the popup at a packed client point; its commands go to the window.
int mnuPopupAt(HWND window, LPARAM packedPoint, const MenuItemDef* table, int16_t count);
// Tracks a popup at a screen point for the window (flags as TrackPopupMenu's,
// without TPM_RETURNCMD). While a hook is set (a test seam) the hook is
// handed the menu instead and nothing is shown.
using MnuPopupHook = void (*)(HMENU menu, HWND window, POINT screen);
void mnuTrackPopup(HMENU menu, HWND window, POINT screen, UINT flags);
// Sets the hook (none restores the real popup); answers the previous one.
MnuPopupHook mnuSetPopupHook(MnuPopupHook hook);
// A new popup of bitmap items; the handles land in the table until
// mnuFreeBitmaps.
HMENU mnuCreateBitmapPopup(HWND window, MenuBitmapDef* table, int16_t count);
void mnuFreeBitmaps(MenuBitmapDef* table, int16_t count);
HBITMAP bmpLoadMenuBitmap(HINSTANCE instance, const char* name);
