// Reading the design frame's real menus in the menu tests: a popup by its
// first item, and the grey, checked and per-position states of items.
#pragma once
#include <windows.h>
#include <string>

inline HMENU popupOf(HMENU bar, int firstId)
{
    for (int i = 0; i < GetMenuItemCount(bar); ++i) {
        HMENU sub = GetSubMenu(bar, i);
        if (sub && static_cast<int>(GetMenuItemID(sub, 0)) == firstId) return sub;
    }
    return nullptr;
}

inline bool grey(HMENU m, int pos) { return (GetMenuState(m, static_cast<UINT>(pos), MF_BYPOSITION) & MF_GRAYED) != 0; }
inline bool checked(HMENU m, int id)
{
    return (GetMenuState(m, static_cast<UINT>(id), MF_BYCOMMAND) & MF_CHECKED) != 0;
}

// Per position: 1 enabled, 0 grey, - separator.
inline std::string states(HMENU m)
{
    std::string s;
    for (int i = 0; i < GetMenuItemCount(m); ++i) {
        const UINT state = GetMenuState(m, static_cast<UINT>(i), MF_BYPOSITION);
        s += (state & MF_SEPARATOR) ? '-' : ((state & MF_GRAYED) ? '0' : '1');
    }
    return s;
}
