// Thin version: the table's menu state leaves the menus alone until the
// table menus land.
#include "tables/tbcmdthin.h"

void tbMenuInit(HWND view, HMENU popup)
{
    (void)view;
    (void)popup;
}
