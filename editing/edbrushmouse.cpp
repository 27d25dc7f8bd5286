// The brush tool's mouse work: capturing strokes, picking segments, dragging
// a segment or one of its ends, turning it, the cursor and the popup.
#include <cmath>
#include <vector>
#include "editing/edbrush.h"
#include "editing/edbrushint.h"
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

// The curve tolerance of node editing, in screen pixels.
const int32_t kFitTolerancePx = 6;

PagePoint pageAt(HWND ws, LPARAM lp)
{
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
    SetCapture(ws);
    const int32_t minStep = dcDevToPageCX(3);
    bool released = false;
    for (;;) {
        if (GetCapture() != ws) break;
        MSG m;
        if (!PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            WaitMessage();
            continue;
        }
        if (m.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        if (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE) break;
        if (m.message == WM_CANCELMODE) break;
        if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) {
            PagePoint p = pageAt(ws, m.lParam);
            if (path) {
                PagePoint q = path->back();
                if (std::abs(p.x - q.x) + std::abs(p.y - q.y) > minStep) {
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
    for (int32_t k = 0; k < s->pointCount; ++k) v.push_back({p[k].x + r->cx, p[k].y + r->cy});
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
        for (int32_t k = 0; k < s->pointCount && k < static_cast<int32_t>(v.size()); ++k)
            p[k] = {v[k].x - r->cx, v[k].y - r->cy};
        gmUnlock(obj);
        gmUnlock(obj);
    }
    blnCalcRect(nullptr, obj);
}

// Stretches the points along fixed -> from by |to - fixed| / |from - fixed|
// (unchanged across it) and turns them about fixed onto fixed -> to.
void stretchRotate(std::vector<PagePoint>& v, PagePoint fixed, PagePoint from, PagePoint to)
{
    double ux = from.x - fixed.x, uy = from.y - fixed.y, vx = to.x - fixed.x, vy = to.y - fixed.y;
    double lu = std::sqrt(ux * ux + uy * uy), lv = std::sqrt(vx * vx + vy * vy);
    if (lu == 0 || lv == 0) return;
    ux /= lu;
    uy /= lu;
    vx /= lv;
    vy /= lv;
    const double ratio = lv / lu;
    for (PagePoint& p : v) {
        double dx = p.x - fixed.x, dy = p.y - fixed.y;
        double a = (dx * ux + dy * uy) * ratio, b = -dx * uy + dy * ux;
        p.x = geoRound(fixed.x + a * vx - b * vy);
        p.y = geoRound(fixed.y + a * vy + b * vx);
    }
}

void endDrag(HWND ws, GmHandle obj, int h, PagePoint to)
{
    int32_t cur = blnGetCurSeg(obj);
    std::vector<PagePoint> v = segPagePoints(obj, cur);
    if (v.size() < 2) return;
    PagePoint fixed = h == 1 ? v.back() : v.front(), from = h == 1 ? v.front() : v.back();
    if (to.x == from.x && to.y == from.y) return;
    udRecordDelete(ws, obj);
    blnInvalidateSeg(ws, obj, cur);
    stretchRotate(v, fixed, from, to);
    setSegPagePoints(obj, cur, v);
    blnInvalidateSeg(ws, obj, cur);
    wsSetModified(ws);
}

void dragSegment(HWND ws, GmHandle obj, PagePoint from, PagePoint to)
{
    if (to.x == from.x && to.y == from.y) return;
    int32_t cur = blnGetCurSeg(obj);
    udRecordDelete(ws, obj);
    blnInvalidateSeg(ws, obj, cur);
    blnMoveCurSeg(obj, to.x - from.x, to.y - from.y);
    blnInvalidateSeg(ws, obj, cur);
    wsSetModified(ws);
}

void dragRotate(HWND ws, GmHandle obj, PagePoint press, PagePoint to)
{
    int32_t cur = blnGetCurSeg(obj);
    std::vector<PagePoint> v = segPagePoints(obj, cur);
    if (v.empty()) return;
    PageRect b = {v[0].x, v[0].y, v[0].x, v[0].y};
    for (PagePoint p : v) {
        b.left = p.x < b.left ? p.x : b.left;
        b.right = p.x > b.right ? p.x : b.right;
        b.top = p.y < b.top ? p.y : b.top;
        b.bottom = p.y > b.bottom ? p.y : b.bottom;
    }
    double cx = (double(b.left) + b.right) / 2, cy = (double(b.top) + b.bottom) / 2;
    double a = std::atan2(to.y - cy, to.x - cx) - std::atan2(press.y - cy, press.x - cx);
    if (a == 0) return;
    const double c = std::cos(a), s = std::sin(a);
    udRecordDelete(ws, obj);
    blnInvalidateSeg(ws, obj, cur);
    for (PagePoint& p : v) {
        double dx = p.x - cx, dy = p.y - cy;
        p.x = geoRound(cx + dx * c - dy * s);
        p.y = geoRound(cy + dx * s + dy * c);
    }
    setSegPagePoints(obj, cur, v);
    blnInvalidateSeg(ws, obj, cur);
    wsSetModified(ws);
}

}  // namespace

GmHandle blnCaptureStroke(HWND ws, LPARAM lp, int32_t* count)
{
    *count = 0;
    std::vector<PagePoint> path;
    path.push_back(pageAt(ws, lp));
    HDC dc = wsGetDC(ws);
    HPEN pen = CreatePen(PS_SOLID, 1, clrGetFgColor());
    HGDIOBJ old = dc ? SelectObject(dc, pen) : nullptr;
    PagePoint last = path.back();
    followToRelease(ws, WM_LBUTTONUP, &last, &path, dc);
    if (dc) {
        SelectObject(dc, old);
        ReleaseDC(ws, dc);
    }
    DeleteObject(pen);
    if (path.size() < 2) return nullptr;
    GmHandle h = gmFromBytes(path.data(), static_cast<int32_t>(path.size() * sizeof(PagePoint)));
    if (h) *count = static_cast<int32_t>(path.size());
    return h;
}

void blnCreateClick(HWND ws, LPARAM lp)
{
    const int click = wndTrackLeftClick(ws, lp);
    if (click == 2) {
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
        double px = dcDevToPageCX(1);
        curve = blnFitCurve(p.get(), n, &fitted, kFitTolerancePx * px);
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
    const int h = blnHitEndHandle(obj, p);
    const int click = wndTrackLeftClick(ws, lp);
    if (click == 2) {
        PostMessageA(ws, kWsMsgEndMode, 0, 0);
        return;
    }
    if (h) {
        if (click != 0) return;
        PagePoint to = p;
        if (followToRelease(ws, WM_LBUTTONUP, &to, nullptr, nullptr)) endDrag(ws, obj, h, to);
        return;
    }
    int32_t s = blnHitSegment(obj, p), cur = blnGetCurSeg(obj);
    if (s != cur) {
        blnInvalidateSeg(ws, obj, cur);
        blnSelectSegment(ws, obj, s);
        blnInvalidateSeg(ws, obj, s);
    }
    if (click == 0 && s >= 0) {
        PagePoint to = p;
        if (followToRelease(ws, WM_LBUTTONUP, &to, nullptr, nullptr)) dragSegment(ws, obj, p, to);
    }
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
    if (click == 2 || (click == 1 && h)) return;
    if (click == 0 && h) {
        PagePoint to = p;
        if (followToRelease(ws, WM_RBUTTONUP, &to, nullptr, nullptr)) dragRotate(ws, obj, p, to);
        return;
    }
    HMENU m = blnMakePopup();
    if (!m) return;
    POINT at = {static_cast<int16_t>(LOWORD(lp)), static_cast<int16_t>(HIWORD(lp))};
    ClientToScreen(ws, &at);
    TrackPopupMenu(m, TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, ws, nullptr);
    DestroyMenu(m);
}

void blnSetEditCursor(HWND ws, LPARAM lp)
{
    GmHandle obj = g_bln.obj;
    PagePoint p = pageAt(ws, lp);
    LPCSTR id = blnHitEndHandle(obj, p) ? IDC_CROSS : blnHitSegment(obj, p) >= 0 ? IDC_HAND : IDC_ARROW;
    HCURSOR c = LoadCursorA(nullptr, id);
    SetClassLongPtrA(ws, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(c));
    SetCursor(c);
}

// Thin version: the attribute window is not made yet; the width and profile
// settings are changed through blnApplyWidthText and blnApplyProfile.
HWND blnShowAttrWindow(HWND, int, int) { return g_bln.attr; }
void blnShowWidth(int32_t) {}
