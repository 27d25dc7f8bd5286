// Property dialogs of newly drawn counters, entry references and user objects.
#include "editing/edpropsdlg.h"
#include "editing/fldsheet.h"
#include "editing/udstep.h"
#include "foundation/geo.h"
#include "foundation/map.h"
#include "model/objgeom.h"
#include "model/objtypes.h"
#include "store/uodlg.h"
#include "workspace/erfdlg.h"
#include "workspace/wsobj.h"
#include "workspace/wsview.h"

namespace {
// The dialog under an undo step; the old area is repainted with the new.
template <typename Dialog>
bool underUndo(HWND ws, GmHandle* obj, Dialog dialog)
{
    // The step has to hold the object as it was before the dialog edits it.
    if (!obj || !*obj || !udRecordDelete(ws, *obj)) return false;
    PageRect old;
    obGetRect(*obj, &old);
    // The dialog works on a copy of the handle, so the caller's slot keeps its value on Cancel.
    GmHandle h = *obj;
    if (!dialog(&h) || !h) {
        udClear(ws);
        return false;
    }
    // If the dialog returned another record, the page list must take it over before the slot does.
    // An object not on the page only has its slot updated.
    if (h != *obj && wsHasObj(ws, *obj)) wsReplaceObj(ws, *obj, h);
    *obj = h;
    if (IsWindow(ws)) {
        wndInvalidatePage(ws, &old, 1);
        wsInvalidateObj(ws, h);
        wsSetModified(ws);
    }
    return true;
}
}  // namespace

// The sheet is modeless, so 1 means it was opened, not that anything was changed.
int edCounterPropsDlg(HWND ws, GmHandle obj)
{
    if (!obj || obGetType(obj) != kObtCounter) return 0;
    fldPropOpen(ws, obj);
    return 1;
}

bool edEntryRefPropsDlg(HWND ws, GmHandle* obj)
{
    if (!obj || !*obj || obGetType(*obj) != kObtEntryReference) return false;
    // erfEdit gets the handle by value, so h stays the same and underUndo replaces nothing.
    return underUndo(ws, obj, [&](GmHandle* h) { return erfEdit(ws, *h) != 0; });
}

bool edUserObjPropsDlg(HWND ws, GmHandle* obj)
{
    if (!obj || !*obj || obGetType(*obj) != kObtUserObject) return false;
    return underUndo(ws, obj, [&](GmHandle* h) { return uoPropertiesDlg(ws, h); });
}
