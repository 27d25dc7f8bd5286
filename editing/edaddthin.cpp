// Thin version: a made object goes on top of the page, undoable, current.
#include "editing/edaddthin.h"
#include "editing/udstep.h"
#include "model/obdraw.h"
#include "workspace/selcur.h"
#include "workspace/wsobj.h"
#include "workspace/wsview.h"

void edAddNewObj(HWND ws, GmHandle obj)
{
    if (!ws || !obj) return;
    wsAppendObj(ws, obj);
    udRecord(ws, obj, nullptr, kUdNewObj, 0);
    selSetCurrent(ws, obj);
    wsSelectMapping(ws);
    obInvalidate(ws, obj);
    wsSetModified(ws);
}
