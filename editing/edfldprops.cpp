// The field property sheet commands.
#include "editing/edfldprops.h"
#include "editing/edfldcmd.h"
#include "editing/fldsheet.h"
#include "editing/udstep.h"
#include "formlogic/fldpropwnd.h"
#include "model/obj.h"
#include "model/objtypes.h"

namespace {
// Gate for the typed commands: a null object or one of another type gives 0 before fldPropOpen is
// reached, so the list command on an entry field opens nothing.
int openOf(HWND ws, GmHandle obj, int16_t type)
{
    if (!obj || obGetType(obj) != type) return 0;
    return fldPropOpen(ws, obj) ? 1 : 0;
}
}  // namespace

int edFieldPropsDlg(HWND ws, GmHandle obj)
{
    if (!obj) return edFieldDefaults(ws);
    return openOf(ws, obj, kObtEntry);
}

int edListPropsDlg(HWND ws, GmHandle obj) { return openOf(ws, obj, kObtListField); }

int edEqPropsDlg(HWND ws, GmHandle obj) { return openOf(ws, obj, kObtEquationField); }

int edAnyPropsDlg(HWND ws, GmHandle obj) { return obj && fldPropOpen(ws, obj) ? 1 : 0; }

int edTogglePropSheet(HWND ws, GmHandle sel)
{
    udClear(ws);
    // An open sheet decides alone and sel is then ignored, so with a sheet up, opening one for
    // another selection takes two calls.
    if (fldPropWnd()) {
        fldPropClose();
        return 1;
    }
    return edAnyPropsDlg(ws, sel);
}
