// Typing the position and size of the selected object.
#include "editing/edlocsize.h"
#include <cmath>
#include <cstring>
#include <string>
#include "editing/selcur.h"
#include "editing/selhit.h"
#include "editing/udstep.h"
#include "foundation/dlg.h"
#include "foundation/map.h"
#include "foundation/msg.h"
#include "model/obgeo.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/obxform.h"
#include "model/pg.h"
#include "workspace/wsobj.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"

namespace {
// Lets the user type an object's position and size, then applies only what was changed.
// edLocSizeCmd converts the object's rectangle to display units, locSizeDialog edits a copy of
// those values, and edLocSizeChange turns the differences back into a move or a new rectangle in
// page units. Boxes that were not edited keep their exact start values throughout, so rounding in
// the display cannot shift an object. The conversions depend on the view's mapping, which must be
// selected before they run.
const int kLocSizeCmdStatusRefresh = 910;
const double kSpinStep = 0.1;
const int16_t kPrecision = 3;

// Lives on locSizeDialog's stack while the modal dialog runs. shown holds each box's text as first
// displayed, which readBoxes compares with the text at OK.
struct LocDlg {
    LocSizeValues* values;
    POINT ref;
    bool withSize;
    char shown[4][64];
};

// This order is shared with valueAt and LocDlg::shown: x, y, width, height. Position comes first,
// so a loop over two boxes covers exactly the "loc" template.
const int16_t kBoxes[4] = {kLocX, kLocY, kLocWidth, kLocHeight};

double* valueAt(LocSizeValues* v, int i)
{
    double* all[4] = {&v->x, &v->y, &v->width, &v->height};
    return all[i];
}

// Puts the right edge at ref.x: a dialog 300 wide with ref.x at 1000 starts at 700.
void placeAt(HWND dlg, POINT ref)
{
    RECT r;
    GetWindowRect(dlg, &r);
    const int w = r.right - r.left;
    SetWindowPos(dlg, nullptr, ref.x - w, ref.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// lp carries the handle of the spin that sent the message, and each call gets it along with its
// own spin and box. Values run from 0 to the page's extent.
void locSizeSpin(HWND dlg, const LocDlg* d, WPARAM wp, LPARAM lp)
{
    const LocSizeValues& v = *d->values;
    HWND from = reinterpret_cast<HWND>(lp);
    const int code = LOWORD(wp);
    dlgSpinReal(dlg, code, from, kLocSpinX, kLocX, kSpinStep, 0.0, v.maxX);
    dlgSpinReal(dlg, code, from, kLocSpinY, kLocY, kSpinStep, 0.0, v.maxY);
    if (!d->withSize) return;
    dlgSpinReal(dlg, code, from, kLocSpinWidth, kLocWidth, kSpinStep, 0.0, v.maxWidth);
    dlgSpinReal(dlg, code, from, kLocSpinHeight, kLocHeight, kSpinStep, 0.0, v.maxHeight);
}

// OK: every box read in order; the first that holds no number keeps the
// dialog open.
bool readBoxes(HWND dlg, LocDlg* d, LocSizeValues* out)
{
    *out = *d->values;
    // Without size boxes, width and height keep the start values copied above.
    const int n = d->withSize ? 4 : 2;
    for (int i = 0; i < n; ++i) {
        char text[64] = "";
        dlgGetTrimmedText(dlg, kBoxes[i], text, sizeof text);
        double v = 0;
        // On failure out may be partly filled; the dialog procedure then drops it and stays open.
        if (!dlgGetDouble(dlg, kBoxes[i], &v)) {
            msgBeep();
            dlgFocusSelectAll(dlg, kBoxes[i]);
            return false;
        }
        // A box left as it was shown keeps its exact value.
        if (strcmp(text, d->shown[i]) != 0) *valueAt(out, i) = v;
    }
    return true;
}

INT_PTR CALLBACK locDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    LocDlg* d = reinterpret_cast<LocDlg*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG: {
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        d = reinterpret_cast<LocDlg*>(lp);
        const int n = d->withSize ? 4 : 2;
        for (int i = 0; i < n; ++i) {
            dlgSetDouble(dlg, kBoxes[i], *valueAt(d->values, i), 0, kPrecision);
            // Read back from the control with the same call readBoxes uses, so an untouched box
            // compares equal character by character.
            dlgGetTrimmedText(dlg, kBoxes[i], d->shown[i], sizeof d->shown[i]);
        }
        placeAt(dlg, d->ref);
        return TRUE;
    }
    case WM_VSCROLL:
        // Scroll messages can come before WM_INITDIALOG has stored the pointer.
        if (d) locSizeSpin(dlg, d, wp, lp);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case IDOK: {
            LocSizeValues typed;
            if (!readBoxes(dlg, d, &typed)) return TRUE;
            // Exact comparison of doubles is right here, because an untouched box hands back the
            // very value it started with.
            const bool changed = typed.x != d->values->x || typed.y != d->values->y ||
                                 typed.width != d->values->width || typed.height != d->values->height;
            *d->values = typed;
            EndDialog(dlg, changed ? 1 : 0);
            return TRUE;
        }
        case IDCANCEL: EndDialog(dlg, 0); return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}

// The page's extents in the display unit.
void pageLimits(HWND ws, LocSizeValues* v)
{
    // Full extents measured from 0: an inner right edge of 11000 with a right margin of 500 gives
    // 11500. Without a page the limits are 0.
    GmHandle page = wsGetCurPage(ws);
    PageRect r = {0, 0, 0, 0};
    if (page) {
        PageRect inner;
        pgGetInnerRect(page, &inner);
        PageRect m;
        pgGetMargins(page, &m);
        r = PageRect{0, 0, inner.right + m.right, inner.bottom + m.bottom};
    }
    v->maxX = v->maxWidth = unFromPageX(r.right - r.left);
    v->maxY = v->maxHeight = unFromPageY(r.bottom - r.top);
}
}  // namespace

int locSizeDialog(HWND owner, POINT ref, LocSizeValues* values, bool withSize)
{
    if (!values) return 0;
    LocDlg d = {};
    d.values = values;
    d.ref = ref;
    d.withSize = withSize;
    const INT_PTR r = DialogBoxParamA(GetModuleHandleA(nullptr), withSize ? "loc_n_size" : "loc", owner, locDlgProc,
                                      reinterpret_cast<LPARAM>(&d));
    return r == 1 ? 1 : 0;
}

// Take r as left 100, top 200, right 400, bottom 300. A new x that converts to 150 gives the move
// (50, 0) and answer 1. If the width also changes, to 500, fitted becomes 150, 200, 650, 300 and
// the answer is 2. fitted already includes the move, so the caller applies one or the other, not
// both.
int edLocSizeChange(const PageRect& r, const LocSizeValues& start, const LocSizeValues& typed, PagePoint* move,
                    PageRect* fitted)
{
    PagePoint d = {0, 0};
    if (typed.x != start.x || typed.y != start.y) {
        // Only an axis that was typed is converted; the other gets exactly 0 rather than a
        // rounding difference.
        d.x = typed.x != start.x ? unToPageX(typed.x) - r.left : 0;
        d.y = typed.y != start.y ? unToPageY(typed.y) - r.top : 0;
    }
    if (move) *move = d;
    if (typed.width != start.width || typed.height != start.height) {
        PageRect n = r;
        rcOffset(&n, d.x, d.y);
        n.right = n.left + (typed.width != start.width ? unToPageX(typed.width) : r.right - r.left);
        n.bottom = n.top + (typed.height != start.height ? unToPageY(typed.height) : r.bottom - r.top);
        if (fitted) *fitted = n;
        return 2;
    }
    // A typed change smaller than one page unit can round to no move at all, and then the answer
    // is 0.
    return d.x != 0 || d.y != 0 ? 1 : 0;
}

bool edLocSizeCmd(HWND ws, GmHandle obj)
{
    if (!obj || !obIsEditable(ws, obj)) return false;
    uint32_t flags = 0;
    {
        GmLock<ObjRec> r(obj);
        if (!r) return false;
        flags = r->flags;
    }
    // An object with the fixed flag gets the "loc" template, so only its position can change.
    const bool withSize = (flags & kObfFixed) == 0;
    wsSelectMapping(ws);
    PageRect r;
    obGetRect(obj, &r);
    LocSizeValues start = {};
    start.x = unFromPageX(r.left);
    start.y = unFromPageY(r.top);
    // The sign of the width or height is dropped, so the box shows a plain size.
    start.width = std::fabs(unFromPageX(obGetWidth(obj)));
    start.height = std::fabs(unFromPageY(obGetHeight(obj)));
    pageLimits(ws, &start);
    // The dialog opens at the view's top right corner.
    RECT client;
    GetClientRect(ws, &client);
    POINT ref = {client.right, client.top};
    ClientToScreen(ws, &ref);
    LocSizeValues typed = start;
    if (!locSizeDialog(ws, ref, &typed, withSize)) return false;
    // Messages were handled while the dialog was open, so the object is looked up again before it
    // is used.
    if (!wsHasObj(ws, obj)) return false;
    wsSelectMapping(ws);
    PagePoint move;
    PageRect fitted;
    const int change = edLocSizeChange(r, start, typed, &move, &fitted);
    if (change == 0) return false;
    // This change records no step of its own, so an older one must not remain to be undone over
    // it.
    udClear(ws);
    // Redrawn here at the old place and again after the change at the new one.
    selRedrawObj(ws, obj);
    if (change == 2)
        obFitToRect(obj, &fitted);
    else
        obOffset(obj, move.x, move.y);
    selRedrawObj(ws, obj);
    // Selecting it again is only for the object that is still the selection; another one must not
    // become selected by this.
    if (obj == wsGetSelObj(ws)) selSetCurrentEx(ws, obj, true);
    PostMessageA(ws, WM_COMMAND, kLocSizeCmdStatusRefresh, 0);
    wsSetModified(ws);
    return true;
}
