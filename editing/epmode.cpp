// Reshape mode's procedures, its start and end, its cursors and the
// painting of the nodes.
#include "editing/epmode.h"
#include <cstdlib>
#include <cstring>
#include <vector>
#include "editing/edhandle.h"
#include "editing/edstatus.h"
#include "editing/epcmd.h"
#include "editing/epnodes.h"
#include "editing/epstate.h"
#include "editing/pen.h"
#include "editing/selcur.h"
#include "editing/udstep.h"
#include "foundation/map.h"
#include "graphics/grshape.h"
#include "model/obj.h"
#include "model/objtypes.h"
#include "workspace/tooltables.h"
#include "workspace/wsmode.h"
#include "workspace/wsobj.h"
#include "workspace/wsview.h"

namespace {
// Runs a node edit as a mode of the page view, from its start through mouse, cursor and paint work
// to its end. epEditCurve and epEditShape check the object and go through start, which fills the
// shared edit state and then enters the mode with one of two window procedures. Both procedures
// forward to modeProc, which picks a handler by message and mode word. Object, nodes and selection
// are read from the shared state through epGetObj, epGetNode and the like, so epEndEdit must take
// what it needs before clearing it.
const int kEditToolCmd = 401;

PagePoint epModePageAt(HWND ws, LPARAM lp)
{
    // dcDevToPagePt takes no window, so the mapping of ws has to be selected before the
    // conversion.
    wsSelectMapping(ws);
    PagePoint p;
    dcDevToPagePt(lp, &p);
    return p;
}

void addPaletteButtons(bool curve)
{
    tboxAddTool(kEpCmdReshape, 0, 0x8, 1, "reshape", "Reshape", 0);
    // The shape branch removes the button because epSetProcByType can switch a running edit from a
    // curve to a shape.
    if (curve) tboxAddTool(kEpCmdSnapToNode, 0, 0x8, 1, "snap2nod", "Snap to Node", 0);
    else tboxRemoveTool(kEpCmdSnapToNode);
}

void epModeOnEntered(bool curve)
{
    edStatusShowPrompt(kEpPromptReshape);
    tboxSelectTool(kEditToolCmd);
    addPaletteButtons(curve);
}

LRESULT modeProc(HWND ws, UINT msg, WPARAM wp, LPARAM lp, bool curve)
{
    const int16_t mode = wsGetMode(ws);
    switch (msg) {
    case WM_COMMAND:
        // An answer of 0 means the command was dealt with here; other commands go on to the base
        // procedure.
        if (epCommand(ws, LOWORD(wp), lp) == 0) return 0;
        return wsCallBaseProc(ws, msg, wp, lp);
    case WM_MOUSEMOVE: {
        // The base procedure runs first, so that a cursor it may set is replaced by the one chosen
        // for the nodes.
        const LRESULT r = wsCallBaseProc(ws, msg, wp, lp);
        epSetCursor(ws, lp);
        return r;
    }
    case WM_SETCURSOR:
        // TRUE stops the default handling, which would put the class cursor back over the one set
        // on WM_MOUSEMOVE.
        if (LOWORD(lp) == HTCLIENT) return TRUE;
        return wsCallBaseProc(ws, msg, wp, lp);
    case WM_LBUTTONDOWN:
        SetFocus(ws);
        switch (mode) {
        case kEpModeReshape:
            // The end is posted, not called, so the edit state is cleared only after this click
            // has been handled. With lp 0 the handler passes keepMode as false.
            if (epLeftDown(ws, lp) == 2) PostMessageA(ws, kWsMsgEndMode, 0, 0);
            break;
        case kEpModeInsert:
            if (curve) epInsertCurveClick(ws, lp);
            else epInsertClick(ws, lp);
            break;
        case kEpModeRotate: epRotateClick(ws, lp); break;
        case kEpModeAppend:
            if (curve) epAppendCurveStroke(ws, lp);
            else epAppendStroke(ws, lp);
            break;
        default: break;
        }
        return 0;
    case WM_LBUTTONDBLCLK:
        // Append mode has no branch here: a double click does nothing in it, and the right button
        // ends it.
        if (mode == kEpModeReshape) PostMessageA(ws, kWsMsgEndMode, 0, 0);
        else if (mode == kEpModeInsert) epEndInsert(ws);
        else if (mode == kEpModeRotate) epEndRotate(ws);
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK: return 0;
    case WM_RBUTTONDOWN:
        if (mode == kEpModeReshape) {
            if (curve) epRightDown(ws, lp);
            else epRightDownShape(ws, lp);
        } else if (mode == kEpModeAppend) {
            epEndAppend(ws);
        }
        return 0;
    case kWsMsgEndMode: epEndEdit(ws, lp != 0); return 0;
    case kWsMsgModeEntered: epModeOnEntered(curve); return 0;
    case kWsMsgCommit:
        // Every change is committed as it is made; a save with nothing new
        // keeps the undo step of the last change.
        if (epGetObj() && epNodesDiffer(epGetObj())) epCommit(ws, epGetObj(), false);
        return 0;
    default: return wsCallBaseProc(ws, msg, wp, lp);
    }
}

// Starts the mode on an object ready for node editing.
int start(HWND ws, GmHandle obj, bool curve, int16_t startKind)
{
    // The state is filled before the mode is entered, so the procedure finds its object and nodes
    // from the first message on.
    epBeginEdit(ws, obj);
    epSetStartKind(startKind);
    // Without nodes the mode runs all the same, as a node edit without
    // nodes: a double click ends it.
    wsEnterMode(ws, kEpModeReshape, curve ? epCurveProc : epShapeProc, 0, 0);
    InvalidateRect(ws, nullptr, TRUE);
    return 1;
}

void squareAround(HDC dc, PagePoint p, int32_t hx, int32_t hy)
{
    // Rectangle leaves out the right and bottom edges, hence the + 1. With p.x 100 and hx 3 the
    // call spans 97 to 104 and draws 97 to 103 where a unit is one pixel, which is centred on p.
    Rectangle(dc, p.x - hx, p.y - hy, p.x + hx + 1, p.y + hy + 1);
}

// A GDI pen or brush selected for the guard's life.
class Selected {
public:
    // A null obj, from a failed creation, selects nothing: the pen or brush already in the DC
    // stays, and the destructor has nothing to undo.
    Selected(HDC dc, HGDIOBJ obj) : dc_(dc), obj_(obj), old_(obj ? SelectObject(dc, obj) : nullptr) {}
    ~Selected()
    {
        // The old object goes back first, because a pen or brush must not be deleted while it is
        // selected into a DC.
        if (old_) SelectObject(dc_, old_);
        if (obj_) DeleteObject(obj_);
    }
    // A copy would delete the same GDI object a second time.
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;

private:
    HDC dc_;
    HGDIOBJ obj_;
    HGDIOBJ old_;
};

std::vector<PagePoint> nodes()
{
    std::vector<PagePoint> v(static_cast<size_t>(epNodeCount()));
    for (size_t i = 0; i < v.size(); ++i) epGetNode(static_cast<int>(i), &v[i]);
    return v;
}

// A double-headed arrow filling the rectangle, upright or lying.
void sideArrow(HDC dc, const PageRect& r, bool upright)
{
    const int32_t cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    if (upright) {
        // w is both half the width and the length of each head; s is half the shaft's thickness,
        // at least 1. A rectangle of 12 by 40 at the origin gives w 6 and s 2: heads from y 0 to 6
        // and 34 to 40, the shaft from x 4 to 8.
        const int32_t w = (r.right - r.left) / 2, s = w / 3 > 0 ? w / 3 : 1;
        const POINT p[10] = {{cx, r.top}, {r.right, r.top + w}, {cx + s, r.top + w}, {cx + s, r.bottom - w},
                             {r.right, r.bottom - w}, {cx, r.bottom}, {r.left, r.bottom - w}, {cx - s, r.bottom - w},
                             {cx - s, r.top + w}, {r.left, r.top + w}};
        Polygon(dc, p, 10);
    } else {
        const int32_t h = (r.bottom - r.top) / 2, s = h / 3 > 0 ? h / 3 : 1;
        const POINT p[10] = {{r.left, cy}, {r.left + h, r.top}, {r.left + h, cy - s}, {r.right - h, cy - s},
                             {r.right - h, r.top}, {r.right, cy}, {r.right - h, r.bottom}, {r.right - h, cy + s},
                             {r.left + h, cy + s}, {r.left + h, r.bottom}};
        Polygon(dc, p, 10);
    }
}
}  // namespace

// A window procedure has no room for an extra argument, so the curve flag is carried by which of
// these two is installed.
LRESULT CALLBACK epShapeProc(HWND ws, UINT msg, WPARAM wp, LPARAM lp) { return modeProc(ws, msg, wp, lp, false); }
LRESULT CALLBACK epCurveProc(HWND ws, UINT msg, WPARAM wp, LPARAM lp) { return modeProc(ws, msg, wp, lp, true); }

int epEditCurve(HWND ws, GmHandle obj, WPARAM)
{
    if (!obj || !epIsCurveKind(obGetType(obj))) return 0;
    return start(ws, obj, true, obGetType(obj));
}

int epEditShape(HWND ws, GmHandle obj, WPARAM)
{
    if (!obj) return 0;
    // Read before the conversion below, so the start kind handed on is still the square, rectangle
    // or diamond and not the polygon it becomes.
    const int16_t kind = obGetType(obj);
    if (kind == kObtSquare || kind == kObtRectangle || kind == kObtDiamond) {
        // Invalidated while the object still has its old form, so that the area it covered is
        // repainted too.
        wsInvalidateObj(ws, obj);
        if (!(kind == kObtDiamond ? dmdToPolygon(obj) : rctToPolygon(obj))) return 0;
    }
    return start(ws, obj, false, kind);
}

void epSetProcByType(HWND ws)
{
    const bool curve = epIsCurveKind(epGetKind());
    // Only the procedure is exchanged; the mode word and the edit state stay, so the edit goes on
    // with the nodes it has.
    SetWindowLongPtrA(ws, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(curve ? epCurveProc : epShapeProc));
    addPaletteButtons(curve);
}

void epEndEdit(HWND ws, bool keepMode)
{
    // An append may still be under way here, so its pen list and curve are released before the
    // commit.
    if (wsGetMode(ws) == kEpModeAppend) {
        penFreeList();
        penFreeCurve();
    }
    GmHandle obj = epGetObj();
    // The handle that epCommit answers replaces the old one for the rest of the function.
    if (obj) obj = epCommit(ws, obj, true);
    epInvalidateNodes(ws);
    // Fetched while the state still holds it, but called near the end, when the mode has been left
    // and the selection set.
    const EpChangeHook hook = epGetHook();
    epClearState();
    udDiscard(ws, true);
    wsExitMode(ws, false);
    // A handle the page view does not hold becomes null, so neither the selection nor the hook
    // receives it.
    if (obj && !wsHasObj(ws, obj)) obj = nullptr;
    if (keepMode) selSetCurrent(ws, obj);
    else selSelectObj(ws, obj);
    tboxRemoveTool(kEpCmdReshape);
    tboxRemoveTool(kEpCmdSnapToNode);
    if (hook) hook(ws, 2, 0, obj);
    InvalidateRect(ws, nullptr, TRUE);
}

// ---- Cursors ----

const char* epCursorNameAt(PagePoint p)
{
    // The order of the tests is the order of precedence: side handles, selection box, nodes,
    // segments. A node inside the selection box therefore gives "rcsel" and not the cross. Handles
    // 0 and 2, on the right and left sides, are the ones sideArrow draws upright, which matches
    // the north-south cursor.
    const int k = epHitSideHandle(p);
    if (k == 0 || k == 2) return "shr_ns";
    if (k == 1 || k == 3) return "shr_ew";
    PageRect box;
    if (epGetSelBox(&box) && p.x >= box.left && p.x <= box.right && p.y >= box.top && p.y <= box.bottom)
        return "rcsel";
    const int n = epNodeCount();
    if (n <= 0) return "";
    int32_t hx = 0, hy = 0;
    epHandleHalf(&hx, &hy);
    const std::vector<PagePoint> v = nodes();
    for (const PagePoint& q : v)
        if (std::abs(p.x - q.x) <= hx && std::abs(p.y - q.y) <= hy) return nullptr;
    if (epHitSegmentHere(v.data(), n, p, epGetKind()) >= 0) return "linesel";
    return "";
}

bool epShearCursor(HWND ws, PagePoint p)
{
    const char* name = epCursorNameAt(p);
    // The null answer, which stands for the cross, must be ruled out before strcmp. Away from the
    // side handles the cursor is left untouched.
    if (!name || (strcmp(name, "shr_ns") != 0 && strcmp(name, "shr_ew") != 0)) return false;
    SetCursor(LoadCursorA(GetModuleHandleA(nullptr), name));
    (void)ws;
    return true;
}

void epSetCursor(HWND ws, LPARAM lp)
{
    if (wsGetMode(ws) == kEpModeRotate) return;
    const char* name = epCursorNameAt(epModePageAt(ws, lp));
    // Stays null for an empty name and for a cursor that fails to load; both fall back to the
    // mode's own cursor.
    HCURSOR c = nullptr;
    if (!name) c = LoadCursorA(nullptr, IDC_CROSS);
    else if (*name) c = LoadCursorA(GetModuleHandleA(nullptr), name);
    if (c) SetCursor(c);
    else wsSetModeCursor(ws);
}

void epPopupAt(HWND ws, LPARAM lp)
{
    // The casts keep the sign of points left of or above the client area: 0xFFF6 is -10, not
    // 65526.
    POINT p = {static_cast<int16_t>(LOWORD(lp)), static_cast<int16_t>(HIWORD(lp))};
    ClientToScreen(ws, &p);
    popReshapeMenu(GetAncestor(ws, GA_ROOT), MAKELPARAM(p.x, p.y));
}

// ---- Painting ----

void epDrawSelectedNodes(HWND ws, HDC given)
{
    EdPageDc dc(ws, given);
    if (!dc.get() || epNodeCount() <= 0) return;
    int32_t hx = 0, hy = 0;
    epHandleHalf(&hx, &hy);
    // With this mix a second drawing of the same marks restores the pixels. To erase them, call
    // again before the selection or the nodes change.
    const int oldMix = SetROP2(dc.get(), R2_NOTXORPEN);
    {
        Selected pen(dc.get(), CreatePen(PS_SOLID, 0, kEpSelectedColour));
        Selected brush(dc.get(), CreateSolidBrush(kEpSelectedColour));
        // An index listed twice would toggle its square twice and so leave it invisible.
        for (int i = 0; i < epSelectedCount(); ++i) {
            PagePoint q;
            if (epGetNode(epSelectedAt(i), &q)) squareAround(dc.get(), q, hx, hy);
        }
    }
    PageRect box;
    // The box and handles are skipped during a drag, so those already on screen have to be toggled
    // off before the drag flag is set.
    if (epGetSelBox(&box) && !epIsDragging()) {
        dcXorFrame(dc.get(), &box);
        Selected pen(dc.get(), CreatePen(PS_SOLID, 0, kEpHandleColour));
        Selected brush(dc.get(), CreateSolidBrush(kEpHandleColour));
        for (int k = 0; k < 4; ++k) {
            PageRect h;
            if (epGetSideHandle(k, &h)) sideArrow(dc.get(), h, k == 0 || k == 2);
        }
    }
    SetROP2(dc.get(), oldMix);
}

void epPaintNodes(HWND ws, HDC given)
{
    {
        // The inner block closes this DC before the next two calls work on the same given one.
        // Guards declared after dc are destroyed before it, so the pen is out of the DC in time.
        EdPageDc dc(ws, given);
        if (!dc.get()) return;
        int32_t hx = 0, hy = 0;
        epHandleHalf(&hx, &hy);
        const int oldMix = SetROP2(dc.get(), R2_COPYPEN);
        Selected pen(dc.get(), CreatePen(PS_SOLID, 0, kEpNodeColour));
        HGDIOBJ oldBrush = SelectObject(dc.get(), GetStockObject(NULL_BRUSH));
        for (const PagePoint& q : nodes()) squareAround(dc.get(), q, hx, hy);
        SelectObject(dc.get(), oldBrush);
        SetROP2(dc.get(), oldMix);
    }
    // Drawn after the plain squares, since its toggling mix works on the pixels already there.
    epDrawSelectedNodes(ws, given);
    epPaintRotateDial(ws, given);
}

void epPaintCurveNodes(HWND ws, HDC given)
{
    {
        EdPageDc dc(ws, given);
        if (!dc.get()) return;
        int32_t hx = 0, hy = 0;
        epHandleHalf(&hx, &hy);
        const int oldMix = SetROP2(dc.get(), R2_COPYPEN);
        const std::vector<PagePoint> v = nodes();
        const int n = static_cast<int>(v.size());
        HGDIOBJ oldBrush = SelectObject(dc.get(), GetStockObject(NULL_BRUSH));
        {
            Selected dotted(dc.get(), CreatePen(PS_DOT, 0, kEpControlColour));
            for (int i = 0; i + 3 < n; i += 3) {
                MoveToEx(dc.get(), v[i].x, v[i].y, nullptr);
                LineTo(dc.get(), v[i + 1].x, v[i + 1].y);
                MoveToEx(dc.get(), v[i + 2].x, v[i + 2].y, nullptr);
                LineTo(dc.get(), v[i + 3].x, v[i + 3].y);
            }
        }
        {
            Selected pen(dc.get(), CreatePen(PS_SOLID, 0, kEpControlColour));
            // When this guard ends, the null brush selected above returns, which leaves the
            // anchors below hollow.
            Selected brush(dc.get(), CreateSolidBrush(kEpControlColour));
            for (int i = 0; i + 3 < n; i += 3) {
                squareAround(dc.get(), v[i + 1], hx, hy);
                squareAround(dc.get(), v[i + 2], hx, hy);
            }
        }
        {
            Selected pen(dc.get(), CreatePen(PS_SOLID, 0, kEpNodeColour));
            for (int i = 0; i < n - 1; i += 3) squareAround(dc.get(), v[i], hx, hy);
            if (n > 0) squareAround(dc.get(), v[n - 1], hx, hy);
        }
        SelectObject(dc.get(), oldBrush);
        SetROP2(dc.get(), oldMix);
    }
    epDrawSelectedNodes(ws, given);
    epPaintRotateDial(ws, given);
}
