// The object information dialogs.
#include "editing/edobjinfo.h"
#include <cstdio>
#include "editing/edhandle.h"
#include "editing/selcur.h"
#include "editing/udstep.h"
#include "foundation/msg.h"
#include "foundation/dlg.h"
#include "foundation/map.h"
#include "model/nm.h"
#include "model/obdraw.h"
#include "model/obj.h"
#include "model/objtree.h"
#include "workspace/wsobj.h"
#include "workspace/wsview.h"

namespace {
// State that edObjInfo shares with infoDlgProc while the modal dialog runs. obj moves with the
// navigation buttons, so edObjInfo reads from it which object the dialog ended on.
struct InfoDlg {
    HWND ws;
    GmHandle obj;
    bool base;
    bool changed;
};

// Same order as values[] in objInfoFill, which pairs the two arrays by index.
const int kChecks[] = {kOiShadow, kOiTransparent, kOiLock, kOiHide, kOiPrint};
const int kNavigation[] = {kOiPrev, kOiNext, kOiParent, kOiChild, kOiSibling, kOiFirst, kOiLast};

// A group member fails this test even when its group is on the page; its boxes are then shown
// disabled and apply leaves it alone.
bool topLevel(HWND ws, GmHandle obj) { return obj && !obGetParent(obj) && wsHasObj(ws, obj); }

// The initialiser is positional, so it must follow the field order of EdInfoChecks.
EdInfoChecks readChecks(HWND dlg)
{
    auto on = [&](int id) { return IsDlgButtonChecked(dlg, id) == BST_CHECKED; };
    return EdInfoChecks{on(kOiShadow), on(kOiTransparent), on(kOiLock), on(kOiHide), on(kOiPrint)};
}

// Reloads the whole dialog from d->obj, at the start and after each navigation step. Ticks not yet
// applied are therefore lost on moving to another object.
void objInfoFill(HWND dlg, InfoDlg* d)
{
    GmHandle obj = d->obj;
    char text[64] = "";
    obGetName(obj, text);
    SetDlgItemTextA(dlg, kOiName, text);
    // The record is copied out so that the lock ends before the calls below. If the lock fails,
    // the zeroed copy is shown instead.
    ObjRec head = {};
    {
        GmLock<ObjRec> r(obj);
        if (r) head = *r.get();
    }
    text[0] = 0;
    // A type without a name is shown as its number.
    if (!obGetTypeName(head.type, text)) snprintf(text, sizeof text, "%d", head.type);
    SetDlgItemTextA(dlg, kOiType, text);
    snprintf(text, sizeof text, "%d", head.layer);
    SetDlgItemTextA(dlg, kOiLayer, text);
    // Selected before the page values are converted to display units.
    wsSelectMapping(d->ws);
    edInfoPairText(unFromPageX(head.cx), unFromPageY(head.cy), text, sizeof text);
    SetDlgItemTextA(dlg, kOiCenter, text);
    edInfoPairText(unFromPageX(head.width), unFromPageY(head.height), text, sizeof text);
    SetDlgItemTextA(dlg, kOiSize, text);
    edInfoAngleText(head.rotation, text, sizeof text);
    SetDlgItemTextA(dlg, kOiAngle, text);
    const EdInfoChecks c = edInfoChecksOf(head.flags);
    const bool values[] = {c.shadow, c.transparent, c.lock, c.hide, c.print};
    const bool editable = topLevel(d->ws, obj);
    for (size_t i = 0; i < sizeof kChecks / sizeof kChecks[0]; ++i) {
        CheckDlgButton(dlg, kChecks[i], values[i] ? BST_CHECKED : BST_UNCHECKED);
        dlgEnableItem(dlg, static_cast<int16_t>(kChecks[i]), editable);
    }
    // A button is enabled only if edInfoTarget finds an object for it, the same call that later
    // makes the move.
    for (int id : kNavigation) dlgEnableItem(dlg, static_cast<int16_t>(id), edInfoTarget(d->ws, obj, id) != nullptr);
}

// Apply and OK: the flags written back when they changed (no undo step).
void apply(HWND dlg, InfoDlg* d)
{
    // OK reaches this point for a member too, although its boxes are disabled, so the test is
    // repeated here.
    if (!topLevel(d->ws, d->obj)) return;
    uint32_t flags = 0;
    {
        GmLock<ObjRec> r(d->obj);
        if (!r) return;
        flags = r->flags;
    }
    const uint32_t now = edInfoApplyChecks(flags, readChecks(dlg));
    // Without a difference the form is not marked modified and nothing is repainted.
    if (now == flags) return;
    wsSelectMapping(d->ws);
    // Invalidated once under the old flags and again below under the new ones, so that both
    // appearances are covered.
    obInvalidate(d->ws, d->obj);
    {
        GmLock<ObjRec> r(d->obj);
        r->flags = now;
    }
    wsSetModified(d->ws);
    edCalcHandles(d->obj);
    obInvalidate(d->ws, d->obj);
    d->changed = true;
}

// DWLP_USER holds the InfoDlg pointer from WM_INITDIALOG on. Messages that come earlier find d
// null, and only the WM_COMMAND branch uses it.
INT_PTR CALLBACK infoDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    InfoDlg* d = reinterpret_cast<InfoDlg*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        objInfoFill(dlg, reinterpret_cast<InfoDlg*>(lp));
        return TRUE;
    case WM_COMMAND: {
        const int id = LOWORD(wp);
        switch (id) {
        case IDOK:
            // Must come before EndDialog, because apply reads the check boxes of the open dialog.
            apply(dlg, d);
            EndDialog(dlg, 1);
            return TRUE;
        // Flags already written by the Apply button stay written.
        case IDCANCEL: EndDialog(dlg, 0); return TRUE;
        case kOiApply: apply(dlg, d); return TRUE;
        default: break;
        }
        // Relies on the navigation ids being consecutive, from 120 to 126.
        if (id >= kOiPrev && id <= kOiLast) {
            GmHandle to = edInfoTarget(d->ws, d->obj, id);
            if (!to) return TRUE;
            d->obj = to;
            // A member is not shown as selected on the page; edObjInfo selects its top-level
            // object after the dialog closes.
            if (topLevel(d->ws, to)) selShowObj(d->ws, to, wsGetSelObj(d->ws));
            objInfoFill(dlg, d);
            return TRUE;
        }
        return FALSE;
    }
    default: return FALSE;
    }
}

GmHandle lastSibling(GmHandle first)
{
    GmHandle last = first;
    for (GmHandle s = obGetNextSibling(first); s; s = obGetNextSibling(s)) last = s;
    return last;
}

// Walks the parent's members from the first and remembers the one before. With members A, B, C and
// obj C, before becomes A, then B, and B is returned. The first member gives null.
GmHandle prevSibling(GmHandle obj)
{
    GmHandle parent = obGetParent(obj);
    GmHandle before = nullptr;
    for (GmHandle s = obGetFirstChild(parent); s && s != obj; s = obGetNextSibling(s)) before = s;
    return before;
}
}  // namespace

EdInfoChecks edInfoChecksOf(uint32_t flags)
{
    // Print is the inverted one: its bit means "do not print". A word of 0x88 gives shadow, lock
    // and print on, the other two off.
    return EdInfoChecks{(flags & kObfShadow) != 0, (flags & kObfTransparent) != 0, (flags & kObfLock) != 0,
                        (flags & kObfHide) != 0, (flags & kObfNoPrint) == 0};
}

uint32_t edInfoApplyChecks(uint32_t flags, const EdInfoChecks& c)
{
    // Changes the by-value parameter, so the caller's word stays as it was. With 0x0C and only
    // shadow and print ticked, 0x8 stays, 0x4 is cleared and 0x08 is returned.
    auto set = [&](uint32_t bit, bool on) { flags = on ? (flags | bit) : (flags & ~bit); };
    set(kObfShadow, c.shadow);
    set(kObfTransparent, c.transparent);
    set(kObfLock, c.lock);
    set(kObfHide, c.hide);
    set(kObfNoPrint, !c.print);
    return flags;
}

void edInfoPairText(double a, double b, char* out, size_t size)
{
    // The width of 6 is a minimum: 1.5 and 12 give "( 1.500, 12.000)".
    snprintf(out, size, "(%6.3lf, %6.3lf)", a, b);
}

// Dividing by 10.0 keeps the fraction: 455 gives 45.5, padded to six characters.
void edInfoAngleText(int16_t tenths, char* out, size_t size) { snprintf(out, size, "%6.1lf", tenths / 10.0); }

// A member moves among its siblings, a top-level object along the page list. Null means there is
// nowhere to go.
GmHandle edInfoTarget(HWND ws, GmHandle obj, int button)
{
    if (!obj) return nullptr;
    GmHandle parent = obGetParent(obj);
    switch (button) {
    case kOiPrev: return parent ? prevSibling(obj) : obGetPrev(obj);
    case kOiNext: return parent ? obGetNextSibling(obj) : obGetNext(obj);
    case kOiParent: return parent;
    case kOiChild: return obGetFirstChild(obj);
    case kOiSibling: return obGetNextSibling(obj);
    case kOiFirst: {
        GmHandle first = parent ? obGetFirstChild(parent) : wsGetFirstObj(ws);
        // Null when obj is already the end, which disables the button.
        return first != obj ? first : nullptr;
    }
    case kOiLast: {
        GmHandle last = parent ? lastSibling(obGetFirstChild(parent)) : wsGetLastObj(ws);
        return last != obj ? last : nullptr;
    }
    default: return nullptr;
    }
}

int edObjInfo(HWND ws, GmHandle sel, bool base)
{
    udClear(ws);
    GmHandle obj = sel;
    // Only the walking dialog falls back to the page's last object; the base dialog needs a
    // selection.
    if (!obj && !base) obj = wsGetLastObj(ws);
    if (!obj) {
        msgBeep();
        return 0;
    }
    InfoDlg d = {ws, obj, base, false};
    const INT_PTR done = DialogBoxParamA(GetModuleHandleA(nullptr), base ? "objdata_base" : "objdata_a", ws,
                                         infoDlgProc, reinterpret_cast<LPARAM>(&d));
    // A member the dialog ended on leaves its top-level object selected.
    GmHandle end = d.obj;
    while (end && obGetParent(end)) end = obGetParent(end);
    if (end && wsHasObj(ws, end)) selSelectObj(ws, end);
    // Cancel and a dialog that could not be created (-1) both return 0.
    return done == 1 ? 1 : 0;
}
