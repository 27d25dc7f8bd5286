// Insert Node (mode word 41) and Append (mode word 43) of node editing.
#include <cmath>
#include <cstdlib>
#include <vector>
#include "editing/epcmd.h"
#include "editing/epmode.h"
#include "editing/epnodes.h"
#include "editing/eppoints.h"
#include "editing/epprefs.h"
#include "editing/epstate.h"
#include "editing/edstatus.h"
#include "editing/lnconv.h"
#include "editing/pen.h"
#include "foundation/map.h"
#include "foundation/msg.h"
#include "foundation/wnd.h"
#include "model/objtypes.h"
#include "workspace/tooltables.h"
#include "workspace/wsmode.h"
#include "workspace/wsview.h"

namespace {
// Runs two short modes inside node editing, one for inserting a node and one for appending a
// stroke. Both start from reshape mode alone and disable some tools, which the matching end
// function enables again after it has committed the nodes and returned to reshape. Insert stays
// active until a click adds points or a double click ends it, while append ends after one stroke
// whatever its outcome. New points are put into a copy of the nodes, checked against kEpMaxPoints
// and stored with epSetNodes.
const int16_t kToolEdit = 401, kToolRotate = 217, kToolReshape = kEpCmdReshape;

PagePoint epInsertPageAt(HWND ws, LPARAM lp)
{
    wsSelectMapping(ws);
    PagePoint p;
    dcDevToPagePt(lp, &p);
    return p;
}

std::vector<PagePoint> epInsertAllNodes()
{
    std::vector<PagePoint> v(static_cast<size_t>(epNodeCount()));
    for (size_t i = 0; i < v.size(); ++i) epGetNode(static_cast<int>(i), &v[i]);
    return v;
}

// The differences are taken as doubles, so distant points cannot overflow 32 bits.
double len(PagePoint a, PagePoint b) { return std::hypot(double(b.x) - a.x, double(b.y) - a.y); }

PagePoint bezierAt(const PagePoint* p, double u)
{
    const double v = 1.0 - u;
    // The four weights add up to 1. At u = 0.5 they are 1/8, 3/8, 3/8 and 1/8, so x values 0, 0,
    // 80, 80 give 40.
    const double b0 = v * v * v, b1 = 3 * v * v * u, b2 = 3 * v * u * u, b3 = u * u * u;
    return PagePoint{static_cast<int32_t>(std::lround(b0 * p[0].x + b1 * p[1].x + b2 * p[2].x + b3 * p[3].x)),
                     static_cast<int32_t>(std::lround(b0 * p[0].y + b1 * p[1].y + b2 * p[2].y + b3 * p[3].y))};
}

int32_t handleTolerance()
{
    int32_t hx = 0, hy = 0;
    epHandleHalf(&hx, &hy);
    return hx > hy ? hx : hy;
}

// The node edit back in mode word 40 on the committed object.
void backToReshape(HWND ws, bool final)
{
    GmHandle obj = epGetObj();
    if (obj) obj = epCommit(ws, obj, final);
    // Without an object there is nothing to restart, but the mode and the prompt still go back.
    if (obj) epRestart(ws, obj);
    wsSetModeWord(ws, kEpModeReshape);
    wsSetModeCursor(ws);
    epInvalidateNodes(ws);
    InvalidateRect(ws, nullptr, TRUE);
    edStatusShowPrompt(kEpPromptReshape);
}
}  // namespace

int epHitCurveSample(const PagePoint* pts, int n, PagePoint press, int32_t t, PagePoint* sample)
{
    if (!pts || t <= 1) return -1;
    // Segments start at anchors 0, 3, 6 and share their end nodes; leftover nodes that do not make
    // a full segment are ignored.
    for (int a = 0; a + 3 < n; a += 3) {
        const PagePoint* s = pts + a;
        // The length of the control polygon is never below that of the curve, which makes it a
        // cheap estimate for spacing samples about t apart. A length of 250 with t 100 gives k =
        // 2, tested at u = 0.5 and 1. Below t there are no samples.
        const int64_t l = static_cast<int64_t>(len(s[0], s[1]) + len(s[1], s[2]) + len(s[2], s[3]));
        const int64_t k = l / t;
        for (int64_t j = 1; j <= k; ++j) {
            const PagePoint q = bezierAt(s, double(j) / double(k));
            if (std::llabs(int64_t(q.x) - press.x) <= t && std::llabs(int64_t(q.y) - press.y) <= t) {
                if (sample) *sample = q;
                return a;
            }
        }
    }
    return -1;
}

// ---- Insert ----

void epBeginInsert(HWND ws)
{
    if (wsGetMode(ws) != kEpModeReshape) return;
    epInvalidateNodes(ws);
    epClearSelection();
    wsSetModeWord(ws, kEpModeInsert);
    wsSetModeCursor(ws);
    edStatusShowPrompt(kEpPromptInsert);
    // epEndInsert enables the same three tools again, so the two lists must match.
    for (int16_t id : {kToolEdit, kToolRotate, kToolReshape}) tboxEnableTool(id, false);
}

void epEndInsert(HWND ws)
{
    backToReshape(ws, false);
    for (int16_t id : {kToolEdit, kToolRotate, kToolReshape}) tboxEnableTool(id, true);
}

void epInsertClick(HWND ws, LPARAM lp)
{
    const PagePoint p = epInsertPageAt(ws, lp);
    if (wndTrackLeftClick(ws, lp) == 2) {
        epEndInsert(ws);
        return;
    }
    // The selection is used here just to learn which segment was hit, and it is cleared once its
    // first index has been read.
    const int hit = epSelectAt(p);
    const int first = epFirstSelected();
    epClearSelection();
    if (hit != 2 || first < 0) return;   // a node or nothing: still inserting
    std::vector<PagePoint> v = epInsertAllNodes();
    if (v.size() + 1 > static_cast<size_t>(kEpMaxPoints)) {
        msgError(ws, kLnTooManyPoints);
        return;
    }
    // The point goes in behind the segment's first node: with first 2 it becomes node 3, and the
    // old node 3 becomes 4.
    v.insert(v.begin() + first + 1, p);
    if (epSetNodes(v.data(), static_cast<int16_t>(v.size()))) epEndInsert(ws);
}

void epInsertCurveClick(HWND ws, LPARAM lp)
{
    const PagePoint p = epInsertPageAt(ws, lp);
    if (wndTrackLeftClick(ws, lp) == 2) {
        epEndInsert(ws);
        return;
    }
    std::vector<PagePoint> v = epInsertAllNodes();
    PagePoint s;
    const int a = epHitCurveSample(v.data(), static_cast<int>(v.size()), p, handleTolerance(), &s);
    if (a < 0) return;
    if (v.size() + 3 > static_cast<size_t>(kEpMaxPoints)) {
        msgError(ws, kLnTooManyPoints);
        return;
    }
    // Three equal points become a control, the new node and another control. With a = 0 the nodes
    // 0 to 3 turn into P0, C1, s, s, s, C2, P3, which is two full segments, so the count stays at
    // 3k + 1.
    v.insert(v.begin() + a + 2, 3, s);
    if (epSetNodes(v.data(), static_cast<int16_t>(v.size()))) epEndInsert(ws);
}

// ---- Append ----

void epBeginAppend(HWND ws)
{
    if (wsGetMode(ws) != kEpModeReshape) return;
    // One selected node is kept, because it can choose the end where the stroke joins.
    if (epSelectedCount() > 1) {
        epClearSelection();
        epInvalidateNodes(ws);
    }
    wsSetModeWord(ws, kEpModeAppend);
    wsSetModeCursor(ws);
    edStatusShowPrompt(kEpPromptPen);
    for (int16_t id : {kToolRotate, kToolReshape}) tboxEnableTool(id, false);
}

void epEndAppend(HWND ws)
{
    penFreeList();
    penFreeCurve();
    backToReshape(ws, true);
    for (int16_t id : {kToolRotate, kToolReshape}) tboxEnableTool(id, true);
}

namespace {
// The stroke from the chosen end; the new points join the nodes there.
void appendFrom(HWND ws, LPARAM lp, bool curve)
{
    std::vector<PagePoint> v = epInsertAllNodes();
    if (v.empty()) {
        epEndAppend(ws);
        return;
    }
    const int last = static_cast<int>(v.size()) - 1;
    const int sel = epSelectedCount() == 1 ? epFirstSelected() : -1;
    bool atStart;
    // A single selected end node decides. Otherwise the end nearer to the press is taken, and the
    // last node on a tie.
    if (sel == 0 || sel == last) {
        atStart = sel == 0;
    } else {
        const PagePoint p = epInsertPageAt(ws, lp);
        const double d0 = len(p, v.front()), d1 = len(p, v.back());
        atStart = d0 < d1;
    }
    const PagePoint start = atStart ? v.front() : v.back();
    int16_t n = 0;
    GmHandle got = nullptr;
    if (curve) {
        penSetCurveStart(start);
        got = penCollectCurve(ws, WM_LBUTTONDOWN, 0, lp, epCurveResolution(), &n);
    } else {
        penSetStart(start);
        got = penCollectPolyline(ws, WM_LBUTTONDOWN, 0, lp, epMinSpacing(), &n);
    }
    std::vector<PagePoint> added;
    if (got && n > 1) {
        // The points are copied out here, because epEndAppend below calls the pen's free
        // functions.
        GmLock<PagePoint> p(got);
        if (p) added.assign(p.get(), p.get() + n);
    }
    if (added.size() > 1) {
        // The stroke starts on the end node itself, so its first point is not counted twice.
        if (v.size() + added.size() - 1 > static_cast<size_t>(kEpMaxPoints)) {
            msgError(ws, kLnTooManyPoints);
        } else {
            epInvalidateNodes(ws);
            // At the start the stroke goes in backwards without its first point: A, B, C drawn
            // from node A becomes C, B in front of A.
            if (atStart) v.insert(v.begin(), added.rbegin(), added.rend() - 1);
            else v.insert(v.end(), added.begin() + 1, added.end());
            // Points put in at the front shift the indexes, so the old selection no longer fits.
            epClearSelection();
            epSetNodes(v.data(), static_cast<int16_t>(v.size()));
        }
    }
    epEndAppend(ws);
}
}  // namespace

void epAppendStroke(HWND ws, LPARAM lp) { appendFrom(ws, lp, false); }
void epAppendCurveStroke(HWND ws, LPARAM lp) { appendFrom(ws, lp, true); }
