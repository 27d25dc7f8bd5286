// Nested mode 33 on gradient fills: state, procedure, cursor, presses and
// drags, storing and paint.
#include "editing/gptmode.h"
#include <cmath>
#include <cstring>
#include "editing/edhandle.h"
#include "editing/edstatus.h"
#include "editing/edtrack.h"
#include "editing/selcur.h"
#include "editing/selhit.h"
#include "editing/shphandle.h"
#include "editing/udstep.h"
#include "foundation/map.h"
#include "model/obdraw.h"
#include "model/obgeo.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "workspace/tooltables.h"
#include "workspace/wsmode.h"
#include "workspace/wsview.h"

namespace {
// Edits a gradient fill by mouse on a working copy, g_gpt, while the object keeps its own record.
// gptEnterEdit records the undo step, fills g_gpt and nests gptModeProc, which passes each left
// press to gptPress. A press runs at most one drag to its end, changes the copy and writes it back
// through gptStoreRecord. gptEndEdit stores a last time, clears g_gpt and leaves the mode. A null
// g_gpt.obj means that no edit runs, and storing, pressing, painting and ending then do nothing.
const int16_t kFillTool = 530, kLayerTool = 450, kGptRotateTool = 217;
const COLORREF kTrackColour = RGB(0xC4, 0xC4, 0xC4);

// The centre g is kept as a page point beside the record; the offset in rec catches up with it
// only when gptNormalise runs in gptStoreRecord. The presets are worked out once, on entry.
struct GptState {
    GmHandle obj = nullptr;
    FillGradient rec = {};
    PagePoint g = {0, 0};
    PagePoint presets[kGptPresets] = {};
};
GptState g_gpt;

PagePoint objectCentre()
{
    PagePoint c = {0, 0};
    obGetCenter(g_gpt.obj, &c);
    return c;
}

GptAxes axes() { return gptAxesFor(g_gpt.rec, g_gpt.g); }

// Copies the fill out under the lock, so the caller holds no pointer into the object afterwards.
bool readRecord(GmHandle obj, FillGradient* out)
{
    GmLock<ObjRec> r(obj);
    const FillGradient* f = r ? obGradFill(r.get()) : nullptr;
    if (!f) return false;
    memcpy(out, f, sizeof *out);
    return true;
}

void enableTools(bool on)
{
    tboxEnableTool(kFillTool, on);
    tboxEnableTool(kLayerTool, on);
    tboxEnableTool(kGptRotateTool, on);
}

// The object and everything the handles reach.
void invalidateAll(HWND ws)
{
    if (!g_gpt.obj) return;
    wsSelectMapping(ws);
    PageRect area;
    obGetExtents(g_gpt.obj, &area);
    const GptAxes ax = axes();
    PageRect around;
    rcAroundPoint(&around, g_gpt.g, kGptCentreRadius, kGptCentreRadius);
    rcUnion(&area, &area, &around);
    PageRect hs;
    rcBoundPts(ax.h, 4, &hs);
    rcUnion(&area, &area, &hs);
    rcAddHandleMargin(&area);
    wndInvalidatePage(ws, &area, 1);
}

// The null brush keeps Ellipse to its outline; a filled one would also combine its interior with
// the page under the XOR mix of gptPaint.
void drawCircle(HDC dc, PagePoint c)
{
    HGDIOBJ old = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Ellipse(dc, c.x - kGptCentreRadius, c.y - kGptCentreRadius, c.x + kGptCentreRadius, c.y + kGptCentreRadius);
    SelectObject(dc, old);
}

void drawAxes(HDC dc, const GptAxes& ax)
{
    if (!gptHasAxes(g_gpt.rec.kind)) return;
    MoveToEx(dc, ax.h[kGptA].x, ax.h[kGptA].y, nullptr);
    LineTo(dc, ax.h[kGptB].x, ax.h[kGptB].y);
    MoveToEx(dc, ax.h[kGptC].x, ax.h[kGptC].y, nullptr);
    LineTo(dc, ax.h[kGptD].x, ax.h[kGptD].y);
}

// Handles are tested one by one, so that inactive ones are skipped and the result is still the
// handle index. Where two overlap, the lower index wins.
int gptHitHandle(PagePoint p)
{
    const GptAxes ax = axes();
    for (int i = 0; i < 4; ++i)
        if (gptHandleActive(g_gpt.rec.kind, i) && edHitPointHandles(&ax.h[i], 1, p) == 0) return i;
    return -1;
}

int hitPreset(PagePoint p) { return edHitPointHandles(g_gpt.presets, kGptPresets, p); }

// The differences are taken in double, so distant points cannot overflow. The edge counts as
// inside: an offset of (96, 128) is exactly 160 away and hits.
bool inCircle(PagePoint p)
{
    return std::hypot(static_cast<double>(p.x) - g_gpt.g.x, static_cast<double>(p.y) - g_gpt.g.y) <= kGptCentreRadius;
}

bool onAxis(PagePoint p)
{
    if (!gptHasAxes(g_gpt.rec.kind)) return false;
    const GptAxes ax = axes();
    const int32_t tol = 4 * dcPixelSize();
    return geoPntOnLineTol(ax.h[kGptA].x, ax.h[kGptA].y, ax.h[kGptB].x, ax.h[kGptB].y, p.x, p.y, tol) == 2 ||
           geoPntOnLineTol(ax.h[kGptC].x, ax.h[kGptC].y, ax.h[kGptD].x, ax.h[kGptD].y, p.x, p.y, tol) == 2;
}

// Passed to handleFeedback as its data pointer. The axes are those at the press, so the whole drag
// is measured on one fixed axis.
struct HandleDrag {
    GptAxes ax;
    int which;
};

void handleFeedback(HDC dc, PagePoint* pts, void* data)
{
    const HandleDrag& d = *static_cast<const HandleDrag*>(data);
    const PagePoint f = gptFootOnAxis(d.ax, d.which, pts[1]);
    MoveToEx(dc, d.ax.h[d.which].x, d.ax.h[d.which].y, nullptr);
    LineTo(dc, f.x, f.y);
    shpDrawSquares(dc, &f, 1, kShpPresetColour, true, R2_NOTXORPEN);
}

// The moving point goes straight into gptAxesFor; g_gpt.g stays as it was until the drag has
// succeeded.
void centreFeedback(HDC dc, PagePoint* pts, void*)
{
    drawCircle(dc, pts[1]);
    drawAxes(dc, gptAxesFor(g_gpt.rec, pts[1]));
}

// The y differences are negated because page y grows downwards, which makes counter-clockwise
// positive. From right of the centre to straight above it is 0 to pi/2, giving 900 tenths. The
// difference is not wrapped: from 170 to -170 degrees gives -3400, the same direction as 200.
int32_t turnOf(PagePoint from, PagePoint to)
{
    const double a0 = std::atan2(-(static_cast<double>(from.y) - g_gpt.g.y), static_cast<double>(from.x) - g_gpt.g.x);
    const double a1 = std::atan2(-(static_cast<double>(to.y) - g_gpt.g.y), static_cast<double>(to.x) - g_gpt.g.x);
    return geoRound((a1 - a0) * 1800.0 / kGeoPi);
}

void gptTurnFeedback(HDC dc, PagePoint* pts, void*)
{
    // The turn is measured from the press each time, so it goes on a fresh copy; on g_gpt.rec
    // itself the turns would add up with every call.
    FillGradient turned = g_gpt.rec;
    gptApplyTurn(&turned, turnOf(pts[0], pts[1]));
    drawAxes(dc, gptAxesFor(turned, g_gpt.g));
}

bool gptDragHandle(HWND ws, LPARAM lp, int which)
{
    HandleDrag d = {axes(), which};
    PagePoint pts[2];
    if (!edTrackDrag(ws, WM_LBUTTONDOWN, lp, false, 0, pts, handleFeedback, &d, false, kTrackColour)) return false;
    // Uses the axes saved at the press, as the feedback did, so the stored result matches the line
    // last shown.
    gptApplyHandle(&g_gpt.rec, d.ax, which, pts[1]);
    return true;
}

bool gptDragCenter(HWND ws, LPARAM lp)
{
    SetCursor(edMoveCursor());
    PagePoint pts[2];
    if (!edTrackDrag(ws, WM_LBUTTONDOWN, lp, false, 0, pts, centreFeedback, nullptr, false, kTrackColour))
        return false;
    g_gpt.g = pts[1];
    return true;
}

bool gptRotateAxes(HWND ws, LPARAM lp)
{
    PagePoint pts[2];
    if (!edTrackPoint(ws, WM_LBUTTONDOWN, lp, false, 0, pts, gptTurnFeedback, nullptr, false, kShpAxisColour, true))
        return false;
    gptApplyTurn(&g_gpt.rec, turnOf(pts[0], pts[1]));
    return true;
}

void gptOnEntered()
{
    edStatusShowPrompt(kGptPrompt);
    tboxSelectTool(kShpEditToolCmd);
    enableTools(false);
}

// Tests in the same order as gptPress, so the cursor tells what a press would do there. Change
// both together.
void gptSetCursor(HWND ws, LPARAM lp)
{
    const PagePoint p = shpPageAt(ws, lp);
    if (gptHitHandle(p) >= 0 || hitPreset(p) >= 0 || inCircle(p)) edCrossCursor();
    else if (onAxis(p)) SetCursor(edRotateCursor(ws));
    else SetCursor(wsModeCursor(wsGetMode(ws), wsGetSelType(ws)));
}
}  // namespace

int gptEnterEdit(HWND ws, GmHandle obj)
{
    if (!obj || g_gpt.obj || obGetType(obj) == kObtComposite) return 0;
    FillGradient rec;
    if (!readRecord(obj, &rec)) return 0;
    if (!obIsEditable(ws, obj)) {
        selLockedMessage(ws, "the color gradient of");
        return 0;
    }
    // Must come before the first gptStoreRecord, which overwrites the record in the object.
    udRecord(ws, obj, nullptr, kUdChange, 0);
    g_gpt.obj = obj;
    g_gpt.rec = rec;
    g_gpt.g = gptCentreOf(rec, objectCentre());
    PageRect e;
    obGetExtents(obj, &e);
    gptPresetPoints(e, g_gpt.presets);
    if (wsNestMode(ws, kGptMode, gptModeProc, true) == 0) {
        // Without this reset the leftover obj would make each later gptEnterEdit return 0.
        g_gpt = GptState();
        return 0;
    }
    invalidateAll(ws);
    return 1;
}

// Storing and invalidating need g_gpt.obj, so the state is cleared after them. It is cleared
// before wsNestMode, so an end message arriving during that call returns at the first test.
void gptEndEdit(HWND ws)
{
    if (!g_gpt.obj) return;
    gptStoreRecord(ws);
    invalidateAll(ws);
    g_gpt = GptState();
    wsNestMode(ws, 0, nullptr, false);
    enableTools(true);
}

GmHandle gptGetObject() { return g_gpt.obj; }
const FillGradient& gptGetRecord() { return g_gpt.rec; }
PagePoint gptGetCentre() { return g_gpt.g; }

LRESULT CALLBACK gptModeProc(HWND ws, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_MOUSEMOVE:
        gptSetCursor(ws, lp);
        return wsCallBaseProc(ws, msg, wp, lp);
    case WM_LBUTTONDOWN:
        SetFocus(ws);
        gptPress(ws, lp);
        return 0;
    // Nothing is left to do on release, because the drag was tracked to its end inside gptPress.
    case WM_LBUTTONUP: return 0;
    case WM_LBUTTONDBLCLK:
    case kWsMsgEndMode: gptEndEdit(ws); return 0;
    case kWsMsgModeEntered: gptOnEntered(); return 0;
    default: return wsCallBaseProc(ws, msg, wp, lp);
    }
}

bool gptPress(HWND ws, LPARAM lp)
{
    if (!g_gpt.obj) return false;
    const PagePoint p = shpPageAt(ws, lp);
    const FillGradient before = g_gpt.rec;
    const PagePoint centreBefore = g_gpt.g;
    bool changed = false;
    const int h = gptHitHandle(p);
    const int preset = h < 0 ? hitPreset(p) : -1;
    if (h >= 0) {
        changed = gptDragHandle(ws, lp, h);
    } else if (preset >= 0) {
        // Takes the preset's exact point rather than the clicked one, and needs no drag.
        g_gpt.g = g_gpt.presets[preset];
        changed = true;
    } else if (inCircle(p)) {
        changed = gptDragCenter(ws, lp);
    } else if (onAxis(p)) {
        changed = gptRotateAxes(ws, lp);
    }
    if (!changed) return false;
    invalidateAll(ws);
    gptStoreRecord(ws);
    // Compared after the store, so the normalised record counts. A drag that ends with the same
    // record and centre returns false and leaves the modified mark alone.
    const bool differs = memcmp(&before, &g_gpt.rec, sizeof before) != 0 || centreBefore.x != g_gpt.g.x ||
                         centreBefore.y != g_gpt.g.y;
    if (differs) wsSetModified(ws);
    return differs;
}

void gptStoreRecord(HWND ws)
{
    if (!g_gpt.obj) return;
    gptNormalise(&g_gpt.rec, g_gpt.g, objectCentre());
    {
        GmLock<ObjRec> r(g_gpt.obj);
        FillGradient* f = r ? obGradFill(r.get()) : nullptr;
        if (f) memcpy(f, &g_gpt.rec, sizeof g_gpt.rec);
    }
    invalidateAll(ws);
    UpdateWindow(ws);
}

void gptPaint(HWND ws, HDC given)
{
    if (!g_gpt.obj) return;
    EdPageDc dc(ws, given);
    if (!dc.get()) return;
    shpDrawSquares(dc.get(), g_gpt.presets, kGptPresets, kShpPresetColour, true, R2_NOTXORPEN);
    const int oldMix = SetROP2(dc.get(), R2_NOTXORPEN);
    // Width 0 gives a one-pixel line under any mapping. If no pen can be made, the stock black pen
    // stands in and is not deleted.
    HPEN pen = CreatePen(PS_SOLID, 0, kShpAxisColour);
    HGDIOBJ oldPen = SelectObject(dc.get(), pen ? static_cast<HGDIOBJ>(pen) : GetStockObject(BLACK_PEN));
    drawCircle(dc.get(), g_gpt.g);
    const GptAxes ax = axes();
    drawAxes(dc.get(), ax);
    // The pen has to be out of the DC before DeleteObject.
    SelectObject(dc.get(), oldPen);
    if (pen) DeleteObject(pen);
    SetROP2(dc.get(), oldMix);
    for (int i = 0; i < 4; ++i)
        if (gptHandleDrawn(g_gpt.rec.kind, i)) shpDrawSquares(dc.get(), &ax.h[i], 1, kShpAxisColour, true, R2_NOTXORPEN);
}
