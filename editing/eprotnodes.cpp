// Turning the selected nodes: the rotate sub-mode (mode word 42) with its
// dial, and the turn by a typed angle.
#include <cmath>
#include <vector>
#include "editing/edhandle.h"
#include "editing/edrotate.h"
#include "editing/edstatus.h"
#include "editing/edtrack.h"
#include "editing/epcmd.h"
#include "editing/epmode.h"
#include "editing/epnodes.h"
#include "editing/epprefs.h"
#include "editing/epstate.h"
#include "foundation/map.h"
#include "foundation/wnd.h"
#include "model/obj.h"
#include "model/objtypes.h"
#include "model/obxform.h"
#include "workspace/tooltables.h"
#include "workspace/wsmode.h"
#include "workspace/wsview.h"

namespace {
// Turns the selected nodes of the running node edit, by dragging round a dial or by an angle asked
// for in a dialog. Both ways copy the nodes' start positions, turn the copies about a pivot, write
// them back as live nodes and finish in commitTurn. The dial in g_dial is shared by clicks, drags
// and painting, and epCenterRotCtl must have filled it first, which epBeginRotate does. The view's
// mode word and the rotating flag change together on entering and leaving. Areas are invalidated
// before and after a change so that old and new places are both repainted.
enum : int16_t { kEpRotToolEdit = 401, kEpRotToolRotate = 217, kModeMovingPivot = 3 };

RotCtl g_dial = {};

PagePoint epRotPageAt(HWND ws, LPARAM lp)
{
    wsSelectMapping(ws);
    PagePoint p;
    dcDevToPagePt(lp, &p);
    return p;
}

std::vector<int> epRotSelectedList()
{
    std::vector<int> v;
    for (int i = 0; i < epSelectedCount(); ++i) v.push_back(epSelectedAt(i));
    return v;
}

void selectAllWhenFew()
{
    // A single node is its own box centre, and turning it about itself would move nothing.
    if (epSelectedCount() <= 1) epSelectAll();
}

PageRect dialArea(HWND ws)
{
    const RotCtl& c = g_dial;
    const int32_t reach = 2 * c.handleRadius;
    PageRect r = {c.pivot.x - c.radius, c.pivot.y - c.radius, c.pivot.x + c.radius, c.pivot.y + c.radius};
    PageRect cross = {c.pivot.x - reach, c.pivot.y - reach, c.pivot.x + reach, c.pivot.y + reach};
    rcUnion(&r, &r, &cross);
    PageRect anchor = {c.anchor.x, c.anchor.y, c.anchor.x, c.anchor.y};
    rcUnion(&r, &r, &anchor);
    wsSelectMapping(ws);
    rcAddHandleMargin(&r);
    return r;
}

void invalidateDial(HWND ws)
{
    PageRect r = dialArea(ws);
    wndInvalidatePage(ws, &r, TRUE);
}

// Turns the selected nodes from their start copies by tenths about pivot.
void turnFrom(const std::vector<int>& idx, const std::vector<PagePoint>& start, PagePoint pivot, int16_t tenths)
{
    // Each call starts from the untouched start copies, so repeated feedback never adds up
    // rounding, and a turn of 0 puts the nodes back.
    std::vector<PagePoint> t = start;
    if (tenths) obTurnPoints(t.data(), static_cast<int16_t>(t.size()), pivot, tenths);
    for (size_t i = 0; i < idx.size(); ++i) epSetNode(idx[i], t[i]);
    // A Closed Curve stays closed.
    const int n = epNodeCount();
    PagePoint q;
    // The first and last nodes of a closed curve are the same point. With 7 nodes, turning node 0
    // alone also moves node 6, and the reverse; if both are selected the first one decides.
    if (epGetKind() == kObtClosedCurve && n > 1) {
        bool first = false, last = false;
        for (int i : idx) first = first || i == 0, last = last || i == n - 1;
        if (first && epGetNode(0, &q)) epSetNode(n - 1, q);
        else if (last && epGetNode(n - 1, &q)) epSetNode(0, q);
    }
}

// Travels through the tracker to the feedback; idx and start run in parallel, so idx[i] is the
// node that began at start[i].
struct EpRotTurnDrag {
    HWND ws;
    std::vector<int> idx;
    std::vector<PagePoint> start;
    PagePoint pivot;
    COLORREF colour;
    int32_t width;
    int16_t tenths;
};

void epRotTurnFeedback(HDC dc, PagePoint* pts, void* data)
{
    EpRotTurnDrag* d = static_cast<EpRotTurnDrag*>(data);
    d->tenths = edTurnAngle(d->pivot, pts[0], pts[1]);
    // The live nodes are changed during the drag, and the outline below is read back from them.
    turnFrom(d->idx, d->start, d->pivot, d->tenths);
    edStatusShowRotation(epWholeDegrees(d->tenths));
    const int n = epNodeCount();
    if (n < 2) return;
    std::vector<POINT> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        PagePoint q;
        epGetNode(i, &q);
        v[static_cast<size_t>(i)] = POINT{q.x, q.y};
    }
    HPEN pen = CreatePen(PS_SOLID, d->width, d->colour);
    HGDIOBJ old = SelectObject(dc, pen);
    // PolyBezier needs 3k + 1 points, such as 4 or 7; any other count is drawn as straight lines.
    if (epIsCurveKind(epGetKind()) && (n - 1) % 3 == 0) {
        PolyBezier(dc, v.data(), static_cast<DWORD>(n));
    } else {
        Polyline(dc, v.data(), n);
        if (epGetKind() == kObtPolygon) {
            MoveToEx(dc, v.back().x, v.back().y, nullptr);
            LineTo(dc, v[0].x, v[0].y);
        }
    }
    SelectObject(dc, old);
    DeleteObject(pen);
}

struct PivotDrag {
    HWND ws;
    RotCtl ctl;
};

void epRotPivotFeedback(HDC dc, PagePoint* pts, void* data)
{
    PivotDrag* d = static_cast<PivotDrag*>(data);
    RotCtl c = d->ctl;
    c.pivot = pts[1];
    edDrawPivotMarker(d->ws, dc, c);
}

// The turn of the selection about pivot, committed.
void commitTurn(HWND ws)
{
    // The dial is centred on the box, so the box has to be taken from the turned nodes first. This
    // also brings a moved pivot back to the centre after each turn.
    epUpdateSelBox(nullptr);
    epCenterRotCtl(ws);
    epCommit(ws, epGetObj(), false);
}
}  // namespace

// Halves go away from zero: 15 gives 2, -15 gives -2 and 14 gives 1.
int epWholeDegrees(int16_t tenths)
{
    return tenths >= 0 ? (tenths + 5) / 10 : -((-tenths + 5) / 10);
}

void epCenterRotCtl(HWND ws)
{
    PageRect b;
    if (!epGetSelBox(&b)) {
        PagePoint q = {0, 0};
        epGetNode(epFirstSelected() >= 0 ? epFirstSelected() : 0, &q);
        b = PageRect{q.x, q.y, q.x, q.y};
    }
    wsSelectMapping(ws);
    const PagePoint c = {static_cast<int32_t>((int64_t(b.left) + b.right) / 2),
                         static_cast<int32_t>((int64_t(b.top) + b.bottom) / 2)};
    g_dial.anchor = c;
    g_dial.pivot = c;
    // Half the box diagonal: a box of 300 by 400 gives 250, and a lone node gives 0.
    g_dial.radius = static_cast<int32_t>(
        std::lround(std::hypot(double(b.right) - b.left, double(b.bottom) - b.top) / 2.0));
    g_dial.handleRadius = dcDevToPageCX(8);
}

void epBeginRotate(HWND ws)
{
    if (wsGetMode(ws) != kEpModeReshape || epNodeCount() <= 0) return;
    epInvalidateNodes(ws);
    wsSetModeWord(ws, kEpModeRotate);
    // Set before the box is updated, since epSetSelBox would otherwise put the side handles back.
    epSetRotating(true);
    selectAllWhenFew();
    epUpdateSelBox(nullptr);
    epPlaceSideHandles(nullptr);
    epCenterRotCtl(ws);
    epInvalidateNodes(ws);
    invalidateDial(ws);
    wsSetModeCursor(ws);
    edStatusShowPrompt(kEpPromptRotate);
    tboxSelectTool(kEpRotToolRotate);
    tboxEnableTool(static_cast<int16_t>(kEpCmdReshape), false);
    tboxEnableTool(static_cast<int16_t>(kEpCmdSnapToNode), false);
}

void epEndRotate(HWND ws)
{
    if (wsGetMode(ws) != kEpModeRotate) return;
    invalidateDial(ws);
    wsSetModeWord(ws, kEpModeReshape);
    // Cleared before epUpdateSelBox so that the side handles return when more than two nodes are
    // selected.
    epSetRotating(false);
    edStatusShowPrompt(kEpPromptReshape);
    wsSetModeCursor(ws);
    epUpdateSelBox(nullptr);
    epInvalidateNodes(ws);
    tboxSelectTool(kEpRotToolEdit);
    tboxEnableTool(static_cast<int16_t>(kEpCmdReshape), true);
    tboxEnableTool(static_cast<int16_t>(kEpCmdSnapToNode), true);
}

bool epRotateDrag(HWND ws, LPARAM lp)
{
    EpRotTurnDrag d{ws, epRotSelectedList(), {}, g_dial.pivot, 0, 0, 0};
    for (int i : d.idx) {
        PagePoint q = {0, 0};
        epGetNode(i, &q);
        d.start.push_back(q);
    }
    if (d.idx.empty()) return false;
    {
        GmLock<ObjRec> r(epGetObj());
        d.colour = r ? static_cast<COLORREF>(r->lineColor) : 0;
        d.width = r && epOwnPenFeedback() ? r->lineWidth : 0;
    }
    epSetDragging(true);
    PagePoint pts[2] = {};
    edTrackPoint(ws, WM_LBUTTONDOWN, lp, false, 0, pts, epRotTurnFeedback, &d, false, d.colour, false);
    epSetDragging(false);
    const int16_t tenths = edTurnAngle(d.pivot, pts[0], pts[1]);
    // Applied once more for the final points, as the last feedback may have been for earlier ones.
    // Without a turn this restores the start positions and nothing is committed.
    turnFrom(d.idx, d.start, d.pivot, tenths);
    if (tenths == 0) return false;
    commitTurn(ws);
    return true;
}

int epRotateClick(HWND ws, LPARAM lp)
{
    const PagePoint at = epRotPageAt(ws, lp);
    const int click = wndTrackLeftClick(ws, lp);
    if (click == 2) {
        epEndRotate(ws);
        return 2;
    }
    if (click != 0) return click;
    const double dist = std::hypot(double(at.x) - g_dial.pivot.x, double(at.y) - g_dial.pivot.y);
    if (dist <= g_dial.handleRadius) {
        invalidateDial(ws);
        UpdateWindow(ws);
        // epPaintRotateDial draws only in rotate mode, so this word also keeps the resting dial
        // out of a repaint during the drag.
        wsSetModeWord(ws, kModeMovingPivot);
        wsSetModeCursor(ws);
        // The drag works on a copy of the dial; g_dial takes the new pivot only when the tracker
        // reports a move.
        PivotDrag d{ws, g_dial};
        PagePoint pts[2] = {};
        const bool moved = edTrackDrag(ws, WM_LBUTTONDOWN, lp, false, 0, pts, epRotPivotFeedback, &d, false, 0);
        wsSetModeWord(ws, kEpModeRotate);
        wsSetModeCursor(ws);
        if (moved) g_dial.pivot = pts[1];
        invalidateDial(ws);
        return 0;
    }
    epInvalidateNodes(ws);
    invalidateDial(ws);
    UpdateWindow(ws);
    epRotateDrag(ws, lp);
    invalidateDial(ws);
    epInvalidateNodes(ws);
    return 0;
}

bool epRotateByDialog(HWND ws)
{
    GmHandle obj = epGetObj();
    if (!obj || epNodeCount() <= 0) return false;
    selectAllWhenFew();
    epUpdateSelBox(nullptr);
    int16_t delta = 0;
    // Cancelling leaves the nodes alone, but a selection widened to all nodes stays so.
    if (!edAskRotation(ws, obj, &delta)) return false;
    PageRect b;
    if (!epGetSelBox(&b)) return false;
    // The dialog turns about the box centre, not about a pivot dragged on the dial.
    const PagePoint pivot = {static_cast<int32_t>((int64_t(b.left) + b.right) / 2),
                             static_cast<int32_t>((int64_t(b.top) + b.bottom) / 2)};
    std::vector<int> idx = epRotSelectedList();
    std::vector<PagePoint> start;
    for (int i : idx) {
        PagePoint q = {0, 0};
        epGetNode(i, &q);
        start.push_back(q);
    }
    epInvalidateNodes(ws);
    turnFrom(idx, start, pivot, delta);
    commitTurn(ws);
    epInvalidateNodes(ws);
    wsSetModified(ws);
    return true;
}

void epPaintRotateDial(HWND ws, HDC dc)
{
    if (wsGetMode(ws) == kEpModeRotate && epIsRotating()) edDrawPivotMarker(ws, dc, g_dial);
}
