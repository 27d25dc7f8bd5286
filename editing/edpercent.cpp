// Size%: scaling the selected object by a typed percentage.
#include "editing/edpercent.h"
#include "editing/hatchscale.h"
#include "editing/selcur.h"
#include "editing/selhit.h"
#include "editing/udstep.h"
#include "foundation/msg.h"
#include "foundation/pctdlg.h"
#include "model/obxform.h"
#include "workspace/wsmode.h"
#include "workspace/wsobj.h"
#include "workspace/wsview.h"

namespace {
const int kPercentMsgSelectModeOnly = 893;
const int kPercentCmdStatusRefresh = 910;
}  // namespace

bool edResizePercentBy(HWND ws, GmHandle obj, int percent)
{
    // Refused before the undo step is recorded, so a percentage of 100 leaves no step behind.
    if (!obj || percent <= 0 || percent == 100 || percent > kPctMax) return false;
    if (!udRecordDelete(ws, obj)) return false;
    // Redrawn before and after scaling, so that both the old and the new area are repainted.
    selRedrawObj(ws, obj);
    obResizePercent(obj, static_cast<int16_t>(percent));
    hatchScale(obj, percent);
    selRedrawObj(ws, obj);
    if (obj == wsGetSelObj(ws)) selSetCurrentEx(ws, obj, true);
    // Posted, so it is handled only after this function has returned to the message loop.
    PostMessageA(ws, WM_COMMAND, kPercentCmdStatusRefresh, 0);
    wsSetModified(ws);
    return true;
}

bool edResizePercent(HWND ws, GmHandle obj)
{
    if (wsGetMode(ws) != kSelMode) {
        msgMessageId(ws, kPercentMsgSelectModeOnly, MB_OK | MB_ICONINFORMATION);
        return false;
    }
    if (!obj) {
        msgBeep();
        return false;
    }
    if (!obIsEditable(ws, obj)) {
        selLockedMessage(ws, "resize");
        return false;
    }
    // Cleared before the dialog opens, so Cancel also leaves no earlier step to undo.
    udClear(ws);
    int16_t percent = 100;
    if (!dlgPercent(ws, &percent, nullptr)) return false;
    // The dialog ran a message loop: the object must still be there.
    if (!wsHasObj(ws, obj)) return false;
    // OK on the preset 100 returns false from here, since that value changes nothing.
    return edResizePercentBy(ws, obj, percent);
}
