// Thin version: object editing commands do nothing until the edit commands
// land, but for Undo and Paste.
#include "editing/edcmdthin.h"
#include "editing/edclipcmd.h"
#include "model/obj.h"

LRESULT edCommand(HWND view, GmHandle sel, int id, LPARAM lp)
{
    switch (id) {
    case kEdCmdUndo: edUndoCmd(view, sel); return 0;
    case kEdCmdPaste: edPasteMode(view); return 0;
    case kEdCmdPasteAt: edPasteAt(view, lp); return 0;
    default: return 0;
    }
}

bool obIsEditable(GmHandle obj)
{
    if (!obj) return false;
    GmLock<ObjRec> r(obj);
    return r && !(r->flags & kObfLock);
}
