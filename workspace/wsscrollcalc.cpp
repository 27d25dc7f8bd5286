// The arithmetic of scrolling: extents, ranges, page sizes, the stacked page
// layout and the page-turn choices of the continuous view.
#include "workspace/wsscroll.h"
#include <algorithm>

// Pure calculations: each function works from its arguments alone, keeps nothing between calls and
// touches no window. Extents and the stacked layout are in page units, while ranges, bar page
// sizes and clamps are in device pixels, so the caller converts between them. wsScrollExtent,
// wsLayoutOffset and wsLayoutPageAt add up the same page height plus gap and must change together.
// The two choice functions return a step for the caller to carry out: wsContinuousChoice judges it
// before the window moves, wsBarTurnChoice afterwards.
PageRect wsScrollExtent(int16_t style, bool pageBound, const PageRect* page, const PageRect* rects,
                        int count)
{
    if (style != kWsStyleSingle && rects && count > 0) {
        int32_t widest = 0, height = 0;
        for (int i = 0; i < count; ++i) {
            widest = std::max(widest, rects[i].right - rects[i].left);
            height += rects[i].bottom - rects[i].top + kWsLayoutGap;
        }
        return PageRect{-1440, 0, widest + 1440, height};
    }
    if (pageBound && page) return *page;
    return PageRect{-8 * 1440, -8 * 1440, 22 * 1440, 22 * 1440};
}

void wsRangeFromExtent(int32_t lo, int32_t hi, int32_t client, int32_t unit, bool bar,
                       int32_t* min, int32_t* max)
{
    int32_t a = lo;
    int32_t b = bar ? std::max(hi, client) : hi - client;
    // Extent 0 ... 500 with a client of 800 and no bar would end at -300; the range becomes 0 ...
    // unit instead.
    if (b < a) b = a + unit;
    if (min) *min = a;
    if (max) *max = b;
}

int32_t wsHPageSizeOf(int32_t clientW)
{
    // A view narrower than 96 pixels would give the bar a page of nothing
    // or less, which the scroll bar takes as no page at all.
    return std::max<int32_t>(clientW - 96, 1);
}

int32_t wsVPageSizeOf(int32_t pageH, int32_t clientH)
{
    // At 96 or less the subtraction would leave nothing, hence the half: 96 gives 48, 97 gives 1.
    int32_t p = clientH <= 96 ? clientH / 2 : std::min(pageH, clientH - 96);
    return std::max<int32_t>(p, 1);
}

int32_t wsLayoutOffset(const PageRect* rects, int count, int n)
{
    int32_t y = 0;
    // An n past the end yields the whole stack's height, last gap included.
    for (int i = 0; rects && i < n && i < count; ++i) y += rects[i].bottom - rects[i].top + kWsLayoutGap;
    return y;
}

int wsLayoutPageAt(const PageRect* rects, int count, int32_t y)
{
    if (!rects || count <= 0 || y < 0) return 0;
    int32_t top = 0;
    for (int i = 0; i < count; ++i) {
        int32_t end = top + rects[i].bottom - rects[i].top;
        // The bottom edge still belongs to the page: with pages 1000 high, 1000 is page 0, while
        // 1001 lies in the gap and gives page 1, whose top is at 1288.
        if (y <= end) return i;
        top = end + kWsLayoutGap;
    }
    return count - 1;
}

int32_t wsClampDelta(int32_t pos, int32_t delta, int32_t min, int32_t max, int32_t page)
{
    int32_t usable = page >= 2 ? max - (page - 1) : max;
    if (usable < min) usable = min;
    // The 64-bit sum cannot overflow before clamping. A position already outside is pulled back
    // even by a delta of 0: 95 in 0 ... 100 with page 11 gives -5.
    int64_t next = static_cast<int64_t>(pos) + delta;
    if (next > usable) next = usable;
    if (next < min) next = min;
    return static_cast<int32_t>(next - pos);
}

namespace {
WsStepResult postStep(WPARAM cmd, LPARAM lp = 0) { return WsStepResult{kWsStepPost, cmd, lp}; }
// The high word 0xFFFF tells a backward turn from a forward one, which leaves it 0.
LPARAM fromBottom(int n) { return MAKELPARAM(static_cast<WORD>(n), 0xFFFF); }
}  // namespace

WsStepResult wsContinuousChoice(const WsStepInput& in)
{
    const WsStepResult scroll = {kWsStepScroll, 0, 0};
    if (in.fitWindow && in.turn) {
        if (in.delta > 0 && in.cur < in.count - 1) return postStep(kWsCmdNextPage);
        if (in.delta < 0 && in.cur > 0) return postStep(kWsCmdPrevPage);
        return WsStepResult{kWsStepNothing, 0, 0};
    }
    if (in.delta > 0) {
        if (in.code == kWsCodeJump && in.n != in.cur) return postStep(619, static_cast<WORD>(in.n));
        if (in.turn && in.cur < in.count - 1) {
            if (in.style == kWsStyleContinuous) {
                // Turns when this step would carry the page's end above the window: bottom 500,
                // window top 300 and d 250 give 250, so the next page comes.
                if (in.page.bottom < in.window.top || in.page.bottom - in.d < in.window.top)
                    return postStep(kWsCmdNextPage);
            } else if (in.page.bottom <= in.window.bottom) {
                return postStep(kWsCmdNextPage);
            }
        }
        return scroll;
    }
    if (in.code == kWsCodeJump && in.n != in.cur && in.n >= 0 && in.n < in.count)
        return postStep(619, fromBottom(in.n));
    if (in.n < in.cur && in.n >= 0) {
        if (in.style != kWsStyleContinuous) {
            // The page's own top is shown first; a later step back then turns the page.
            if (in.page.top < in.window.top) return WsStepResult{kWsStepToPageTop, 0, 0};
            return postStep(619, fromBottom(in.n));
        }
        if (in.page.top + in.d >= in.window.bottom) return postStep(619, fromBottom(in.n));
    }
    return scroll;
}

WsStepResult wsBarTurnChoice(const WsStepInput& in)
{
    const WsStepResult none = {kWsStepScroll, 0, 0};
    if (in.fitWindow) {
        if (in.code == SB_THUMBTRACK) return none;
        if (in.delta > 0 && in.cur < in.count - 1) return postStep(kWsCmdNextPage);
        if (in.delta < 0 && in.cur > 0) return postStep(kWsCmdPrevPage);
        return none;
    }
    if (in.delta > 0 && in.cur < in.count - 1) {
        // The window has already moved by d, so subtracting d restores its old bottom: style 1
        // turns when the page's end was in view before this step.
        bool go = in.style == kWsStyleContinuous ? in.page.bottom < in.window.top
                                                 : in.page.bottom <= in.window.bottom - in.d;
        // The new position may still lie on the current page, so the turn goes at least one page
        // on.
        if (go) return postStep(619, static_cast<WORD>(in.n > in.cur ? in.n : in.cur + 1));
    } else if (in.delta < 0 && in.cur > 0 && in.page.top > in.window.bottom) {
        return postStep(619, fromBottom(in.n < in.cur ? in.n : in.cur - 1));
    }
    return none;
}

int32_t wsAxisShift(int32_t lo, int32_t hi, int32_t wlo, int32_t whi)
{
    if (lo >= wlo && hi <= whi) return 0;
    if (hi - lo < whi - wlo) return (lo + hi) / 2 - (wlo + whi) / 2;
    return lo - wlo;
}

namespace {
bool inside(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }
bool contains(const PageRect& outer, const PageRect& r)
{
    return r.left >= outer.left && r.right <= outer.right && r.top >= outer.top && r.bottom <= outer.bottom;
}
}  // namespace

int wsObjScrollPlan(const PageRect& r, const PageRect& w, PagePoint* to)
{
    if (contains(w, r) || contains(r, w)) return 0;
    const PagePoint corners[] = {{r.left, r.top}, {r.right, r.top}, {r.left, r.bottom}, {r.right, r.bottom}};
    for (const PagePoint& c : corners)
        if (inside(c.x, w.left, w.right) && inside(c.y, w.top, w.bottom)) return 0;
    int32_t ww = w.right - w.left, wh = w.bottom - w.top;
    // Also true when the object spans the window with both edges outside. One of the two flags
    // must hold here, since an edge inside on both axes would have been a visible corner.
    bool xOut = !inside(r.left, w.left, w.right) && !inside(r.right, w.left, w.right);
    bool yOut = !inside(r.top, w.top, w.bottom) && !inside(r.bottom, w.top, w.bottom);
    PagePoint p = {w.left, w.top};
    if (xOut && yOut) {
        // Centres the window on the object: 1000 ... 1200 in a window 400 wide gives a left of
        // 900.
        p = {(r.left + r.right - ww) / 2, (r.top + r.bottom - wh) / 2};
        if (to) *to = p;
        return 1;
    }
    if (xOut) {
        p.x = r.right - r.left > ww ? r.left : (r.left + r.right - ww) / 2;
        if (to) *to = p;
        return 2;
    }
    p.y = r.bottom - r.top > wh ? r.top : (r.top + r.bottom - wh) / 2;
    if (to) *to = p;
    return 3;
}
