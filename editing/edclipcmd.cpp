// Undo and Paste of the design page view.
#include "editing/edclipcmd.h"
#include "editing/clipfmt.h"
#include "editing/eddraw.h"
#include "editing/udstep.h"
#include "foundation/map.h"
#include "foundation/msg.h"
#include "model/obdraw.h"
#include "model/obj.h"
#include "editing/selcur.h"
#include "workspace/wsmode.h"
#include "workspace/wsview.h"

// Undo makes whatever object udUndo answers the new selection. Paste works in two steps:
// edPasteMode checks the clipboard and arms the mode, and a later click brings edPasteAt, which
// leaves the mode, converts the point and inserts the object.
void edUndoCmd(HWND ws, GmHandle sel)
{
    // The selection's area with its handles.
    selRedrawObj(ws, sel);
    GmHandle result = udUndo(ws, sel);
    // A null result is passed on too, so an undo that answers no object leaves nothing selected.
    selSetCurrent(ws, result);
    wsSelectMapping(ws);
    if (result) obInvalidate(ws, result);
}

void edPasteMode(HWND ws)
{
    if (wsGetMode(ws) == kEdModePaste) return;
    if (!clipCanPaste(ws)) {
        msgBeep();
        return;
    }
    udClear(ws);
    wsEndMode(ws, 0);
    if (GmHandle sel = wsGetSelObj(ws)) {
        wsSelectMapping(ws);
        obInvalidate(ws, sel);
    }
    selSetCurrent(ws, nullptr);
    wsEnterMode(ws, kEdModePaste, wsGetBaseProc(ws), 0, 0);
}

void edPasteAt(HWND ws, LPARAM packed)
{
    // Paste Special's format goes with the mode.
    const UINT special = static_cast<UINT>(wsGetPasteKind(ws));
    wsExitMode(ws, true);
    PagePoint pt = {0, 0};
    wsSelectMapping(ws);
    dcDevToPagePtSnap(packed, wsIsSnapOn(ws) ? 1 : 0, wsGetDivisions(ws), &pt);
    // A kind of 0 takes the plain clipPaste path.
    GmHandle obj = special ? clipPasteFormat(ws, special, pt) : clipPaste(ws, pt);
    if (!obj) {
        msgBeep();
        return;
    }
    edAddNewObj(ws, obj);
    if (obGetType(obj) == kObtText) clipCheckTextFit(ws, obj);
    // Posted, so the tool changes after this handler has returned.
    PostMessageA(ws, WM_COMMAND, kWsCmdSelectTool, 0);
}
