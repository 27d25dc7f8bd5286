// The tool windows' popup of a right click beside a palette's buttons.
#include "editing/edutil.h"
#include "editing/ctxmenu.h"

void edUtilityMenu(HWND window, POINT screen)
{
    POINT p = screen;
    if (window) ScreenToClient(window, &p);
    ctxToolWindowsPopup(window, MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
}
