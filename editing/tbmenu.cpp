// The right-click menu of table edit mode.
#include "editing/tbmenu.h"
#include "foundation/cfg.h"
#include "foundation/mwrec.h"

// Shows the table's context menu, loaded for each call in the configured language and destroyed
// after tracking.
const char* tbTableMenuName(int language)
{
    return language == 2 ? "R_CLICK_TBEDIT_TAIWAN" : "R_CLICK_TBEDIT";
}

void tbTableMenuPopup(HWND view, LPARAM packed, int subMenu)
{
    HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), tbTableMenuName(cfgGetInt("MenuLanguage_id")));
    if (!menu) return;
    HMENU popup = GetSubMenu(menu, subMenu);
    HWND frame = mwGetFrame();
    if (popup && frame) {
        // The words are read as signed, so a point left of the client area stays negative: 0xFFFB
        // becomes -5.
        POINT p = {static_cast<int16_t>(LOWORD(packed)), static_cast<int16_t>(HIWORD(packed))};
        ClientToScreen(view, &p);
        TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_LEFTBUTTON, p.x, p.y, 0, frame, nullptr);
    }
    DestroyMenu(menu);
}
