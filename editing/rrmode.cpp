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
const int16_t kRotateTool = 217;

struct RrState {
    GmHandle obj = nullptr;
    HWND stepView = nullptr;   // where a step on a temporary shape was recorded
    int32_t w = 0, h = 0;
    int16_t rotation = 0;
    RrHandles hs = {};
};
RrState g;

bool readData(GmHandle obj, RoundRectData* d, int16_t* rotation)
{
    GmLock<ObjRec> r(obj);
    const unsigned char* p = r && r->type == kObtRoundRect ? obDataAt(r.get(), 0, sizeof *d) : nullptr;
    if (!p) return false;
    memcpy(d, p, sizeof *d);
    if (rotation) *rotation = r->rotation;
    return true;
}

bool writeCorner(GmHandle obj, int32_t cw, int32_t ch)
{
    GmLock<ObjRec> r(obj);
    unsigned char* p = r ? obDataAt(r.get(), offsetof(RoundRectData, cornerWidth), 8) : nullptr;
    if (!p) return false;
    memcpy(p, &cw, 4);
    memcpy(p + 4, &ch, 4);
    return true;
}

PagePoint centreOf(GmHandle obj)
{
    PagePoint c = {0, 0};
    obGetCenter(obj, &c);
    return c;
}

PagePoint plus(PagePoint a, PagePoint b) { return PagePoint{a.x + b.x, a.y + b.y}; }

// The handle under the page point: 0 H0, 1 H1, -1 none.
int hitHandle(PagePoint p)
{
    if (!g.obj) return -1;
    const PagePoint c = centreOf(g.obj);
    const PagePoint pts[2] = {plus(c, g.hs.h0), plus(c, g.hs.h1)};
    return edHitPointHandles(pts, 2, p);
}

// A step on a temporary shape goes with the shape.
void dropTempStep()
{
    if (!g.obj || !g.stepView) return;
    {
        GmLock<ObjRec> r(g.obj);
        if (!r || !(r->flags & kObfTemporary)) return;
    }
    UndoStep s = {};
    if (wsGetUndoStep(g.stepView, &s) && s.obj == g.obj && s.kind == kUdPart && s.arg == kUdPartCorner)
        udDiscard(g.stepView, true);
}


struct DragData {
    GmHandle scratch;
    RrHandles hs;
    int which;
    PagePoint centre;
};

// The corner a pointer position asks for.
void cornerAt(const DragData& d, PagePoint page, RrHandles* hs, int32_t* cw, int32_t* ch)
{
    *hs = d.hs;
    const PagePoint p = {page.x - d.centre.x, page.y - d.centre.y};
    rrMoveHandle(hs, d.which, p, g.w, g.h, g.rotation);
    rrCornerOf(*hs, g.rotation, cw, ch);
}

void feedback(HDC dc, PagePoint* pts, void* data)
{
    DragData& d = *static_cast<DragData*>(data);
    RrHandles hs;
    int32_t cw = 0, ch = 0;
    cornerAt(d, pts[1], &hs, &cw, &ch);
    if (!d.scratch || !writeCorner(d.scratch, cw, ch)) return;
    edDrawGhost(dc, d.scratch);
}

// Drags handle `which`; true when the corner changed.
bool rrDrag(HWND ws, LPARAM lp, int which)
{
    RoundRectData before;
    if (!readData(g.obj, &before, nullptr)) return false;
    DragData d = {shpScratchCopy(g.obj), g.hs, which, centreOf(g.obj)};
    PagePoint pts[2];
    const bool moved = edTrackPoint(ws, WM_LBUTTONDOWN, lp, false, 0, pts, feedback, &d, false,
                                    kRubberBandGrey, true);
    gmFree(d.scratch);
    if (!moved) return false;
    RrHandles hs;
    int32_t cw = 0, ch = 0;
    cornerAt(d, pts[1], &hs, &cw, &ch);
    if (cw == before.cornerWidth && ch == before.cornerHeight) return false;
    if (!writeCorner(g.obj, cw, ch)) return false;
    g.hs = hs;
    return true;
}

void onEntered(HWND)
{
    edStatusShowPrompt(kShpPromptDrag);
    tboxSelectTool(kShpEditToolCmd);
    tboxEnableTool(kRotateTool, false);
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
    obSetRectLocked(r.get(), rect);
    const RoundRectData d = {r->width, r->height, cornerWidth, cornerHeight};
    unsigned char* p = obDataAt(r.get(), 0, sizeof d);
    if (p) memcpy(p, &d, sizeof d);
    return h;
}

void rrLoadHandles(GmHandle obj)
{
    if (obj != g.obj) {
        dropTempStep();
        g = RrState();
    }
    RoundRectData d;
    int16_t rotation = 0;
    if (!obj || !readData(obj, &d, &rotation)) {
        g = RrState();
        g.obj = obj;
        return;
    }
    g.obj = obj;
    g.w = d.width;
    g.h = d.height;
    g.rotation = rotation;
    g.hs = rrHandlesFor(d.width, d.height, d.cornerWidth, d.cornerHeight, rotation);
}

GmHandle rrGetObject() { return g.obj; }
const RrHandles& rrGetHandles() { return g.hs; }

int rrEnterEdit(HWND ws, GmHandle obj)
{
    if (!obj || obGetType(obj) != kObtRoundRect) return 0;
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
    GmHandle obj = g.obj;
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
        return wsCallBaseProc(ws, msg, wp, lp);
    case WM_LBUTTONDOWN:
        SetFocus(ws);
        rrLeftDown(ws, wp, lp);
        return 0;
    case WM_LBUTTONDBLCLK: rrEndEdit(ws, false); return 0;
    case kWsMsgEndMode: rrEndEdit(ws, lp != 0); return 0;
    case kWsMsgModeEntered: onEntered(ws); return 0;
    default: return wsCallBaseProc(ws, msg, wp, lp);
    }
}

bool rrCursor(HWND ws, LPARAM lp)
{
    if (hitHandle(shpPageAt(ws, lp)) >= 0) {
        edCrossCursor();
        return true;
    }
    SetCursor(wsModeCursor(wsGetMode(ws), wsGetSelType(ws)));
    return false;
}

bool rrLeftDown(HWND ws, WPARAM, LPARAM lp)
{
    const int which = hitHandle(shpPageAt(ws, lp));
    RoundRectData d;
    if (which < 0 || !readData(g.obj, &d, nullptr)) return false;
    GmHandle saved = gmFromBytes(&d, sizeof d);
    if (!saved || !udRecord(ws, g.obj, saved, kUdPart, kUdPartCorner)) return false;
    g.stepView = ws;
    if (!rrDrag(ws, lp, which)) {
        udDiscard(ws, true);
        return false;
    }
    shpInvalidate(ws, g.obj);
    wsSetModified(ws);
    return true;
}

LRESULT rrCommand(HWND ws, UINT msg, WPARAM wp, LPARAM lp)
{
    if (LOWORD(wp) != kUdCmdUndo) return wsCallBaseProc(ws, msg, wp, lp);
    GmHandle obj = g.obj;
    if (!obj) return 0;
    shpInvalidate(ws, obj);
    GmHandle back = udUndo(ws, obj);
    if (!back) back = obj;
    if (wsHasObj(ws, back)) selSetCurrent(ws, back);
    rrLoadHandles(back);
    shpInvalidate(ws, back);
    return 0;
}

void rrPaint(HWND ws, HDC given)
{
    if (!g.obj) return;
    EdPageDc dc(ws, given);
    if (!dc.get()) return;
    const PagePoint c = centreOf(g.obj);
    const PagePoint pts[2] = {plus(c, g.hs.h0), plus(c, g.hs.h1)};
    shpDrawSquares(dc.get(), pts, 2, kShpHandleColour, false, R2_COPYPEN);
}

GmHandle rrUndoCorner(HWND ws, GmHandle current, const UndoStep* step)
{
    if (!step || !current) return current;
    RoundRectData d, now;
    if (!readData(current, &now, nullptr)) return current;
    {
        GmLock<unsigned char> p(step->saved);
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
