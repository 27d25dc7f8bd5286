// Mode 35 on Dimension Spans: state, procedure, cursor, press and drag, paint.
#include "editing/dimmode.h"
#include <cstring>
#include "editing/edhandle.h"
#include "editing/edstatus.h"
#include "editing/edtrack.h"
#include "editing/selcur.h"
#include "editing/shphandle.h"
#include "editing/udstep.h"
#include "foundation/map.h"
#include "graphics/grratspan.h"
#include "model/obdata.h"
#include "model/obdraw.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "workspace/tooltables.h"
#include "workspace/wsmode.h"
#include "workspace/wsobj.h"
#include "workspace/wsview.h"

namespace {
// Runs the editing of one Dimension Span in the page view. dimEnterEdit loads the handles into
// g_dim and enters the mode; dimModeProc sends a left press to dimLeftDown, which records an undo
// step, tracks the handle along its line and writes the span back. g_dim keeps the object together
// with handle offsets worked out from its data, so dimLoadHandles must run again after that data
// changes, as the drag and the undo command do. A null object there means no edit is running.
const int16_t kDimRotateTool = 217;

struct DimState {
    GmHandle obj = nullptr;
    PagePoint h[kDimHandles] = {};   // relative to the centre
};
DimState g_dim;

bool readSpan(GmHandle obj, DimSpanData* d)
{
    GmLock<ObjRec> r(obj);
    const unsigned char* p = r && r->type == kObtDimensionSpan ? obDataAt(r.get(), 0, sizeof *d) : nullptr;
    if (!p) return false;
    memcpy(d, p, sizeof *d);
    // With a count other than 2, d has been filled in but the span is refused, so callers must go
    // by the result.
    return d->count == 2;
}

bool writeSpan(GmHandle obj, const DimSpanData& d)
{
    GmLock<ObjRec> r(obj);
    unsigned char* p = r ? obDataAt(r.get(), 0, sizeof d) : nullptr;
    if (!p) return false;
    memcpy(p, &d, sizeof d);
    return true;
}

PagePoint centreOf(GmHandle obj)
{
    PagePoint c = {0, 0};
    obGetCenter(obj, &c);
    return c;
}


void invalidateRect(HWND ws, PageRect r)
{
    wsSelectMapping(ws);
    rcAddHandleMargin(&r);
    wndInvalidatePage(ws, &r, 1);
}

int dimHitHandle(HWND ws, LPARAM lp)
{
    if (!g_dim.obj) return -1;
    PagePoint pts[kDimHandles];
    dimGetHandles(pts);
    return edHitPointHandles(pts, kDimHandles, shpPageAt(ws, lp));
}

void dimOnEntered()
{
    edStatusShowPrompt(kShpPromptDrag);
    tboxSelectTool(kShpEditToolCmd);
    tboxEnableTool(kDimRotateTool, false);
}

LRESULT dimOnCommand(HWND ws, UINT msg, WPARAM wp, LPARAM lp)
{
    if (LOWORD(wp) != kUdCmdUndo) return wsCallBaseProc(ws, msg, wp, lp);
    GmHandle obj = g_dim.obj;
    if (!obj) return 0;
    shpInvalidate(ws, obj);
    GmHandle back = udUndo(ws, obj);
    if (!back) back = obj;
    if (wsHasObj(ws, back)) selSetCurrent(ws, back);
    // The undo may return another handle or other data, so the offsets are built again. If back is
    // not a readable span, the mode has no object from here on.
    dimLoadHandles(back);
    shpInvalidate(ws, back);
    return 0;
}
}  // namespace

void dimLoadHandles(GmHandle obj)
{
    // Reset first, so a null object or an unreadable span leaves the state empty; dimEndEdit
    // passes null for just this effect.
    g_dim = DimState();
    DimSpanData d;
    if (!obj || !readSpan(obj, &d)) return;
    g_dim.obj = obj;
    dimHandlesFor(d, g_dim.h);
}

GmHandle dimGetObject() { return g_dim.obj; }

void dimGetHandles(PagePoint out[kDimHandles])
{
    // The centre is read at each call and only offsets are stored, so the handles follow a moved
    // object without a reload: centre x 200 and offset -50 give 150.
    const PagePoint c = g_dim.obj ? centreOf(g_dim.obj) : PagePoint{0, 0};
    for (int i = 0; i < kDimHandles; ++i) out[i] = PagePoint{c.x + g_dim.h[i].x, c.y + g_dim.h[i].y};
}

int dimEnterEdit(HWND ws, GmHandle obj)
{
    dimLoadHandles(obj);
    if (!g_dim.obj) return 0;
    selRedrawObj(ws, obj);
    if (wsEnterMode(ws, kDimMode, dimModeProc, 0, 0) == 0) {
        dimLoadHandles(nullptr);
        return 0;
    }
    shpInvalidate(ws, obj);
    return 1;
}

void dimEndEdit(HWND ws, bool keepMode)
{
    // Taken before the state is cleared, because shpLeaveMode still needs the object.
    GmHandle obj = g_dim.obj;
    if (obj) shpInvalidate(ws, obj);
    dimLoadHandles(nullptr);
    shpLeaveMode(ws, obj, keepMode);
}

LRESULT CALLBACK dimModeProc(HWND ws, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_COMMAND: return dimOnCommand(ws, msg, wp, lp);
    case WM_MOUSEMOVE:
        if (dimHitHandle(ws, lp) >= 0) edCrossCursor();
        else SetCursor(wsModeCursor(wsGetMode(ws), wsGetSelType(ws)));
        return wsCallBaseProc(ws, msg, wp, lp);
    case WM_LBUTTONDOWN:
        SetFocus(ws);
        dimLeftDown(ws, lp);
        return 0;
    case WM_LBUTTONDBLCLK: dimEndEdit(ws, false); return 0;
    case kWsMsgEndMode: dimEndEdit(ws, lp != 0); return 0;
    case kWsMsgModeEntered: dimOnEntered(); return 0;
    default: return wsCallBaseProc(ws, msg, wp, lp);
    }
}

bool dimLeftDown(HWND ws, LPARAM lp)
{
    const int which = dimHitHandle(ws, lp);
    DimSpanData d;
    if (which < 0 || !readSpan(g_dim.obj, &d)) return false;
    if (!udRecord(ws, g_dim.obj, nullptr, kUdChange, 0)) return false;
    PageRect before;
    // The old rectangle is kept for repainting, since the changed span may no longer cover all of
    // it.
    obGetRect(g_dim.obj, &before);
    PagePoint pts[kDimHandles];
    dimGetHandles(pts);
    const PagePoint line[2] = {pts[which], pts[dimPartner(which)]};
    PagePoint at = pts[which];
    if (!edTrackAlongLine(ws, lp, line, &at, kRubberBandGrey)) {
        udDiscard(ws, true);
        return false;
    }
    const PagePoint c = centreOf(g_dim.obj);
    const DimSpanData old = d;
    dimApply(&d, which, PagePoint{at.x - c.x, at.y - c.y});
    // The comparison comes after rounding to whole distances, so a handle that moved without
    // changing any stored value also drops the step.
    if (memcmp(&old, &d, sizeof d) == 0) {
        udDiscard(ws, true);
        return false;
    }
    writeSpan(g_dim.obj, d);
    // dimCalcRect gets only the object, so the new data must be stored first. The handles are
    // loaded after it so that they match the span as it leaves it.
    dimCalcRect(nullptr, g_dim.obj);
    dimLoadHandles(g_dim.obj);
    invalidateRect(ws, before);
    shpInvalidate(ws, g_dim.obj);
    wsSetModified(ws);
    return true;
}

void dimPaint(HWND ws, HDC given)
{
    if (!g_dim.obj) return;
    EdPageDc dc(ws, given);
    if (!dc.get()) return;
    PagePoint pts[kDimHandles];
    dimGetHandles(pts);
    shpDrawSquares(dc.get(), pts, kDimHandles, kShpHandleColour, false, R2_COPYPEN);
}
