#include "editing/edpiccmd.h"
#include "graphics/imgprops.h"

LRESULT imgCommand(HWND view, GmHandle sel, int id, LPARAM lp)
{
    (void)lp;
    switch (id) {
    case 586: imgShowProperties(view, sel); return 1;
    default: return 0;
    }
}
