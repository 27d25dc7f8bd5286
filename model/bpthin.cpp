// Thin version: base-page commands do nothing until they land.
#include "model/bpthin.h"

LRESULT bpCommand(HWND view, int id, LPARAM lp)
{
    (void)view;
    (void)id;
    (void)lp;
    return 0;
}
