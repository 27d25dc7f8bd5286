// Thin version: table commands do nothing until the table commands land.
#include "tables/tbcmdthin.h"

LRESULT tbCommand(HWND view, GmHandle sel, int id, LPARAM lp)
{
    (void)view;
    (void)sel;
    (void)id;
    (void)lp;
    return 0;
}

void tbMenuInit(HWND view, HMENU popup)
{
    (void)view;
    (void)popup;
}
