// Corner mode of fields: entering on a field, the mode procedure, storing
// the corner and leaving.
#include "editing/fldcornermode.h"
#include "editing/edcorner.h"
#include "editing/edstatus.h"
#include "editing/selcur.h"
#include "foundation/geo.h"
#include "formlogic/fldrec.h"
#include "graphics/fldcorner.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtypes.h"
#include "workspace/tooltables.h"
#include "workspace/wsmode.h"
#include "workspace/wsrelink.h"
#include "workspace/wsview.h"

namespace {
// Lets the user reshape a field's corner through a temporary shape that the shared corner tool
// edits. fldCornerEdit builds the shape from the field's packed corner and enters the mode;
// fldCornerProc then hands input to the tool, and fldCornerStore copies the result back into the
// field. g_fldCorner holds both handles for the whole edit, and a non-null shape marks an edit as
// running. fldCornerEnd stores once more, frees the shape and clears that state.
const int kFldCornerCmdUndo = 200;
const int kPrompt = 9013;
const int16_t kToolButton = 401;

struct CornerState {
    GmHandle field = nullptr;
    GmHandle shape = nullptr;
};
CornerState g_fldCorner;

bool hasCorner(int16_t t)
{
    return t == kObtEntry || t == kObtListField || t == kObtEquationField || t == kObtSimpleField;
}

bool readCorner(GmHandle field, uint32_t* packed)
{
    GmLock<ObjRec> r(field);
    const EntryFieldData* d = r ? fldDataOf(r.get()) : nullptr;
    if (!d) return false;
    *packed = d->corner;
    return true;
}

bool writeCorner(GmHandle field, uint32_t packed)
{
    GmLock<ObjRec> r(field);
    EntryFieldData* d = r ? fldDataOf(r.get()) : nullptr;
    if (!d) return false;
    d->corner = packed;
    return true;
}

// A field that cannot be locked gives zero for line and fill and white for the background, so out
// is filled in either case.
void colours(GmHandle field, int32_t out[3])
{
    GmLock<ObjRec> r(field);
    out[0] = r ? r->lineColor : 0;
    out[1] = r ? r->fillColor : 0;
    out[2] = r ? r->backColor : 0xFFFFFF;
}

void fldCornerModeEntered()
{
    edStatusShowPrompt(kPrompt);
    tboxSelectTool(kToolButton);
}

LRESULT fldCornerOnCommand(HWND view, UINT msg, WPARAM wp, LPARAM lp)
{
    // The tool handles the command first, so that after an undo the store below picks up the
    // shape's restored corner.
    const LRESULT r = edCornerCommand(view, msg, wp, lp);
    if (LOWORD(wp) == kFldCornerCmdUndo) fldCornerStore(view);
    return r;
}

void onButtonDown(HWND view, WPARAM wp, LPARAM lp)
{
    if (edCornerButtonDown(view, wp, lp)) fldCornerStore(view);
}
}  // namespace

int fldCornerEdit(HWND view, GmHandle field)
{
    // One corner edit at a time, the table's included: their tool has one target.
    if (!field || !hasCorner(obGetType(field)) || g_fldCorner.shape || wsGetMode(view) == kFldCornerMode) return 0;
    uint32_t packed = 0;
    if (!readCorner(field, &packed)) return 0;
    PageRect rect;
    obGetRect(field, &rect);
    int32_t cx = 0, cy = 0;
    fldFrameCorner(&rect, static_cast<int32_t>(packed), &cx, &cy);
    int32_t c[3];
    colours(field, c);
    GmHandle shape = edCornerShapeNew(&rect, cx, cy, c);
    if (!shape) return 0;
    edCornerSetTarget(shape);
    g_fldCorner.field = field;
    g_fldCorner.shape = shape;
    // The target and state are set before the mode is entered, so a refused entry has to take back
    // the state and free the shape, which no field owns.
    if (wsEnterMode(view, kFldCornerMode, fldCornerProc, 0, 0) != kFldCornerMode) {
        // Another corner edit holds the view.
        g_fldCorner = CornerState();
        edCornerShapeFree(shape);
        return 0;
    }
    selRedrawObj(view, field);
    return 1;
}

LRESULT CALLBACK fldCornerProc(HWND view, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case kWsMsgModeEntered: fldCornerModeEntered(); return 0;
    case kWsMsgEndMode: fldCornerEnd(view, static_cast<int16_t>(LOWORD(lp))); return 0;
    case WM_COMMAND: return fldCornerOnCommand(view, msg, wp, lp);
    case WM_MOUSEMOVE:
        edCornerMouseMove(view, lp);
        return wsCallBaseProc(view, msg, wp, lp);
    case WM_LBUTTONDOWN: onButtonDown(view, wp, lp); return 0;
    case WM_LBUTTONDBLCLK: fldCornerEnd(view, 0); return 0;
    default: return wsCallBaseProc(view, msg, wp, lp);
    }
}

void fldCornerStore(HWND view)
{
    int32_t w = 0, h = 0;
    if (!g_fldCorner.field || !edCornerGetSize(g_fldCorner.shape, &w, &h)) return;
    selRedrawObj(view, g_fldCorner.field);
    // Height 20 and width 10 pack to 20 * 65536 + 10 = 1310730; the mask keeps the width from
    // spilling into the height's half.
    const uint32_t packed = (static_cast<uint32_t>(h) << 16) | (static_cast<uint32_t>(w) & 0xFFFFu);
    uint32_t before = 0;
    if (!readCorner(g_fldCorner.field, &before) || !writeCorner(g_fldCorner.field, packed)) return;
    GmHandle laid = fldLayoutText(view, g_fldCorner.field);
    // The layout may hand back a different handle. The page is then relinked and the state
    // follows, since later stores and the final selection use g_fldCorner.field; a null result
    // keeps the old handle.
    if (laid && laid != g_fldCorner.field) {
        wsRelinkObj(view, laid);
        g_fldCorner.field = laid;
    }
    // The layout runs on every store, but the form counts as modified only when the packed value
    // differs.
    if (packed != before) wsSetModified(view);
    selRedrawObj(view, g_fldCorner.field);
}

void fldCornerEnd(HWND view, int16_t keepSelection)
{
    if (!g_fldCorner.shape) return;
    fldCornerStore(view);
    // Read only after the store, which may have replaced the handle, and before the state is
    // cleared.
    const GmHandle field = g_fldCorner.field;
    edCornerShapeFree(g_fldCorner.shape);
    // With the state cleared before the mode is left, an end message arriving during the exit
    // finds no shape and returns at the first test instead of freeing it twice.
    g_fldCorner = CornerState();
    wsExitMode(view, false);
    if (keepSelection) selSetCurrent(view, field);
    else selSelectObj(view, field);
}

GmHandle fldCornerField() { return g_fldCorner.field; }
