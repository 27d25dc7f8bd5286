// The Object Layout Manager dialog.
#include "editing/objlayout.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include "editing/edalign.h"
#include "editing/grparrange.h"
#include "editing/udstep.h"
#include "foundation/dlg.h"
#include "foundation/lbl.h"
#include "foundation/map.h"
#include "foundation/msg.h"
#include "foundation/str.h"
#include "foundation/wnd.h"
#include "model/obdraw.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtypes.h"
#include "workspace/wsobj.h"
#include "workspace/wsview.h"
#include "workspace/wszoom.h"

namespace {
// Runs a modal dialog that arranges the members of a group or chain in stacks, rows, columns,
// grids or a circle, moving them on the page as the author changes values. edLayoutManager saves
// the members' centres, fills the shared state and opens the dialog. A new kind, a spin step,
// leaving a field and OK all lead to layoutApply, which reads the fields the kind needs, moves the
// members and repaints the area. After the dialog closes, the saved centres either become the undo
// data (OK) or put the members back (Cancel).
const char kNotGroup[] = "To use the object layout command, you must select a group or chain object.";
const char kLayoutNotNumber[] = "Must enter a number";
const char kNotInteger[] = "Must enter an integer";
const char kLayoutHelpKeyword[] = "Object Layout Manager";
const int kPageUnits = 2;

const IdTextItem kLayoutKinds[] = {
    {kLayFlowDown, "Flow Down"}, {kLayFlowRight, "Flow Right"}, {kLayGridX, "Grid -X"}, {kLayGridY, "Grid -Y"},
    {kLayGridXY, "Grid -XY"},    {kLayGridYX, "Grid -YX"},      {kLayCircular, "Circular"},
};
const int16_t kLayoutKindCount = static_cast<int16_t>(sizeof kLayoutKinds / sizeof kLayoutKinds[0]);

// The one open dialog.
struct LayoutState {
    HWND ws = nullptr;
    // Also the sign of an open dialog: edLayoutManager refuses to start while it is set.
    GmHandle group = nullptr;
    // The members' centres before the dialog, the source for Reset, Cancel and undo.
    GmHandle snapshot = nullptr;
    bool applied = false;
    bool busy = false;
    // Taken when Circular is chosen and kept for later steps, so the circle does not drift as the
    // members move.
    PagePoint centre = {0, 0};
    int16_t unit = 0;
};
LayoutState g_layout;

int layoutKindOf(HWND dlg)
{
    const int32_t k = cbGetSelId(dlg, kLayKind, kLayoutKinds, kLayoutKindCount);
    return k > 0 ? k : kLayFlowDown;
}

// Which fields a kind reads.
struct Fields {
    bool horz, vert, angle, columns, rows;
};
Fields fieldsOf(int kind)
{
    switch (kind) {
    case kLayFlowDown: return {false, true, false, false, false};
    case kLayFlowRight: return {true, false, false, false, false};
    case kLayGridX: return {true, false, false, true, false};
    case kLayGridY: return {false, true, false, false, true};
    case kLayGridXY: return {true, true, false, true, false};
    case kLayGridYX: return {true, true, false, false, true};
    // The circle borrows the horizontal field for its radius, which is why enableFields changes
    // the label.
    case kLayCircular: return {true, false, true, false, false};
    default: return {false, false, false, false, false};
    }
}

void enableFields(HWND dlg)
{
    const int kind = layoutKindOf(dlg);
    const Fields f = fieldsOf(kind);
    const struct {
        int16_t edit, spin;
        bool on;
    } rows[] = {{kLayHorz, kLayHorzSpin, f.horz},
                {kLayVert, kLayVertSpin, f.vert},
                {kLayAngle, kLayAngleSpin, f.angle},
                {kLayColumns, kLayColumnsSpin, f.columns},
                {kLayRows, kLayRowsSpin, f.rows}};
    for (const auto& r : rows) {
        dlgEnableItem(dlg, r.edit, r.on);
        dlgEnableItem(dlg, r.spin, r.on);
    }
    SetDlgItemTextA(dlg, kLayValueLabel, kind == kLayCircular ? "Radius" : "Spacing");
}

bool readReal(HWND dlg, int16_t id, double* out)
{
    if (dlgGetDouble(dlg, id, out)) return true;
    msgError(dlg, kLayoutNotNumber);
    dlgFocusSelectAll(dlg, id);
    return false;
}

bool layoutReadInt(HWND dlg, int16_t id, int32_t* out)
{
    char text[64] = "";
    dlgGetTrimmedText(dlg, id, text, sizeof text);
    if (!text[0]) {
        *out = 0;
        return true;
    }
    // Nine characters keep atoi in range: 999999999 is below 2147483647.
    if (!strIsInteger(text) || strlen(text) > 9) {
        msgError(dlg, kNotInteger);
        dlgFocusSelectAll(dlg, id);
        return false;
    }
    *out = atoi(text);
    return true;
}

// Rounds to whole page units. With inches as the unit, 0.2 becomes 0.2 * 1440 = 288.
int32_t layoutToPage(double v) { return static_cast<int32_t>(std::lround(unConvert(v, g_layout.unit, kPageUnits))); }

void repaintArea(const PageRect& area)
{
    wsSelectMapping(g_layout.ws);
    PageRect r = area;
    rcAddHandleMargin(&r);
    wndInvalidatePage(g_layout.ws, &r, 1);
    // Paints now, so the author sees the result while the dialog stays open.
    UpdateWindow(g_layout.ws);
}

PageRect groupRect()
{
    PageRect r = {0, 0, 0, 0};
    obGetRect(g_layout.group, &r);
    return r;
}

// Reads the fields the kind uses and arranges the members; a field in error
// gets the focus and nothing moves.
bool layoutApply(HWND dlg)
{
    // An error message takes the focus from the field, which sends EN_KILLFOCUS and would start a
    // second pass and a second message.
    if (g_layout.busy) return false;
    g_layout.busy = true;
    const int kind = layoutKindOf(dlg);
    const Fields f = fieldsOf(kind);
    double horz = 0, vert = 0;
    int32_t angle = 0, columns = 0, rows = 0;
    // Evaluation stops at the first field in error, so there is one message. Fields the kind does
    // not read stay 0, whatever text they hold.
    bool ok = (!f.horz || readReal(dlg, kLayHorz, &horz)) && (!f.vert || readReal(dlg, kLayVert, &vert)) &&
              (!f.angle || layoutReadInt(dlg, kLayAngle, &angle)) && (!f.columns || layoutReadInt(dlg, kLayColumns, &columns)) &&
              (!f.rows || layoutReadInt(dlg, kLayRows, &rows));
    if (ok) {
        const PageRect before = groupRect();
        const int32_t h = layoutToPage(horz), v = layoutToPage(vert);
        switch (kind) {
        case kLayFlowDown: grpStackVertical(g_layout.group, v); break;
        case kLayFlowRight: grpStackHorizontal(g_layout.group, h); break;
        case kLayGridX: grpRow(g_layout.group, h); break;
        case kLayGridY: grpColumn(g_layout.group, v); break;
        // XY passes the columns and 0 for the rows, YX the reverse.
        case kLayGridXY: grpGrid(g_layout.group, columns, 0, h, v); break;
        case kLayGridYX: grpGrid(g_layout.group, 0, rows, h, v); break;
        // The angle is passed times ten: 45 typed becomes 450. Here h is the radius.
        case kLayCircular: grpCircle(g_layout.group, &g_layout.centre, h, angle * 10); break;
        default: break;
        }
        PageRect both = groupRect();
        rcUnion(&both, &both, &before);
        repaintArea(both);
        g_layout.applied = true;
    }
    g_layout.busy = false;
    return ok;
}

void onKindChanged(HWND dlg)
{
    // Spacing, radius and angle start from zero, as a value typed for the previous kind may mean
    // something else now. Columns and rows keep theirs.
    SetDlgItemTextA(dlg, kLayHorz, "0.00");
    SetDlgItemTextA(dlg, kLayVert, "0.00");
    SetDlgItemTextA(dlg, kLayAngle, "0");
    if (layoutKindOf(dlg) == kLayCircular) {
        obGetCenter(g_layout.group, &g_layout.centre);
        const PageRect r = groupRect();
        // The radius starts at half the shorter side: 4000 by 3000 page units gives 1500,
        // converted to the author's unit.
        const double half = std::min(r.right - r.left, r.bottom - r.top) / 2.0;
        dlgSetDouble(dlg, kLayHorz, unConvert(half, kPageUnits, g_layout.unit), 0, 2);
    }
    enableFields(dlg);
    layoutApply(dlg);
}

void reset()
{
    const PageRect before = groupRect();
    grpMoveToCentres(g_layout.group, g_layout.snapshot);
    // The members have moved, so the group's own rectangle is fitted to them again before it is
    // read for the repaint.
    grpFitRect(g_layout.group);
    PageRect both = groupRect();
    rcUnion(&both, &both, &before);
    repaintArea(both);
}

void layoutOnInit(HWND dlg)
{
    cbFillSelect(dlg, kLayKind, kLayoutKinds, kLayoutKindCount, kLayFlowDown);
    for (int16_t id : {kLayHorz, kLayVert}) dlgSetDouble(dlg, id, 0.0, 0, 3);
    for (int16_t id : {kLayAngle, kLayColumns, kLayRows}) dlgSetLong(dlg, id, 0);
    enableFields(dlg);
    RECT r;
    GetWindowRect(dlg, &r);
    wndFitToWorkArea(&r);
    wndMoveToRect(dlg, r, false);
}

void onSpin(HWND dlg, WPARAM wp, LPARAM lp)
{
    const int code = LOWORD(wp);
    HWND from = reinterpret_cast<HWND>(lp);
    // The results are added rather than joined with ||, so that each spin helper is asked. The
    // limits given here are for spinning; layoutApply does not hold typed values to them.
    const int stepped = dlgSpinReal(dlg, code, from, kLayHorzSpin, kLayHorz, 0.2, 0.0, 6.0) +
                        dlgSpinReal(dlg, code, from, kLayVertSpin, kLayVert, 0.2, 0.0, 6.0) +
                        dlgSpinShort(dlg, code, from, kLayAngleSpin, kLayAngle, 5, 0, 360) +
                        dlgSpinShort(dlg, code, from, kLayColumnsSpin, kLayColumns, 1, 0, 64) +
                        dlgSpinShort(dlg, code, from, kLayRowsSpin, kLayRows, 1, 0, 64);
    if (stepped) layoutApply(dlg);
}

bool isValueField(int id)
{
    return id == kLayHorz || id == kLayVert || id == kLayAngle || id == kLayColumns || id == kLayRows;
}

void layoutOnCommand(HWND dlg, int id, int code)
{
    if (id == kLayKind && code == CBN_SELCHANGE) {
        onKindChanged(dlg);
        return;
    }
    if (isValueField(id) && code == EN_KILLFOCUS) {
        // Leaving the field for Cancel checks nothing.
        HWND to = GetFocus();
        if (to && to == GetDlgItem(dlg, IDCANCEL)) return;
        layoutApply(dlg);
        return;
    }
    // Enter and Esc arrive as IDOK and IDCANCEL with code 0, which equals BN_CLICKED, so they pass
    // too.
    if (code != BN_CLICKED) return;
    switch (id) {
    case IDOK:
        // Applies once more; a field in error keeps the dialog open.
        if (layoutApply(dlg)) EndDialog(dlg, IDOK);
        return;
    case IDCANCEL: EndDialog(dlg, IDCANCEL); return;
    case kLayReset: reset(); return;
    case IDHELP: hlpShowKeyword(dlg, kLayoutHelpKeyword); return;
    default: return;
    }
}

INT_PTR CALLBACK layoutProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: layoutOnInit(dlg); return TRUE;
    case WM_VSCROLL: onSpin(dlg, wp, lp); return TRUE;
    case WM_COMMAND: layoutOnCommand(dlg, LOWORD(wp), HIWORD(wp)); return TRUE;
    default: return FALSE;
    }
}
}  // namespace

int edLayoutManager(HWND ws, GmHandle sel)
{
    udClear(ws);
    const int16_t t = obGetType(sel);
    if (!sel || (t != kObtGroup && t != kObtChain)) {
        msgError(ws, kNotGroup);
        return 0;
    }
    if (g_layout.group) return 0;   // one dialog at a time
    g_layout = LayoutState{};
    g_layout.ws = ws;
    g_layout.group = sel;
    g_layout.unit = wsGetUnit(ws);
    g_layout.snapshot = grpMemberCentres(sel);
    if (!g_layout.snapshot) {
        g_layout = LayoutState{};
        return 0;
    }
    const INT_PTR r = DialogBoxParamA(GetModuleHandleA(nullptr), "obj_layout", ws, layoutProc, 0);
    // What is still needed is copied out before the state is cleared, so that the next call is not
    // refused.
    const bool applied = g_layout.applied;
    GmHandle snapshot = g_layout.snapshot;
    g_layout = LayoutState{};
    // The dialog runs its own message loop, so the view or the object may be gone by now; then the
    // snapshot is freed and nothing else is touched.
    if (!IsWindow(ws) || !wsHasObj(ws, sel)) {
        gmFree(snapshot);
        return 0;
    }
    // A dialog that could not open answers -1 and is treated like Cancel.
    if (r != IDOK) {
        if (applied) edRestoreMemberPos(ws, sel, snapshot);
        gmFree(snapshot);
        return 0;
    }
    if (!applied) {
        gmFree(snapshot);
        return 1;
    }
    // The snapshot is not freed on this path: it goes to the undo step, which needs it to restore
    // the centres.
    udRecord(ws, sel, snapshot, kUdPart, kUdPartArrange);
    wsSetModified(ws);
    return 1;
}
