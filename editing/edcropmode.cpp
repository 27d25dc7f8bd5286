// The crop mode of the page view: entering and leaving it, its window
// procedure, the region's outline and cursors, dragging the region and
// cropping the object to it.
#include "editing/edcrop.h"
#include "editing/edhandle.h"
#include "editing/edtrack.h"
#include "editing/selcur.h"
#include "editing/udstep.h"
#include "graphics/bmpcrop.h"
#include "foundation/map.h"
#include "foundation/msg.h"
#include "foundation/wnd.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtypes.h"
#include "workspace/tooltables.h"
#include "workspace/wsmode.h"
#include "workspace/wsobj.h"
#include "workspace/wsrelink.h"
#include "workspace/wsview.h"
#include <algorithm>

namespace {
const int kCropModeTextLocked = 889;
const int kEdgePixels = 2;

// The one object in crop mode.
GmHandle g_obj = nullptr;

// The object in crop mode while it is still on the page. A command that
// replaced or removed it meanwhile leaves none, so that a freed handle is
// never cropped.
GmHandle liveObj(HWND ws) { return g_obj && wsHasObj(ws, g_obj) ? g_obj : nullptr; }

// The edge tolerance in page units, on the view's mapping.
int16_t edgeTolerance(HWND ws)
{
    wsSelectMapping(ws);
    return static_cast<int16_t>(dcDevToPageCX(kEdgePixels));
}

HCURSOR cropModeProgramCursor(const char* name)
{
    HCURSOR c = LoadCursorA(GetModuleHandleA(nullptr), name);
    return c ? c : LoadCursor(nullptr, IDC_CROSS);
}

void invalidateArea(HWND ws, const PageRect& area)
{
    PageRect r = area;
    wsSelectMapping(ws);
    rcAddHandleMargin(&r);
    wndInvalidatePage(ws, &r, 1);
}

void normalise(PageRect* r)
{
    if (r->left > r->right) std::swap(r->left, r->right);
    if (r->top > r->bottom) std::swap(r->top, r->bottom);
}

// A press with a region: on an edge that edge is dragged; inside, the
// object is cropped and the mode left. False when the press was neither.
bool pressOnRegion(HWND ws, LPARAM lp)
{
    PageRect region;
    if (!wsGetCropRegion(ws, &region, nullptr)) return false;
    const int16_t tol = edgeTolerance(ws);
    PagePoint p;
    dcDevToPagePt(lp, &p);
    if (rcHitEdge(&region, p, tol) != kEdEdgeNone) {
        PageRect moved = region;
        if (edTrackEdge(ws, lp, tol, &moved, false)) {
            normalise(&moved);
            wsSetCropRect(ws, &moved);
            PageRect both;
            rcUnion(&both, &region, &moved);
            invalidateArea(ws, both);
        }
        return true;
    }
    if (rcContainsPt(&region, p)) {
        cropApply(ws);
        PostMessageA(ws, kWsMsgEndMode, 0, 0);
        return true;
    }
    return false;
}

void onLeftDown(HWND ws, LPARAM lp)
{
    if (GetFocus() != ws) SetFocus(ws);
    if (pressOnRegion(ws, lp)) return;
    switch (wndTrackLeftClick(ws, lp)) {
    case 0: cropTrackRegion(ws, lp); break;
    case 2: PostMessageA(ws, kWsMsgEndMode, 0, 0); break;
    default: break;
    }
}
}  // namespace

GmHandle cropGetObject() { return g_obj; }

void cropEnterMode(HWND ws, GmHandle obj, int16_t shape)
{
    if (!obj || obGetType(obj) != kObtBitmap) return;
    if (obIsLocked(obj)) {
        msgWarningId(ws, kCropModeTextLocked);
        return;
    }
    // Only from the selection mode, which also keeps a second entry out.
    if (wsGetMode(ws) != kSelMode) return;
    g_obj = obj;
    wsSetCropShape(ws, shape);
    wsClearCropRect(ws);
    wsNestMode(ws, kCropMode, cropModeProc, true);
}

LRESULT CALLBACK cropModeProc(HWND ws, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case kWsMsgEndMode:
    case WM_RBUTTONUP: cropLeaveMode(ws); return 0;
    case kWsMsgModeEntered: tboxSelectTool(0); return 0;
    case WM_MOUSEMOVE: cropSetCursor(ws, lp); return wsCallBaseProc(ws, msg, wp, lp);
    case WM_LBUTTONDOWN: onLeftDown(ws, lp); return 0;
    default: return wsCallBaseProc(ws, msg, wp, lp);
    }
}

void cropLeaveMode(HWND ws)
{
    GmHandle obj = liveObj(ws);
    PageRect area = {};
    if (obj) obGetRect(obj, &area);
    PageRect region;
    // An edge may have been dragged off the object: its outline goes too.
    if (wsGetCropRegion(ws, &region, nullptr)) rcUnion(&area, &area, &region);
    invalidateArea(ws, area);
    wsNestMode(ws, kCropMode, nullptr, false);
    if (obj) selSetCurrent(ws, obj);
    g_obj = nullptr;
    wsClearCropRect(ws);
}

void cropDrawOutline(HWND ws, HDC given)
{
    PageRect r;
    int16_t shape = 0;
    if (!wsGetCropRegion(ws, &r, &shape) || (shape != kCropRect && shape != kCropEllipse)) return;
    EdPageDc dc(ws, given);
    if (!dc.get()) return;
    HPEN pen = CreatePen(PS_DOT, 1, RGB(255, 0, 0));
    HGDIOBJ oldPen = SelectObject(dc.get(), pen);
    HGDIOBJ oldBrush = SelectObject(dc.get(), GetStockObject(NULL_BRUSH));
    const int oldRop = SetROP2(dc.get(), R2_NOTXORPEN);
    // The gaps of the dots stay untouched, so that a second drawing erases.
    const int oldBk = SetBkMode(dc.get(), TRANSPARENT);
    if (shape == kCropRect)
        Rectangle(dc.get(), r.left, r.top, r.right, r.bottom);
    else
        Ellipse(dc.get(), r.left, r.top, r.right, r.bottom);
    SetBkMode(dc.get(), oldBk);
    SetROP2(dc.get(), oldRop);
    SelectObject(dc.get(), oldBrush);
    SelectObject(dc.get(), oldPen);
    DeleteObject(pen);
}

HCURSOR cropCursorAt(HWND ws, PagePoint p)
{
    PageRect region;
    if (wsGetCropRegion(ws, &region, nullptr)) {
        switch (rcHitEdge(&region, p, edgeTolerance(ws))) {
        case kEdEdgeLeft:
        case kEdEdgeRight: return LoadCursor(nullptr, IDC_SIZEWE);
        case kEdEdgeTop:
        case kEdEdgeBottom: return LoadCursor(nullptr, IDC_SIZENS);
        default: break;
        }
        if (rcContainsPt(&region, p)) return cropModeProgramCursor("cut");
    }
    return cropModeProgramCursor("crop");
}

void cropSetCursor(HWND ws, LPARAM lp)
{
    wsSelectMapping(ws);
    PagePoint p;
    dcDevToPagePt(lp, &p);
    HCURSOR c = cropCursorAt(ws, p);
    SetClassLongA(ws, GCL_HCURSOR, reinterpret_cast<LONG>(c));
    SetCursor(c);
}

bool cropTrackRegion(HWND ws, LPARAM lp)
{
    cropDrawOutline(ws, nullptr);
    wsClearCropRect(ws);
    PageRect unused;
    int16_t shape = 0;
    wsGetCropRegion(ws, &unused, &shape);
    PagePoint pts[2] = {};
    if (!edTrackDrag(ws, WM_LBUTTONDOWN, lp, false, 0, pts, shape == kCropEllipse ? edFbEllipse : edFbRect,
                     nullptr, false, kRubberBandGrey))
        return false;
    PageRect dragged, obj = {}, cut;
    rcFromTwoPts(pts[0], pts[1], &dragged);
    if (GmHandle o = liveObj(ws)) obGetRect(o, &obj);
    if (rcIntersect(&cut, &dragged, &obj)) wsSetCropRect(ws, &cut);
    cropDrawOutline(ws, nullptr);
    return true;
}

void cropApply(HWND ws)
{
    PageRect region;
    int16_t shape = 0;
    GmHandle obj = liveObj(ws);
    if (!obj || !wsGetCropRegion(ws, &region, &shape)) return;
    PageRect area;
    obGetRect(obj, &area);
    invalidateArea(ws, area);
    udRecordDelete(ws, obj);
    GmHandle out = shape == kCropEllipse ? bmpCropToEllipse(obj, &region, false) : bmpCropToRect(obj, &region);
    if (out && out != obj) {
        wsRelinkObj(ws, out);
        g_obj = out;
        selSetCurrentEx(ws, out, true);
    }
    wsSetModified(ws);
}
