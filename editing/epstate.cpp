// The node edit's state: node array, selection list, selection box, side
// handles and change hook, and the selection rules over them.
#include "editing/epstate.h"
#include <cmath>
#include <cstdlib>
#include "editing/selcur.h"
#include "foundation/map.h"
#include "graphics/grpline.h"
#include "model/obj.h"
#include "model/objtypes.h"
#include "workspace/wsview.h"

namespace {
// Holds the one running node edit in g_ep: a memory block of page points, a block of int16 node
// indexes for the selection, and the box and side handles worked out from them. epBeginEdit sets
// it up, epSetNodes and epReloadNodes exchange the points, and epClearState frees both blocks. The
// selecting functions rebuild the list through addSel and then call epUpdateSelBox, which passes
// the box to epSetSelBox and so on to the side handles. Moving nodes with epSetNode or epSetNodes
// does not refresh the box, so the caller has to run epUpdateSelBox afterwards.
struct NodeEditState {
    GmHandle obj = nullptr;
    int16_t kind = 0;
    int16_t startKind = 0;
    GmHandle nodes = nullptr;      // PagePoint, absolute page units
    int16_t count = 0;
    GmHandle sel = nullptr;        // int16 node indexes
    int16_t selCount = 0;
    bool boxValid = false;
    PageRect box = {};
    bool handlesValid = false;
    PageRect handles[4] = {};
    bool rotating = false;
    bool dragging = false;
    EpChangeHook hook = nullptr;
};
NodeEditState g_ep;

int16_t selRoom() { return static_cast<int16_t>(gmSize(g_ep.sel) / 2); }

// Appends an index to the selection list (room for one per node is made
// at the start, so a valid index always fits).
void addSel(int index)
{
    if (index < 0 || index >= g_ep.count || g_ep.selCount >= selRoom()) return;
    GmLock<int16_t> s(g_ep.sel);
    if (!s) return;
    s.get()[g_ep.selCount++] = static_cast<int16_t>(index);
}

// Rounds a / b to the nearest integer, halves away from zero.
int64_t divRound(int64_t a, int64_t b)
{
    if (b == 0) return 0;
    const double q = static_cast<double>(a) / static_cast<double>(b);
    return static_cast<int64_t>(std::llround(q));
}

bool onRoundedSegment(PagePoint a, PagePoint b, PagePoint p, int32_t t)
{
    // All three points are put on a grid of cells 2t wide and compared there. With t = 5, a
    // segment from (0,0) to (100,0) becomes (0,0) to (10,0): a point (50,4) falls in cell (5,0)
    // and hits, (50,5) falls in (5,1) and misses.
    const int64_t cell = 2 * static_cast<int64_t>(t);
    if (cell <= 0) return false;
    const int64_t ax = divRound(a.x, cell), ay = divRound(a.y, cell);
    const int64_t bx = divRound(b.x, cell), by = divRound(b.y, cell);
    const int64_t px = divRound(p.x, cell), py = divRound(p.y, cell);
    const int64_t dx = bx - ax, dy = by - ay;
    const int64_t cross = dx * (py - ay) - dy * (px - ax);
    const int64_t big = std::llabs(dx) > std::llabs(dy) ? std::llabs(dx) : std::llabs(dy);
    // cross / big is the distance from the line in cells, measured along the shorter axis, and
    // must be under 1. Ends that share a cell give big 0, so such a segment is never hit.
    if (std::llabs(cross) >= big) return false;
    const int64_t loX = ax < bx ? ax : bx, hiX = ax < bx ? bx : ax;
    const int64_t loY = ay < by ? ay : by, hiY = ay < by ? by : ay;
    return px >= loX && px <= hiX && py >= loY && py <= hiY;
}
}  // namespace

bool epIsCurveKind(int16_t kind) { return kind == kObtBezier || kind == kObtClosedCurve; }

void epClearState()
{
    gmFree(g_ep.nodes);
    gmFree(g_ep.sel);
    g_ep = NodeEditState{};
}

bool epBeginEdit(HWND ws, GmHandle obj)
{
    // Because this clears the hook too, epSetHook has to come after epBeginEdit.
    epClearState();
    if (!obj) return false;
    g_ep.obj = obj;
    g_ep.kind = obGetType(obj);
    g_ep.startKind = g_ep.kind;
    int16_t n = 0;
    GmHandle pts = plnGetPagePoints(obj, &n);
    GmHandle sel = pts && n > 0 ? gmReAlloc(nullptr, 2 * static_cast<int32_t>(n)) : nullptr;
    // Made current after the blocks, so that what the selection change
    // allocates never counts among them.
    selSetCurrentEx(ws, obj, true);
    // Whichever block was made is released. The object and kind stay set, but without a node block
    // epNodeCount answers 0.
    if (!pts || n <= 0 || !sel) {
        gmFree(pts);
        gmFree(sel);
        return false;
    }
    g_ep.nodes = pts;
    g_ep.count = n;
    g_ep.sel = sel;
    return true;
}

void epReloadNodes(HWND, GmHandle obj)
{
    int16_t n = 0;
    GmHandle pts = plnGetPagePoints(obj, &n);
    if (!pts) return;
    // The selection block grows before the old nodes are given up, so a failure here leaves the
    // edit as it was.
    if (n > selRoom() && !gmReAlloc(g_ep.sel, 2 * static_cast<int32_t>(n))) {
        gmFree(pts);
        return;
    }
    gmFree(g_ep.nodes);
    g_ep.nodes = pts;
    g_ep.count = n;
    g_ep.obj = obj;
    // startKind is left alone: it belongs to the start of the edit, not to a reload.
    g_ep.kind = obGetType(obj);
    epUpdateSelBox(nullptr);
}

GmHandle epGetObj() { return g_ep.obj; }
// Changes only the handle; the nodes and kind of the earlier object stay until epReloadNodes.
void epSetObj(GmHandle obj) { g_ep.obj = obj; }
int16_t epGetKind() { return g_ep.kind; }
void epSetKind(int16_t kind) { g_ep.kind = kind; }
int16_t epGetStartKind() { return g_ep.startKind; }
void epSetStartKind(int16_t kind) { g_ep.startKind = kind; }
int16_t epNodeCount() { return g_ep.nodes ? g_ep.count : 0; }
// The handle itself, not locked; it is stale after epClearState or a successful epReloadNodes,
// which free the block.
GmHandle epNodeBlock() { return g_ep.nodes; }
bool epIsDragging() { return g_ep.dragging; }
void epSetDragging(bool on) { g_ep.dragging = on; }
bool epIsRotating() { return g_ep.rotating; }
void epSetRotating(bool on) { g_ep.rotating = on; }

bool epGetNode(int i, PagePoint* out)
{
    if (i < 0 || i >= epNodeCount() || !out) return false;
    GmLock<PagePoint> p(g_ep.nodes);
    if (!p) return false;
    *out = p.get()[i];
    return true;
}

bool epSetNode(int i, PagePoint v)
{
    if (i < 0 || i >= epNodeCount()) return false;
    GmLock<PagePoint> p(g_ep.nodes);
    if (!p) return false;
    p.get()[i] = v;
    return true;
}

bool epSetNodes(const PagePoint* pts, int16_t count)
{
    if (!pts || count < 0) return false;
    const int32_t bytes = 8 * static_cast<int32_t>(count > 0 ? count : 1);
    if (!g_ep.nodes) {
        GmHandle h = gmReAlloc(nullptr, bytes);
        if (!h) return false;
        g_ep.nodes = h;
    } else if (static_cast<int32_t>(gmSize(g_ep.nodes)) < bytes && !gmReAlloc(g_ep.nodes, bytes)) {
        return false;
    }
    // Both blocks are large enough before a point is written, so a failed growth leaves the old
    // points and count.
    if (count > selRoom()) {
        GmHandle s = gmReAlloc(g_ep.sel, 2 * static_cast<int32_t>(count));
        if (!s) return false;
        g_ep.sel = s;
    }
    {
        GmLock<PagePoint> p(g_ep.nodes);
        for (int16_t i = 0; i < count; ++i) p.get()[i] = pts[i];
    }
    g_ep.count = count;
    // Indexes past the new end are dropped from the selection.
    GmLock<int16_t> s(g_ep.sel);
    // Packed in place, which works because kept never passes i: for a count of 4 the list 1, 5, 3
    // becomes 1, 3.
    int16_t kept = 0;
    for (int16_t i = 0; s && i < g_ep.selCount; ++i)
        if (s.get()[i] < count) s.get()[kept++] = s.get()[i];
    g_ep.selCount = kept;
    return true;
}

// ---- Selection ----

int16_t epSelectedCount() { return g_ep.sel ? g_ep.selCount : 0; }

int epSelectedAt(int i)
{
    if (i < 0 || i >= epSelectedCount()) return -1;
    GmLock<int16_t> s(g_ep.sel);
    return s ? s.get()[i] : -1;
}

bool epIsSelected(int index)
{
    for (int i = 0; i < epSelectedCount(); ++i)
        if (epSelectedAt(i) == index) return true;
    return false;
}

int epFirstSelected() { return epSelectedAt(0); }

void epClearSelection()
{
    g_ep.selCount = 0;
    epSetSelBox(nullptr);
}

void epSelectOnly(int index)
{
    g_ep.selCount = 0;
    addSel(index);
    epUpdateSelBox(nullptr);
}

void epHandleHalf(int32_t* hx, int32_t* hy) { dcHandleSize(hx, hy); }

int32_t epOnePixel() { return dcPixelSize(); }

int epHitSegment(const PagePoint* pts, int count, PagePoint p, int16_t kind, int32_t t)
{
    if (!pts) return -1;
    // Curves are tested along the straight lines between neighbouring points, controls included,
    // not along the drawn curve.
    for (int i = 0; i + 1 < count; ++i)
        if (onRoundedSegment(pts[i], pts[i + 1], p, t)) return i;
    if (kind == kObtPolygon && count > 2 && onRoundedSegment(pts[count - 1], pts[0], p, t)) return count - 1;
    return -1;
}

int epHitSegmentHere(const PagePoint* pts, int count, PagePoint p, int16_t kind)
{
    int32_t hx = 0, hy = 0;
    epHandleHalf(&hx, &hy);
    return epHitSegment(pts, count, p, kind, hx > hy ? hx : hy);
}

int epSelectAt(PagePoint p)
{
    epClearSelection();
    const int n = epNodeCount();
    if (n <= 0) return 0;
    int32_t hx = 0, hy = 0;
    epHandleHalf(&hx, &hy);
    int hitNode = -1, seg = -1;
    {
        GmLock<PagePoint> pts(g_ep.nodes);
        // Nodes come before segments, so a click on a shared end picks that node and not a
        // segment's two ends.
        for (int i = 0; i < n && hitNode < 0; ++i)
            if (std::llabs(int64_t(p.x) - pts.get()[i].x) <= hx && std::llabs(int64_t(p.y) - pts.get()[i].y) <= hy)
                hitNode = i;
        if (hitNode < 0) seg = epHitSegment(pts.get(), n, p, g_ep.kind, hx > hy ? hx : hy);
    }
    if (hitNode >= 0) {
        addSel(hitNode);
    } else if (seg >= 0) {
        addSel(seg);
        // The closing segment wraps: in a polygon of 4 nodes segment 3 selects nodes 3 and 0.
        addSel(seg + 1 < n ? seg + 1 : 0);
    }
    epUpdateSelBox(nullptr);
    return epSelectedCount();
}

int epSelectInRect(const PageRect* r)
{
    g_ep.selCount = 0;
    const int n = epNodeCount();
    if (r) {
        GmLock<PagePoint> pts(g_ep.nodes);
        for (int i = 0; pts && i < n; ++i) {
            const PagePoint q = pts.get()[i];
            // A rectangle with its edges swapped holds no node, so the caller must pass it in
            // order.
            if (q.x >= r->left && q.x <= r->right && q.y >= r->top && q.y <= r->bottom) addSel(i);
        }
    }
    epUpdateSelBox(nullptr);
    return epSelectedCount();
}

void epSelectAll()
{
    g_ep.selCount = 0;
    for (int i = 0; i < epNodeCount(); ++i) addSel(i);
    epUpdateSelBox(nullptr);
}

void epSelectNext()
{
    const int n = epNodeCount();
    if (n <= 0) return;
    const int last = epSelectedAt(epSelectedCount() - 1);
    // Steps from the last listed index and wraps: with 5 nodes, 4 leads to 0, and no selection
    // (-1) also starts at 0.
    epSelectOnly(last < 0 || last + 1 >= n ? 0 : last + 1);
}

void epSelectPrev()
{
    const int n = epNodeCount();
    if (n <= 0) return;
    const int first = epFirstSelected();
    // -1 for no selection and 0 both lead to the last node.
    epSelectOnly(first <= 0 ? n - 1 : first - 1);
}

bool epUpdateSelBox(PageRect* out)
{
    if (epSelectedCount() < 2) {
        epSetSelBox(nullptr);
        return false;
    }
    PageRect b = {};
    bool first = true;
    for (int i = 0; i < epSelectedCount(); ++i) {
        PagePoint q;
        if (!epGetNode(epSelectedAt(i), &q)) continue;
        if (first) b = PageRect{q.x, q.y, q.x, q.y};
        else {
            if (q.x < b.left) b.left = q.x;
            if (q.x > b.right) b.right = q.x;
            if (q.y < b.top) b.top = q.y;
            if (q.y > b.bottom) b.bottom = q.y;
        }
        first = false;
    }
    epSetSelBox(&b);
    if (out) *out = b;
    return true;
}

void epSetSelBox(const PageRect* r)
{
    g_ep.boxValid = r != nullptr;
    if (r) g_ep.box = *r;
    // Two selected nodes have a box but no handles.
    epPlaceSideHandles(r && epSelectedCount() > 2 && !g_ep.rotating ? r : nullptr);
}

bool epGetSelBox(PageRect* out)
{
    if (g_ep.boxValid && out) *out = g_ep.box;
    return g_ep.boxValid;
}

void epPlaceSideHandles(const PageRect* b)
{
    g_ep.handlesValid = b != nullptr;
    if (!b) return;
    int32_t hx = 0, hy = 0;
    epHandleHalf(&hx, &hy);
    const int32_t p = epOnePixel();
    // With half sizes of 30 and a pixel of 10, both are 40: a box of 0-1000 by 0-600 gets its
    // right handle at x 960-1040 and y 180-420. The sizes are those of the mapping at this moment,
    // so the handles have to be placed anew after a zoom.
    const int32_t sx = hx + p, sy = hy + p;
    const int32_t midX = static_cast<int32_t>((int64_t(b->left) + b->right) / 2);
    const int32_t midY = static_cast<int32_t>((int64_t(b->top) + b->bottom) / 2);
    g_ep.handles[0] = PageRect{b->right - sx, midY - 3 * sy, b->right + sx, midY + 3 * sy};
    g_ep.handles[1] = PageRect{midX - 3 * sx, b->top - sy, midX + 3 * sx, b->top + sy};
    g_ep.handles[2] = PageRect{b->left - sx, midY - 3 * sy, b->left + sx, midY + 3 * sy};
    g_ep.handles[3] = PageRect{midX - 3 * sx, b->bottom - sy, midX + 3 * sx, b->bottom + sy};
}

bool epGetSideHandle(int k, PageRect* out)
{
    if (!g_ep.handlesValid || k < 0 || k > 3) return false;
    if (out) *out = g_ep.handles[k];
    return true;
}

int epHitSideHandle(PagePoint p)
{
    if (!g_ep.handlesValid) return -1;
    // On a small box the handles can overlap; the lowest number wins.
    for (int k = 0; k < 4; ++k) {
        const PageRect& h = g_ep.handles[k];
        if (p.x >= h.left && p.x <= h.right && p.y >= h.top && p.y <= h.bottom) return k;
    }
    return -1;
}

bool epNodeArea(PageRect* out)
{
    const int n = epNodeCount();
    if (n <= 0 || !out) return false;
    {
        GmLock<PagePoint> pts(g_ep.nodes);
        if (!pts) return false;
        rcBoundPts(pts.get(), static_cast<int16_t>(n), out);
    }
    for (int k = 0; g_ep.handlesValid && k < 4; ++k) rcUnion(out, out, &g_ep.handles[k]);
    rcAddHandleMargin(out);
    return true;
}

void epInvalidateNodes(HWND ws)
{
    PageRect r;
    // Covers only where the nodes are now, so it is called once before a change and once after.
    if (!epNodeArea(&r)) return;
    wsSelectMapping(ws);
    wndInvalidatePage(ws, &r, TRUE);
}

void epSetHook(EpChangeHook fn) { g_ep.hook = fn; }
// Clearing the state forgets the hook, so code that calls it after that must fetch it here
// beforehand.
EpChangeHook epGetHook() { return g_ep.hook; }

void epCallHook(HWND ws, int code, GmHandle obj)
{
    if (g_ep.hook) g_ep.hook(ws, code, 0, obj);
}
