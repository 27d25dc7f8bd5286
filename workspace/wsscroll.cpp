// Scroll ranges, thumbs and scrolling of the page view, through the
// document's bars when it has them, else through its own scroll bars.
#include "workspace/wsscroll.h"
#include <windowsx.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include "foundation/app.h"
#include "workspace/docframe.h"
#include "foundation/flfile.h"
#include "foundation/ftw.h"
#include "foundation/map.h"
#include "model/frm.h"
#include "model/objgeom.h"
#include "model/pfile.h"
#include "model/pgdraw.h"
#include "model/pgs.h"
#include "workspace/doc.h"
#include "workspace/wsorigin.h"
#include "workspace/wspage.h"
#include "workspace/wsview.h"
#include "workspace/wszoom.h"
#include "workspace/wsshared.h"

namespace {

// Reads the bar's handle from the document window's long at the given slot. The answer is null
// without a document or when either window is gone, and callers take null to mean that the view's
// own scroll bar is in use.
HWND barOf(HWND view, int slot)
{
    HWND doc = wsGetDocWnd(view);
    if (!doc || !IsWindow(doc)) return nullptr;
    HWND bar = reinterpret_cast<HWND>(GetWindowLongA(doc, slot));
    return bar && IsWindow(bar) ? bar : nullptr;
}

// Sent, not posted: callers pass pointers to their locals in lp, and these must stay valid until
// the document has answered. Callers look for the bar first, which also proves that the document
// window exists.
LRESULT toDoc(HWND view, int id, LPARAM lp)
{
    return SendMessageA(wsGetDocWnd(view), WM_COMMAND, static_cast<WPARAM>(id), lp);
}

// The two zoom codes that fit the page to the window; for them the range setters hide the view's
// own bars.
bool isFit(int16_t code) { return code == -100 || code == -101; }

// Without a current page the rectangle is all zeros, so a caller that must tell this from a real
// page passes has.
PageRect curPageRect(HWND view, bool* has)
{
    PageRect r = {0, 0, 0, 0};
    GmHandle page = wsGetCurPage(view);
    if (page) pgGetPageRect(page, &r);
    if (has) *has = page != nullptr;
    return r;
}

// Moves the picture already on screen and has the uncovered strip repainted. Callers pass the old
// origin minus the new one: from 100 to 130 gives -30, and the contents go 30 pixels left. The
// rulers are redrawn because they must show the new origin.
void scrollContents(HWND view, int32_t dx, int32_t dy)
{
    if (dx || dy)
        ScrollWindowEx(view, dx, dy, nullptr, nullptr, nullptr, nullptr,
                       SW_ERASE | SW_INVALIDATE | SW_SCROLLCHILDREN);
    if (dx || dy) rulInvalidateAll(view);
}

// Returns a copy, so callers can load pages or replace the layout without holding a lock. The
// number of entries comes from the block's size; no layout gives an empty list.
std::vector<PageRect> layoutOf(HWND view)
{
    GmHandle h = nullptr;
    withState(view, [&](WsState* s) { h = s->pageRects; });
    std::vector<PageRect> out;
    GmLock<PageRect> r(h);
    if (!r) return out;
    out.assign(r.get(), r.get() + gmSize(h) / sizeof(PageRect));
    return out;
}

// Takes over rects in every case: the block goes into the state, or is freed when the state can't
// be reached. Callers must not use it afterwards. Null clears the layout.
void storeLayout(HWND view, GmHandle rects)
{
    GmHandle old = nullptr;
    if (!withState(view, [&](WsState* s) {
            old = s->pageRects;
            s->pageRects = rects;
        })) {
        gmFree(rects);
        return;
    }
    // The old block is freed only after the state points at the new one.
    gmFree(old);
}

// The page indicator shown while the right thumb is dragged.
HWND g_indicator = nullptr;
// Zero-based page the indicator shows, -1 for none; wsCloseIndicator takes its jump target from
// here. The indicator and these values are shared by all page views.
int g_indicatorPage = -1;
char g_indicatorText[40] = "";

// Opens the indicator on the first call of a drag and only changes its text after that. Pages
// count from 0 inside and from 1 on screen: page 1 of 5 reads "2 of 5".
void showIndicator(HWND view, int page, int count)
{
    // The window may have been destroyed meanwhile, for example along with its parent; the stale
    // handle is dropped so that a new one is opened.
    if (g_indicator && !IsWindow(g_indicator)) g_indicator = nullptr;
    if (g_indicator && page == g_indicatorPage) return;
    char text[40];
    snprintf(text, sizeof text, "%d of %d", page + 1, count);
    HWND parent = GetParent(view) ? GetParent(view) : view;
    static bool registered = false;
    if (!registered) {
        ftwRegister(reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(view, GWLP_HINSTANCE)));
        registered = true;
    }
    if (!g_indicator) {
        RECT r;
        GetWindowRect(view, &r);
        // The centre of the view is found in screen coordinates and then converted, as the child
        // window is placed relative to its parent.
        POINT c = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ScreenToClient(parent, &c);
        HFONT font = reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
        g_indicator = ftwOpenShown(parent, static_cast<int16_t>(c.x), static_cast<int16_t>(c.y), font,
                                   "                ", GetSysColor(COLOR_INFOTEXT),
                                   GetSysColor(COLOR_INFOBK));
        if (g_indicator) SetWindowPos(g_indicator, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
    if (g_indicator) ftwSetText(g_indicator, text, 9);
    g_indicatorPage = page;
    snprintf(g_indicatorText, sizeof g_indicatorText, "%s", text);
}
}  // namespace

HWND wsGetBottomBar(HWND view) { return barOf(view, kDocLongBottomBar); }
HWND wsGetRightBar(HWND view) { return barOf(view, kDocLongRightBar); }

// A quarter of a unit in pixels, but at least 1, so a line step still moves at small zooms: 96
// pixels per unit give 24, and 3 give 0, raised to 1. The pixel figures depend on the current
// mapping, so it is selected first.
int32_t wsLineSizeX(HWND view)
{
    wsSelectMapping(view);
    return std::max<int32_t>(unPixelsPerUnitX() / 4, 1);
}

int32_t wsLineSizeY(HWND view)
{
    wsSelectMapping(view);
    return std::max<int32_t>(unPixelsPerUnitY() / 4, 1);
}

// ---- Ranges and thumbs ----

void wsUpdateScrollRanges(HWND view) { wsUpdateScrollRangesEx(view, false); }

// Turns the extent to be scrolled from page units into pixels, then into a range for each axis.
// wsSetHRange and wsSetVRange store the ranges and show them. In full screen the ranges stay as
// they were.
void wsUpdateScrollRangesEx(HWND view, bool redraw)
{
    if (!wsGetState(view) || wsIsFullScreen(view)) return;
    int16_t style = wsGetScrollStyle(view);
    bool hasPage = false;
    PageRect page = curPageRect(view, &hasPage);
    std::vector<PageRect> layout = layoutOf(view);
    PageRect e = wsScrollExtent(style, wsIsPageBound(view), hasPage ? &page : nullptr, layout.data(),
                                static_cast<int>(layout.size()));
    // The conversions below take no view; they work on the mapping selected here, so it has to
    // come first.
    wsSelectMapping(view);
    int32_t lx = dcPageToDevCX(e.left), hx = dcPageToDevCX(e.right);
    int32_t ly = dcPageToDevCY(e.top), hy = dcPageToDevCY(e.bottom);
    if (style != kWsStyleSingle && !layout.empty()) {
        int32_t ox = 0, oy = 0, offset = 0;
        wsGetViewOrigin(view, &ox, &oy);
        withState(view, [&](WsState* s) { offset = s->continuousOffset; });
        // The lower ends are pulled out to the view origin when it lies beyond the extent, so that
        // it stays within reach: an extent from 0 with the origin at -50 pixels starts at -50.
        // Vertically the current page's offset in the column is added.
        lx = std::min(lx, dcPageToDevCX(ox));
        ly = std::min(ly, dcPageToDevCY(oy) + offset);
    }
    RECT client;
    GetClientRect(view, &client);
    int32_t hmin, hmax, vmin, vmax;
    wsRangeFromExtent(lx, hx, client.right, unPixelsPerUnitX(), wsGetBottomBar(view) != nullptr, &hmin, &hmax);
    wsRangeFromExtent(ly, hy, client.bottom, unPixelsPerUnitY(), wsGetRightBar(view) != nullptr, &vmin, &vmax);
    wsSetHRange(view, hmin, hmax, redraw);
    wsSetVRange(view, vmin, vmax, redraw);
}

int32_t wsHPageSize(HWND view)
{
    RECT client = {0, 0, 0, 0};
    GetClientRect(view, &client);
    return wsHPageSizeOf(client.right);
}

// The current page's height at the present zoom, or the window's height when there is no page, is
// what wsVPageSizeOf weighs against the window.
int32_t wsVPageSize(HWND view)
{
    RECT client = {0, 0, 0, 0};
    GetClientRect(view, &client);
    bool has = false;
    PageRect page = curPageRect(view, &has);
    wsSelectMapping(view);
    int32_t h = has ? dcPageToDevCY(page.bottom - page.top) : client.bottom;
    return wsVPageSizeOf(h, client.bottom);
}

// The range goes into the state first, and scrolling clamps against that copy; the bar only
// displays it. If the state can't be reached the bar is left alone as well.
void wsSetHRange(HWND view, int32_t min, int32_t max, bool redraw)
{
    if (!withState(view, [&](WsState* s) {
            s->hScrollMin = min;
            s->hScrollMax = max;
        }))
        return;
    bool fit = isFit(wsGetZoomCodeWord(view));
    if (wsGetBottomBar(view)) {
        // Carries range and page size but no position, so the thumb has to be set separately.
        SCROLLINFO si = {sizeof si, SIF_RANGE | SIF_PAGE, min, max, static_cast<UINT>(wsHPageSize(view)), 0, 0};
        toDoc(view, kWsNoteHInfo, reinterpret_cast<LPARAM>(&si));
        toDoc(view, kWsNoteHEnable, fit ? 0 : 1);
        // A range set before the bars existed may have shown the view's own.
        if (GetWindowLongA(view, GWL_STYLE) & WS_HSCROLL) ShowScrollBar(view, SB_HORZ, FALSE);
    } else {
        SetScrollRange(view, SB_HORZ, min, max, redraw);
        ShowScrollBar(view, SB_HORZ, !fit);
    }
}

void wsSetVRange(HWND view, int32_t min, int32_t max, bool redraw)
{
    if (!withState(view, [&](WsState* s) {
            s->vScrollMin = min;
            s->vScrollMax = max;
        }))
        return;
    int16_t code = wsGetZoomCodeWord(view);
    if (wsGetRightBar(view)) {
        SCROLLINFO si = {sizeof si, SIF_RANGE | SIF_PAGE, min, max, static_cast<UINT>(wsVPageSize(view)), 0, 0};
        toDoc(view, kWsNoteVInfo, reinterpret_cast<LPARAM>(&si));
        // Unlike the horizontal bar, this one stays enabled at a fitted zoom unless the code is
        // -100 with exactly one page. With three pages at -100 it can still be used to turn pages.
        toDoc(view, kWsNoteVEnable, code == -100 && wsGetPageCount(view) == 1 ? 0 : 1);
        if (GetWindowLongA(view, GWL_STYLE) & WS_VSCROLL) ShowScrollBar(view, SB_VERT, FALSE);
    } else {
        SetScrollRange(view, SB_VERT, min, max, redraw);
        ShowScrollBar(view, SB_VERT, !isFit(code));
    }
}

// Reads the stored range, not the bar's. Either pointer may be null, and both values are 0 when
// the state can't be reached.
void wsGetHRange(HWND view, int32_t* min, int32_t* max)
{
    int32_t a = 0, b = 0;
    withState(view, [&](WsState* s) {
        a = s->hScrollMin;
        b = s->hScrollMax;
    });
    if (min) *min = a;
    if (max) *max = b;
}

void wsGetVRange(HWND view, int32_t* min, int32_t* max)
{
    int32_t a = 0, b = 0;
    withState(view, [&](WsState* s) {
        a = s->vScrollMin;
        b = s->vScrollMax;
    });
    if (min) *min = a;
    if (max) *max = b;
}

// Moves the thumb only; the scroll origin is stored separately with wsSetScrollOrigin, and callers
// do both.
void wsSetHThumb(HWND view, int32_t pos, bool redraw)
{
    if (!wsGetState(view)) return;
    if (wsGetBottomBar(view)) toDoc(view, kWsNoteHPos, pos);
    else SetScrollPos(view, SB_HORZ, pos, redraw);
}

void wsSetVThumb(HWND view, int32_t pos, bool redraw)
{
    if (!wsGetState(view)) return;
    if (wsGetRightBar(view)) toDoc(view, kWsNoteVPos, pos);
    else SetScrollPos(view, SB_VERT, pos, redraw);
}

// The thumb positions are the scroll origin itself, read from the view's state, whichever bars are
// in use.
void wsGetThumbs(HWND view, int32_t* x, int32_t* y) { wsGetScrollOrigin(view, x, y); }

// The document writes the page size through the pointer while the message is being sent. The
// answer stays 0 when bar is false or the view uses its own scroll bar.
int32_t wsGetBarHPage(HWND view, bool bar)
{
    int32_t page = 0;
    if (bar && wsGetBottomBar(view)) toDoc(view, kWsNoteHGetPage, reinterpret_cast<LPARAM>(&page));
    return page;
}

int32_t wsGetBarVPage(HWND view, bool bar)
{
    int32_t page = 0;
    if (bar && wsGetRightBar(view)) toDoc(view, kWsNoteVGetPage, reinterpret_cast<LPARAM>(&page));
    return page;
}

// ---- Scrolling ----

void wsScrollToOrigin(HWND view, int32_t x, int32_t y)
{
    if (!wsGetState(view)) return;
    int32_t ox = 0, oy = 0;
    wsGetThumbs(view, &ox, &oy);
    if (x != ox) {
        int32_t lo = 0, hi = 0;
        wsGetHRange(view, &lo, &hi);
        // An x outside the horizontal range widens the range instead of being clamped: 0 to 800
        // with x = -40 becomes -40 to 800. The vertical range is not widened.
        if (x < lo || x > hi) wsSetHRange(view, std::min(x, lo), std::max(x, hi), false);
    }
    if (x == ox && y == oy) return;
    wsSetScrollOrigin(view, x, y);
    wsSetHThumb(view, x, true);
    wsSetVThumb(view, y, true);
    scrollContents(view, ox - x, oy - y);
}

// Does the same as wsScrollToOrigin but repaints everything, even when the origin stays the same.
// It suits callers that have just changed the zoom or the page, where shifting the old picture
// would show the wrong contents.
void wsScrollToOriginRepaint(HWND view, int32_t x, int32_t y)
{
    if (!wsGetState(view)) return;
    int32_t ox = 0, oy = 0;
    wsGetThumbs(view, &ox, &oy);
    if (x != ox) {
        int32_t lo = 0, hi = 0;
        wsGetHRange(view, &lo, &hi);
        if (x < lo || x > hi) wsSetHRange(view, std::min(x, lo), std::max(x, hi), false);
    }
    wsSetScrollOrigin(view, x, y);
    wsSetHThumb(view, x, true);
    wsSetVThumb(view, y, true);
    InvalidateRect(view, nullptr, TRUE);
    rulInvalidateAll(view);
}

// Returns the pixels really scrolled after clamping to the range, 0 at its end. wsAutoScroll
// relies on this figure to move the pointer along.
int32_t wsScrollHBy(HWND view, int32_t pixels)
{
    if (!pixels || !wsGetState(view)) return 0;
    int32_t min = 0, max = 0, x = 0, y = 0;
    wsGetHRange(view, &min, &max);
    wsGetThumbs(view, &x, &y);
    int32_t d = wsClampDelta(x, pixels, min, max, wsGetBarHPage(view, true));
    if (!d) return 0;
    wsSetScrollOrigin(view, x + d, y);
    wsSetHThumb(view, x + d, true);
    scrollContents(view, -d, 0);
    return d;
}

// With several pages in a continuous style the clamped step goes to wsContinuousStep, which may
// post a page change instead of scrolling. A result of 0 therefore does not prove that nothing
// will happen.
int32_t wsScrollVBy(HWND view, int32_t pixels, int code, bool turn)
{
    if (!pixels || !wsGetState(view)) return 0;
    int32_t min = 0, max = 0, x = 0, y = 0;
    wsGetVRange(view, &min, &max);
    wsGetThumbs(view, &x, &y);
    int32_t d = wsClampDelta(y, pixels, min, max, wsGetBarVPage(view, true));
    if (!d) return 0;
    if (wsGetScrollStyle(view) != kWsStyleSingle && wsGetPageCount(view) > 1)
        return wsContinuousStep(view, d, code, turn);
    wsSetScrollOrigin(view, x, y + d);
    wsSetVThumb(view, y + d, true);
    scrollContents(view, 0, -d);
    return d;
}

namespace {
// Gathers the view's state into plain values for the choice functions. newY is the scroll origin
// as it would be after the step.
WsStepInput stepInput(HWND view, int32_t delta, int code, bool turn, int32_t newY)
{
    WsStepInput in = {};
    in.style = wsGetScrollStyle(view);
    in.fitWindow = wsGetZoomCodeWord(view) == -100;
    in.turn = turn;
    in.code = code;
    in.delta = delta;
    in.page = curPageRect(view, nullptr);
    clientPage(view, &in.window);
    // Only the size of the step in page units; the direction is kept in delta.
    in.d = dcDevToPageCY(std::abs(delta));
    in.cur = wsGetCurPageIndex(view);
    in.count = wsGetPageCount(view);
    // With turn false the target is the current page, whatever newY says.
    in.n = turn ? wsPageAtPos(view, newY) : in.cur;
    return in;
}
}  // namespace

// Carries out what wsContinuousChoice decides. When a command is posted or the page top is sought,
// the origin is not moved here and the answer is 0; only kWsStepScroll reaches the scrolling
// below.
int32_t wsContinuousStep(HWND view, int32_t pixels, int code, bool turn)
{
    int32_t x = 0, y = 0;
    wsGetThumbs(view, &x, &y);
    WsStepResult r = wsContinuousChoice(stepInput(view, pixels, code, turn, y + pixels));
    switch (r.action) {
    case kWsStepPost: PostMessageA(view, WM_COMMAND, r.cmd, r.lp); return 0;
    case kWsStepToPageTop: wsScrollToPageTop(view); return 0;
    case kWsStepNothing: return 0;
    case kWsStepScroll: break;
    }
    wsSetScrollOrigin(view, x, y + pixels);
    wsSetVThumb(view, y + pixels, true);
    scrollContents(view, 0, -pixels);
    return pixels;
}

int32_t wsScrollH(HWND view, int32_t length)
{
    if (!length || !wsGetState(view)) return 0;
    wsSelectMapping(view);
    int32_t px = dcPageToDevCX(length);
    // One more pixel in the direction of travel makes up for rounding: 96 becomes 97 and -96
    // becomes -97. A length that converts to 0 pixels still moves by one.
    px += length > 0 ? 1 : -1;
    return wsScrollHBy(view, px);
}

// Takes page units like wsScrollH, but with several pages in a continuous style it decides on page
// changes itself instead of going through wsContinuousStep.
int32_t wsScrollV(HWND view, int32_t length)
{
    if (!length || !wsGetState(view)) return 0;
    wsSelectMapping(view);
    int32_t px = dcPageToDevCY(length);
    px += length > 0 ? 1 : -1;
    int32_t min = 0, max = 0, x = 0, y = 0;
    wsGetVRange(view, &min, &max);
    wsGetThumbs(view, &x, &y);
    int32_t d = wsClampDelta(y, px, min, max, wsGetBarVPage(view, true));
    if (!d) return 0;
    int cur = wsGetCurPageIndex(view), count = wsGetPageCount(view);
    if (wsGetScrollStyle(view) != kWsStyleSingle && count > 1) {
        // At code -100 the page fits the window, so a step turns the page instead of scrolling.
        // Going up from the first page or down from the last does nothing.
        if (wsGetZoomCodeWord(view) == -100) {
            if (d < 0 && cur > 0) PostMessageA(view, WM_COMMAND, kWsCmdPrevPage, 0);
            if (d > 0 && cur < count - 1) PostMessageA(view, WM_COMMAND, kWsCmdNextPage, 0);
            return 0;
        }
        int n = wsPageAtPos(view, y + d);
        if (n != cur) {
            // The low word names the page and the high word the direction, 0xFFFF for backward and
            // 0 for forward: from page 2 to page 1 the words are 1 and 0xFFFF.
            PostMessageA(view, WM_COMMAND, kWsCmdShowPage,
                         MAKELPARAM(static_cast<WORD>(n), n < cur ? 0xFFFF : 0));
            return 0;
        }
    }
    wsSetScrollOrigin(view, x, y + d);
    wsSetVThumb(view, y + d, true);
    scrollContents(view, 0, -d);
    return d;
}

// Serves the view's own scroll bars. The answer is 1 only when the contents moved here; a posted
// page change counts as 0.
int wsOnScroll(HWND view, UINT msg, int code, LPARAM lp)
{
    (void)lp;
    if (!wsGetState(view)) return 0;
    wsSelectMapping(view);
    bool horz = msg == WM_HSCROLL;
    SCROLLINFO si = {sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
    // Gives the thumb's track position in 32 bits, where the scroll message itself carries only
    // 16.
    GetScrollInfo(view, horz ? SB_HORZ : SB_VERT, &si);
    RECT client;
    GetClientRect(view, &client);
    int32_t line = horz ? wsLineSizeX(view) : wsLineSizeY(view);
    int32_t size = horz ? client.right : client.bottom;
    // A page step leaves one line of overlap, so 600 pixels with a line of 24 move by 576. A
    // window smaller than a line moves by its full size.
    int32_t page = size - line < 0 ? size : size - line;
    int32_t x = 0, y = 0, min = 0, max = 0;
    wsGetThumbs(view, &x, &y);
    int32_t thumb = horz ? x : y;
    if (horz) wsGetHRange(view, &min, &max);
    else wsGetVRange(view, &min, &max);
    int32_t d = 0;
    // The horizontal codes have the same values as the vertical ones (SB_LINELEFT equals
    // SB_LINEUP), so one switch serves both bars.
    switch (code) {
    case SB_LINEUP: d = -line; break;
    case SB_LINEDOWN: d = line; break;
    case SB_PAGEUP: d = -page; break;
    case SB_PAGEDOWN: d = page; break;
    case SB_THUMBPOSITION:
    // The track position is absolute, so the origin is subtracted to get a step. A final position
    // that tracking has already reached gives 0 and does nothing more.
    case SB_THUMBTRACK: d = si.nTrackPos - thumb; break;
    case SB_TOP: d = min - thumb; break;
    case SB_BOTTOM: d = max - thumb; break;
    default: return 0;
    }
    int32_t done = horz ? wsScrollHBy(view, d) : wsScrollVBy(view, d, code, true);
    // Paints at once, so the contents keep up while the thumb is dragged.
    if (done) UpdateWindow(view);
    return done != 0;
}

int wsOnMouseWheel(HWND view, WPARAM wp, LPARAM lp)
{
    if (!wsGetState(view)) return 0;
    if (GET_KEYSTATE_WPARAM(wp) & MK_CONTROL) {
        wsWheelZoomAt(view, HIWORD(wp), POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
        return 1;
    }
    // Turning the wheel away from the user gives a positive delta and must scroll up, hence the
    // sign. One standard notch of 120 moves by 120 pixels.
    wsScrollVBy(view, -GET_WHEEL_DELTA_WPARAM(wp), kWsCodeJump, true);
    return 1;
}

// Scrolls only when some edge of the rectangle lies outside the visible part of the page. All the
// figures are in page units.
void wsEnsureVisible(HWND view, HDC dc, const PageRect* r)
{
    (void)dc;
    if (!r || !wsGetState(view)) return;
    PageRect w;
    clientPage(view, &w);
    if (r->left >= w.left && r->right <= w.right && r->top >= w.top && r->bottom <= w.bottom) return;
    int32_t dx, dy;
    // A rectangle at least as large as the window both ways can't be shown whole, so its top left
    // corner goes to the window's. Otherwise each axis gets its own shift.
    if (r->right - r->left >= w.right - w.left && r->bottom - r->top >= w.bottom - w.top) {
        dx = r->left - w.left;
        dy = r->top - w.top;
    } else {
        dx = wsAxisShift(r->left, r->right, w.left, w.right);
        dy = wsAxisShift(r->top, r->bottom, w.top, w.bottom);
    }
    wsScrollToPagePoint(view, PagePoint{w.left + dx, w.top + dy});
}

// The answer is 1 when a scroll was asked for and 0 when the plan finds none needed. Plans 2 and 3
// scroll like the others and also post a ruler command.
int wsScrollToObjRect(HWND view, const PageRect* r)
{
    if (!r || !wsGetState(view)) return 0;
    PageRect w;
    clientPage(view, &w);
    PagePoint to;
    int plan = wsObjScrollPlan(*r, w, &to);
    if (!plan) return 0;
    wsScrollToPagePoint(view, to);
    if (plan == 2) PostMessageA(view, WM_COMMAND, kWsCmdHRulerMoved, 0);
    if (plan == 3) PostMessageA(view, WM_COMMAND, kWsCmdVRulerMoved, 0);
    return 1;
}

int wsScrollToObj(HWND view, GmHandle obj)
{
    if (!obj) return 0;
    PageRect r;
    obGetRect(obj, &r);
    return wsScrollToObjRect(view, &r);
}

// For dragging past the window's edge: scrolls by whole half-unit steps, then moves both p and the
// real cursor back by the distance scrolled, so the pointer stays over the same spot of the page.
// p is in client coordinates and is changed in place.
int wsAutoScroll(HWND view, POINT* p)
{
    if (!p || !wsGetState(view)) return 0;
    RECT client;
    GetClientRect(view, &client);
    wsSelectMapping(view);
    bool kept = false;
    if (wsGetScrollStyle(view) != kWsStyleSingle && wsGetPageCount(view) > 1) {
        PageRect page = curPageRect(view, nullptr);
        int32_t gap = wsPageGap(wsGetUnit(view));
        int32_t top = dcPageToDevY(page.top - gap), bottom = dcPageToDevY(page.bottom + gap);
        // With several pages in a continuous style the pointer is held to the current page plus
        // the gap around it, so a drag can't run on into a neighbour.
        int32_t y = std::min(std::max(static_cast<int32_t>(p->y), top), bottom);
        kept = y != p->y;
        p->y = y;
    }
    // At least 1, because the step is a divisor below.
    int32_t stepX = std::max<int32_t>(unPixelsPerUnitX() / 2, 1);
    int32_t stepY = std::max<int32_t>(unPixelsPerUnitY() / 2, 1);
    auto outside = [](int32_t v, int32_t lo, int32_t hi, int32_t step) {
        int32_t d = v < lo ? v - lo : v > hi ? v - hi : 0;
        if (!d) return 0;
        // The distance outside is rounded up to whole steps. With a step of 48, 6 pixels past the
        // edge scroll 48, and 50 pixels before the near edge scroll -96.
        int32_t n = (std::abs(d) + step - 1) / step;
        return d < 0 ? -n * step : n * step;
    };
    int32_t dx = outside(p->x, 0, client.right - 1, stepX);
    int32_t dy = outside(p->y, 0, client.bottom - 1, stepY);
    int32_t sx = dx ? wsScrollHBy(view, dx) : 0;
    // turn is false, so the step is weighed against the current page and not the one at the new
    // position.
    int32_t sy = dy ? wsScrollVBy(view, dy, SB_LINEDOWN, false) : 0;
    if (sx || sy) UpdateWindow(view);
    p->x -= sx;
    p->y -= sy;
    // The cursor also has to be moved when p was only held back at the page's edge and nothing
    // scrolled.
    if (sx || sy || kept) {
        POINT s = *p;
        ClientToScreen(view, &s);
        SetCursorPos(s.x, s.y);
    }
    return sx || sy;
}

// ---- The bars' commands ----

void wsBarHScrollTo(HWND view, int32_t pos)
{
    // The bar supplies the position, so it is neither clamped nor sent back to the thumb, as
    // wsScrollHBy would do.
    int32_t x = 0, y = 0;
    wsGetThumbs(view, &x, &y);
    if (pos == x) return;
    wsSetScrollOrigin(view, pos, y);
    scrollContents(view, x - pos, 0);
}

void wsBarHScrollBy(HWND view, int32_t delta)
{
    int32_t x = 0, y = 0;
    wsGetThumbs(view, &x, &y);
    wsBarHScrollTo(view, x + delta);
}

void wsBarVScrollTo(HWND view, int32_t pos, int code)
{
    int32_t x = 0, y = 0;
    wsGetThumbs(view, &x, &y);
    wsBarVScrollBy(view, pos - y, code);
}

// The document bar's counterpart of wsScrollVBy: no clamping and no setting of the thumb, and
// wsBarTurnChoice decides about page changes.
void wsBarVScrollBy(HWND view, int32_t delta, int code)
{
    if (!delta || !wsGetState(view)) return;
    int32_t x = 0, y = 0;
    wsGetThumbs(view, &x, &y);
    // Stored before the choice is made, so the origin already has its new value when a page change
    // is posted. On that path the picture is not shifted here.
    wsSetScrollOrigin(view, x, y + delta);
    int count = wsGetPageCount(view);
    if (wsGetScrollStyle(view) != kWsStyleSingle && count > 1) {
        if (code == SB_THUMBTRACK) showIndicator(view, wsPageAtPos(view, y + delta), count);
        WsStepResult r = wsBarTurnChoice(stepInput(view, delta, code, true, y + delta));
        if (r.action == kWsStepPost) {
            PostMessageA(view, WM_COMMAND, r.cmd, r.lp);
            return;
        }
    }
    scrollContents(view, 0, -delta);
}

// Ends a thumb drag. With go, at zoom code -100, the view is sent to the page last shown in the
// indicator, unless it is already the current one.
void wsCloseIndicator(HWND view, bool go)
{
    // Read before the reset below, which sets it to -1.
    int page = g_indicatorPage;
    if (g_indicator && IsWindow(g_indicator)) DestroyWindow(g_indicator);
    g_indicator = nullptr;
    g_indicatorPage = -1;
    g_indicatorText[0] = 0;
    if (go && page >= 0 && wsGetZoomCodeWord(view) == -100 && page != wsGetCurPageIndex(view))
        PostMessageA(view, WM_COMMAND, kWsCmdShowPage, static_cast<WORD>(page));
}

HWND wsGetIndicator() { return g_indicator && IsWindow(g_indicator) ? g_indicator : nullptr; }
// Points at the shared buffer: it changes with the next page shown and is empty once the indicator
// is closed.
const char* wsGetIndicatorText() { return g_indicatorText; }

// ---- Styles and the layout ----

void wsSetScrollStyle(HWND view, int16_t style) { wsSetScrollStyleEx(view, style, true); }

// Changes the style while keeping the place on screen. If part of the current page was visible,
// its distance from the page's offset is kept; otherwise the view origin is applied afresh.
void wsSetScrollStyleEx(HWND view, int16_t style, bool redraw)
{
    if (!wsGetState(view) || wsGetScrollStyle(view) == style) return;
    bool has = false;
    PageRect page = curPageRect(view, &has);
    PageRect w;
    clientPage(view, &w);
    // Measured before the style changes, while the window's rectangle still belongs to the old
    // layout.
    bool visible = has && page.left < w.right && page.right > w.left && page.top < w.bottom && page.bottom > w.top;
    int32_t x = 0, y = 0, oldOffset = 0, newOffset = 0;
    wsGetThumbs(view, &x, &y);
    withState(view, [&](WsState* s) {
        oldOffset = s->continuousOffset;
        s->scrollStyle = style;
    });
    // Reads the new style, so it must follow the change above; the ranges after it use the offset
    // it stores.
    wsUpdatePageOffset(view);
    withState(view, [&](WsState* s) { newOffset = s->continuousOffset; });
    wsUpdateScrollRangesEx(view, redraw);
    if (redraw) InvalidateRect(view, nullptr, TRUE);
    if (visible) {
        // With y at 50 and an offset going from 0 to 2000, the new position is 2050.
        wsSetScrollOrigin(view, x, newOffset + (y - oldOffset));
        wsSetVThumb(view, newOffset + (y - oldOffset), true);
    } else {
        wsApplyViewOrigin(view);
    }
}

void wsScrollStyleCmd(HWND view, int cmd)
{
    if (cmd == kWsCmdStyleSingle) wsSetScrollStyle(view, kWsStyleSingle);
    else if (cmd == kWsCmdStyleCont1 || cmd == kWsCmdStyleCont) wsSetScrollStyle(view, kWsStyleContinuous);
}

void wsScrollStyleMenu(HWND view, POINT screen)
{
    HMENU menu = CreatePopupMenu();
    if (!menu) return;
    bool single = wsGetScrollStyle(view) == kWsStyleSingle;
    AppendMenuA(menu, MF_STRING | (single ? MF_CHECKED : 0), kWsCmdStyleSingle, "&Single Page");
    AppendMenuA(menu, MF_STRING | (single ? 0 : MF_CHECKED), kWsCmdStyleCont, "&Continuous");
    // The menu returns the choice itself, or 0 when it was dismissed; the choice is then posted
    // like any other command.
    int cmd = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN, screen.x, screen.y, 0,
                             view, nullptr);
    DestroyMenu(menu);
    if (cmd) PostMessageA(view, WM_COMMAND, static_cast<WPARAM>(cmd), 0);
}

// Builds the layout by asking each page for its rectangle, loading those not in memory. Without a
// form or pages the layout is cleared; if the block can't be allocated, the old one stays.
void wsBuildPageRects(HWND view)
{
    GmHandle ws = wsGetState(view);
    GmHandle form = wsGetForm(view);
    int count = wsGetPageCount(view);
    if (!ws || !form || count <= 0) {
        storeLayout(view, nullptr);
        return;
    }
    GmHandle rects = gmReAlloc(nullptr, static_cast<uint32_t>(count) * sizeof(PageRect));
    if (!rects) return;
    int cur = wsGetCurPageIndex(view);
    // A page that can't be loaded takes the rectangle of the page before it, or this default when
    // it is the first.
    PageRect last = {0, 0, 12240, 15840};
    for (int i = 0; i < count; ++i) {
        GmHandle loaded = pgdGetPage(frmGetPgd(form), i);
        GmHandle page = loaded ? loaded : wsGetPage(ws, static_cast<int16_t>(i));
        PageRect r = last;
        if (page) pgGetPageRect(page, &r);
        // Only a page this call brought in goes out again; the store keeps
        // pages that exist only in memory.
        if (page && !loaded && i != cur) frmUnloadPage(ws, i);
        // Locked for one entry at a time, so the block is not held while pages are loaded.
        GmLock<PageRect> out(rects);
        if (out) out.get()[i] = r;
        last = r;
    }
    storeLayout(view, rects);
}

namespace {
// Checks rectangles read from a file before they are used: the block must hold count entries, and
// each must have a positive width and height of at most 2,880,000.
bool layoutSane(GmHandle rects, int count)
{
    if (!rects || gmSize(rects) < static_cast<uint32_t>(count) * sizeof(PageRect)) return false;
    GmLock<PageRect> r(rects);
    if (!r) return false;
    const int32_t kMost = 1440 * 2000;
    for (int i = 0; i < count; ++i) {
        const PageRect& p = r.get()[i];
        if (p.right <= p.left || p.bottom <= p.top || p.right - p.left > kMost || p.bottom - p.top > kMost)
            return false;
    }
    return true;
}
}  // namespace

// Takes the rectangles straight from the form's file, which saves loading every page. If they are
// missing or fail layoutSane, they are built from the pages instead.
void wsLoadPageRects(HWND view, const char* fileName, GmHandle form)
{
    int count = frmGetPageCount(form);
    GmHandle rects = count > 0 && fileName && fileName[0]
                         ? qzfReadRCArray(view, fileName, frmGetPgd(form), count)
                         : nullptr;
    if (!layoutSane(rects, count)) {
        gmFree(rects);
        wsBuildPageRects(view);
        return;
    }
    // Cut to exactly count entries, because layoutOf derives the number of pages from the block's
    // size.
    gmReAlloc(rects, static_cast<uint32_t>(count) * sizeof(PageRect));
    storeLayout(view, rects);
}

// Picks the source of the layout. The file is used only if the form has a name and every page
// entry is in state kPgdInForm; a single page in another state means building from the pages.
void wsLayoutPages(HWND view)
{
    GmHandle form = wsGetForm(view);
    if (!form) {
        storeLayout(view, nullptr);
        return;
    }
    char path[kFlPathMax] = "";
    bool inFile = wsGetFileName(view, path);
    int count = frmGetPageCount(form);
    if (inFile) {
        PageEntry* e = frmLockPgd(form);
        if (e) {
            for (int i = 0; i < count; ++i)
                if (e[i].state != kPgdInForm) inFile = false;
            frmUnlockPgd(form);
        } else {
            inFile = false;
        }
    }
    if (inFile) wsLoadPageRects(view, path, form);
    else wsBuildPageRects(view);
    // The current page's offset is derived from the layout, so it has to be worked out again after
    // a change.
    wsUpdatePageOffset(view);
}

int wsGetLayoutCount(HWND view) { return static_cast<int>(layoutOf(view).size()); }

// Returns 0 and leaves out untouched when n is outside the layout.
int wsGetPageRect(HWND view, int n, PageRect* out)
{
    std::vector<PageRect> l = layoutOf(view);
    if (n < 0 || n >= static_cast<int>(l.size()) || !out) return 0;
    *out = l[n];
    return 1;
}

int32_t wsPageOffset(HWND view, int n)
{
    std::vector<PageRect> l = layoutOf(view);
    return wsLayoutOffset(l.data(), static_cast<int>(l.size()), n);
}

// Stores how far down the column the current page starts, in pixels; it is 0 in the single page
// style and for page 0. As the figure depends on zoom, layout, style and current page, it goes
// stale when one of them changes.
void wsUpdatePageOffset(HWND view)
{
    if (!wsGetState(view)) return;
    int cur = wsGetCurPageIndex(view);
    int32_t offset = 0;
    if (wsGetScrollStyle(view) != kWsStyleSingle && cur > 0) {
        wsSelectMapping(view);
        offset = dcPageToDevCY(wsPageOffset(view, cur));
    }
    withState(view, [&](WsState* s) { s->continuousOffset = offset; });
    wsSelectMapping(view);
}

// y is a scroll position in pixels, counted down the whole column of pages. Above the column the
// answer is page 0; in the single page style or without a layout it is the current page.
int wsPageAtPos(HWND view, int32_t y)
{
    int cur = wsGetCurPageIndex(view);
    if (wsGetScrollStyle(view) == kWsStyleSingle) return cur;
    std::vector<PageRect> l = layoutOf(view);
    if (l.empty()) return cur;
    if (y < 0) return 0;
    wsSelectMapping(view);
    return wsLayoutPageAt(l.data(), static_cast<int>(l.size()), dcDevToPageCY(y));
}

// An empty layout counts as same size: the loop is not entered, so l[0] is not read.
int wsPagesSameSize(HWND view)
{
    std::vector<PageRect> l = layoutOf(view);
    for (const PageRect& r : l)
        if (r.left != l[0].left || r.top != l[0].top || r.right != l[0].right || r.bottom != l[0].bottom)
            return 0;
    return 1;
}

// Makes the page above or below current when p, in the current page's units, falls on it, and
// scrolls so that the picture stays where it was. The answer is 0 when p is on the current page,
// in a gap or on a page further away.
int wsClickNeighbour(HWND view, PagePoint p)
{
    int count = wsGetPageCount(view), cur = wsGetCurPageIndex(view);
    if (wsGetScrollStyle(view) != kWsStyleContinuous || count <= 1 || cur < 0) return 0;
    PageRect page = curPageRect(view, nullptr);
    if (p.x >= page.left && p.x <= page.right && p.y >= page.top && p.y <= page.bottom) return 0;
    int32_t gap = wsPageGap(wsGetUnit(view));
    int target = -1;
    int32_t shift = 0;   // the target page's top in the current page's units
    PageRect r;
    if (cur + 1 < count && wsGetPageRect(view, cur + 1, &r)) {
        // With the page's bottom at 15840 and a gap of 200, the next page starts at 16040.
        int32_t top = page.bottom + gap;
        if (p.x >= 0 && p.x <= r.right - r.left && p.y >= top && p.y <= top + r.bottom - r.top) {
            target = cur + 1;
            shift = top;
        }
    }
    if (target < 0 && cur > 0 && wsGetPageRect(view, cur - 1, &r)) {
        // Counted upward: with the page's top at 0, a gap of 200 and a height of 15840, the
        // previous page starts at -16040.
        int32_t top = page.top - gap - (r.bottom - r.top);
        if (p.x >= 0 && p.x <= r.right - r.left && p.y >= top && p.y <= page.top - gap) {
            target = cur - 1;
            shift = top;
        }
    }
    if (target < 0) return 0;
    PageRect w;
    // The visible part and the scroll position are taken before the switch, while they still refer
    // to the old page.
    clientPage(view, &w);
    int32_t x = 0, y = 0;
    wsGetThumbs(view, &x, &y);
    bool hide = !wsIsKeepVisible(view);
    // Hidden so the steps in between don't show; each way out below has to show the view again.
    if (hide) ShowWindow(view, SW_HIDE);
    if (!wsSwitchPage(view, static_cast<int16_t>(target))) {
        if (hide) ShowWindow(view, SW_SHOW);
        return 0;
    }
    wsSelectMapping(view);
    int32_t offset = 0;
    // Read again because another page is current now.
    withState(view, [&](WsState* s) { offset = s->continuousOffset; });
    // Subtracting shift restates the window's top in the new page's units: 15000 with a shift of
    // 16040 gives -1040, so the new page begins 1040 units below the window's top, where it was
    // seen before.
    wsScrollToOriginRepaint(view, x, offset + dcPageToDevCY(w.top - shift));
    if (HWND doc = wsGetDocWnd(view)) docSetTitle(doc);
    if (!appIsRuntime()) PostMessageA(view, WM_COMMAND, kWsCmdSelectTool, 0);
    if (hide) ShowWindow(view, SW_SHOW);
    return 1;
}
