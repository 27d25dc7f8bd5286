// Thin version: object editing commands do nothing until object editing lands.
#include "editing/edcmdthin.h"
#include "model/obj.h"

LRESULT edCommand(HWND view, GmHandle sel, int id, LPARAM lp)
{
    (void)view;
    (void)sel;
    (void)id;
    (void)lp;
    return 0;
}

bool obIsEditable(GmHandle obj)
{
    if (!obj) return false;
    GmLock<ObjRec> r(obj);
    return r && !(r->flags & kObfLock);
}

bool edCanPaste() { return false; }
