// Nested mode 23 on Cubes: state, procedure, cursor, press and drag, paint
// and Undo.
#include "editing/cubemode.h"
#include "editing/edghost.h"
#include "editing/edhandle.h"
#include "editing/edstatus.h"
#include "editing/edtrack.h"
#include "editing/selcur.h"
#include "editing/selmode.h"
#include "editing/shphandle.h"
#include "editing/udstep.h"
#include "foundation/map.h"
#include "model/obdraw.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "workspace/tooltables.h"
#include "workspace/wsmode.h"
#include "workspace/wsobj.h"
#include "workspace/wsstate.h"
#include "workspace/wsview.h"

namespace {
// Runs the editing of one Cube in the page view, from entry to undo. cubeEnterEdit stores the
// object in g_cube and nests cubeModeProc, which handles the mouse and the undo command and passes
// other messages to the base procedure. A press on the handle goes to cubePress, which records an
// undo step, and on to cubeDrag, which shows ghosts from a scratch copy and writes the real object
// once, at the end. A non-null g_cube.obj is what marks an edit as running, so a second entry is
// refused until cubeEndEdit clears it.
struct CubeState {
    GmHandle obj = nullptr;
};
CubeState g_cube;

PagePoint handle()
{
    PagePoint pts[kCubeHandlePoints];
    PagePoint c = {0, 0};
    if (!g_cube.obj || !cubeGetPoints(g_cube.obj, pts)) return c;
    obGetCenter(g_cube.obj, &c);
    return PagePoint{c.x + pts[0].x, c.y + pts[0].y};
}

bool onHandle(PagePoint p)
{
    if (!g_cube.obj) return false;
    const PagePoint h = handle();
    return edHitPointHandles(&h, 1, p) == 0;
}

bool onObject(PagePoint p)
{
    PageRect r;
    obGetRect(g_cube.obj, &r);
    return g_cube.obj && rcContainsPt(&r, p);
}

void invalidate(HWND ws, GmHandle obj)
{
    shpInvalidate(ws, obj);
    selRedrawObj(ws, obj);
}

struct CubeDragData {
    GmHandle scratch;
    PagePoint start[kCubeHandlePoints];
    // The tracked points are page positions while start holds offsets, so this centre is
    // subtracted before cubeMoveFront is called.
    PagePoint centre;
    bool right;
};

void cubeFeedback(HDC dc, PagePoint* pts, void* data)
{
    CubeDragData& d = *static_cast<CubeDragData*>(data);
    PagePoint moved[kCubeHandlePoints];
    // Each call works from d.start, not from the last ghost, so rounding does not add up over a
    // long drag.
    cubeMoveFront(d.start, PagePoint{pts[1].x - d.centre.x, pts[1].y - d.centre.y}, d.right, moved);
    // The scratch copy keeps the centre the drag began with.
    {
        GmLock<ObjRec> r(d.scratch);
        if (!r) return;
        r->cx = d.centre.x;
        r->cy = d.centre.y;
    }
    if (cubeSetPoints(d.scratch, moved)) edDrawGhost(dc, d.scratch);
}

bool cubeDrag(HWND ws, UINT msg, LPARAM lp)
{
    CubeDragData d = {shpScratchCopy(g_cube.obj), {}, {0, 0}, msg == WM_RBUTTONDOWN};
    // The scratch copy may already exist when the points can't be read, so this exit frees it too;
    // the normal path does so right after tracking.
    if (!d.scratch || !cubeGetPoints(g_cube.obj, d.start)) {
        gmFree(d.scratch);
        return false;
    }
    obGetCenter(g_cube.obj, &d.centre);
    PagePoint pts[2];
    const bool moved = edTrackPoint(ws, msg, lp, false, 0, pts, cubeFeedback, &d, false, kRubberBandGrey, true);
    gmFree(d.scratch);
    if (!moved) return false;
    PagePoint out[kCubeHandlePoints];
    cubeMoveFront(d.start, PagePoint{pts[1].x - d.centre.x, pts[1].y - d.centre.y}, d.right, out);
    bool same = true;
    for (int i = 0; i < kCubeHandlePoints; ++i) same = same && out[i].x == d.start[i].x && out[i].y == d.start[i].y;
    // A drag that ends where it began counts as no change, which lets cubePress drop the step it
    // recorded beforehand.
    if (same) return false;
    return cubeSetPoints(g_cube.obj, out);
}

void cubeOnEntered()
{
    edStatusShowPrompt(kShpPromptDrag);
    tboxSelectTool(kShpEditToolCmd);
}

LRESULT cubeOnCommand(HWND ws, UINT msg, WPARAM wp, LPARAM lp)
{
    if (LOWORD(wp) != kUdCmdUndo) return wsCallBaseProc(ws, msg, wp, lp);
    GmHandle obj = g_cube.obj;
    if (!obj) return 0;
    invalidate(ws, obj);
    GmHandle back = udUndo(ws, obj);
    // When udUndo returns null the old handle stays the edited object, so the mode does not lose
    // its object here.
    if (!back) back = obj;
    if (wsHasObj(ws, back)) selSetCurrent(ws, back);
    g_cube.obj = back;
    invalidate(ws, back);
    return 0;
}

void cubeSetCursor(HWND ws, LPARAM lp)
{
    const PagePoint p = shpPageAt(ws, lp);
    if (onHandle(p)) edCrossCursor();
    else if (onObject(p)) SetCursor(edMoveCursor());
    else SetCursor(wsModeCursor(wsGetMode(ws), wsGetSelType(ws)));
}
}  // namespace

int cubeEnterEdit(HWND ws, GmHandle obj)
{
    PagePoint pts[kCubeHandlePoints];
    if (!obj || !cubeGetPoints(obj, pts) || g_cube.obj) return 0;
    // Set before nesting, so a message that reaches cubeModeProc during the switch already finds
    // the object; a failed switch clears it again.
    g_cube.obj = obj;
    if (wsNestMode(ws, kCubeModeLeft, cubeModeProc, true) == 0) {
        g_cube = CubeState();
        return 0;
    }
    invalidate(ws, obj);
    return 1;
}

void cubeEndEdit(HWND ws)
{
    if (!g_cube.obj) return;
    invalidate(ws, g_cube.obj);
    // Cleared before the mode is left, so an end message arriving during the change would stop at
    // the first test.
    g_cube = CubeState();
    wsNestMode(ws, 0, nullptr, false);
}

GmHandle cubeGetObject() { return g_cube.obj; }

LRESULT CALLBACK cubeModeProc(HWND ws, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_COMMAND: return cubeOnCommand(ws, msg, wp, lp);
    case WM_MOUSEMOVE:
        cubeSetCursor(ws, lp);
        return wsCallBaseProc(ws, msg, wp, lp);
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        SetFocus(ws);
        cubePress(ws, msg, lp);
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: return 0;
    case WM_LBUTTONDBLCLK:
    case kWsMsgEndMode: cubeEndEdit(ws); return 0;
    case kWsMsgModeEntered: cubeOnEntered(); return 0;
    default: return wsCallBaseProc(ws, msg, wp, lp);
    }
}

bool cubePress(HWND ws, UINT msg, LPARAM lp)
{
    if (!g_cube.obj) return false;
    wsSetModeWord(ws, msg == WM_RBUTTONDOWN ? kCubeModeRight : kCubeModeLeft);
    const PagePoint p = shpPageAt(ws, lp);
    if (!onHandle(p)) {
        if (msg == WM_LBUTTONDOWN && onObject(p)) selMoveDrag(ws, g_cube.obj, lp);
        return false;
    }
    // The step has to hold the points as they were, so it is recorded before the drag, and without
    // a step there is no drag.
    if (!udRecord(ws, g_cube.obj, g_cube.obj, kUdShapeEdit, 0)) return false;
    invalidate(ws, g_cube.obj);
    if (!cubeDrag(ws, msg, lp)) {
        udDiscard(ws, true);
        return false;
    }
    invalidate(ws, g_cube.obj);
    wsSetModified(ws);
    return true;
}

void cubePaint(HWND ws, HDC given)
{
    if (!g_cube.obj) return;
    EdPageDc dc(ws, given);
    if (!dc.get()) return;
    const PagePoint h = handle();
    // R2_NOTXORPEN undoes itself: drawing the same square twice in one place brings back what was
    // under it.
    shpDrawSquares(dc.get(), &h, 1, kShpHandleColour, false, R2_NOTXORPEN);
    edDrawHandles(ws, dc.get(), g_cube.obj);
}

// Restores in place, so the handle returned is the one passed in on each path. The area is
// invalidated before the restore for the old outline and after it for the new one.
GmHandle cubeUndoEdit(HWND ws, GmHandle current, const UndoStep* step)
{
    if (!step || !current || obGetType(current) != kObtCube) return current;
    wsSelectMapping(ws);
    obInvalidate(ws, current);
    if (!shpRestoreRecord(current, step->saved)) return current;
    invalidate(ws, current);
    wsSetModified(ws);
    return current;
}
