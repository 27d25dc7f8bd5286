// Thin version: a made object goes on top of the page, undoable, current.
#include "editing/edaddthin.h"
#include "editing/udstep.h"
#include "model/obdraw.h"
#include "editing/selcur.h"
#include "workspace/wsobj.h"
#include "workspace/wsview.h"

void edAddNewObj(HWND ws, GmHandle obj)
{
    if (!ws || !obj) return;
    wsAppendObj(ws, obj);
    // Selected (in selection mode) first: making another object current
    // discards the step.
    selSelectObj(ws, obj);
    wsSelectMapping(ws);
    obInvalidate(ws, obj);
    udRecord(ws, obj, nullptr, kUdNewObj, 0);
    wsSetModified(ws);
}
