// Stores the selection and leaves the mode; no handles are drawn yet.
#include "workspace/selcur.h"
#include "model/obj.h"
#include "workspace/wsmode.h"
#include "workspace/wsview.h"

void selSetCurrent(HWND view, GmHandle obj)
{
    wsSetSelObj(view, obj);
    int16_t type = 0;
    {
        GmLock<ObjRec> r(obj);
        if (r) type = r->type;
    }
    wsSetSelType(view, type);
}

void edSelectTool(HWND view)
{
    if (wsGetMode(view) != 0) wsExitMode(view, false);
}
