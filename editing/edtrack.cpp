// The two core drag loops: following a point (edTrackPoint, edTrackDrag) and
// moving an object by its corner (edTrackMove).
#include "editing/edtrack.h"
#include "foundation/map.h"
#include "foundation/wnd.h"
#include "model/objgeom.h"
#include "workspace/wshooks.h"
#include "workspace/wsscroll.h"
#include "workspace/wsview.h"

namespace {
// The loop's context of the page view: prepared for page units, a solid
// one-pixel pen of the drag's colour, mix NOT-XOR. Everything is put back
// and released when it goes.
class TrackDc {
public:
    TrackDc(HWND ws, COLORREF colour) : ws_(ws), dc_(wsGetDC(ws))
    {
        if (!dc_) return;
        pen_ = CreatePen(PS_SOLID, 0, colour);
        oldPen_ = SelectObject(dc_, pen_ ? static_cast<HGDIOBJ>(pen_) : GetStockObject(BLACK_PEN));
        oldMix_ = SetROP2(dc_, R2_NOTXORPEN);
    }
    ~TrackDc()
    {
        if (!dc_) return;
        SetROP2(dc_, oldMix_);
        SelectObject(dc_, oldPen_);
        ReleaseDC(ws_, dc_);
        if (pen_) DeleteObject(pen_);
    }
    TrackDc(const TrackDc&) = delete;
    TrackDc& operator=(const TrackDc&) = delete;

    explicit operator bool() const { return dc_ != nullptr; }

    // The view's mapping becomes the program's again (painting, the rulers
    // or the status window may have selected another meanwhile).
    void select() const { wsSelectMapping(ws_); }

    // After a scroll: the context follows the view's new scroll origin.
    void renew() const
    {
        select();
        dcPreparePage(dc_);
    }

    // Draws the feedback (which erases it when it is showing). The callback
    // draws from a copy, so one that adjusts the points it is given cannot
    // make the erasing drawing differ from the first.
    void draw(EdFeedbackFn feedback, const PagePoint* pts, void* data) const
    {
        if (!feedback) return;
        select();
        PagePoint copy[2] = {pts[0], pts[1]};
        feedback(dc_, copy, data);
    }

private:
    HWND ws_;
    HDC dc_;
    HPEN pen_ = nullptr;
    HGDIOBJ oldPen_ = nullptr;
    int oldMix_ = R2_COPYPEN;
};

// The next mouse message of the thread, taken off the queue; waits for
// input while there is none. The queue is looked at before each wait:
// messages queued before the loop began (a posted sequence, the rest of a
// quick drag) count as seen once anything has looked, and WaitMessage
// returns only for new ones.
void nextMouseMessage(MSG* m)
{
    while (!PeekMessageA(m, nullptr, WM_MOUSEMOVE, WM_MBUTTONDBLCLK, PM_REMOVE)) WaitMessage();
}

bool outsideClient(HWND ws, POINT p)
{
    RECT client;
    GetClientRect(ws, &client);
    return p.x < client.left || p.y < client.top || p.x >= client.right || p.y >= client.bottom;
}

// Scrolls the view when the pointer has left it; true when the view's
// mapping may have changed (p then holds the pointer's new place).
bool followPointer(HWND ws, const TrackDc& dc, POINT* p)
{
    if (!outsideClient(ws, *p)) return false;
    const POINT before = *p;
    const bool scrolled = wsAutoScroll(ws, p) != 0;
    if (!scrolled && before.x == p->x && before.y == p->y) return false;
    dc.renew();
    return true;
}

PagePoint pageOf(const TrackDc& dc, POINT p, bool snap, int16_t divisions)
{
    dc.select();
    PagePoint out;
    dcDevToPagePtSnap(ptToLParam(p), snap ? 1 : 0, divisions, &out);
    return out;
}

bool samePoint(PagePoint a, PagePoint b) { return a.x == b.x && a.y == b.y; }

// What the rulers and the status window show of the pointer.
void showPointer(HWND ws, POINT p, bool showPos)
{
    rulSetPositions(ws, ptToLParam(p));
    if (showPos) wsStatusShowPos(ptToLParam(p));
}
}  // namespace

UINT edTrackEndMessage(UINT startMsg) { return startMsg == WM_LBUTTONDOWN ? WM_LBUTTONUP : WM_RBUTTONUP; }

bool edTrackPoint(HWND ws, UINT startMsg, LPARAM lp, bool snap, int16_t divisions, PagePoint* pts,
                  EdFeedbackFn feedback, void* data, bool showSize, COLORREF colour, bool showPos)
{
    if (!pts || !wsGetState(ws)) return false;
    TrackDc dc(ws, colour);
    if (!dc) return false;
    const UINT endMsg = edTrackEndMessage(startMsg);
    POINT at;
    ptFromLParam(lp, &at);
    pts[0] = pts[1] = pageOf(dc, at, snap, divisions);
    if (showSize) wsStatusSetSizeOrigin(pts[0].x, pts[0].y);
    SetCapture(ws);
    dc.draw(feedback, pts, data);
    bool moved = false;
    for (;;) {
        MSG m;
        nextMouseMessage(&m);
        ptFromLParam(m.lParam, &at);
        PagePoint p = pageOf(dc, at, snap, divisions);
        if (!samePoint(p, pts[1])) {
            moved = true;
            dc.draw(feedback, pts, data);
            if (followPointer(ws, dc, &at)) p = pageOf(dc, at, snap, divisions);
            pts[1] = p;
            dc.draw(feedback, pts, data);
            showPointer(ws, at, showPos);
        }
        if (m.message == endMsg) break;
    }
    dc.draw(feedback, pts, data);
    ReleaseCapture();
    if (showPos) wsStatusClearPos();
    if (showSize) wsStatusClearSizeOrigin();
    return moved;
}

bool edTrackDrag(HWND ws, UINT startMsg, LPARAM lp, bool snap, int16_t divisions, PagePoint* pts,
                 EdFeedbackFn feedback, void* data, bool showSize, COLORREF colour)
{
    return edTrackPoint(ws, startMsg, lp, snap, divisions, pts, feedback, data, showSize, colour, true);
}

bool edTrackMove(HWND ws, LPARAM lp, bool snap, int16_t divisions, PagePoint* pts, EdFeedbackFn feedback,
                 GmHandle obj, COLORREF colour, bool showPos)
{
    if (!pts || !wsGetState(ws)) return false;
    TrackDc dc(ws, colour);
    if (!dc) return false;
    POINT at;
    ptFromLParam(lp, &at);
    const PagePoint mouse0 = pageOf(dc, at, false, 0);
    PageRect r = {0, 0, 0, 0};
    obGetRect(obj, &r);
    pts[0] = pts[1] = PagePoint{r.left, r.top};
    // The corner a mouse position asks for: the start corner moved by the
    // mouse's offset, on the grid when snapping.
    auto cornerFor = [&](PagePoint mouse) {
        PagePoint c = {pts[0].x + mouse.x - mouse0.x, pts[0].y + mouse.y - mouse0.y};
        if (snap) {
            dc.select();
            dcSnapPts(&c, 1, divisions);
        }
        return c;
    };
    SetCapture(ws);
    dc.draw(feedback, pts, &obj);
    bool moved = false;
    for (;;) {
        MSG m;
        nextMouseMessage(&m);
        ptFromLParam(m.lParam, &at);
        const PagePoint mouse = pageOf(dc, at, false, 0);
        PagePoint corner = cornerFor(mouse);
        const bool first = !moved && !samePoint(mouse, mouse0);
        if (first || (moved && !samePoint(corner, pts[1]))) {
            moved = true;
            dc.draw(feedback, pts, &obj);
            if (followPointer(ws, dc, &at)) corner = cornerFor(pageOf(dc, at, false, 0));
            pts[1] = corner;
            dc.draw(feedback, pts, &obj);
            showPointer(ws, at, showPos);
        }
        if (m.message == WM_LBUTTONUP) break;
    }
    dc.draw(feedback, pts, &obj);
    ReleaseCapture();
    if (showPos) wsStatusClearPos();
    return moved;
}
