// The rename operation the property dialogs share.
#include "editing/edrename.h"
#include "editing/udstep.h"
#include "model/obdraw.h"
#include "workspace/wsnamedlg.h"
#include "workspace/wsobj.h"
#include "workspace/wsview.h"

bool edRenameObj(HWND ws, GmHandle obj, const RECT* dlgRect)
{
    if (!ws || !obj) return false;
    // Recorded first, while the object still has its old name.
    if (!udRecord(ws, obj, nullptr, kUdPart, kUdPartName)) return false;
    POINT at = {};
    if (dlgRect) at = {dlgRect->left, dlgRect->top};
    GmHandle renamed = obj;
    if (!nmNameObjectDlg(ws, &renamed, dlgRect ? &at : nullptr)) {
        udClear(ws);
        return false;
    }
    // The dialog can hand back a different handle; the page must point to it before the repaint.
    if (renamed != obj) wsReplaceObj(ws, obj, renamed);
    obInvalidate(ws, renamed);
    wsSetModified(ws);
    return true;
}
