// Mode 30 on Pies and Arcs: state, procedure, cursor, press and drag, paint,
// Undo and the end that makes a whole one an Ellipse.
#include "editing/arcmode.h"
#include <cstdlib>
#include <cstring>
#include "editing/edghost.h"
#include "editing/edhandle.h"
#include "editing/edmake.h"
#include "editing/edstatus.h"
#include "editing/edtrack.h"
#include "editing/selcur.h"
#include "editing/shphandle.h"
#include "editing/udstep.h"
#include "foundation/map.h"
#include "foundation/outline.h"
#include "foundation/wnd.h"
#include "graphics/grshape.h"
#include "model/obdata.h"
#include "model/obdraw.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/shadow.h"
#include "workspace/tooltables.h"
#include "workspace/wsmode.h"
#include "workspace/wsobj.h"
#include "workspace/wsstate.h"
#include "workspace/wsview.h"

namespace {
const int16_t kRotateTool = 217;
// Header, name and the angles' 20 bytes make the saved part of a step.
const int32_t kSavedData = static_cast<int32_t>(sizeof(ArcData));

// The rectangle e is that of the unturned ellipse, and rotation is in tenths of a degree. h[0]
// belongs to the start angle and h[1] to the end angle; a drag uses the same indices as `which`.
struct ArcState {
    GmHandle obj = nullptr;
    PageRect e = {0, 0, 0, 0};
    int16_t rotation = 0;
    PagePoint h[2] = {{0, 0}, {0, 0}};
    bool full = false;
};
ArcState g;

bool readArc(GmHandle obj, ArcData* a, PageRect* e, int16_t* rotation)
{
    GmLock<ObjRec> r(obj);
    if (!r || (r->type != kObtPie && r->type != kObtArc)) return false;
    const unsigned char* p = obDataAt(r.get(), 0, sizeof *a);
    if (!p) return false;
    memcpy(a, p, sizeof *a);
    if (e && !arcGetEllipseRect(r.get(), e, nullptr)) return false;
    if (rotation) *rotation = r->rotation;
    return true;
}


// The area of the turned ellipse, with the shadow and the handles.
void invalidateEllipse(HWND ws)
{
    // Works from g.e and g.obj, so it has to run before g is cleared or reloaded. A rotation of
    // 900 becomes 90 degrees, about 1.571 radians, for the turn about the centre.
    PageRect area = g.e;
    rcRotateBoundAbout(&area, PagePoint{(g.e.left + g.e.right) / 2, (g.e.top + g.e.bottom) / 2},
                       g.rotation * 0.1 * kGeoPi / 180.0);
    bool shadow = false;
    {
        GmLock<ObjRec> r(g.obj);
        shadow = r && (r->flags & kObfShadow);
    }
    if (shadow) {
        int32_t dx = 0, dy = 0;
        shdGetOffset(&dx, &dy);
        PageRect moved = area;
        rcOffset(&moved, dx, dy);
        rcUnion(&area, &area, &moved);
    }
    wsSelectMapping(ws);
    rcAddHandleMargin(&area);
    wndInvalidatePage(ws, &area, 1);
}

// Stores the angles of the handles into the object; false when they are
// those it has.
bool storeAngles(int16_t start, int16_t end)
{
    GmLock<ObjRec> r(g.obj);
    unsigned char* p = r ? obDataAt(r.get(), 0, kSavedData) : nullptr;
    if (!p) return false;
    ArcData a;
    memcpy(&a, p, sizeof a);
    if (a.start == start && a.end == end) return false;
    a.start = start;
    a.end = end;
    memcpy(p, &a, sizeof a);
    return true;
}

GmHandle savedPart(GmHandle obj)
{
    GmLock<ObjRec> r(obj);
    if (!r || !obDataAt(r.get(), 0, kSavedData)) return nullptr;
    return gmFromBytes(r.get(), kObHeaderSize + r->nameLen + kSavedData);
}

// The scratch copy receives the new angles during tracking, so the object itself stays as it was
// until the drag has ended.
struct DragData {
    GmHandle scratch;
    int which;
    PagePoint fixed;   // the other handle
};

PagePoint handleFor(PagePoint p) { return arcOnEllipse(g.e, g.rotation, p); }

void feedback(HDC dc, PagePoint* pts, void* data)
{
    DragData& d = *static_cast<DragData*>(data);
    // With the same points a second call works out the same squares, and R2_NOTXORPEN then takes
    // them off the view again.
    const PagePoint moving = handleFor(pts[1]);
    PagePoint hs[2];
    hs[d.which] = moving;
    hs[1 - d.which] = d.fixed;
    if (d.scratch) {
        {
            GmLock<ObjRec> r(d.scratch);
            unsigned char* p = r ? obDataAt(r.get(), 0, kSavedData) : nullptr;
            if (p) {
                ArcData a;
                memcpy(&a, p, sizeof a);
                a.start = arcAngleOf(g.e, g.rotation, hs[0]);
                a.end = arcAngleOf(g.e, g.rotation, hs[1]);
                memcpy(p, &a, sizeof a);
            }
        }
        edDrawGhost(dc, d.scratch);
    }
    shpDrawSquares(dc, hs, 2, kShpHandleColour, false, R2_NOTXORPEN);
}

// The painted handles drawn once more, which takes them off the view.
void toggleHandles(HWND ws)
{
    EdPageDc dc(ws, nullptr);
    if (dc.get()) shpDrawSquares(dc.get(), g.h, 2, kShpHandleColour, false, R2_NOTXORPEN);
}

// Drags handle `which` from the press; true when the angles changed.
bool arcDrag(HWND ws, LPARAM lp, int which)
{
    DragData d = {shpScratchCopy(g.obj), which, g.h[1 - which]};
    // The painted squares come off first because feedback draws its own pair. When the drag brings
    // no move or no undo step, they are put back.
    toggleHandles(ws);
    PagePoint pts[2];
    const bool moved = edTrackPoint(ws, WM_LBUTTONDOWN, lp, false, 0, pts, feedback, &d, false,
                                    kRubberBandGrey, true);
    gmFree(d.scratch);
    if (!moved) {
        toggleHandles(ws);
        return false;
    }
    PagePoint hs[2] = {g.h[0], g.h[1]};
    hs[which] = handleFor(pts[1]);
    const int16_t start = arcAngleOf(g.e, g.rotation, hs[0]);
    const int16_t end = arcAngleOf(g.e, g.rotation, hs[1]);
    // The old extent is invalidated and the old bytes are saved before storeAngles and arcFitRect
    // change the object.
    shpInvalidate(ws, g.obj);
    GmHandle saved = savedPart(g.obj);
    if (!saved || !udRecord(ws, g.obj, saved, kUdPart, kUdPartAngles)) {
        toggleHandles(ws);
        return false;
    }
    // arcAngleOf gives 0 to 3599, so the end angle can't be 3600 after a drag and the object is no
    // longer whole.
    g.full = false;
    if (!storeAngles(start, end)) {
        // Nothing was stored, so the step just recorded has nothing to undo and is dropped.
        udDiscard(ws, true);
        invalidateEllipse(ws);
        return false;
    }
    g.h[0] = hs[0];
    g.h[1] = hs[1];
    arcFitRect(nullptr, g.obj);
    invalidateEllipse(ws);
    wsSetModified(ws);
    return true;
}

int hitHandle(PagePoint p) { return g.obj ? edHitPointHandles(g.h, 2, p) : -1; }

void onEntered()
{
    edStatusShowPrompt(kShpPromptDrag);
    tboxSelectTool(kShpEditToolCmd);
    tboxEnableTool(kRotateTool, false);
}

void setCursor(HWND ws, LPARAM lp)
{
    if (g.obj && (g.full || hitHandle(shpPageAt(ws, lp)) >= 0)) edCrossCursor();
    else SetCursor(wsModeCursor(wsGetMode(ws), wsGetSelType(ws)));
}

LRESULT onCommand(HWND ws, UINT msg, WPARAM wp, LPARAM lp)
{
    if (LOWORD(wp) != kUdCmdUndo) return wsCallBaseProc(ws, msg, wp, lp);
    // udUndo may hand back another record, so the old handle is kept for the case of a null
    // result, and the handles are loaded anew from the one that remains. The ellipse is
    // invalidated before and after, as its rectangle may differ.
    GmHandle obj = g.obj;
    if (!obj) return 0;
    invalidateEllipse(ws);
    GmHandle back = udUndo(ws, obj);
    if (!back) back = obj;
    if (wsHasObj(ws, back)) selSetCurrent(ws, back);
    arcLoadHandles(back);
    invalidateEllipse(ws);
    return 0;
}
}  // namespace

void arcLoadHandles(GmHandle obj)
{
    // The state is reset first and g.obj is set last, so an object that is null, of another type
    // or unreadable leaves no edit behind.
    g = ArcState();
    ArcData a;
    if (!obj || !readArc(obj, &a, &g.e, &g.rotation)) return;
    g.obj = obj;
    g.h[0] = arcHandleAt(g.e, g.rotation, a.start);
    g.h[1] = arcHandleAt(g.e, g.rotation, a.end);
    g.full = a.start == 0 && a.end == 3600;
}

GmHandle arcGetObject() { return g.obj; }

void arcGetHandles(PagePoint* h0, PagePoint* h1, bool* full)
{
    if (h0) *h0 = g.h[0];
    if (h1) *h1 = g.h[1];
    if (full) *full = g.full;
}

int arcEnterEdit(HWND ws, GmHandle obj)
{
    const int16_t type = obGetType(obj);
    if (type != kObtPie && type != kObtArc) return 0;
    arcLoadHandles(obj);
    if (!g.obj) return 0;
    selRedrawObj(ws, obj);
    if (wsEnterMode(ws, kArcMode, arcModeProc, 0, 0) == 0) {
        arcLoadHandles(nullptr);
        return 0;
    }
    invalidateEllipse(ws);
    return 1;
}

bool arcNewAndEdit(HWND ws, const PageRect* rect, int16_t kind)
{
    if (!rect) return false;
    const PagePoint pts[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
    GmHandle obj = edMakeObj(nullptr, kind, pts, 2);
    if (!obj) return false;
    wsAppendObj(ws, obj);
    selSetCurrent(ws, obj);
    shpInvalidate(ws, obj);
    udRecord(ws, obj, nullptr, kUdDrawn, 0);
    // The drawing mode hands the view over to the angles.
    if (wsGetMode(ws) != 0) wsExitMode(ws, false);
    // The result is not passed on: true means that an object was made, even when the mode did not
    // start.
    arcEnterEdit(ws, obj);
    return true;
}

void arcEndEdit(HWND ws, bool keepMode)
{
    // Kept in a local because clearing g loses the handle, which shpLeaveMode still needs. The
    // ellipse is invalidated while g.e is still filled.
    GmHandle obj = g.obj;
    if (obj) {
        invalidateEllipse(ws);
        if (arcToEllipse(obj)) wsSetModified(ws);
        shpInvalidate(ws, obj);
    }
    arcLoadHandles(nullptr);
    shpLeaveMode(ws, obj, keepMode);
}

LRESULT CALLBACK arcModeProc(HWND ws, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_COMMAND: return onCommand(ws, msg, wp, lp);
    case WM_MOUSEMOVE:
        setCursor(ws, lp);
        return wsCallBaseProc(ws, msg, wp, lp);
    case WM_LBUTTONDOWN:
        SetFocus(ws);
        arcLeftDown(ws, lp);
        return 0;
    case WM_LBUTTONDBLCLK: arcEndEdit(ws, false); return 0;
    case kWsMsgEndMode: arcEndEdit(ws, lp != 0); return 0;
    case kWsMsgModeEntered: onEntered(); return 0;
    default: return wsCallBaseProc(ws, msg, wp, lp);
    }
}

bool arcLeftDown(HWND ws, LPARAM lp)
{
    if (!g.obj) return false;
    const PagePoint p = shpPageAt(ws, lp);
    int which = hitHandle(p);
    if (!g.full && which < 0) return false;
    const int kind = wndTrackLeftClick(ws, lp);
    // Kind 2 ends the edit as WM_LBUTTONDBLCLK does, kind 1 changes nothing, and other values go
    // on to the drag.
    if (kind == 2) {
        arcEndEdit(ws, false);
        return false;
    }
    if (kind == 1) return false;
    if (g.full) {
        // A whole ellipse opens where the drag begins.
        toggleHandles(ws);
        // Both handles go to the press, projected onto the ellipse, and the end handle is then
        // dragged. On an unturned ellipse, a press at 900 and a release at 1800 store start 900
        // and end 1800. The toggles on either side move the painted squares along.
        g.h[0] = g.h[1] = handleFor(p);
        toggleHandles(ws);
        which = 1;
    }
    return arcDrag(ws, lp, which);
}

void arcPaint(HWND ws, HDC given)
{
    if (!g.obj) return;
    EdPageDc dc(ws, given);
    // Points, colour and pen mode have to match those in toggleHandles, or toggling would leave
    // marks instead of removing the squares.
    if (dc.get()) shpDrawSquares(dc.get(), g.h, 2, kShpHandleColour, false, R2_NOTXORPEN);
}

GmHandle arcUndoAngles(HWND ws, GmHandle current, const UndoStep* step)
{
    if (!step || !current) return current;
    // The size is checked in two stages: once the header is known to fit, nameLen can be read, and
    // from it comes the full length to check.
    const uint32_t have = gmSize(step->saved);
    GmLock<ObjRec> s(step->saved);
    if (!s || have < static_cast<uint32_t>(kObHeaderSize)) return current;
    const int32_t n = kObHeaderSize + s->nameLen + kSavedData;
    if (have < static_cast<uint32_t>(n)) return current;
    invalidateEllipse(ws);
    {
        GmLock<ObjRec> r(current);
        // Name and type data are copied as one block, so a different name length would put the
        // angles in the wrong place.
        if (!r || r->nameLen != s->nameLen || !obDataAt(r.get(), 0, kSavedData)) return current;
        unsigned char* d = reinterpret_cast<unsigned char*>(r.get());
        const unsigned char* b = reinterpret_cast<const unsigned char*>(s.get());
        // Everything but the length and the links.
        memcpy(d + 4, b + 4, offsetof(ObjRec, extra) - 4);
        memcpy(d + kObHeaderSize, b + kObHeaderSize, static_cast<size_t>(n - kObHeaderSize));
    }
    shpInvalidate(ws, current);
    wsSetModified(ws);
    return current;
}
