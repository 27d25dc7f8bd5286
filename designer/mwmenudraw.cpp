// Owner-drawn menu items reaching the frame.
#include "designer/mwmenudraw.h"
#include "designer/app.h"
#include "editing/hatchmenu.h"

// Draws and measures hatch samples in menus. Both functions check for ODT_MENU before the command
// number, because for other owner-drawn controls itemID is an item index that could match by
// chance.
bool mwOnDrawItem(HWND frame, const DRAWITEMSTRUCT* item)
{
    if (!item) return false;
    if (appIsRuntime()) return false;
    if (item->CtlType != ODT_MENU || !hatchIsMenuCmd(static_cast<int>(item->itemID))) return false;
    hatchDrawItem(item);
    return true;
}

bool mwOnMeasureItem(HWND frame, MEASUREITEMSTRUCT* item)
{
    if (!item) return false;
    if (appIsRuntime()) return false;
    if (item->CtlType != ODT_MENU || !hatchIsMenuCmd(static_cast<int>(item->itemID))) return false;
    hatchMeasureItem(item);
    return true;
}
