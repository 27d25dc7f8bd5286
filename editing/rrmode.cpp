// Mode 31 on Round Rects, and the corner handles that field and table
// frames borrow: state, procedure, cursor, press and drag, Undo, paint.
#include "editing/rrmode.h"
#include <cstddef>
#include <cstring>
#include "editing/edghost.h"
#include "editing/edhandle.h"
#include "editing/edstatus.h"
#include "editing/edtrack.h"
#include "editing/selcur.h"
#include "editing/shphandle.h"
#include "editing/udstep.h"
#include "foundation/map.h"
#include "graphics/grshape.h"
#include "model/obdata.h"
#include "model/obdraw.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "model/obmake.h"
#include "workspace/tooltables.h"
#include "workspace/wsmode.h"
#include "workspace/wsobj.h"
#include "workspace/wsstate.h"
#include "workspace/wsview.h"

namespace {
const int16_t kRrRotateTool = 217;

// The one corner edit in progress. w, h and rotation are copies taken by rrLoadHandles, so a shape
// that changes by other means must be loaded again before its next drag. The state refers to obj
// without owning it: a reset forgets the shape and does not free it.
struct RrState {
    GmHandle obj = nullptr;
    HWND stepView = nullptr;   // where a step on a temporary shape was recorded
    int32_t w = 0, h = 0;
    int16_t rotation = 0;
    RrHandles hs = {};
};
RrState g_rr;

// Copies the type data out under the lock, so callers work on d without holding the object. False
// for another type or when the data is not there; d and rotation are then left untouched.
bool rrReadData(GmHandle obj, RoundRectData* d, int16_t* rotation)
{
    GmLock<ObjRec> r(obj);
    const unsigned char* p = r && r->type == kObtRoundRect ? obDataAt(r.get(), 0, sizeof *d) : nullptr;
    if (!p) return false;
    memcpy(d, p, sizeof *d);
    if (rotation) *rotation = r->rotation;
    return true;
}

bool rrWriteCorner(GmHandle obj, int32_t cw, int32_t ch)
{
    GmLock<ObjRec> r(obj);
    // Both sizes are written as one run of 8 bytes, which relies on cornerHeight following
    // cornerWidth directly in RoundRectData.
    unsigned char* p = r ? obDataAt(r.get(), offsetof(RoundRectData, cornerWidth), 8) : nullptr;
    if (!p) return false;
    memcpy(p, &cw, 4);
    memcpy(p + 4, &ch, 4);
    return true;
}

PagePoint rrCentreOf(GmHandle obj)
{
    PagePoint c = {0, 0};
    obGetCenter(obj, &c);
    return c;
}

PagePoint rrPlus(PagePoint a, PagePoint b) { return PagePoint{a.x + b.x, a.y + b.y}; }

// The handle under the page point: 0 H0, 1 H1, -1 none.
int rrHitHandle(PagePoint p)
{
    if (!g_rr.obj) return -1;
    // The handles are kept relative to the centre, and the centre is read from the object at each
    // test; rrPaint does the same, so the squares drawn and the spots that react agree.
    const PagePoint c = rrCentreOf(g_rr.obj);
    const PagePoint pts[2] = {rrPlus(c, g_rr.hs.h0), rrPlus(c, g_rr.hs.h1)};
    return edHitPointHandles(pts, 2, p);
}

// A step on a temporary shape goes with the shape.
void dropTempStep()
{
    if (!g_rr.obj || !g_rr.stepView) return;
    {
        // The inner block lets go of the lock before the undo step is looked up and discarded.
        GmLock<ObjRec> r(g_rr.obj);
        if (!r || !(r->flags & kObfTemporary)) return;
    }
    UndoStep s = {};
    // Another step may have replaced the recorded one in the meantime, so it is dropped only if it
    // is still the corner step of this very shape.
    if (wsGetUndoStep(g_rr.stepView, &s) && s.obj == g_rr.obj && s.kind == kUdPart && s.arg == kUdPartCorner)
        udDiscard(g_rr.stepView, true);
}


// What the tracking callback needs for one drag. hs and centre are as they were at the press;
// scratch is a copy of the shape that carries the trial corner.
struct RrDragData {
    GmHandle scratch;
    RrHandles hs;
    int which;
    PagePoint centre;
};

// The corner a pointer position asks for.
void cornerAt(const RrDragData& d, PagePoint page, RrHandles* hs, int32_t* cw, int32_t* ch)
{
    *hs = d.hs;
    const PagePoint p = {page.x - d.centre.x, page.y - d.centre.y};
    // Each pointer position is applied to the handles of the press, not to those of the previous
    // move, so the result depends on the present pointer alone and rounding does not add up.
    rrMoveHandle(hs, d.which, p, g_rr.w, g_rr.h, g_rr.rotation);
    rrCornerOf(*hs, g_rr.rotation, cw, ch);
}

// Called by edTrackPoint with the pointer in pts[1]. The trial corner goes into the scratch copy,
// so the real object stays unchanged until the drag has ended. Without a scratch copy the drag
// still works, just with no ghost.
void rrFeedback(HDC dc, PagePoint* pts, void* data)
{
    RrDragData& d = *static_cast<RrDragData*>(data);
    RrHandles hs;
    int32_t cw = 0, ch = 0;
    cornerAt(d, pts[1], &hs, &cw, &ch);
    if (!d.scratch || !rrWriteCorner(d.scratch, cw, ch)) return;
    edDrawGhost(dc, d.scratch);
}

// Drags handle `which`; true when the corner changed.
bool rrDrag(HWND ws, LPARAM lp, int which)
{
    RoundRectData before;
    if (!rrReadData(g_rr.obj, &before, nullptr)) return false;
    RrDragData d = {shpScratchCopy(g_rr.obj), g_rr.hs, which, rrCentreOf(g_rr.obj)};
    PagePoint pts[2];
    const bool moved = edTrackPoint(ws, WM_LBUTTONDOWN, lp, false, 0, pts, rrFeedback, &d, false,
                                    kRubberBandGrey, true);
    // Freed before either outcome; cornerAt below reads the other members of d and never the
    // scratch copy.
    gmFree(d.scratch);
    if (!moved) return false;
    RrHandles hs;
    int32_t cw = 0, ch = 0;
    cornerAt(d, pts[1], &hs, &cw, &ch);
    // A drag that ends on the old size counts as no change, which lets rrLeftDown discard its undo
    // step.
    if (cw == before.cornerWidth && ch == before.cornerHeight) return false;
    if (!rrWriteCorner(g_rr.obj, cw, ch)) return false;
    // Stored only after the write has succeeded, so the handles keep matching the object's data.
    g_rr.hs = hs;
    return true;
}

void rrOnEntered(HWND)
{
    edStatusShowPrompt(kShpPromptDrag);
    tboxSelectTool(kShpEditToolCmd);
    // Rotation is shut off for the time of the corner edit; updateEditTools in the selection code
    // sets this tool again at the next change of the current object.
    tboxEnableTool(kRrRotateTool, false);
}
}  // namespace

GmHandle rrMakeTemp(const PageRect* rect, int32_t cornerWidth, int32_t cornerHeight, const int32_t colours[3])
{
    if (!rect || !colours) return nullptr;
    const int32_t length = kObHeaderSize + static_cast<int32_t>(sizeof(RoundRectData));
    GmHandle h = gmNewCounted(length);
    if (!h) return nullptr;
    obInitPlainHdr(h, kObtRoundRect);
    GmLock<ObjRec> r(h);
    r->length = length;
    r->xScale = kObScaleOne;
    r->yScale = kObScaleOne;
    r->fillKind = kFillNone;
    r->lineColor = colours[0];
    r->fillColor = colours[1];
    r->backColor = colours[2];
    // A working shape of the corner edit, none of the user's objects.
    r->flags |= kObfTemporary;
    // The rectangle has to go in first: the type data built next takes its width and height from
    // the record.
    obSetRectLocked(r.get(), rect);
    const RoundRectData d = {r->width, r->height, cornerWidth, cornerHeight};
    unsigned char* p = obDataAt(r.get(), 0, sizeof d);
    if (p) memcpy(p, &d, sizeof d);
    return h;
}

void rrLoadHandles(GmHandle obj)
{
    if (obj != g_rr.obj) {
        // Must run before the reset, since it needs the old shape and the view its step was
        // recorded in. Loading the same shape again skips both and so keeps stepView.
        dropTempStep();
        g_rr = RrState();
    }
    RoundRectData d;
    int16_t rotation = 0;
    if (!obj || !rrReadData(obj, &d, &rotation)) {
        g_rr = RrState();
        // A shape without readable Round Rect data is still remembered, with all handles at zero;
        // rrLeftDown refuses a press on it because its own rrReadData fails too.
        g_rr.obj = obj;
        return;
    }
    g_rr.obj = obj;
    g_rr.w = d.width;
    g_rr.h = d.height;
    g_rr.rotation = rotation;
    g_rr.hs = rrHandlesFor(d.width, d.height, d.cornerWidth, d.cornerHeight, rotation);
}

GmHandle rrGetObject() { return g_rr.obj; }
const RrHandles& rrGetHandles() { return g_rr.hs; }

int rrEnterEdit(HWND ws, GmHandle obj)
{
    if (!obj || obGetType(obj) != kObtRoundRect) return 0;
    // Loaded before the mode is entered, so the handles exist as soon as messages reach
    // rrModeProc; a refused mode clears them again.
    rrLoadHandles(obj);
    selRedrawObj(ws, obj);
    if (wsEnterMode(ws, kRrMode, rrModeProc, 0, 0) == 0) {
        rrLoadHandles(nullptr);
        return 0;
    }
    return 1;
}

void rrEndEdit(HWND ws, bool keepMode)
{
    // Kept in a local because rrLoadHandles(nullptr) empties the state, while shpLeaveMode still
    // needs the shape.
    GmHandle obj = g_rr.obj;
    if (obj) shpInvalidate(ws, obj);
    rrLoadHandles(nullptr);
    shpLeaveMode(ws, obj, keepMode);
}

LRESULT CALLBACK rrModeProc(HWND ws, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_COMMAND: return rrCommand(ws, msg, wp, lp);
    case WM_MOUSEMOVE:
        rrCursor(ws, lp);
        // The base procedure gets the move as well, after the cursor has been set.
        return wsCallBaseProc(ws, msg, wp, lp);
    case WM_LBUTTONDOWN:
        SetFocus(ws);
        rrLeftDown(ws, wp, lp);
        return 0;
    case WM_LBUTTONDBLCLK: rrEndEdit(ws, false); return 0;
    // lp carries the keepMode choice of whoever ends the mode; a double click passes false.
    case kWsMsgEndMode: rrEndEdit(ws, lp != 0); return 0;
    case kWsMsgModeEntered: rrOnEntered(ws); return 0;
    default: return wsCallBaseProc(ws, msg, wp, lp);
    }
}

bool rrCursor(HWND ws, LPARAM lp)
{
    if (rrHitHandle(shpPageAt(ws, lp)) >= 0) {
        edCrossCursor();
        return true;
    }
    SetCursor(wsModeCursor(wsGetMode(ws), wsGetSelType(ws)));
    return false;
}

// The undo step is recorded before the drag, while the old data is still in the object, and taken
// back if nothing changed. A press beside the handles or a failed record leaves the shape as it
// was.
bool rrLeftDown(HWND ws, WPARAM, LPARAM lp)
{
    const int which = rrHitHandle(shpPageAt(ws, lp));
    RoundRectData d;
    if (which < 0 || !rrReadData(g_rr.obj, &d, nullptr)) return false;
    // The whole type data is saved and not just the corner, because rrUndoCorner copies the full
    // structure back.
    GmHandle saved = gmFromBytes(&d, sizeof d);
    if (!saved || !udRecord(ws, g_rr.obj, saved, kUdPart, kUdPartCorner)) return false;
    // Remembered so that dropTempStep can find the step if the shape is a temporary one.
    g_rr.stepView = ws;
    if (!rrDrag(ws, lp, which)) {
        udDiscard(ws, true);
        return false;
    }
    shpInvalidate(ws, g_rr.obj);
    wsSetModified(ws);
    return true;
}

LRESULT rrCommand(HWND ws, UINT msg, WPARAM wp, LPARAM lp)
{
    if (LOWORD(wp) != kUdCmdUndo) return wsCallBaseProc(ws, msg, wp, lp);
    GmHandle obj = g_rr.obj;
    if (!obj) return 0;
    // Invalidated before and after the undo, so that both the old and the restored outline are
    // repainted.
    shpInvalidate(ws, obj);
    GmHandle back = udUndo(ws, obj);
    // When udUndo hands back no object, the edit goes on with the shape it had.
    if (!back) back = obj;
    // A temporary shape is not on the page and must not become the selection.
    if (wsHasObj(ws, back)) selSetCurrent(ws, back);
    // The cached handles still show the undone corner; loading brings them in line with the
    // restored data.
    rrLoadHandles(back);
    shpInvalidate(ws, back);
    return 0;
}

void rrPaint(HWND ws, HDC given)
{
    if (!g_rr.obj) return;
    EdPageDc dc(ws, given);
    if (!dc.get()) return;
    const PagePoint c = rrCentreOf(g_rr.obj);
    const PagePoint pts[2] = {rrPlus(c, g_rr.hs.h0), rrPlus(c, g_rr.hs.h1)};
    shpDrawSquares(dc.get(), pts, 2, kShpHandleColour, false, R2_COPYPEN);
}

GmHandle rrUndoCorner(HWND ws, GmHandle current, const UndoStep* step)
{
    if (!step || !current) return current;
    RoundRectData d, now;
    // The values in now are not used: the read serves as a check that current is a Round Rect with
    // full type data before anything is overwritten.
    if (!rrReadData(current, &now, nullptr)) return current;
    {
        GmLock<unsigned char> p(step->saved);
        // A saved block that is too short is refused, as the copy below would read past its end.
        if (!p || gmSize(step->saved) < sizeof d) return current;
        memcpy(&d, p.get(), sizeof d);
    }
    shpInvalidate(ws, current);
    {
        GmLock<ObjRec> r(current);
        unsigned char* p = obDataAt(r.get(), 0, sizeof d);
        if (p) memcpy(p, &d, sizeof d);
    }
    shpInvalidate(ws, current);
    wsSetModified(ws);
    return current;
}
