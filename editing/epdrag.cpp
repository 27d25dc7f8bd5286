// Reshape mode's mouse: clicks and drags of nodes, the shear-and-scale drag
// on the side handles and the curve drags of the right button.
#include <cmath>
#include <vector>
#include "editing/edtrack.h"
#include "editing/epmode.h"
#include "editing/epnodes.h"
#include "editing/epprefs.h"
#include "editing/epstate.h"
#include "editing/udstep.h"
#include "foundation/map.h"
#include "foundation/wnd.h"
#include "model/obj.h"
#include "model/objtypes.h"
#include "workspace/wsmode.h"
#include "workspace/wsview.h"

namespace {
// Turns mouse presses in node editing into selections and node drags. The press handlers first
// sort clicks from drags, then pick the nodes and start a drag function, which fills a NodeDrag
// and gives it to run. During tracking epDragFeedback calls epDragApply, which writes straight
// into the shared node state, and then draws the outline from it. Positions are computed from the
// saved start points, so repeated feedback does not add up. The object itself is changed by the
// commit after tracking, and that is made when a node ended away from its start.
enum DragKind { kDragMove, kDragShear, kDragAnchor, kDragControl };

// What one node drag knows: the moved indexes and their start positions,
// and for the shear the box and handle, for a control its partners.
struct NodeDrag {
    DragKind kind = kDragMove;
    std::vector<int> idx;
    std::vector<PagePoint> start;
    // A lone snapped node takes the pointer position itself; adding the pointer's offset would
    // carry along its old distance from the snap point.
    bool snapOne = false;
    int handle = 0;
    PageRect box = {};
    // A value of -1 means there is no such partner.
    int anchor = -1, opposite = -1;
    PagePoint oppositeStart = {};
    bool closed = false;
    COLORREF colour = 0;
    int32_t width = 0;
};

// Rounds to nearest with halves away from zero, so 7 / 2 gives 4 and -7 / 2 gives -4. A zero
// divisor gives 0.
int64_t nearestDiv(double a, double b) { return b == 0 ? 0 : std::llround(a / b); }

PagePoint epDragPageAt(HWND ws, LPARAM lp)
{
    wsSelectMapping(ws);
    PagePoint p;
    dcDevToPagePt(lp, &p);
    return p;
}

void keepClosed(const NodeDrag& d)
{
    // A closed curve stores its joining point twice, as node 0 and node n - 1. The copy that was
    // dragged is written over the other; if both were, node 0 wins.
    const int n = epNodeCount();
    if (!d.closed || n < 2) return;
    bool first = false, last = false;
    for (int i : d.idx) {
        first = first || i == 0;
        last = last || i == n - 1;
    }
    PagePoint q;
    if (first && epGetNode(0, &q)) epSetNode(n - 1, q);
    else if (last && epGetNode(n - 1, &q)) epSetNode(0, q);
}

// Sets the nodes for the pointer at cur (start at pts[0]).
void epDragApply(NodeDrag& d, const PagePoint* pts)
{
    const PagePoint s = pts[0], p = pts[1];
    // With the pointer back at its start the saved positions are written unchanged. Without this
    // case a snapped node would jump to the press point, and a shear would scale by however far
    // the press lay from the box edge.
    const bool atStart = s.x == p.x && s.y == p.y;
    for (size_t i = 0; i < d.idx.size(); ++i) {
        PagePoint q = d.start[i];
        if (!atStart) {
            switch (d.kind) {
            case kDragMove:
            case kDragAnchor:
                if (d.snapOne) q = p;
                else q = PagePoint{q.x + p.x - s.x, q.y + p.y - s.y};
                break;
            case kDragShear: q = epShearPoint(d.handle, d.box, s, p, q); break;
            case kDragControl: q = p; break;
            }
        }
        epSetNode(d.idx[i], q);
    }
    // The opposite control is also turned from its start position, around an anchor that this drag
    // leaves in place.
    if (d.kind == kDragControl && d.opposite >= 0) {
        PagePoint f;
        epGetNode(d.anchor, &f);
        epSetNode(d.opposite, atStart ? d.oppositeStart : epTurnOpposite(f, d.start[0], p, d.oppositeStart));
    }
    // An anchor drag on a closed curve already has both end nodes in its group, so they move by
    // the same offset.
    if (d.kind != kDragAnchor) keepClosed(d);
}

// The outline of the nodes as they stand, in the drag's pen.
void epDragFeedback(HDC dc, PagePoint* pts, void* data)
{
    NodeDrag* d = static_cast<NodeDrag*>(data);
    epDragApply(*d, pts);
    const int n = epNodeCount();
    if (n < 2) return;
    std::vector<POINT> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        PagePoint q;
        epGetNode(i, &q);
        v[static_cast<size_t>(i)] = POINT{q.x, q.y};
    }
    HPEN pen = CreatePen(PS_SOLID, d->width, d->colour);
    HGDIOBJ old = pen ? SelectObject(dc, pen) : nullptr;
    // PolyBezier needs 3k + 1 points, for example 7 for two segments; other counts are drawn as
    // straight lines.
    if (epIsCurveKind(epGetKind()) && (n - 1) % 3 == 0) {
        PolyBezier(dc, v.data(), static_cast<DWORD>(n));
    } else {
        Polyline(dc, v.data(), n);
        // A polygon's nodes do not repeat the first one, so the closing edge is drawn separately.
        if (epGetKind() == kObtPolygon) {
            MoveToEx(dc, v[static_cast<size_t>(n - 1)].x, v[static_cast<size_t>(n - 1)].y, nullptr);
            LineTo(dc, v[0].x, v[0].y);
        }
    }
    // The pen must be out of the device context before it is deleted.
    if (old) SelectObject(dc, old);
    if (pen) DeleteObject(pen);
}

void takePen(NodeDrag& d)
{
    GmLock<ObjRec> r(epGetObj());
    d.colour = r ? static_cast<COLORREF>(r->lineColor) : 0;
    // Width 0 makes GDI draw a pen one pixel wide whatever the mapping.
    d.width = r && epOwnPenFeedback() ? r->lineWidth : 0;
}

void takeSelected(NodeDrag& d)
{
    for (int i = 0; i < epSelectedCount(); ++i) {
        PagePoint q;
        const int k = epSelectedAt(i);
        // An unreadable node is left out of both lists, which must stay parallel: start[i] belongs
        // to idx[i].
        if (!epGetNode(k, &q)) continue;
        d.idx.push_back(k);
        d.start.push_back(q);
    }
    d.closed = epGetKind() == kObtClosedCurve;
}

bool movedFromStart(const NodeDrag& d)
{
    // Compares final positions, so a drag that returns to where it began counts as no change and
    // causes no commit.
    for (size_t i = 0; i < d.idx.size(); ++i) {
        PagePoint q;
        epGetNode(d.idx[i], &q);
        if (q.x != d.start[i].x || q.y != d.start[i].y) return true;
    }
    return false;
}

bool run(HWND ws, NodeDrag& d, UINT startMsg, LPARAM lp, bool snap)
{
    takePen(d);
    epSetDragging(true);
    PagePoint pts[2] = {};
    // The tracker gets the address of d for its feedback calls, so d has to live in the caller
    // until tracking ends.
    edTrackPoint(ws, startMsg, lp, snap, wsGetDivisions(ws), pts, epDragFeedback, &d, false, d.colour,
                 d.kind != kDragControl && d.kind != kDragShear);
    epSetDragging(false);
    return movedFromStart(d);
}

// After a drag: the old area and the new one repainted around a commit.
void commitDrag(HWND ws, bool changed)
{
    epUpdateSelBox(nullptr);
    if (changed) {
        epInvalidateNodes(ws);
        epCommit(ws, epGetObj(), false);
    }
    epInvalidateNodes(ws);
}

bool insideBox(PagePoint p)
{
    PageRect b;
    return epGetSelBox(&b) && p.x >= b.left && p.x <= b.right && p.y >= b.top && p.y <= b.bottom;
}

// The drag cursor "move" while a group moves; the class cursor after.
class MoveCursor {
public:
    explicit MoveCursor(bool on)
        : old_(on ? SetCursor(LoadCursorA(GetModuleHandleA(nullptr), "move")) : nullptr), on_(on) {}
    ~MoveCursor()
    {
        if (on_) SetCursor(old_);
    }
    MoveCursor(const MoveCursor&) = delete;
    MoveCursor& operator=(const MoveCursor&) = delete;

private:
    HCURSOR old_;
    // Kept apart from old_, because SetCursor also returns null when no cursor was showing before.
    bool on_;
};
}  // namespace

// ---- Without a window ----

PagePoint epShearPoint(int k, const PageRect& b, PagePoint s, PagePoint p, PagePoint pt)
{
    // k names the edge that moves: 0 right, 1 top, 2 left, 3 bottom. The edge opposite stays
    // fixed, and across means the scaling runs along x.
    const bool across = k == 0 || k == 2;
    const int32_t fixed = k == 0 ? b.left : k == 1 ? b.bottom : k == 2 ? b.right : b.top;
    const int32_t moving = k == 0 ? b.right : k == 1 ? b.top : k == 2 ? b.left : b.bottom;
    const int64_t span = int64_t(moving) - fixed;
    const int64_t e = (across ? int64_t(p.x) : int64_t(p.y)) - fixed;
    const int64_t shear = across ? int64_t(p.y) - s.y : int64_t(p.x) - s.x;
    // A pointer on the fixed edge would flatten the nodes and divide by zero below, and a box
    // without extent has no scale; the point stays as it is.
    if (e == 0 || span == 0) return pt;
    const int64_t along = (across ? int64_t(pt.x) : int64_t(pt.y)) - fixed;
    // Take k 0, a box from x 100 to 300 and a pointer going from (300, 50) to (400, 80). Then span
    // is 200, e 300 and shear 30. A node at (200, 60) has along 100, moved 150 and slide 15, and
    // lands on (250, 75).
    const int64_t moved = nearestDiv(double(along) * double(e), double(span));
    const int64_t slide = nearestDiv(double(moved) * double(shear), double(e));
    if (across) return PagePoint{static_cast<int32_t>(fixed + moved), static_cast<int32_t>(pt.y + slide)};
    return PagePoint{static_cast<int32_t>(pt.x + slide), static_cast<int32_t>(fixed + moved)};
}

int epAnchorGroup(int a, int n, bool closed, int out[4])
{
    if (n < 2 || a < 0 || a >= n) return 0;
    // At the seam of a closed curve both copies of the node move with the controls on either side:
    // for n = 7 these are 0, 1, 5 and 6.
    if (closed && (a == 0 || a == n - 1) && n >= 4) {
        out[0] = 0, out[1] = 1, out[2] = n - 2, out[3] = n - 1;
        return 4;
    }
    if (a == 0) {
        out[0] = 0, out[1] = 1;
        return 2;
    }
    if (a == n - 1) {
        out[0] = n - 2, out[1] = n - 1;
        return 2;
    }
    // An inner anchor takes its two neighbouring controls along, so anchor 3 gives 2, 3 and 4.
    out[0] = a - 1, out[1] = a, out[2] = a + 1;
    return 3;
}

void epControlPartners(int c, int n, bool closed, int* anchor, int* opposite)
{
    *anchor = c % 3 == 1 ? c - 1 : c + 1;
    *opposite = c % 3 == 1 ? c - 2 : c + 2;
    // The first and last controls have a partner across the seam, and that exists in a closed
    // curve alone. For n = 7, control 1 pairs with 5. Away from the ends, control 2 has anchor 3
    // and opposite 4.
    if (c == 1) *opposite = closed && n >= 4 ? n - 2 : -1;
    else if (c == n - 2) *opposite = closed && n >= 4 ? 1 : -1;
    if (*opposite >= n) *opposite = -1;
}

PagePoint epTurnOpposite(PagePoint f, PagePoint c0, PagePoint p, PagePoint q0)
{
    const double a0 = std::atan2(double(c0.y) - f.y, double(c0.x) - f.x);
    const double a1 = std::atan2(double(p.y) - f.y, double(p.x) - f.x);
    // The angle needs no wrapping into a range, since sine and cosine repeat. With f (0, 0), a
    // control dragged from (100, 0) to (0, 50) turns by 90 degrees, and an opposite at (-80, 0)
    // goes to (0, -80): it follows the angle and keeps its own length.
    const double t = a1 - a0;
    const double dx = double(q0.x) - f.x, dy = double(q0.y) - f.y;
    return PagePoint{static_cast<int32_t>(std::lround(f.x + dx * std::cos(t) - dy * std::sin(t))),
                     static_cast<int32_t>(std::lround(f.y + dx * std::sin(t) + dy * std::cos(t)))};
}

// ---- The page view ----

bool epMoveDrag(HWND ws, LPARAM lp)
{
    NodeDrag d;
    takeSelected(d);
    if (d.idx.empty()) return false;
    // Curve nodes are dragged without snapping, even when the view has it on.
    const bool snap = !epIsCurveKind(epGetKind()) && wsIsSnapOn(ws);
    d.snapOne = snap && d.idx.size() == 1;
    return run(ws, d, WM_LBUTTONDOWN, lp, snap);
}

bool epShearDragStart(HWND ws, LPARAM lp, int handle)
{
    NodeDrag d;
    d.kind = kDragShear;
    d.handle = handle;
    // The box is copied before the drag, so scaling keeps referring to the original box while the
    // nodes move.
    if (!epGetSelBox(&d.box)) return false;
    takeSelected(d);
    epInvalidateNodes(ws);
    const bool changed = run(ws, d, WM_LBUTTONDOWN, lp, false);
    epInvalidateNodes(ws);
    return changed;
}

bool epDragAnchor(HWND ws, LPARAM lp, int index)
{
    NodeDrag d;
    d.kind = kDragAnchor;
    d.closed = epGetKind() == kObtClosedCurve;
    int group[4];
    const int m = epAnchorGroup(index, epNodeCount(), d.closed, group);
    for (int i = 0; i < m; ++i) {
        PagePoint q;
        if (!epGetNode(group[i], &q)) continue;
        d.idx.push_back(group[i]);
        d.start.push_back(q);
    }
    if (d.idx.empty()) return false;
    return run(ws, d, WM_RBUTTONDOWN, lp, false);
}

bool epDragControl(HWND ws, LPARAM lp, int index)
{
    NodeDrag d;
    d.kind = kDragControl;
    d.closed = epGetKind() == kObtClosedCurve;
    PagePoint q;
    if (!epGetNode(index, &q)) return false;
    d.idx.push_back(index);
    d.start.push_back(q);
    epControlPartners(index, epNodeCount(), d.closed, &d.anchor, &d.opposite);
    if (d.opposite >= 0) epGetNode(d.opposite, &d.oppositeStart);
    const bool moved = run(ws, d, WM_RBUTTONDOWN, lp, false);
    PagePoint now;
    return moved || (d.opposite >= 0 && epGetNode(d.opposite, &now) &&
                     (now.x != d.oppositeStart.x || now.y != d.oppositeStart.y));
}

int epLeftDown(HWND ws, LPARAM lp)
{
    // The press position is taken before click tracking, and the hit tests below use it.
    const PagePoint p = epDragPageAt(ws, lp);
    const int click = wndTrackLeftClick(ws, lp);
    if (click == 2) return 2;
    epInvalidateNodes(ws);
    if (click == 1) {
        epSelectAt(p);
        epInvalidateNodes(ws);
        return 1;
    }
    PageRect box;
    // The order decides what a press means: first a side handle, then the inside of the selection
    // box, then a node or segment. A press inside the box therefore moves the whole selection,
    // even on top of an unselected node.
    if (epGetSelBox(&box)) {
        const int k = epHitSideHandle(p);
        if (k >= 0) {
            commitDrag(ws, epShearDragStart(ws, lp, k));
            return 0;
        }
        if (insideBox(p)) {
            bool moved = false;
            {
                // The inner block puts the old cursor back before the commit and repaint.
                MoveCursor cursor(true);
                moved = epMoveDrag(ws, lp);
            }
            commitDrag(ws, moved);
            return 0;
        }
    }
    const int hit = epSelectAt(p);
    // Nothing was hit, so the drag spans a selection rectangle instead.
    if (hit == 0) {
        PageRect r;
        if (edTrackRect(ws, WM_LBUTTONDOWN, lp, &r)) epSelectInRect(&r);
        epInvalidateNodes(ws);
        return 0;
    }
    bool moved = false;
    {
        MoveCursor cursor(hit > 1);
        moved = epMoveDrag(ws, lp);
    }
    commitDrag(ws, moved);
    return 0;
}

int epRightDownShape(HWND ws, LPARAM lp)
{
    const int click = wndTrackRightClick(ws, lp);
    if (click == 1) epPopupAt(ws, lp);
    else if (click == 2) PostMessageA(ws, WM_COMMAND, kUdCmdUndo, 0);
    return click;
}

int epRightDown(HWND ws, LPARAM lp)
{
    const PagePoint p = epDragPageAt(ws, lp);
    const int click = wndTrackRightClick(ws, lp);
    if (click == 1) {
        epPopupAt(ws, lp);
        return 1;
    }
    if (click == 2) {
        PostMessageA(ws, WM_COMMAND, kUdCmdUndo, 0);
        return 2;
    }
    epInvalidateNodes(ws);
    epClearSelection();
    // A right drag needs exactly one node; a hit that selects two is dropped again in the else
    // branch.
    if (epSelectAt(p) == 1) {
        const int index = epFirstSelected();
        // Anchors sit at indexes divisible by 3, so 3 drags an anchor with its controls and 4
        // drags a control.
        const bool moved = index % 3 == 0 ? epDragAnchor(ws, lp, index) : epDragControl(ws, lp, index);
        epClearSelection();
        if (moved) {
            epInvalidateNodes(ws);
            epCommit(ws, epGetObj(), false);
        }
    } else {
        epClearSelection();
    }
    epInvalidateNodes(ws);
    return 0;
}
