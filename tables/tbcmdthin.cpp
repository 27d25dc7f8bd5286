// Thin version: table commands do nothing until the table commands land.
#include "tables/tbcmdthin.h"
#include "tables/tbdbicmd.h"

LRESULT tbCommand(HWND view, GmHandle sel, int id, LPARAM lp)
{
    (void)lp;
    switch (id) {
    case 694: tbDbiObjCmd(view, sel); return 0;
    case 698: tbDataCommitObjCmd(view, sel); return 0;
    }
    return 0;
}

void tbMenuInit(HWND view, HMENU popup)
{
    (void)view;
    (void)popup;
}
