// The composite's centre mode.
#include "editing/cmpcenter.h"
#include <cmath>
#include <cstring>
#include "editing/edhandle.h"
#include "editing/edrotate.h"
#include "editing/edtrack.h"
#include "editing/selcur.h"
#include "editing/udstep.h"
#include "foundation/map.h"
#include "foundation/wnd.h"
#include "graphics/grgroup.h"
#include "model/obdata.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "workspace/tooltables.h"
#include "workspace/wsmode.h"
#include "workspace/wsobj.h"
#include "workspace/wsstate.h"
#include "workspace/wsview.h"

namespace {
const int16_t kModeMoving = 3;
const int16_t kEditTool = 401;
const int kCmdKeepsUndo = 216;
const COLORREF kFeedback = 0xC4C4C4;
const int32_t kHandlePoints = 10;

// One state serves the whole program, so the mode can run on only one composite at a time. Its
// handle is a working copy: the record gets it as an offset only through storeOffset.
CmpCenterState g_state = {};

// Centre and handle as the composite's record has them now.
void readPoints(CmpCenterState* s)
{
    // The record holds the handle relative to the object, not as a place on the page. A centre at
    // (1000, 2000) with offsets 300 and -100 puts the handle at (1300, 1900); when the setup can't
    // be read, the handle sits on the centre itself.
    obGetCenter(obGetAttached(s->composite), &s->centre);
    CmpData d;
    GmLock<ObjRec> r(s->composite);
    s->handle = s->centre;
    if (r && cmpReadData(r.get(), &d)) {
        s->handle.x += d.pivotX;
        s->handle.y += d.pivotY;
    }
}

// The rotation mode's centre figure: the handle as its pivot, the centre
// as its anchor.
RotCtl figureOf(const CmpCenterState& s, PagePoint handle)
{
    // The handle is a parameter of its own so that a running drag can draw it elsewhere while the
    // state keeps the old place.
    RotCtl c = {};
    c.anchor = s.centre;
    c.pivot = handle;
    c.radius = 2 * s.handleSize;
    c.handleRadius = s.handleSize;
    return c;
}

void invalidateFigure(HWND ws)
{
    // The reach equals the radius figureOf gives the figure: 10 points are 200 twips, so the area
    // extends 400 each way from the handle. The centre point is added because the figure is
    // anchored there and may lie far from the handle.
    const int32_t reach = 2 * g_state.handleSize;
    PageRect r = {g_state.handle.x - reach, g_state.handle.y - reach, g_state.handle.x + reach,
                  g_state.handle.y + reach};
    PageRect centre = {g_state.centre.x, g_state.centre.y, g_state.centre.x, g_state.centre.y};
    rcUnion(&r, &r, &centre);
    wsSelectMapping(ws);
    rcAddHandleMargin(&r);
    wndInvalidatePage(ws, &r, 1);
}

void cmpCentreFeedback(HDC dc, PagePoint* pts, void* data)
{
    // Only the distance dragged counts, so a handle gripped off its middle doesn't jump to the
    // mouse.
    const CmpCenterState& s = *static_cast<CmpCenterState*>(data);
    const PagePoint handle = {s.handle.x + pts[1].x - pts[0].x, s.handle.y + pts[1].y - pts[0].y};
    edDrawPivotFigure(dc, figureOf(s, handle));
}

// Stores handle less centre as the composite's centre offset and measures
// the composite again.
void storeOffset()
{
    {
        // The lock ends with this block, before cmpCalcRect works on the same record.
        GmLock<ObjRec> r(g_state.composite);
        if (!r) return;
        obDataSetI32(r.get(), offsetof(CmpData, pivotX), g_state.handle.x - g_state.centre.x);
        obDataSetI32(r.get(), offsetof(CmpData, pivotY), g_state.handle.y - g_state.centre.y);
    }
    cmpCalcRect(nullptr, g_state.composite);
}

// A byte copy of the whole record, links included, for the undo step; null when the record can't
// be locked.
GmHandle recordCopy(GmHandle h)
{
    GmLock<unsigned char> p(h);
    return p ? gmFromBytes(p.get(), static_cast<int32_t>(gmSize(h))) : nullptr;
}

// The composite may have left the page through a command the base
// procedure ran; the mode then ends without touching it.
bool stillThere(HWND ws)
{
    if (g_state.composite && wsHasObj(ws, g_state.composite)) return true;
    // With no composite, cmpDrawCenterFigure draws nothing and later calls here fail at once.
    g_state.composite = nullptr;
    wsNestMode(ws, kCmpModeCenter, nullptr, false);
    return false;
}

// A press within the handle's radius starts a drag, one outside it goes to the base procedure, and
// click kind 2 ends the mode. The end is posted, so this handler has returned before leave runs.
void press(HWND ws, LPARAM lp)
{
    if (!stillThere(ws)) return;
    if (GetFocus() != ws) SetFocus(ws);
    const int kind = wndTrackLeftClick(ws, lp);
    if (kind == 2) {
        PostMessageA(ws, kWsMsgEndMode, 0, 0);
        return;
    }
    if (kind != 0) return;
    wsSelectMapping(ws);
    PagePoint at;
    dcDevToPagePt(lp, &at);
    const double dist = std::hypot(static_cast<double>(at.x - g_state.handle.x),
                                   static_cast<double>(at.y - g_state.handle.y));
    if (dist > g_state.handleSize) {
        wsCallBaseProc(ws, WM_LBUTTONDOWN, MK_LBUTTON, lp);
        return;
    }
    // The figure is drawn by inversion, so this call erases the standing one before the drag draws
    // its own. A drag that goes nowhere must draw it once more, as below, or it stays erased.
    cmpDrawCenterFigure(ws, nullptr);
    wsSetModeWord(ws, kModeMoving);
    wsSetModeCursor(ws);
    PagePoint pts[2] = {};
    // The feedback works on a copy, and g_state.handle changes only once the drag has been
    // accepted.
    CmpCenterState shown = g_state;
    const bool moved = edTrackDrag(ws, WM_LBUTTONDOWN, lp, false, 0, pts, cmpCentreFeedback, &shown, false, kFeedback);
    wsSetModeWord(ws, kCmpModeCenter);
    wsSetModeCursor(ws);
    const PagePoint handle = {g_state.handle.x + pts[1].x - pts[0].x, g_state.handle.y + pts[1].y - pts[0].y};
    if (!moved || (handle.x == g_state.handle.x && handle.y == g_state.handle.y)) {
        cmpDrawCenterFigure(ws, nullptr);
        return;
    }
    // The copy must be taken before storeOffset writes the new offset, else Undo would bring back
    // the moved handle. The composite is redrawn on both sides of the change because its rectangle
    // may differ afterwards.
    udRecord(ws, g_state.composite, recordCopy(g_state.composite), kUdPart, kUdPartCmpCenter);
    selRedrawObj(ws, g_state.composite);
    g_state.handle = handle;
    storeOffset();
    selRedrawObj(ws, g_state.composite);
    invalidateFigure(ws);
    wsSetModified(ws);
}

// Undo within the mode: the saved record back, links kept as they are now.
bool undoDrag(HWND ws)
{
    if (!stillThere(ws)) return true;
    UndoStep s = {};
    // False hands Undo on to the base procedure: the step is of another kind or belongs to another
    // object.
    if (!wsGetUndoStep(ws, &s) || s.kind != kUdPart || s.arg != kUdPartCmpCenter || s.obj != g_state.composite)
        return false;
    GmHandle saved = udGetSaved(ws);
    // Equal sizes keep the copy below within the composite's record.
    if (gmSize(saved) == gmSize(g_state.composite)) {
        invalidateFigure(ws);
        selRedrawObj(ws, g_state.composite);
        GmLock<ObjRec> to(g_state.composite);
        GmLock<ObjRec> from(saved);
        if (to && from) {
            // The saved bytes hold the links of the moment of the drag. Those in force now are set
            // aside and put back, or the page list and the object tree could point to the wrong
            // records.
            ObjRec links = *to.get();
            memcpy(to.get(), from.get(), gmSize(saved));
            to->extra = links.extra;
            to->prev = links.prev;
            to->next = links.next;
            to->parent = links.parent;
            to->firstChild = links.firstChild;
            to->nextSibling = links.nextSibling;
            to->attached = links.attached;
        }
    }
    udDiscard(ws, true);
    // The record has changed beneath the state, so centre and handle are read again before the
    // figure is redrawn.
    readPoints(&g_state);
    selRedrawObj(ws, g_state.composite);
    invalidateFigure(ws);
    wsSetModified(ws);
    return true;
}

// Ends the mode with the handle's last place stored. The undo step goes too, since only this mode
// can put it back.
void leave(HWND ws)
{
    if (!stillThere(ws)) return;
    storeOffset();
    udClear(ws);
    selRedrawObj(ws, g_state.composite);
    invalidateFigure(ws);
    wsNestMode(ws, kCmpModeCenter, nullptr, false);
}
}  // namespace

bool cmpCenterMode(HWND ws, GmHandle composite)
{
    if (obGetType(composite) != kObtComposite || !obGetAttached(composite)) return false;
    // Entering twice would overwrite the state of the running mode.
    if (wsGetMode(ws) == kCmpModeCenter) return false;
    g_state = CmpCenterState{};
    g_state.composite = composite;
    readPoints(&g_state);
    g_state.handleSize = unPointsToTwips(kHandlePoints);
    // Leaving the mode clears the step anyway; the only step Undo may
    // find within the mode is then a handle drag's.
    udClear(ws);
    // Nested only after the state is filled, because the mode's procedure works from it.
    wsNestMode(ws, kCmpModeCenter, cmpCenterModeProc, true);
    invalidateFigure(ws);
    return true;
}

LRESULT CALLBACK cmpCenterModeProc(HWND ws, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case kWsMsgModeEntered: tboxSelectTool(kEditTool); return 0;
    case WM_LBUTTONDOWN: press(ws, lp); return 0;
    case WM_LBUTTONDBLCLK:
    case kWsMsgEndMode: leave(ws); return 0;
    case WM_COMMAND:
        if (LOWORD(wp) == kUdCmdUndo) {
            if (undoDrag(ws)) return 0;
        } else if (LOWORD(wp) != kCmdKeepsUndo) {
            // Another command may change the composite, and a later Undo would then overwrite that
            // change with the older saved record.
            udClear(ws);
        }
        return wsCallBaseProc(ws, msg, wp, lp);
    default: return wsCallBaseProc(ws, msg, wp, lp);
    }
}

// This is the live state, not a snapshot: it changes with the next drag, undo or entry.
const CmpCenterState& cmpGetCenterState() { return g_state; }

void cmpDrawCenterFigure(HWND ws, HDC dc)
{
    if (!g_state.composite) return;
    edDrawPivotMarker(ws, dc, figureOf(g_state, g_state.handle));
}
