// Thin version: picture commands do nothing until the picture commands land.
#include "graphics/imgcmdthin.h"

LRESULT imgCommand(HWND view, GmHandle sel, int id, LPARAM lp)
{
    (void)view;
    (void)sel;
    (void)id;
    (void)lp;
    return 0;
}
