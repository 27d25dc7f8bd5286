// Thin version: Delete of the edit commands, until the edit commands land.
#include "editing/eddeletethin.h"
#include "editing/selcur.h"
#include "editing/udstep.h"
#include "foundation/msg.h"
#include "model/obdraw.h"
#include "model/obj.h"
#include "workspace/wsobj.h"
#include "workspace/wsview.h"

// A refused delete only beeps; the tests cover no selection, another mode, a locked object and one
// no longer on the page.
bool edDelete(HWND ws, GmHandle sel)
{
    if (!sel || wsGetMode(ws) != kSelMode || obIsLocked(sel) || !wsHasObj(ws, sel)) {
        msgBeep();
        return false;
    }
    // Recorded before the object goes, and a failure here keeps it on the page.
    if (!udRecord(ws, sel, nullptr, kUdDelete, 0)) return false;
    selRedrawObj(ws, sel);
    selClearCurrent(ws);
    wsDeleteObj(ws, sel);
    selSetCurrent(ws, nullptr);
    wsSetModified(ws);
    return true;
}
