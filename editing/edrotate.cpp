// Rotation of the selected object: dialog, 90 degrees, drag and mode 32.
#include "editing/edrotate.h"
#include "editing/edhandle.h"
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>
#include "editing/cmp.h"
#include "editing/edghost.h"
#include "editing/edstatus.h"
#include "editing/edtrack.h"
#include "editing/selcur.h"
#include "editing/selhit.h"
#include "editing/udstep.h"
#include "foundation/dlg.h"
#include "foundation/map.h"
#include "foundation/msg.h"
#include "foundation/str.h"
#include "foundation/wnd.h"
#include "graphics/imgeffect.h"
#include "graphics/imglayer.h"
#include "model/obdisp.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "model/obxform.h"
#include "workspace/tooltables.h"
#include "workspace/wsmode.h"
#include "workspace/wsobj.h"
#include "workspace/wsview.h"

namespace {
const int kTextComposite = 922, kTextNotRotatable = 923, kTextGroupBitmap = 987, kTextNotNumber = 5100;
const int16_t kEffectRotate = 16;
const int kIdAngle = 100, kIdSpin = 101, kIdRotatedText = 102, kIdRotatedAngle = 103, kIdDegrees = 104,
          kIdRestore = 105;
const COLORREF kMarkerPen = 0xC4C4C4;
const int16_t kRotateModeMoving = 3;
const double kPi = 3.14159265358979323846;

// State of the running rotate mode, in page units. edInitRotCtl fills it on entry and again after
// an undo, and between those only a drag of the pivot changes it.
RotCtl g_ctl = {};

bool isGroup(int16_t type) { return type == kObtGroup || type == kObtChain; }

// Types that cannot turn with the rest of a tree.
bool treeHasUnrotatable(GmHandle obj)
{
    static const int16_t kTypes[] = {kObtReport, kObtButton, kObtEquationField, kObtListField, kObtEntry,
                                     kObtTable,  kObtGroupBox, kObtSimpleField, kObtCounter, kObtLabel};
    for (int16_t t : kTypes)
        if (obTreeHasType(obj, t)) return true;
    return false;
}

// Centre of the object's rectangle in whole page units. Half the extent is added to the near edge,
// so the sum of two large coordinates cannot overflow; an odd extent rounds down, so edges 10 and
// 15 give 12.
PagePoint rectCentre(GmHandle obj)
{
    PageRect r;
    obGetRect(obj, &r);
    return PagePoint{r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2};
}

// A bitmap turns through the imaging effect, which may hand back another
// record; it takes the old one's place in the page.
GmHandle rotateBitmap(HWND ws, GmHandle obj, int16_t delta)
{
    // The effect takes the delta negated, while the same delta goes to obRotateTree unchanged for
    // the other types.
    int16_t changed = 0;
    GmHandle out = imgApplyEffect(obj, kEffectRotate, static_cast<int16_t>(-delta), 0, &changed);
    // Without a change or a new record the old handle stays valid for the caller. In every case
    // the caller has to go on with the returned handle, not with the one it passed in.
    if (!changed || !out || out == obj) return obj;
    wsReplaceObj(ws, obj, out);
    return out;
}

// ---- The dialog ----

struct AngleDlg {
    // The object's present rotation in tenths of a degree, set by the caller and only read here.
    int16_t rotation;
    // The turn asked for, in tenths. It is written only on the way out through OK.
    int16_t delta;
};

void enableAngle(HWND dlg, bool on)
{
    dlgEnableItem(dlg, kIdAngle, on);
    dlgEnableItem(dlg, kIdSpin, on);
}

// Works on an AngleDlg that lives on the stack of edAskRotation, which is enough because the
// dialog is modal. Result 1 means that delta is filled, 0 that the dialog was cancelled.
INT_PTR CALLBACK angleDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    AngleDlg* a = reinterpret_cast<AngleDlg*>(GetWindowLongPtrA(dlg, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG: {
        // The window's user slot is still empty when the pointer is read above, so the first
        // message has to take it from lParam and store it for the later ones.
        a = reinterpret_cast<AngleDlg*>(lp);
        SetWindowLongPtrA(dlg, DWLP_USER, lp);
        // Offers 0, 45 and so on up to 315; 360 is left out, being the same turn as 0.
        for (int d = 0; d < 360; d += 45) {
            char item[8];
            snprintf(item, sizeof item, "%d", d);
            SendDlgItemMessageA(dlg, kIdAngle, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        }
        char text[32];
        // The field opens with the turn that would undo the present rotation: 450 shows as
        // "-45.0", and OK on that text yields a delta of -450.
        edRotateFieldText(a->rotation, text, sizeof text);
        SetDlgItemTextA(dlg, kIdAngle, text);
        // The present angle and the restore box appear only for an object that is already turned.
        const bool rotated = a->rotation != 0;
        for (int id : {kIdRotatedText, kIdRotatedAngle, kIdDegrees, kIdRestore}) dlgShowItem(dlg, id, rotated);
        if (rotated) {
            snprintf(text, sizeof text, "%.1f", a->rotation / 10.0);
            SetDlgItemTextA(dlg, kIdRotatedAngle, text);
        }
        return TRUE;
    }
    case WM_VSCROLL:
        dlgSpinReal(dlg, LOWORD(wp), reinterpret_cast<HWND>(lp), kIdSpin, kIdAngle, 5.0, 0.0, 360.0);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        // While restore is checked OK does not read the angle field, so the field and its spin
        // control are disabled.
        case kIdRestore: enableAngle(dlg, IsDlgButtonChecked(dlg, kIdRestore) != BST_CHECKED); return TRUE;
        case IDOK: {
            if (IsDlgButtonChecked(dlg, kIdRestore) == BST_CHECKED) {
                // Restoring takes the negated stored value directly, so whatever is left in the
                // disabled field plays no part.
                a->delta = static_cast<int16_t>(-a->rotation);
                EndDialog(dlg, 1);
                return TRUE;
            }
            char text[64] = "";
            dlgGetTrimmedText(dlg, kIdAngle, text, sizeof text);
            // Text that is no number keeps the dialog open with the field selected for retyping,
            // and delta is left as it was.
            if (!edRotateDeltaOf(text, &a->delta)) {
                msgErrorId(dlg, kTextNotNumber);
                dlgFocusSelectAll(dlg, kIdAngle);
                return TRUE;
            }
            EndDialog(dlg, 1);
            return TRUE;
        }
        case IDCANCEL: EndDialog(dlg, 0); return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}

// ---- The rotation drag ----

struct RotateDrag {
    int16_t type;
    PagePoint pivot;
    // The unturned shape in page units. The feedback turns a copy of it and never changes it.
    std::vector<PagePoint> outline;
};

// Draws with whatever pen and raster mode the context holds; fewer than two points draw nothing.
void drawOutline(HDC dc, int16_t type, const std::vector<PagePoint>& pts)
{
    std::vector<POINT> p;
    for (const PagePoint& q : pts) p.push_back(POINT{q.x, q.y});
    if (p.size() < 2) return;
    const bool curve = (type >= 9 && type <= 12) || type == kObtBezier || type == kObtClosedCurve;
    const int n = static_cast<int>(p.size());
    // Polygon fills its inside with the current brush, so the null brush is needed to get an
    // outline only.
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    // PolyBezier needs one start point and three more for each segment, so 7 points make two
    // curves. A curve type with any other count falls through to Polyline.
    if (curve && (n - 1) % 3 == 0)
        PolyBezier(dc, p.data(), static_cast<DWORD>(n));
    else if (edIsOpenOutline(type) || curve)
        Polyline(dc, p.data(), n);
    else
        Polygon(dc, p.data(), n);
    SelectObject(dc, oldBrush);
}

// pts[0] is the press and pts[1] the pointer. Each call turns a fresh copy of the original
// outline, so rounding does not build up during the drag and equal points give an equal figure.
void rotateFeedback(HDC dc, PagePoint* pts, void* data)
{
    RotateDrag* d = static_cast<RotateDrag*>(data);
    std::vector<PagePoint> turned = d->outline;
    const int16_t angle = edTurnAngle(d->pivot, pts[0], pts[1]);
    // The status display gets whole degrees, cut towards zero: 455 tenths show as 45.
    edStatusShowRotation(angle / 10);
    if (!turned.empty()) obTurnPoints(turned.data(), static_cast<int16_t>(turned.size()), d->pivot, angle);
    drawOutline(dc, d->type, turned);
}

std::vector<PagePoint> outlineOf(GmHandle obj)
{
    std::vector<PagePoint> out;
    int16_t n = 0;
    GmHandle block = obGetPageOutline(obj, &n);
    {
        // The inner block ends the lock before the handle is freed. The size test keeps the copy
        // from reading past a block that is shorter than its count claims.
        GmLock<PagePoint> p(block);
        if (p && n > 0 && gmSize(block) >= n * sizeof(PagePoint)) out.assign(p.get(), p.get() + n);
    }
    gmFree(block);
    // An object without a usable outline is shown by the four corners of its rectangle, so the
    // drag has something to turn.
    if (out.empty()) {
        PageRect r;
        obGetRect(obj, &r);
        out = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
    }
    return out;
}

// ---- The rotate mode ----

PageRect markerArea(HWND ws, const RotCtl& c)
{
    // The area has to cover all that the marker draws: the circle of half the object's diagonal
    // about the pivot, the cross arms of twice the handle radius, and the anchor, from which a
    // line runs to the pivot. A dragged pivot can leave the anchor outside the first two.
    PageRect r = {c.pivot.x - c.radius, c.pivot.y - c.radius, c.pivot.x + c.radius, c.pivot.y + c.radius};
    const int32_t reach = 2 * c.handleRadius;
    PageRect cross = {c.pivot.x - reach, c.pivot.y - reach, c.pivot.x + reach, c.pivot.y + reach};
    rcUnion(&r, &r, &cross);
    PageRect anchor = {c.anchor.x, c.anchor.y, c.anchor.x, c.anchor.y};
    rcUnion(&r, &r, &anchor);
    wsSelectMapping(ws);
    rcAddHandleMargin(&r);
    return r;
}

// Uses g_ctl as it stands at the call. Code that replaces the control must call this once before,
// for the old marker, and once after, for the new one, as the undo branch of edRotateModeProc
// does.
void invalidateMode(HWND ws, GmHandle obj)
{
    PageRect r = markerArea(ws, g_ctl);
    wndInvalidatePage(ws, &r, 1);
    if (obj) selRedrawObj(ws, obj);
}

void leaveRotateMode(HWND ws)
{
    // Invalidated while g_ctl still describes the marker on the screen, and before the mode is
    // taken off.
    invalidateMode(ws, wsGetSelObj(ws));
    wsNestMode(ws, kEdModeRotate, nullptr, false);
}

// Draws the whole marker with its pivot at pts[1]. It works on a copy, so the control passed in
// keeps its own pivot.
void pivotFeedback(HDC dc, PagePoint* pts, void* data)
{
    RotCtl c = *static_cast<RotCtl*>(data);
    c.pivot = pts[1];
    // The context is prepared for page units (the loop's, or the paint's).
    HPEN pen = CreatePen(PS_SOLID, 0, kMarkerPen);
    HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
    HGDIOBJ oldPen = SelectObject(dc, pen), oldBrush = SelectObject(dc, brush);
    // In NOT-XOR mode a second drawing of the same figure restores the pixels beneath. Erasing is
    // therefore another call with identical values, and the draws have to pair up.
    const int oldRop = SetROP2(dc, R2_NOTXORPEN);
    const int32_t h = c.handleRadius, reach = 2 * c.handleRadius;
    MoveToEx(dc, c.pivot.x - reach, c.pivot.y, nullptr);
    LineTo(dc, c.pivot.x + reach, c.pivot.y);
    MoveToEx(dc, c.pivot.x, c.pivot.y - reach, nullptr);
    LineTo(dc, c.pivot.x, c.pivot.y + reach);
    Ellipse(dc, c.pivot.x - h, c.pivot.y - h, c.pivot.x + h, c.pivot.y + h);
    // With the pivot still on the anchor there is no line to draw.
    if (c.anchor.x != c.pivot.x || c.anchor.y != c.pivot.y) {
        MoveToEx(dc, c.anchor.x, c.anchor.y, nullptr);
        LineTo(dc, c.pivot.x, c.pivot.y);
    }
    SetROP2(dc, oldRop);
    // The old brush and pen go back in first, since GDI objects must not be deleted while they are
    // selected into a context.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
}

// A press inside the pivot's circle moves the pivot; a press elsewhere turns the object about it.
// Both need the mapping selected first, as the hit test compares page units.
void rotateModePress(HWND ws, LPARAM lp)
{
    if (GetFocus() != ws) SetFocus(ws);
    const int kind = wndTrackLeftClick(ws, lp);
    if (kind == 2) {
        // Posted rather than sent, so this press is finished before the mode is torn down.
        PostMessageA(ws, kWsMsgEndMode, 0, 0);
        return;
    }
    if (kind != 0) return;
    GmHandle obj = wsGetSelObj(ws);
    if (!obj) return;
    wsSelectMapping(ws);
    PagePoint at;
    dcDevToPagePt(lp, &at);
    const double dist = std::hypot(static_cast<double>(at.x - g_ctl.pivot.x), static_cast<double>(at.y - g_ctl.pivot.y));
    // The edge counts as a hit: an offset of 3 and 4 is a distance of 5, which a handle radius of
    // 5 still accepts.
    if (dist <= g_ctl.handleRadius) {
        // This draw erases the resting marker, and the one after the drag puts it back at its
        // final place. Leaving out either would leave the marker doubled or missing.
        edDrawPivotMarker(ws, nullptr, g_ctl);
        // The mode word changes only for the length of the drag, so that wsSetModeCursor picks the
        // cursor for it; both are set back afterwards.
        wsSetModeWord(ws, kRotateModeMoving);
        wsSetModeCursor(ws);
        PagePoint pts[2] = {};
        RotCtl shown = g_ctl;
        const bool moved = edTrackDrag(ws, WM_LBUTTONDOWN, lp, false, 0, pts, pivotFeedback, &shown, false, 0);
        wsSetModeWord(ws, kEdModeRotate);
        wsSetModeCursor(ws);
        // A press without movement keeps the old pivot.
        if (moved) g_ctl.pivot = pts[1];
        edDrawPivotMarker(ws, nullptr, g_ctl);
        return;
    }
    PageRect before;
    // Taken before the drag, because afterwards the object reports its turned rectangle and the
    // area it used to cover could no longer be invalidated.
    obGetRect(obj, &before);
    int16_t angle = 0;
    GmHandle result = edRotateDrag(ws, obj, lp, &g_ctl, &angle);
    // Zero means that nothing was applied, so neither the selection nor the modified state is
    // touched.
    if (!angle) return;
    wsSelectMapping(ws);
    rcAddHandleMargin(&before);
    wndInvalidatePage(ws, &before, 1);
    // The drag does not update the selection itself, and a turned bitmap may be another record, so
    // the result is made current here.
    selSetCurrentEx(ws, result, true);
    invalidateMode(ws, result);
    wsSetModified(ws);
}
}  // namespace

// Not a silent test: it may ask a question or show a message, so call it once for each command and
// before anything is changed. A composite the user has agreed to turn can still be refused by the
// later checks.
bool edCanRotate(HWND ws, GmHandle obj)
{
    if (!obj) return false;
    const int16_t type = obGetType(obj);
    if (type == 500 && !cmpIsIsotropic(obj) &&
        msgMessageId(ws, kTextComposite, MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return false;
    if (treeHasUnrotatable(obj)) {
        msgMessageId(ws, kTextNotRotatable, MB_OK | MB_ICONINFORMATION);
        return false;
    }
    // The search starts at the first member. A bitmap selected by itself passes, as it is turned
    // by the imaging effect instead of obRotateTree.
    if (isGroup(type) && obTreeHasType(obGetFirstChild(obj), kObtBitmap)) {
        msgMessageId(ws, kTextGroupBitmap, MB_OK | MB_ICONINFORMATION);
        return false;
    }
    return true;
}

// The undo step is recorded before the change, and if that fails the object comes back unturned.
// Redrawing before and after covers both the old and the new area.
GmHandle edRotateObj(HWND ws, GmHandle obj, int16_t delta)
{
    if (!obj || !udRecordDelete(ws, obj)) return obj;
    selRedrawObj(ws, obj);
    if (obGetType(obj) == kObtBitmap)
        obj = rotateBitmap(ws, obj, delta);
    else
        obRotateTree(obj, rectCentre(obj), delta);
    selSetCurrentEx(ws, obj, true);
    selRedrawObj(ws, obj);
    wsSetModified(ws);
    return obj;
}

bool edRotate90(HWND ws, GmHandle obj)
{
    if (!obj || wsGetMode(ws) != kSelMode) {
        msgBeep();
        return false;
    }
    if (!obIsEditable(ws, obj)) {
        selLockedMessage(ws, "rotate");
        return false;
    }
    udClear(ws);
    if (!edCanRotate(ws, obj)) return false;
    edRotateObj(ws, obj, 900);
    return true;
}

void edRotateFieldText(int16_t rotation, char* out, size_t size)
{
    snprintf(out, size, "%.1f", rotation == 0 ? 0.0 : -rotation / 10.0);
}

bool edRotateDeltaOf(const char* text, int16_t* delta)
{
    if (!text || strIsNumber(text) != 1) return false;
    // Rounds to the nearest tenth with halves away from zero, the same way for both signs: "12.37"
    // becomes 124 and "-12.37" becomes -124.
    const double tenths = atof(text) * 10.0;
    // Written as a negated range test so that a NaN, which fails every comparison, is refused as
    // well.
    if (!(tenths > -32768.0 && tenths < 32768.0)) return false;
    *delta = static_cast<int16_t>(tenths < 0 ? -std::floor(-tenths + 0.5) : std::floor(tenths + 0.5));
    return true;
}

bool edRotateByDialog(HWND ws, GmHandle obj)
{
    if (!obj) {
        msgBeep();
        return false;
    }
    if (!obIsEditable(ws, obj)) {
        selLockedMessage(ws, "rotate");
        return false;
    }
    udClear(ws);
    if (!edCanRotate(ws, obj)) return false;
    int16_t delta = 0;
    // OK with a turn of zero counts as no change, so no undo step is recorded.
    if (!edAskRotation(ws, obj, &delta) || delta == 0) return false;
    edRotateObj(ws, obj, delta);
    return true;
}

bool edAskRotation(HWND ws, GmHandle obj, int16_t* delta)
{
    AngleDlg a = {0, 0};
    {
        // The record is locked only while its rotation is read, not for the time the dialog is
        // open.
        GmLock<ObjRec> r(obj);
        a.rotation = r ? r->rotation : 0;
    }
    // Only 1 means OK; cancelling gives 0 and a dialog that could not be created gives -1. In both
    // cases *delta is left alone.
    if (DialogBoxParamA(GetModuleHandleA(nullptr), "selang", ws, angleDlgProc, reinterpret_cast<LPARAM>(&a)) != 1)
        return false;
    if (delta) *delta = a.delta;
    return true;
}

// The result lies within -1800 to 1800, so a turn of 190 degrees one way comes out as 170 the
// other way. About a pivot at (0,0), going from (10,0) to (0,-10), which is up on the screen,
// gives a cross product of -100, a dot product of 0 and a result of 900.
int16_t edTurnAngle(PagePoint pivot, PagePoint from, PagePoint to)
{
    const double fx = from.x - pivot.x, fy = from.y - pivot.y, tx = to.x - pivot.x, ty = to.y - pivot.y;
    // A point lying on the pivot has no direction, so there is no angle to measure.
    if ((fx == 0 && fy == 0) || (tx == 0 && ty == 0)) return 0;
    // Page y grows downwards: a positive cross product turns clockwise on
    // the screen, and angles count counter-clockwise.
    const double theta = std::atan2(fx * ty - fy * tx, fx * tx + fy * ty);
    // Truncated, after a nudge away from zero far below a tenth so that a
    // whole angle that lands a hair short still counts whole.
    const double tenths = -theta * 180.0 / kPi * 10.0;
    return static_cast<int16_t>(tenths + (tenths < 0 ? -1e-6 : 1e-6));
}

// Unlike edRotateObj it leaves the selection to the caller. *angle is zeroed first and set only
// after the turn, so each early return reports 0.
GmHandle edRotateDrag(HWND ws, GmHandle obj, LPARAM press, RotCtl* ctl, int16_t* angle)
{
    if (angle) *angle = 0;
    if (!obj) return obj;
    RotateDrag d;
    d.type = obGetType(obj);
    d.pivot = ctl ? ctl->pivot : rectCentre(obj);
    d.outline = outlineOf(obj);
    PagePoint pts[2] = {};
    const bool moved =
        edTrackPoint(ws, WM_LBUTTONDOWN, press, false, 0, pts, rotateFeedback, &d, false, RGB(0, 0, 0), true);
    if (!moved) return obj;
    // The same calculation as in rotateFeedback, so the release applies the angle that was last
    // shown.
    const int16_t tenths = edTurnAngle(d.pivot, pts[0], pts[1]);
    // The angle is tested first, so a drag that ends where it began records no undo step.
    if (tenths == 0 || !udRecordDelete(ws, obj)) return obj;
    selRedrawObj(ws, obj);
    if (d.type == kObtBitmap)
        obj = rotateBitmap(ws, obj, tenths);
    else
        obRotateTree(obj, d.pivot, tenths);
    wsSetModified(ws);
    if (angle) *angle = tenths;
    return obj;
}

// The caller must have selected the window's mapping, since the pixel conversion has no window to
// take it from. A null object leaves the control all zero.
void edInitRotCtl(GmHandle obj, RotCtl* ctl)
{
    *ctl = RotCtl{};
    if (!obj) return;
    PagePoint c = {0, 0};
    obGetCenter(obj, &c);
    PageRect r;
    obGetRect(obj, &r);
    ctl->anchor = c;
    // The pivot is the centre of the rectangle, while the anchor comes from obGetCenter. Where the
    // two differ, the marker shows a line between them from the start.
    ctl->pivot = PagePoint{r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2};
    // A rectangle of 300 by 400 has a diagonal of 500 and so a radius of 250.
    ctl->radius = static_cast<int32_t>(std::lround(std::hypot(static_cast<double>(r.right - r.left),
                                                              static_cast<double>(r.bottom - r.top)) / 2.0));
    ctl->handleRadius = dcDevToPageCX(8);
}

const RotCtl& edGetRotCtl() { return g_ctl; }

void edDrawPivotFigure(HDC dc, const RotCtl& ctl)
{
    RotCtl c = ctl;
    // The feedback reads the pivot from pts[1], so passing the control's own pivot draws it just
    // as it stands.
    PagePoint pts[2] = {c.pivot, c.pivot};
    pivotFeedback(dc, pts, &c);
}

// With a null context EdPageDc has to supply one for the window, and without one nothing is drawn.
// Calling this twice with the same control erases the marker.
void edDrawPivotMarker(HWND ws, HDC given, const RotCtl& ctl)
{
    EdPageDc dc(ws, given);
    if (!dc.get()) return;
    RotCtl c = ctl;
    PagePoint pts[2] = {c.pivot, c.pivot};
    pivotFeedback(dc.get(), pts, &c);
}

bool edRotateMode(HWND ws, GmHandle obj)
{
    if (!obIsEditable(ws, obj)) {
        selLockedMessage(ws, "rotate");
        return false;
    }
    // The running mode is tested first, so repeating the command brings up no question.
    if (wsGetMode(ws) == kEdModeRotate || !edCanRotate(ws, obj)) return false;
    wsSelectMapping(ws);
    // The control must be ready before the mode is entered, because the mode's procedure and the
    // callers of edGetRotCtl rely on it from then on.
    edInitRotCtl(obj, &g_ctl);
    wsNestMode(ws, kEdModeRotate, edRotateModeProc, true);
    invalidateMode(ws, obj);
    return true;
}

LRESULT CALLBACK edRotateModeProc(HWND ws, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case kWsMsgModeEntered: tboxSelectTool(kEdToolRotate); return 0;
    case WM_LBUTTONDOWN: rotateModePress(ws, lp); return 0;
    case WM_LBUTTONDBLCLK:
    case kWsMsgEndMode: leaveRotateMode(ws); return 0;
    case WM_COMMAND:
        if (LOWORD(wp) == kUdCmdUndo) {
            GmHandle cur = wsGetSelObj(ws);
            // The old marker is invalidated while g_ctl still matches the screen. The control is
            // then rebuilt from the object that came back, which also returns a dragged pivot to
            // the centre.
            invalidateMode(ws, cur);
            GmHandle back = udUndo(ws, cur);
            selSetCurrent(ws, back);
            wsSelectMapping(ws);
            edInitRotCtl(back, &g_ctl);
            invalidateMode(ws, back);
            return 0;
        }
        return wsCallBaseProc(ws, msg, wp, lp);
    default: return wsCallBaseProc(ws, msg, wp, lp);
    }
}
