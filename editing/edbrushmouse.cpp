// The brush tool's mouse work: capturing strokes, picking segments, dragging
// a segment or one of its ends, turning it, the cursor and the popup.
#include <cmath>
#include <vector>
#include "editing/edbrush.h"
#include "editing/edbrushint.h"
#include "editing/edtrack.h"
#include "editing/epprefs.h"
#include "editing/udstep.h"
#include "foundation/map.h"
#include "foundation/mrk.h"
#include "foundation/wnd.h"
#include "graphics/grbrush.h"
#include "model/obdraw.h"
#include "workspace/clr.h"
#include "workspace/wsrelink.h"
#include "workspace/wsscroll.h"
#include "workspace/wsview.h"

namespace {

// One of the program's cursors by name; the system cursor when the program
// has none of that name.
HCURSOR programCursor(HWND ws, const char* name, LPCSTR fallback)
{
    HCURSOR c = LoadCursorA(wndGetInstance(ws), name);
    return c ? c : LoadCursorA(nullptr, fallback);
}

PagePoint pageAt(HWND ws, LPARAM lp)
{
    // Selecting the mapping first ties the conversion to this view's current zoom and scroll. The
    // callers also count on it staying selected, since dcDevToPageCX and dcHandleSize are used
    // after pageAt without another selection.
    wsSelectMapping(ws);
    PagePoint p;
    dcDevToPagePt(lp, &p);
    return p;
}

// Follows the mouse until the button is released, the capture is lost,
// the mode is cancelled or Esc is pressed; *last is the last position.
// False when the drag was given up rather than released.
bool followToRelease(HWND ws, UINT upMsg, PagePoint* last, std::vector<PagePoint>* path, HDC feedback)
{
    // The capture keeps mouse messages coming to the view when the pointer leaves it. A caller
    // that passes path must have put the press point in it, because back() is read before anything
    // is added.
    SetCapture(ws);
    const int32_t minStep = dcDevToPageCX(3);
    bool released = false;
    for (;;) {
        // Tested on each pass because a message dispatched below can take the capture away, and
        // then the release might never arrive here.
        if (GetCapture() != ws) break;
        MSG m;
        if (!PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            WaitMessage();
            continue;
        }
        if (m.message == WM_QUIT) {
            // The quit message is posted again so that the program's main loop still sees it after
            // this inner loop ends.
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        if (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE) break;
        if (m.message == WM_CANCELMODE) break;
        if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) {
            PagePoint p = pageAt(ws, m.lParam);
            if (path) {
                PagePoint q = path->back();
                // Adds the steps across and down, so jitter adds no points. With 15 page units to
                // the pixel minStep is 45: a move of 30 across and 20 down gives 50 and is kept,
                // while 30 and 15 gives 45 and is dropped.
                if (std::abs(p.x - q.x) + std::abs(p.y - q.y) > minStep) {
                    // The casts keep the sign: with the mouse captured, positions left of or above
                    // the view are negative.
                    POINT dev = {static_cast<int16_t>(LOWORD(m.lParam)), static_cast<int16_t>(HIWORD(m.lParam))};
                    wsAutoScroll(ws, &dev);
                    if (feedback) {
                        MoveToEx(feedback, q.x, q.y, nullptr);
                        LineTo(feedback, p.x, p.y);
                    }
                    path->push_back(p);
                }
            }
            *last = p;
            if (m.message == upMsg) {
                released = true;
                break;
            }
            // Mouse messages end here and are not dispatched, so the mode procedure does not start
            // a second action during the drag.
            continue;
        }
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    if (GetCapture() == ws) ReleaseCapture();
    return released;
}

std::vector<PagePoint> segPagePoints(GmHandle obj, int32_t i)
{
    std::vector<PagePoint> v;
    BrushLineSegment* s = blnLockSegment(obj, i);
    if (!s) return v;
    const ObjRec* r = static_cast<const ObjRec*>(gmLock(obj));
    PagePoint* p = blnSegPoints(s);
    // Points are stored relative to the object's cx and cy, so adding these gives page positions.
    // setSegPagePoints subtracts them again.
    for (int32_t k = 0; k < s->pointCount; ++k) v.push_back({p[k].x + r->cx, p[k].y + r->cy});
    // Two unlocks, one for the lock that blnLockSegment took on the object and one for gmLock
    // above.
    gmUnlock(obj);
    gmUnlock(obj);
    return v;
}

// Replaces segment i's points by page points, then the rectangle.
void setSegPagePoints(GmHandle obj, int32_t i, const std::vector<PagePoint>& v)
{
    {
        BrushLineSegment* s = blnLockSegment(obj, i);
        if (!s) return;
        const ObjRec* r = static_cast<const ObjRec*>(gmLock(obj));
        PagePoint* p = blnSegPoints(s);
        // Writes no further than the shorter of the two lists, so the segment's point count stays
        // as it is.
        for (int32_t k = 0; k < s->pointCount && k < static_cast<int32_t>(v.size()); ++k)
            p[k] = {v[k].x - r->cx, v[k].y - r->cy};
        gmUnlock(obj);
        gmUnlock(obj);
    }
    // Runs after both locks are given back, and is needed because the moved points may reach
    // outside the object's old rectangle.
    blnCalcRect(nullptr, obj);
}

// Stretches the points along fixed -> from by |to - fixed| / |from - fixed|
// (unchanged across it) and turns them about fixed onto fixed -> to.
void stretchRotate(std::vector<PagePoint>& v, PagePoint fixed, PagePoint from, PagePoint to)
{
    double ux = from.x - fixed.x, uy = from.y - fixed.y, vx = to.x - fixed.x, vy = to.y - fixed.y;
    double lu = std::sqrt(ux * ux + uy * uy), lv = std::sqrt(vx * vx + vy * vy);
    // With either length zero there is no direction to turn from or to, so the points stay as they
    // are and no division by zero follows.
    if (lu == 0 || lv == 0) return;
    ux /= lu;
    uy /= lu;
    vx /= lv;
    vy /= lv;
    const double ratio = lv / lu;
    for (PagePoint& p : v) {
        double dx = p.x - fixed.x, dy = p.y - fixed.y;
        // a is the point's distance along the old direction, scaled, and b its distance across,
        // unscaled. With fixed (0,0), from (100,0) and to (0,200) the ratio is 2; the point
        // (50,10) gives a = 100 and b = 10 and lands on (-10,100).
        double a = (dx * ux + dy * uy) * ratio, b = -dx * uy + dy * ux;
        p.x = geoRound(fixed.x + a * vx - b * vy);
        p.y = geoRound(fixed.y + a * vy + b * vx);
    }
}

// The colour of the rubber band that shows a segment being moved.
const COLORREF kSegDragColour = RGB(0xC4, 0xC4, 0xC4);

// The curve through the points (whole Bezier pieces only), in page units.
void drawCurve(HDC dc, const std::vector<PagePoint>& v)
{
    // PolyBezier needs one start point and three more for each piece. Nine points are cut to
    // seven, which makes two pieces; fewer than four draw nothing.
    const size_t n = v.size() < 4 ? 0 : v.size() - (v.size() - 1) % 3;
    if (n < 4 || n > 30001) return;
    std::vector<POINT> p(n);
    for (size_t k = 0; k < n; ++k) p[k] = {v[k].x, v[k].y};
    PolyBezier(dc, p.data(), static_cast<DWORD>(n));
}

// The end point being dragged: the segment's page points, the fixed end
// and the dragged end where the drag began.
struct EndDrag {
    std::vector<PagePoint> pts;
    PagePoint fixed, from;
};

void endFeedback(HDC dc, PagePoint* track, void* data)
{
    const EndDrag& d = *static_cast<const EndDrag*>(data);
    // Each call works on a fresh copy of the points from the start of the drag, so rounding does
    // not build up from one mouse move to the next.
    std::vector<PagePoint> v = d.pts;
    stretchRotate(v, d.fixed, d.from, track[1]);
    drawCurve(dc, v);
}

void segFeedback(HDC dc, PagePoint* track, void* data)
{
    std::vector<PagePoint> v = *static_cast<const std::vector<PagePoint>*>(data);
    for (PagePoint& p : v) {
        p.x += track[1].x - track[0].x;
        p.y += track[1].y - track[0].y;
    }
    drawCurve(dc, v);
}

// The segment turned about the centre of its points' box by the angle from
// (press - centre) to (mouse - centre).
struct TurnDrag {
    std::vector<PagePoint> pts;
    double cx, cy;
};

void turnPoints(std::vector<PagePoint>& v, double cx, double cy, PagePoint press, PagePoint to)
{
    // The turn is the difference of two directions seen from the centre. With centre (0,0), press
    // (100,0) and mouse (0,100) it is 90 degrees, and a point at (50,0) goes to (0,50). The
    // distance of the mouse from the centre has no effect.
    const double a = std::atan2(to.y - cy, to.x - cx) - std::atan2(press.y - cy, press.x - cx);
    const double c = std::cos(a), s = std::sin(a);
    for (PagePoint& p : v) {
        double dx = p.x - cx, dy = p.y - cy;
        p.x = geoRound(cx + dx * c - dy * s);
        p.y = geoRound(cy + dx * s + dy * c);
    }
}

void turnFeedback(HDC dc, PagePoint* track, void* data)
{
    const TurnDrag& d = *static_cast<const TurnDrag*>(data);
    std::vector<PagePoint> v = d.pts;
    turnPoints(v, d.cx, d.cy, track[0], track[1]);
    drawCurve(dc, v);
}

// Drags end h of the current segment from a left press; at release the
// segment takes the shown transform after an undo step.
void dragEndPoint(HWND ws, GmHandle obj, int h, LPARAM lp)
{
    const int32_t cur = blnGetCurSeg(obj);
    EndDrag d;
    d.pts = segPagePoints(obj, cur);
    if (d.pts.size() < 2) return;
    // Handle 1 is the first point, so the last one stays put; handle 2 is the reverse.
    d.fixed = h == 1 ? d.pts.back() : d.pts.front();
    d.from = h == 1 ? d.pts.front() : d.pts.back();
    PagePoint track[2];
    if (!edTrackDrag(ws, WM_LBUTTONDOWN, lp, false, 0, track, endFeedback, &d, false, RGB(0, 0, 0))) return;
    const PagePoint to = track[1];
    if (to.x == d.from.x && to.y == d.from.y) return;
    // The undo step comes before any change, so that it holds the old shape. The stroke is then
    // invalidated both before and after the change, because its old and new areas both need
    // repainting.
    udRecordDelete(ws, obj);
    blnInvalidateSeg(ws, obj, cur);
    stretchRotate(d.pts, d.fixed, d.from, to);
    setSegPagePoints(obj, cur, d.pts);
    blnInvalidateSeg(ws, obj, cur);
    wsSetModified(ws);
}

// Moves the current segment by a drag from a left press, on the grid when
// the form snaps.
void dragSegment(HWND ws, GmHandle obj, LPARAM lp)
{
    const int32_t cur = blnGetCurSeg(obj);
    std::vector<PagePoint> v = segPagePoints(obj, cur);
    if (v.empty()) return;
    PagePoint track[2];
    if (!edTrackDrag(ws, WM_LBUTTONDOWN, lp, wsIsSnapOn(ws), wsGetDivisions(ws), track, segFeedback, &v, false,
                     kSegDragColour))
        return;
    // The same difference that segFeedback draws with, so the segment lands where the band showed
    // it.
    const int32_t dx = track[1].x - track[0].x, dy = track[1].y - track[0].y;
    if (dx == 0 && dy == 0) return;
    udRecordDelete(ws, obj);
    blnInvalidateSeg(ws, obj, cur);
    blnMoveCurSeg(obj, dx, dy);
    blnInvalidateSeg(ws, obj, cur);
    wsSetModified(ws);
}

// Turns the current segment by a right drag (no snapping).
void dragRotate(HWND ws, GmHandle obj, LPARAM lp)
{
    const int32_t cur = blnGetCurSeg(obj);
    TurnDrag d;
    d.pts = segPagePoints(obj, cur);
    if (d.pts.empty()) return;
    PageRect b = {d.pts[0].x, d.pts[0].y, d.pts[0].x, d.pts[0].y};
    for (PagePoint p : d.pts) {
        b.left = p.x < b.left ? p.x : b.left;
        b.right = p.x > b.right ? p.x : b.right;
        b.top = p.y < b.top ? p.y : b.top;
        b.bottom = p.y > b.bottom ? p.y : b.bottom;
    }
    // Computed in double, so a centre between two units is kept: edges at 3 and 8 give 5.5.
    d.cx = (double(b.left) + b.right) / 2;
    d.cy = (double(b.top) + b.bottom) / 2;
    PagePoint track[2];
    if (!edTrackDrag(ws, WM_RBUTTONDOWN, lp, false, 0, track, turnFeedback, &d, false, RGB(0, 0, 0))) return;
    const double a = std::atan2(track[1].y - d.cy, track[1].x - d.cx) - std::atan2(track[0].y - d.cy, track[0].x - d.cx);
    if (a == 0) return;
    udRecordDelete(ws, obj);
    blnInvalidateSeg(ws, obj, cur);
    turnPoints(d.pts, d.cx, d.cy, track[0], track[1]);
    setSegPagePoints(obj, cur, d.pts);
    blnInvalidateSeg(ws, obj, cur);
    wsSetModified(ws);
}

}  // namespace

// The caller frees the returned handle. A press without enough movement leaves only the starting
// point and returns none, with count 0.
GmHandle blnCaptureStroke(HWND ws, LPARAM lp, int32_t* count)
{
    *count = 0;
    std::vector<PagePoint> path;
    path.push_back(pageAt(ws, lp));
    HDC dc = wsGetDC(ws);
    HPEN ink = CreatePen(PS_SOLID, 1, clrGetFgColor());
    HGDIOBJ old = dc ? SelectObject(dc, ink) : nullptr;
    PagePoint last = path.back();
    // The pen cursor while the stroke is drawn; the view's own afterwards.
    HCURSOR pen = programCursor(ws, "PEN", IDC_CROSS);
    // The cursor is set on the window class so that default cursor handling does not put the old
    // one back during the stroke. The class setting outlives this call, so it has to be restored
    // below.
    const LONG_PTR before = SetClassLongPtrA(ws, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(pen));
    SetCursor(pen);
    followToRelease(ws, WM_LBUTTONUP, &last, &path, dc);
    SetClassLongPtrA(ws, GCLP_HCURSOR, before);
    if (dc) {
        // The old pen goes back first, because a pen still selected into a device context cannot
        // be deleted.
        SelectObject(dc, old);
        ReleaseDC(ws, dc);
    }
    DeleteObject(ink);
    if (path.size() < 2) return nullptr;
    GmHandle h = gmFromBytes(path.data(), static_cast<int32_t>(path.size() * sizeof(PagePoint)));
    if (h) *count = static_cast<int32_t>(path.size());
    return h;
}

void blnCreateClick(HWND ws, LPARAM lp)
{
    const int click = wndTrackLeftClick(ws, lp);
    if (click == 2) {
        // Posted, not sent, so the mode ends only after this handler has returned.
        PostMessageA(ws, kWsMsgEndMode, 0, 0);
        return;
    }
    if (click == 1) return;
    GmHandle obj = g_bln.obj;
    int32_t n = 0;
    GmHandle pts = blnCaptureStroke(ws, lp, &n);
    if (!pts) return;
    int32_t fitted = 0;
    GmHandle curve = nullptr;
    {
        GmLock<PagePoint> p(pts);
        // Page units in one screen pixel, which makes the tolerance look the same at any zoom.
        // With 15 units to the pixel and a resolution of 2, the fit may stray by 30 units.
        double px = dcDevToPageCX(1);
        // The node-editing curve tolerance, in screen pixels, as the author set it.
        curve = blnFitCurve(p.get(), n, &fitted, epCurveResolution() * px);
    }
    gmFree(pts);
    if (!curve) return;
    GmHandle seg = blnNewSegment(clrGetFgColor(), g_bln.width, g_bln.profile, 17);
    bool ok = false;
    if (seg) {
        GmLock<PagePoint> c(curve);
        ok = blnSetSegPoints(seg, c.get(), fitted) != nullptr;
    }
    gmFree(curve);
    if (ok) {
        int32_t before = blnSegCount(obj);
        GmHandle now = blnAppendSegment(obj, seg);
        if (now != obj) wsRelinkObj(ws, now);
        // The segment count shows whether the append worked; without growth nothing is repainted
        // or marked as changed.
        if (blnSegCount(obj) > before) {
            obInvalidate(ws, obj);
            wsSetModified(ws);
        }
    }
    gmFree(seg);
}

int blnHitEndHandle(GmHandle obj, PagePoint p)
{
    PagePoint ends[2];
    if (!blnSegEnds(obj, blnGetCurSeg(obj), ends)) return 0;
    int32_t hw = 0, hh = 0;
    dcHandleSize(&hw, &hh);
    // The margin is half the handle plus one unit on each side: a handle 90 units wide is hit up
    // to 46 units from its centre. Where both handles overlap, the first point wins.
    for (int k = 0; k < 2; ++k)
        if (std::abs(p.x - ends[k].x) <= hw / 2 + 1 && std::abs(p.y - ends[k].y) <= hh / 2 + 1) return k + 1;
    return 0;
}

int32_t blnHitSegment(GmHandle obj, PagePoint p)
{
    const int32_t tol = dcDevToPageCX(4);
    int32_t n = blnSegCount(obj);
    for (int32_t i = 0; i < n; ++i) {
        std::vector<PagePoint> v = segPagePoints(obj, i);
        // Fewer than four points hold no Bezier piece, and more than 32767 would not fit the
        // 16-bit count passed below.
        if (v.size() < 4 || v.size() > 32767) continue;
        PagePoint q = p;
        if (geoHitBezierChain(&q, tol, v.data(), static_cast<int16_t>(v.size())) >= 0) return i;
    }
    return -1;
}

void blnEditClick(HWND ws, LPARAM lp)
{
    GmHandle obj = g_bln.obj;
    PagePoint p = pageAt(ws, lp);
    // The handles are tested before the strokes, so an end handle wins over a stroke beneath it.
    const int h = blnHitEndHandle(obj, p);
    const int click = wndTrackLeftClick(ws, lp);
    if (click == 2) {
        PostMessageA(ws, kWsMsgEndMode, 0, 0);
        return;
    }
    if (h) {
        if (click == 0) dragEndPoint(ws, obj, h, lp);
        return;
    }
    int32_t s = blnHitSegment(obj, p), cur = blnGetCurSeg(obj);
    // Invalidation covers the handles only while a segment is current, so the old one is
    // invalidated before the selection changes and the new one after it. A press on empty page
    // gives -1 and clears the selection.
    if (s != cur) {
        blnInvalidateSeg(ws, obj, cur);
        blnSelectSegment(ws, obj, s);
        blnInvalidateSeg(ws, obj, s);
    }
    // The segment under the press is current by now, so one gesture can both pick and move it.
    if (click == 0 && s >= 0) dragSegment(ws, obj, lp);
}

HMENU blnMakePopup()
{
    HMENU m = CreatePopupMenu();
    if (!m) return nullptr;
    AppendMenuA(m, MF_STRING, kBlnCmdToggle, blnIsEditState() ? "Create Mode" : "Edit Mode");
    AppendMenuA(m, MF_STRING, kBlnCmdDone, "&Done");
    return m;
}

void blnRightClick(HWND ws, LPARAM lp)
{
    GmHandle obj = g_bln.obj;
    PagePoint p = pageAt(ws, lp);
    const int h = blnIsEditState() ? blnHitEndHandle(obj, p) : 0;
    const int click = wndTrackRightClick(ws, lp);
    // A plain click on a handle does nothing. A drag from a handle turns the segment, and a click
    // or drag elsewhere brings up the popup.
    if (click == 2 || (click == 1 && h)) return;
    if (click == 0 && h) {
        dragRotate(ws, obj, lp);
        return;
    }
    HMENU m = blnMakePopup();
    if (!m) return;
    POINT at = {static_cast<int16_t>(LOWORD(lp)), static_cast<int16_t>(HIWORD(lp))};
    ClientToScreen(ws, &at);
    // The choice reaches the view as a WM_COMMAND message, so the menu can be destroyed straight
    // afterwards.
    TrackPopupMenu(m, TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, ws, nullptr);
    DestroyMenu(m);
}

void blnSetEditCursor(HWND ws, LPARAM lp)
{
    GmHandle obj = g_bln.obj;
    PagePoint p = pageAt(ws, lp);
    // Tests in the same order as blnEditClick, so the cursor shows what a press here would take
    // hold of.
    HCURSOR c = blnHitEndHandle(obj, p)       ? LoadCursorA(nullptr, IDC_CROSS)
                : blnHitSegment(obj, p) >= 0 ? programCursor(ws, "linesel", IDC_HAND)
                                             : LoadCursorA(nullptr, IDC_ARROW);
    // SetCursor alone would last only until the next default cursor handling, which takes the
    // cursor from the class.
    SetClassLongPtrA(ws, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(c));
    SetCursor(c);
}
