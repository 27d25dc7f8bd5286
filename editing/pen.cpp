// The pen tool's pending lists, its collecting loops and its creation.
#include "editing/pen.h"
#include <cmath>
#include <cstdlib>
#include <vector>
#include "editing/eddraw.h"
#include "editing/edhandle.h"
#include "editing/edmake.h"
#include "editing/edstatus.h"
#include "editing/epprefs.h"
#include "editing/selcur.h"
#include "foundation/map.h"
#include "foundation/msg.h"
#include "foundation/wnd.h"
#include "graphics/grpline.h"
#include "model/obj.h"
#include "model/objtypes.h"
#include "workspace/wshooks.h"
#include "model/pg.h"
#include "workspace/wsmode.h"
#include "workspace/wsobj.h"
#include "workspace/wsscroll.h"
#include "workspace/wsview.h"

namespace {
// Collects the points of polylines and curves from mouse input and turns them into an object. A
// press reaches penProc, and penOnPress runs collect, which keeps its own message loop until a
// double click, a right press, a full or lost list, or the end of a single stroke. Clicks append
// to g_poly or g_curve; curve strokes pass through g_raw and penFitRaw first. The points are then
// copied out, the module lists freed and penFinish called. The lists and the flags g_full and
// g_lost are shared by all of this, so only one collection can run at a time.
const char kTooManyPoints[] = "The line has reached 32,000 points; no more points are added.";
const COLORREF kPendingColour = 0xC4C4C4;

// A growing list of page points in a block.
struct PointList {
    GmHandle h = nullptr;
    int16_t n = 0;

    void clear()
    {
        gmFree(h);
        h = nullptr;
        n = 0;
    }
    bool push(PagePoint p)
    {
        if (n >= kPenMaxPoints) return false;
        // A point takes 8 bytes and each growth adds room for 31 more: the first push allocates
        // 256 bytes, enough for 32 points, and the 33rd, needing 264, grows the block to 512.
        const int32_t need = 8 * (static_cast<int32_t>(n) + 1);
        if (static_cast<int32_t>(gmSize(h)) < need) {
            GmHandle g = gmReAlloc(h, need + 8 * 31);
            if (!g) return false;
            h = g;
        }
        GmLock<PagePoint> p0(h);
        p0.get()[n++] = p;
        return true;
    }
    // The index is not checked, so callers must stay below n; last() likewise needs a list that is
    // not empty.
    PagePoint at(int i) const
    {
        GmLock<PagePoint> p0(h);
        return p0 ? p0.get()[i] : PagePoint{};
    }
    PagePoint last() const { return at(n - 1); }
};

PointList g_poly;     // polyline pen
PointList g_curve;    // curve pen
// Its first point is the end of what g_curve already holds, so each fit carries on from there.
PointList g_raw;      // raw freehand stroke
// Tells collect whether to constrain the pointer; penFinish takes the type of the object from
// wsGetSelType instead.
int16_t g_polyKind = kObtPolyline;
bool g_full = false;  // a loop reached the most points (said once)
bool g_lost = false;  // a pending list was lost to a failed allocation

bool same(PagePoint a, PagePoint b) { return a.x == b.x && a.y == b.y; }

// Appends to a list; the first refusal by size is said once, a failed
// allocation loses the list. False ends the loop.
bool add(PointList& l, PagePoint p)
{
    if (l.n >= kPenMaxPoints) {
        if (!g_full) msgWarning(nullptr, kTooManyPoints);
        g_full = true;
        return false;
    }
    if (l.push(p)) return true;
    // Unlike a full list, which keeps its points and can still become an object, this one is
    // emptied, and g_lost tells the callers to build nothing.
    l.clear();
    g_lost = true;
    return false;
}

// The context of a loop: the page view's, prepared for page units, the
// feedback pen selected; put back when it goes.
class PenDc {
public:
    explicit PenDc(HWND ws) : ws_(ws), dc_(wsGetDC(ws))
    {
        if (!dc_) return;
        COLORREF colour = 0;
        uint32_t band[4] = {};
        wsGetPageProp(ws, kPgaLineColor, band);
        colour = static_cast<COLORREF>(band[0]);
        pen_ = CreatePen(PS_SOLID, 0, colour);
        old_ = SelectObject(dc_, pen_ ? static_cast<HGDIOBJ>(pen_) : GetStockObject(BLACK_PEN));
        prepare();
    }
    ~PenDc()
    {
        if (!dc_) return;
        // The pen must be out of the context before it is deleted, and the context must still be
        // held for that.
        SelectObject(dc_, old_);
        ReleaseDC(ws_, dc_);
        if (pen_) DeleteObject(pen_);
    }
    PenDc(const PenDc&) = delete;
    PenDc& operator=(const PenDc&) = delete;
    HDC get() const { return dc_; }
    void prepare() const
    {
        wsSelectMapping(ws_);
        dcPreparePage(dc_);
    }
    // With R2_NOTXORPEN a second call with the same ends removes the line; R2_COPYPEN leaves it
    // standing. The mapping is prepared anew each time because penFollow may have scrolled the
    // view.
    void line(PagePoint a, PagePoint b, int mix) const
    {
        prepare();
        const int old = SetROP2(dc_, mix);
        MoveToEx(dc_, a.x, a.y, nullptr);
        LineTo(dc_, b.x, b.y);
        SetROP2(dc_, old);
    }

private:
    HWND ws_;
    HDC dc_;
    HPEN pen_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

// Takes mouse messages only and dispatches none; other posted messages stay queued until the
// collecting loop has ended.
void penNextMouseMessage(MSG* m)
{
    while (!PeekMessageA(m, nullptr, WM_MOUSEMOVE, WM_MBUTTONDBLCLK, PM_REMOVE)) WaitMessage();
}

PagePoint penPageOf(HWND ws, LPARAM lp, bool snap)
{
    wsSelectMapping(ws);
    PagePoint p;
    dcDevToPagePtSnap(lp, snap && wsIsSnapOn(ws) ? 1 : 0, wsGetDivisions(ws), &p);
    return p;
}

// Poly-HV: the pointer kept on a horizontal or vertical line from the last point.
PagePoint constrain(PagePoint last, PagePoint p)
{
    // The longer way wins, and a tie goes horizontal. From (100,100) a pointer at (130,90) has dx
    // 30 and dy 10 and becomes (130,100). The 64-bit differences cannot overflow.
    const int64_t dx = std::llabs(int64_t(p.x) - last.x), dy = std::llabs(int64_t(p.y) - last.y);
    if (dx < dy) return PagePoint{last.x, p.y};
    return PagePoint{p.x, last.y};
}

void penFollow(HWND ws, LPARAM lp)
{
    // The words are read as signed because under capture the pointer can lie left of or above the
    // client area.
    POINT at = {static_cast<int16_t>(LOWORD(lp)), static_cast<int16_t>(HIWORD(lp))};
    RECT client;
    GetClientRect(ws, &client);
    // The position is passed by address, so the rulers and the status line show whatever the
    // scrolling leaves in it.
    if (!PtInRect(&client, at)) wsAutoScroll(ws, &at);
    rulSetPositions(ws, ptToLParam(at));
    wsStatusShowPos(ptToLParam(at));
}

// The press classified as wndTrackLeftClick does (2 double click, 1 click,
// 0 drag or hold), except that the next press is left queued: the pen's
// points are often clicked faster than the double-click time.
int classify(HWND ws, LPARAM lp, DWORD pressTime)
{
    const DWORD dbl = GetDoubleClickTime();
    POINT press;
    ptFromLParam(lp, &press);
    int result = 0;
    SetCapture(ws);
    for (;;) {
        MSG m;
        DWORD elapsed;
        if (PeekMessageA(&m, nullptr, WM_MOUSEMOVE, WM_MBUTTONDBLCLK, PM_NOREMOVE)) {
            // Only peeked at, so this press stays queued and collect handles it as the next point.
            // If the button was still counted as held, the result becomes a click.
            const bool press2 = m.message == WM_LBUTTONDOWN || m.message == WM_RBUTTONDOWN ||
                                m.message == WM_RBUTTONDBLCLK;
            if (press2) {
                if (result == 0) result = 1;
                break;
            }
            PeekMessageA(&m, nullptr, m.message, m.message, PM_REMOVE);
            if (m.message == WM_LBUTTONDBLCLK) {
                result = 2;
                break;
            }
            if (m.message == WM_LBUTTONUP) {
                // A release makes it a click, but the loop runs on until the double-click time is
                // over, since a double click may follow. Moves no longer count from here.
                result = 1;
            } else if (m.message == WM_MOUSEMOVE && result != 1) {
                POINT p;
                ptFromLParam(m.lParam, &p);
                // The two distances are added: 5 right and 4 down make 9, which is a drag.
                if (std::abs(p.x - press.x) + std::abs(p.y - press.y) > 8) {
                    result = 0;
                    break;
                }
            }
            elapsed = m.time - pressTime;
        } else {
            // Waking every 10 ms lets the time limit be noticed even when the mouse sends nothing.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_MOUSE);
            elapsed = GetTickCount() - pressTime;
        }
        // A button held still for the whole double-click time leaves the result at 0, so holding
        // starts a freehand stroke just as dragging does.
        if (elapsed >= dbl) break;
    }
    return result;
}

bool endsStroke(UINT msg)
{
    return msg == WM_LBUTTONUP || msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDOWN || msg == WM_RBUTTONUP;
}

// The cursor "PEN" while a stroke runs; the class cursor after.
class PenCursor {
public:
    PenCursor() : old_(SetCursor(LoadCursorA(GetModuleHandleA(nullptr), "PEN"))) {}
    ~PenCursor() { SetCursor(old_); }
    PenCursor(const PenCursor&) = delete;
    PenCursor& operator=(const PenCursor&) = delete;

private:
    HCURSOR old_;
};

// The polyline pen's freehand stroke; false when the list went.
bool freehand(HWND ws, const PenDc& dc, LPARAM lp, int spacing, bool hv)
{
    PenCursor cursor;
    const int32_t px = dcPixelSize() > 0 ? dcPixelSize() : 1;
    // The spacing in page units: 4 pixels of 15 units each give a step of 60.
    const int32_t step = spacing * px;
    PagePoint p = penPageOf(ws, lp, false);
    if (hv && g_poly.n > 0) p = constrain(g_poly.last(), p);
    // A stroke that starts on the last point adds no duplicate.
    if (g_poly.n == 0 || !same(p, g_poly.last()))
        if (!add(g_poly, p)) return false;
    for (;;) {
        MSG m;
        penNextMouseMessage(&m);
        if (m.message == WM_MOUSEMOVE) {
            penFollow(ws, m.lParam);
            PagePoint q = penPageOf(ws, m.lParam, false);
            const PagePoint last = g_poly.last();
            if (hv) q = constrain(last, q);
            // Reaching the step along one axis is enough. Only moves add points; the place of the
            // release itself is not recorded.
            if (std::llabs(int64_t(q.x) - last.x) >= step || std::llabs(int64_t(q.y) - last.y) >= step) {
                dc.line(last, q, R2_COPYPEN);
                if (!add(g_poly, q)) return false;
            }
        }
        if (endsStroke(m.message)) break;
    }
    return true;
}

// The curve pen's freehand stroke, fitted as it goes.
bool freehandCurve(HWND ws, const PenDc& dc, LPARAM lp)
{
    PenCursor cursor;
    const PagePoint press = penPageOf(ws, lp, false);
    // The press becomes an anchor, joined by a straight segment to any earlier one, and then the
    // first raw point as well, so the fitted curve starts where the list ends.
    if (!penAppendCurveClick(press)) return false;
    g_raw.clear();
    if (!add(g_raw, press)) return false;
    const int32_t px = dcPixelSize() > 0 ? dcPixelSize() : 1;
    clkStart();
    for (;;) {
        MSG m;
        if (PeekMessageA(&m, nullptr, WM_MOUSEMOVE, WM_MBUTTONDBLCLK, PM_REMOVE)) {
            if (m.message == WM_MOUSEMOVE) {
                POINT at = {static_cast<int16_t>(LOWORD(m.lParam)), static_cast<int16_t>(HIWORD(m.lParam))};
                const PagePoint q = penPageOf(ws, m.lParam, false);
                const PagePoint last = g_raw.last();
                if (std::llabs(int64_t(q.x) - last.x) + std::llabs(int64_t(q.y) - last.y) > kPenRawStepPx * px) {
                    penFollow(ws, ptToLParam(at));
                    // Drawn in NOT-XOR so that penFitRaw can remove the stroke by drawing the same
                    // points again.
                    dc.line(last, q, R2_NOTXORPEN);
                    if (!add(g_raw, q)) return false;
                    // The 25th point sets off a fit, which leaves a single raw point to go on
                    // from.
                    if (g_raw.n > kPenFitRawCount) penFitRaw(ws, dc.get());
                    if (g_lost) return false;
                }
            }
            // Restarted on each mouse message, so the idle time counts from the last one.
            clkStart();
            if (endsStroke(m.message)) break;
        } else {
            // After a fit one raw point remains, so a resting mouse does not set off another until
            // at least two more points are in.
            if (g_raw.n >= 3 && clkElapsed() > kPenFitIdleMs) {
                penFitRaw(ws, dc.get());
                if (g_lost) return false;
                clkStart();
            }
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_MOUSE | QS_POSTMESSAGE);
        }
    }
    // Fits what is left of the stroke; with only one raw point this does nothing.
    penFitRaw(ws, dc.get());
    return !g_lost;
}

// The loop of both pens; false when the list was lost.
bool collect(HWND ws, UINT msg, LPARAM lp, int spacing, bool curve)
{
    const bool hv = !curve && g_polyKind == kObtPolyHV;
    PenDc dc(ws);
    if (!dc.get()) return false;
    // Both flags describe this run alone; penOnPress reads g_lost after it.
    g_full = false;
    g_lost = false;
    SetCapture(ws);
    PointList& list = curve ? g_curve : g_poly;
    auto lastPending = [&]() { return curve ? g_curve.last() : g_poly.last(); };
    PagePoint rubber = penPageOf(ws, lp, true);
    bool shown = false;
    // Erasing redraws the line from the last pending point, so it must come before a point is
    // added; otherwise the second line would not cover the first.
    auto eraseRubber = [&]() {
        if (shown && list.n > 0) dc.line(lastPending(), rubber, R2_NOTXORPEN);
        shown = false;
    };
    auto drawRubber = [&]() {
        if (list.n > 0) {
            dc.line(lastPending(), rubber, R2_NOTXORPEN);
            shown = true;
        }
    };
    MSG m = {};
    // The press that started the loop is fed in as its first message and handled like the later
    // ones.
    m.message = msg;
    m.lParam = lp;
    m.time = static_cast<DWORD>(GetMessageTime());
    bool done = false;
    while (!done) {
        switch (m.message) {
        case WM_MOUSEMOVE: {
            PagePoint p = penPageOf(ws, m.lParam, true);
            if (hv && list.n > 0) p = constrain(lastPending(), p);
            // An unmoved point is left alone, which avoids flicker.
            if (!same(p, rubber) || !shown) {
                eraseRubber();
                // Following may scroll the page, so it comes while no rubber line is on the
                // screen.
                penFollow(ws, m.lParam);
                rubber = p;
                drawRubber();
            }
            break;
        }
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            eraseRubber();
            ReleaseCapture();
            // The message time goes along so that classify measures from the press itself, not
            // from when it is handled.
            const int click = m.message == WM_LBUTTONDBLCLK ? 2 : classify(ws, m.lParam, m.time);
            SetCapture(ws);
            if (click == 0) {
                const bool kept = curve ? freehandCurve(ws, dc, m.lParam) : freehand(ws, dc, m.lParam, spacing, hv);
                // A lost or full list ends the loop. So does the stroke itself unless
                // epAdvancedCreate allows more clicks and strokes to be joined to it.
                if (!kept || g_full) done = true;
                else if (!epAdvancedCreate()) done = true;
                // The stroke moved the end of the list, so the old rubber position no longer
                // applies.
                if (!done) rubber = lastPending();
                break;
            }
            PagePoint p = penPageOf(ws, m.lParam, true);
            if (hv && list.n > 0) p = constrain(lastPending(), p);
            // A click on the last point adds nothing, so a double click there only ends the loop.
            if (list.n == 0 || !same(p, lastPending())) {
                if (list.n > 0 && !curve) dc.line(lastPending(), p, R2_COPYPEN);
                const bool kept = curve ? penAppendCurveClick(p) : add(g_poly, p);
                if (!kept) done = true;
            }
            rubber = p;
            if (click == 2) done = true;
            break;
        }
        // Ends the loop without a point of its own; those already collected are kept.
        case WM_RBUTTONDOWN:
            eraseRubber();
            done = true;
            break;
        default: break;
        }
        if (!done) penNextMouseMessage(&m);
    }
    eraseRubber();
    ReleaseCapture();
    // True also for a full list, whose points are still used.
    return !g_lost;
}

// Tells whether a pen procedure is currently installed on the window, which means that its pending
// lists should be painted.
bool isPenProc(HWND ws)
{
    const WNDPROC p = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(ws, GWLP_WNDPROC));
    return p == penPolyProc || p == penCurveProc;
}

void paintList(HWND ws, HDC given, const PointList& l, bool flatten)
{
    if (l.n < 2) return;
    EdPageDc dc(ws, given);
    if (!dc.get()) return;
    std::vector<POINT> v(static_cast<size_t>(l.n));
    for (int i = 0; i < l.n; ++i) {
        const PagePoint q = l.at(i);
        v[static_cast<size_t>(i)] = POINT{q.x, q.y};
    }
    HPEN pen = CreatePen(PS_SOLID, 0, kPendingColour);
    HGDIOBJ old = SelectObject(dc.get(), pen);
    const int mix = SetROP2(dc.get(), R2_NOTXORPEN);
    // PolyBezier needs one start point and three for each segment: 7 points draw two segments. Any
    // other count is drawn as plain lines.
    if (flatten && (l.n - 1) % 3 == 0) PolyBezier(dc.get(), v.data(), static_cast<DWORD>(l.n));
    else Polyline(dc.get(), v.data(), l.n);
    SetROP2(dc.get(), mix);
    SelectObject(dc.get(), old);
    DeleteObject(pen);
}

// The pen procedures' press: one loop, then the object.
void penOnPress(HWND ws, UINT msg, WPARAM wp, LPARAM lp, bool curve)
{
    SetFocus(ws);
    int16_t n = 0;
    GmHandle list = curve ? penCollectCurve(ws, msg, wp, lp, epCurveResolution(), &n)
                          : penCollectPolyline(ws, msg, wp, lp, epMinSpacing(), &n);
    if (!list) {
        // Nothing may be built from a list that was lost.
        if (g_lost) {
            penFreeList();
            penFreeCurve();
            wsExitMode(ws, false);
            selSelectObj(ws, nullptr);
        }
        // Nothing was collected but nothing was lost either, so the mode stays on for the next
        // press.
        return;
    }
    // Copied first because the block belongs to the module and is freed before penFinish runs.
    // Freeing it by then also keeps the paint functions from drawing pending points over the new
    // object.
    std::vector<PagePoint> pts(static_cast<size_t>(n));
    {
        GmLock<PagePoint> p(list);
        for (int16_t i = 0; i < n; ++i) pts[static_cast<size_t>(i)] = p.get()[i];
    }
    penFreeList();
    penFreeCurve();
    penFinish(ws, pts.data(), n);
}

LRESULT penProc(HWND ws, UINT msg, WPARAM wp, LPARAM lp, bool curve)
{
    switch (msg) {
    case WM_LBUTTONDOWN: penOnPress(ws, msg, wp, lp, curve); return 0;
    case WM_RBUTTONDOWN:
    // Both finish with whatever is pending, for instance a start point set beforehand. With
    // nothing pending, the end message only leaves the mode, while a right press goes through
    // penFinish, which also clears the selection.
    case kWsMsgEndMode: {
        std::vector<PagePoint> pts;
        const PointList& l = curve ? g_curve : g_poly;
        for (int i = 0; i < l.n; ++i) pts.push_back(l.at(i));
        penFreeList();
        penFreeCurve();
        if (msg == kWsMsgEndMode && pts.empty()) {
            wsExitMode(ws, false);
            return 0;
        }
        penFinish(ws, pts.data(), static_cast<int16_t>(pts.size()));
        return 0;
    }
    // Swallowed so that the base procedure does not act on the tail of a click that the loop has
    // already used.
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK: return 0;
    // Drops points left from an earlier use, so a new drawing starts empty.
    case kWsMsgModeEntered:
        edStatusShowPrompt(9010);
        penFreeList();
        penFreeCurve();
        return 0;
    default: return wsCallBaseProc(ws, msg, wp, lp);
    }
}
}  // namespace

LRESULT CALLBACK penPolyProc(HWND ws, UINT msg, WPARAM wp, LPARAM lp) { return penProc(ws, msg, wp, lp, false); }
LRESULT CALLBACK penCurveProc(HWND ws, UINT msg, WPARAM wp, LPARAM lp) { return penProc(ws, msg, wp, lp, true); }

void penEnterPolyline(HWND ws, int16_t kind)
{
    g_polyKind = kind;
    wsEnterMode(ws, kEdDrawMode, penPolyProc, 0, 0);
}

// The kind is not used here; penFinish asks wsGetSelType for it.
void penEnterCurve(HWND ws, int16_t kind)
{
    (void)kind;
    wsEnterMode(ws, kEdDrawMode, penCurveProc, 0, 0);
}

// Replaces the pending list by this one point, from which the next collecting loop draws on.
bool penSetStart(PagePoint p)
{
    g_poly.clear();
    return add(g_poly, p);
}

void penFreeList() { g_poly.clear(); }

bool penSetCurveStart(PagePoint p)
{
    g_curve.clear();
    return add(g_curve, p);
}

// Both lists go together, since the raw points continue from the last anchor of the curve.
void penFreeCurve()
{
    g_curve.clear();
    g_raw.clear();
}

int16_t penPendingCount() { return g_poly.n; }
int16_t penCurveCount() { return g_curve.n; }
int16_t penRawCount() { return g_raw.n; }

bool penAppendCurveClick(PagePoint p)
{
    if (g_curve.n == 0) return add(g_curve, p);
    const PagePoint last = g_curve.last();
    if (same(p, last)) return true;
    // A segment takes three points and must fit whole, or the list would no longer be one point
    // plus threes. At 31,996 points one more fits and makes 31,999; after that the next is
    // refused.
    if (g_curve.n > kPenMaxPoints - 3) {
        if (!g_full) msgWarning(nullptr, kTooManyPoints);
        g_full = true;
        return false;
    }
    PagePoint c[2];
    penStraightControls(last, p, c);
    return add(g_curve, c[0]) && add(g_curve, c[1]) && add(g_curve, p);
}

bool penAddRaw(PagePoint p) { return add(g_raw, p); }

void penFitRaw(HWND ws, HDC dc)
{
    // A single point has nothing to fit; it stays as the start of the rest of the stroke.
    if (g_raw.n <= 1) return;
    std::vector<PagePoint> raw(static_cast<size_t>(g_raw.n));
    for (int i = 0; i < g_raw.n; ++i) raw[static_cast<size_t>(i)] = g_raw.at(i);
    const double px = dcPixelSize() > 0 ? dcPixelSize() : 1;
    const double tol = epCurveResolution() * px;
    int32_t fitted = 0;
    // The tolerance is handed over squared: a resolution of 2 with 15 units to a pixel gives 30,
    // passed as 900.
    GmHandle fit = bzFitPoints(raw.data(), static_cast<int32_t>(raw.size()), &fitted, tol * tol);
    // Without the fitted points the stroke cannot be continued, so it is dropped and the loss
    // reported through g_lost.
    if (!fit) {
        g_raw.clear();
        g_lost = true;
        return;
    }
    std::vector<PagePoint> out;
    {
        GmLock<PagePoint> f(fit);
        out.assign(f.get(), f.get() + fitted);
    }
    gmFree(fit);
    POINT cursor;
    GetCursorPos(&cursor);
    // The pointer is hidden while the lines under it change, then put back at the position saved
    // above.
    ShowCursor(FALSE);
    // Without a context only the drawing is skipped; the fitted points are still added.
    if (dc) {
        wsSelectMapping(ws);
        dcPreparePage(dc);
        // Drawing the raw points a second time in NOT-XOR takes the stroke off the screen; the
        // fitted curve then replaces it in R2_COPYPEN.
        const int mix = SetROP2(dc, R2_NOTXORPEN);
        std::vector<POINT> v;
        for (const PagePoint& q : raw) v.push_back(POINT{q.x, q.y});
        Polyline(dc, v.data(), static_cast<int>(v.size()));
        SetROP2(dc, R2_COPYPEN);
        v.clear();
        for (const PagePoint& q : out) v.push_back(POINT{q.x, q.y});
        if (v.size() >= 4 && (v.size() - 1) % 3 == 0) PolyBezier(dc, v.data(), static_cast<DWORD>(v.size()));
        SetROP2(dc, mix);
    }
    SetCursorPos(cursor.x, cursor.y);
    ShowCursor(TRUE);
    // Starts at 1 because the first fitted point is the anchor that already ends g_curve. Seven
    // fitted points therefore add six, two whole segments.
    for (size_t i = 1; i < out.size(); ++i)
        if (!add(g_curve, out[i])) return;
    // The last raw point becomes the first of the next piece, which keeps the curve unbroken
    // across fits.
    const PagePoint last = raw.back();
    g_raw.clear();
    add(g_raw, last);
}

GmHandle penCollectPolyline(HWND ws, UINT msg, WPARAM, LPARAM lp, int spacing, int16_t* count)
{
    if (count) *count = 0;
    // A list with points is answered even when the loop ended because it was full; the handle
    // stays the module's and the caller must not free it.
    if (!collect(ws, msg, lp, spacing, false) || g_poly.n == 0) return nullptr;
    if (count) *count = g_poly.n;
    return g_poly.h;
}

GmHandle penCollectCurve(HWND ws, UINT msg, WPARAM, LPARAM lp, int spacing, int16_t* count)
{
    if (count) *count = 0;
    if (!collect(ws, msg, lp, spacing, true) || g_curve.n == 0) return nullptr;
    if (count) *count = g_curve.n;
    return g_curve.h;
}

void penPaintPolyline(HWND ws, HDC dc)
{
    if (isPenProc(ws) || wsGetMode(ws) == 43) paintList(ws, dc, g_poly, false);
}

void penPaintCurve(HWND ws, HDC dc)
{
    if (!isPenProc(ws) && wsGetMode(ws) != 43) return;
    paintList(ws, dc, g_curve, true);
    // The raw points are not Bezier points, so they are drawn as plain lines.
    paintList(ws, dc, g_raw, false);
}

void penStraightControls(PagePoint from, PagePoint to, PagePoint out[2])
{
    const double dx = double(to.x) - from.x, dy = double(to.y) - from.y;
    for (int i = 0; i < 2; ++i) {
        // From (0,0) to (100,50) the results are (33,17) and (67,33).
        const double t = (i + 1) / 3.0;
        out[i] = PagePoint{static_cast<int32_t>(std::lround(from.x + dx * t)),
                           static_cast<int32_t>(std::lround(from.y + dy * t))};
    }
}

GmHandle penFinish(HWND ws, const PagePoint* pts, int16_t count)
{
    if (!pts || count < 2) {
        wsExitMode(ws, false);
        selSelectObj(ws, nullptr);
        return nullptr;
    }
    int16_t kind = wsGetSelType(ws);
    // Poly-HV only constrains the drawing; the object made is an ordinary polyline.
    if (kind == kObtPolyHV) kind = kObtPolyline;
    std::vector<PagePoint> v(pts, pts + count);
    const bool curve = kind == kObtBezier || kind == kObtClosedCurve;
    if (kind == kObtBezier && v.size() >= 4) {
        const double dx = double(v.back().x) - v.front().x, dy = double(v.back().y) - v.front().y;
        const int32_t px = dcPixelSize() > 0 ? dcPixelSize() : 1;
        // A curve whose ends nearly meet is closed. With a close spacing of 5 and 15 units to a
        // pixel the limit is 75, so a gap of 45 by 60, exactly 75 long, still closes. The last
        // point is moved onto the first so that both are equal.
        if (std::lround(std::sqrt(dx * dx + dy * dy)) <= static_cast<long>(epCloseSpacing()) * px) {
            v.back() = v.front();
            kind = kObtClosedCurve;
        }
    } else if (kind == kObtClosedCurve && !same(v.back(), v.front())) {
        // A Closed Curve drawn with the curve tool closes with a straight segment.
        PagePoint c[2];
        // The closing segment adds three points, so 4 become 7 and the count keeps its form.
        const PagePoint first = v.front();
        penStraightControls(v.back(), first, c);
        v.push_back(c[0]);
        v.push_back(c[1]);
        v.push_back(first);
    }
    // Curves need at least one whole segment; anything else ends the mode with nothing made.
    if (curve && (v.size() < 4 || (v.size() - 1) % 3 != 0)) {
        wsExitMode(ws, false);
        selSelectObj(ws, nullptr);
        return nullptr;
    }
    // Two points that are not a curve make a Line object rather than a polyline.
    if (!curve && v.size() == 2) kind = kObtLine;
    if (v.size() > static_cast<size_t>(kPenMaxPoints)) v.resize(static_cast<size_t>(kPenMaxPoints));
    GmHandle obj = edMakeObj(nullptr, kind, v.data(), static_cast<int16_t>(v.size()));
    // A failed creation leaves the mode in the same way as too few points, with the selection
    // cleared.
    if (!obj) {
        wsExitMode(ws, false);
        selSelectObj(ws, nullptr);
        return nullptr;
    }
    if (curve) {
        PageRect r;
        bzCalcRect(&r, obj);
    }
    edFinishNewObj(ws, obj);
    return obj;
}
