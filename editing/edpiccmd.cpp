#include "editing/edpiccmd.h"

LRESULT imgCommand(HWND view, GmHandle sel, int id, LPARAM lp)
{
    (void)view;
    (void)sel;
    (void)lp;
    switch (id) {
    default: return 0;
    }
}
