// Delete, Cut, Copy and Select All of the Edit menu, with Copy Special and
// Paste Special.
#include "editing/clipfmt.h"
#include "editing/edclipcmd.h"
#include "editing/edcmds.h"
#include "editing/msel.h"
#include "editing/selcur.h"
#include "editing/selhit.h"
#include "editing/udstep.h"
#include "foundation/msg.h"
#include "model/obdraw.h"
#include "model/obj.h"
#include "workspace/wsmode.h"
#include "workspace/wsobj.h"
#include "workspace/wsview.h"

namespace {
// The copy to the clipboard under the wait cursor.
bool copyToClipboard(HWND ws, GmHandle sel)
{
    // The result is held in a variable so that the wait cursor ends on failure too.
    wsBeginWait(ws);
    const bool done = clipCopyObj(ws, sel);
    wsEndWait(ws);
    return done;
}
}  // namespace

// Beeps and changes nothing unless the view is in selection mode and the object is unlocked and
// still on the page.
bool edDelete(HWND ws, GmHandle sel)
{
    udClear(ws);
    if (!sel || wsGetMode(ws) != kSelMode || obIsLocked(sel) || !wsHasObj(ws, sel)) {
        msgBeep();
        return false;
    }
    // The step is recorded while the object still exists; without a step the object stays on the
    // page.
    if (!udRecord(ws, sel, nullptr, kUdDelete, 0)) return false;
    selRedrawObj(ws, sel);
    // The selection lets go of the object before it is deleted, so that it never refers to a freed
    // handle.
    selClearCurrent(ws);
    wsDeleteObj(ws, sel);
    selSetCurrent(ws, nullptr);
    wsSetModified(ws);
    return true;
}

// Lock and mode are tested here as well as in edDelete, so that a refused cut does not replace
// what is on the clipboard.
bool edCut(HWND ws, GmHandle sel)
{
    udClear(ws);
    if (!sel || obIsLocked(sel) || wsGetMode(ws) != kSelMode) {
        msgBeep();
        return false;
    }
    // A failed copy stops the cut, otherwise the object would be gone from both page and
    // clipboard.
    if (!copyToClipboard(ws, sel)) return false;
    return edDelete(ws, sel);
}

bool edCopy(HWND ws, GmHandle sel)
{
    udClear(ws);
    if (!sel) {
        msgBeep();
        return false;
    }
    return copyToClipboard(ws, sel);
}

bool edCopySpecial(HWND ws, GmHandle sel)
{
    udClear(ws);
    if (!sel) {
        msgMessage(ws, "Must select an object before issuing the \"Copy Special\" command.",
                   MB_OK | MB_ICONINFORMATION);
        return false;
    }
    return clipCopySpecial(ws, sel);
}

bool edPasteSpecial(HWND ws)
{
    udClear(ws);
    const UINT format = clipChooseFormat(ws);
    // No format chosen leaves the present mode and selection as they were.
    if (!format) return false;
    // When the paste mode is already active, only the stored format changes and the mode is not
    // entered a second time.
    if (wsGetMode(ws) != kEdModePaste) {
        wsEndMode(ws, 0);
        if (GmHandle sel = wsGetSelObj(ws)) {
            wsSelectMapping(ws);
            obInvalidate(ws, sel);
        }
        selSetCurrent(ws, nullptr);
        wsEnterMode(ws, kEdModePaste, wsGetBaseProc(ws), 0, 0);
    }
    // The chosen format stays with the mode until the click.
    wsSetPasteKind(ws, static_cast<int32_t>(format));
    return true;
}

GmHandle edSelectAll(HWND ws)
{
    udClear(ws);
    GmHandle old = wsGetSelObj(ws);
    if (old) selRedrawObj(ws, old);
    // The old selection is dropped before msSelectAll gathers the objects; if it finds none, the
    // view is left with nothing selected.
    selSetCurrent(ws, nullptr);
    GmHandle all = msSelectAll(ws);
    if (!all) return nullptr;
    selSelectObj(ws, all);
    return all;
}
