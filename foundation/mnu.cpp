// Menu utilities.
#include "foundation/mnu.h"
#include <cstring>
#include <cwchar>
#include "foundation/wnd.h"

namespace {
// The module whose resources are loaded: the window's own, or the program's when there is no
// window.
HINSTANCE menuInstanceOf(HWND w)
{
    return w ? reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(w, GWLP_HINSTANCE))
             : GetModuleHandleA(nullptr);
}

// The entry's text up to its NUL, never past its 24 bytes.
void entryText(const MenuItemDef& e, char* out)
{
    // out needs 25 bytes, since a text may fill its 24 without a NUL.
    size_t n = strnlen(e.text, sizeof e.text);
    memcpy(out, e.text, n);
    out[n] = '\0';
}
}  // namespace

void mnuEnableByPos(HMENU menu, const int16_t* flags, int16_t count)
{
    if (!menu) return;
    int n = GetMenuItemCount(menu);
    for (int i = 0; i < n; ++i) {
        // With flags, items from count on keep their state: two flags on a menu of five leave
        // positions 2 to 4 alone. Without flags the loop runs to the end and greys each item.
        if (flags && i >= count) break;
        bool on = flags && flags[i] != 0;
        EnableMenuItem(menu, i, MF_BYPOSITION | (on ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
    }
}

void mnuEnableAll(HMENU menu)
{
    if (!menu) return;
    int n = GetMenuItemCount(menu);
    for (int i = 0; i < n; ++i) EnableMenuItem(menu, i, MF_BYPOSITION | MF_ENABLED);
}

void mnuCheckItem(HMENU menu, int16_t id, bool check)
{
    if (menu) CheckMenuItem(menu, static_cast<UINT>(id), MF_BYCOMMAND | (check ? MF_CHECKED : MF_UNCHECKED));
}

// The id is compared as an unsigned 16-bit value, so -2 matches 65534. A submenu reports an id of
// all one bits in 32, which no 16-bit id can equal.
int16_t mnuFindPos(HMENU menu, int16_t id)
{
    if (!menu) return -1;
    int n = GetMenuItemCount(menu);
    for (int i = 0; i < n; ++i)
        if (GetMenuItemID(menu, i) == static_cast<UINT>(static_cast<uint16_t>(id))) return static_cast<int16_t>(i);
    return -1;
}

void mnuRemoveAfterId(HMENU menu, int16_t id)
{
    int16_t at = mnuFindPos(menu, id);
    if (at < 0) return;
    // Removes from the end, so the positions still to be visited do not shift. With the item at 2
    // in a menu of six, positions 5, 4 and 3 go and the item itself stays.
    for (int n = GetMenuItemCount(menu); n > at + 1; --n) RemoveMenu(menu, n - 1, MF_BYPOSITION);
}

namespace {
// Popups are recognised by the id of their first item, whatever their title. A null menu gives -1,
// which also covers windows without a menu bar; an empty submenu is passed over.
int subMenuPos(HMENU menu, int16_t id)
{
    if (!menu) return -1;
    int n = GetMenuItemCount(menu);
    for (int i = 0; i < n; ++i) {
        HMENU sub = GetSubMenu(menu, i);
        if (sub && GetMenuItemCount(sub) > 0 &&
            GetMenuItemID(sub, 0) == static_cast<UINT>(static_cast<uint16_t>(id)))
            return i;
    }
    return -1;
}
}  // namespace

HMENU mnuFindSubMenu(HMENU menu, int16_t id)
{
    int at = subMenuPos(menu, id);
    return at < 0 ? nullptr : GetSubMenu(menu, at);
}

int mnuRenameTopMenu(HWND window, int16_t id, const char* text)
{
    HMENU bar = window ? GetMenu(window) : nullptr;
    int at = subMenuPos(bar, id);
    if (at < 0 || !text) return 0;
    char old[81] = "";
    GetMenuStringA(bar, at, old, sizeof old, MF_BYPOSITION);
    // An unchanged title ends here, which spares the redraw of the bar.
    if (strcmp(old, text) == 0) return 0;
    HMENU sub = GetSubMenu(bar, at);
    // ModifyMenu replaces the whole item, so the submenu handle and the greyed state have to be
    // handed over again. The mask drops the item count that GetMenuState packs in for a popup.
    UINT state = GetMenuState(bar, at, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED);
    ModifyMenuA(bar, at, MF_BYPOSITION | MF_POPUP | MF_STRING | state,
                reinterpret_cast<UINT_PTR>(sub), text);
    // Windows does not repaint the bar by itself after a change to its items.
    DrawMenuBar(window);
    return 1;
}

int mnuRenamePopup(HWND frame, int16_t firstId, const char* text)
{
    HMENU bar = frame ? GetMenu(frame) : nullptr;
    const int at = subMenuPos(bar, firstId);
    if (at < 0 || !text) return 0;
    // The titles are UTF-8 (the Traditional Chinese ones are not in the
    // system's code page): they are compared and written as UTF-16.
    wchar_t wanted[81] = L"";
    // Fails when the text with its NUL needs more than 81 UTF-16 units; the menu is then left
    // unchanged.
    if (!MultiByteToWideChar(CP_UTF8, 0, text, -1, wanted, 81)) return 0;
    wchar_t old[81] = L"";
    GetMenuStringW(bar, static_cast<UINT>(at), old, 81, MF_BYPOSITION);
    if (wcscmp(old, wanted) == 0) return 0;
    MENUITEMINFOW info = {};
    info.cbSize = sizeof info;
    // With this mask alone the text changes while submenu and state stay, so they need not be
    // passed as in mnuRenameTopMenu.
    info.fMask = MIIM_STRING;
    info.dwTypeData = wanted;
    if (!SetMenuItemInfoW(bar, static_cast<UINT>(at), TRUE, &info)) return 0;
    DrawMenuBar(frame);
    return 1;
}

int mnuReplaceMenu(HWND window, const char* resourceName)
{
    if (!window || !resourceName) return 0;
    HMENU fresh = LoadMenuA(menuInstanceOf(window), resourceName);
    if (!fresh) return 0;
    HMENU old = GetMenu(window);
    // A menu not attached to a window is not freed along with one, so the new menu is destroyed
    // here on failure.
    if (!SetMenu(window, fresh)) {
        DestroyMenu(fresh);
        return 0;
    }
    // SetMenu leaves the former menu alive. It is destroyed after the swap, when the window no
    // longer uses it.
    if (old) DestroyMenu(old);
    return 1;
}

// A null table or a count of 0 gives an empty popup, not null; null means that no menu could be
// created.
HMENU mnuCreatePopup(const MenuItemDef* table, int16_t count)
{
    HMENU menu = CreatePopupMenu();
    if (!menu) return nullptr;
    for (int16_t i = 0; table && i < count; ++i) {
        if (table[i].id == 0) {
            AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        char text[sizeof table[i].text + 1];
        entryText(table[i], text);
        // The cast to 16 bits unsigned keeps a negative id from being sign-extended.
        AppendMenuA(menu, MF_STRING | MF_ENABLED, static_cast<uint16_t>(table[i].id), text);
    }
    return menu;
}

namespace {
MnuPopupHook g_popupHook = nullptr;
}  // namespace

MnuPopupHook mnuSetPopupHook(MnuPopupHook hook)
{
    MnuPopupHook old = g_popupHook;
    g_popupHook = hook;
    return old;
}

// The menu stays the caller's to destroy, with or without a hook.
void mnuTrackPopup(HMENU menu, HWND window, POINT screen, UINT flags)
{
    if (!menu) return;
    if (g_popupHook) {
        g_popupHook(menu, window, screen);
        return;
    }
    // TPM_RETURNCMD is taken out because the choice would then come back as a return value, which
    // is ignored here, and not as a command to the window.
    TrackPopupMenu(menu, flags & ~TPM_RETURNCMD, screen.x, screen.y, 0, window, nullptr);
}

// Answers 1 once the popup was created, whether or not an entry was chosen.
int mnuPopupAt(HWND window, LPARAM packedPoint, const MenuItemDef* table, int16_t count)
{
    HMENU menu = mnuCreatePopup(table, count);
    if (!menu) return 0;
    POINT p;
    ptFromLParam(packedPoint, &p);
    ClientToScreen(window, &p);
    mnuTrackPopup(menu, window, p, TPM_LEFTALIGN | TPM_LEFTBUTTON);
    // TrackPopupMenu returns after the popup has closed, so the menu can go now.
    DestroyMenu(menu);
    return 1;
}

// Width and height of 0 load the bitmap at its own size. The caller deletes the result.
HBITMAP bmpLoadMenuBitmap(HINSTANCE instance, const char* name)
{
    return static_cast<HBITMAP>(
        LoadImageA(instance, name, IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS | LR_LOADTRANSPARENT));
}

// Destroying the menu does not delete its bitmaps. The table keeps the handles for mnuFreeBitmaps,
// which has to run before the same table is filled again.
HMENU mnuCreateBitmapPopup(HWND window, MenuBitmapDef* table, int16_t count)
{
    HMENU menu = CreatePopupMenu();
    if (!menu) return nullptr;
    HINSTANCE inst = menuInstanceOf(window);
    for (int16_t i = 0; table && i < count; ++i) {
        char name[sizeof table[i].bitmapName + 1];
        size_t n = strnlen(table[i].bitmapName, sizeof table[i].bitmapName);
        memcpy(name, table[i].bitmapName, n);
        name[n] = '\0';
        table[i].bitmap = bmpLoadMenuBitmap(inst, name);
        // With MF_BITMAP the text argument carries the bitmap handle.
        AppendMenuA(menu, MF_BITMAP, static_cast<uint16_t>(table[i].id),
                    reinterpret_cast<LPCSTR>(table[i].bitmap));
    }
    return menu;
}

void mnuFreeBitmaps(MenuBitmapDef* table, int16_t count)
{
    for (int16_t i = 0; table && i < count; ++i) {
        if (table[i].bitmap) DeleteObject(table[i].bitmap);
        // Cleared so that a second call does not delete the same handle again.
        table[i].bitmap = nullptr;
    }
}
