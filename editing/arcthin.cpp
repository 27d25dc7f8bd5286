// Thin version: the pie or arc made and selected; no angle mode yet.
#include "editing/arcthin.h"
#include "editing/edmake.h"
#include "editing/selcur.h"
#include "editing/udstep.h"
#include "model/obdraw.h"
#include "workspace/wsobj.h"
#include "workspace/wsview.h"

bool arcNewAndEdit(HWND ws, const PageRect* rect, int16_t kind)
{
    if (!rect) return false;
    const PagePoint pts[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
    GmHandle obj = edMakeObj(nullptr, kind, pts, 2);
    if (!obj) return false;
    wsAppendObj(ws, obj);
    selSelectObj(ws, obj);
    wsSelectMapping(ws);
    obInvalidate(ws, obj);
    udRecord(ws, obj, nullptr, kUdDrawn, 0);
    return true;
}
