// Applying a zoom so that the right part of the page stays in view, the
// wheel and the zoom box, centring, the page's edges, the refit after a page
// change, and the drawing of neighbouring pages of the continuous view.
#include <algorithm>
#include <cmath>
#include "foundation/app.h"
#include "workspace/docframe.h"
#include "workspace/envview.h"
#include "foundation/map.h"
#include "foundation/prn.h"
#include "foundation/wndchild.h"
#include "model/fopen.h"
#include "model/frm.h"
#include "model/pg.h"
#include "model/pgdraw.h"
#include "model/pgs.h"
#include "workspace/rulpair.h"
#include "workspace/wspage.h"
#include "workspace/wsscroll.h"
#include "workspace/wsview.h"
#include "workspace/wszoom.h"
#include "workspace/wsshared.h"

namespace {
// Program-wide: a zoom change pumps messages (hiding and showing the view),
// and nothing it causes may start another.
bool g_zoomBusy = false;

// Returns false and leaves the rectangle untouched when there is no current page, so callers must
// test the result before reading it.
bool pageRectOf(HWND view, PageRect* r)
{
    GmHandle page = wsGetCurPage(view);
    if (!page) return false;
    pgGetPageRect(page, r);
    return true;
}

// Shared edges count as inside, so a rectangle equal to the window is within it.
bool within(const PageRect& r, const PageRect& w)
{
    return r.left >= w.left && r.right <= w.right && r.top >= w.top && r.bottom <= w.bottom;
}

// State of the one zoom box that can run at a time, kept between calls of wsZoomBox. The box field
// holds the unscaled start rectangle and stays fixed during the run, drawn is the scaled outline
// last put on the screen, and shown tells whether that outline still has to be taken off.
struct ZoomBox {
    HWND view = nullptr;
    HDC dc = nullptr;
    int16_t running = 100;
    PageRect box = {0, 0, 0, 0};   // device pixels
    RECT drawn = {0, 0, 0, 0};
    bool shown = false;
} g_box;

// R2_NOT inverts the pixels under the outline, so drawing the same rectangle a second time
// restores them. The null brush keeps the inside untouched, and both the brush and the drawing
// mode are put back.
void drawBox(HDC dc, const RECT& r)
{
    int old = SetROP2(dc, R2_NOT);
    HGDIOBJ brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
    SelectObject(dc, brush);
    SetROP2(dc, old);
}
}  // namespace

bool wsFitsWidth(HWND view, const PageRect* r)
{
    if (!r) return false;
    PageRect w;
    clientPage(view, &w);
    return r->right - r->left <= w.right - w.left;
}

bool wsFitsWindow(HWND view, const PageRect* r)
{
    if (!r) return false;
    PageRect w;
    clientPage(view, &w);
    return r->right - r->left <= w.right - w.left && r->bottom - r->top <= w.bottom - w.top;
}

// Touching edges do not count as overlap: a page whose bottom equals the window's top is not
// visible.
bool wsPageVisible(HWND view)
{
    PageRect p, w;
    if (!pageRectOf(view, &p)) return false;
    clientPage(view, &w);
    return p.left < w.right && p.right > w.left && p.top < w.bottom && p.bottom > w.top;
}

// Gives the page x that must lie at the window's left edge for the page to be centred. A page from
// 0 to 12000 in a window 8000 wide gives 2000; a page narrower than the window gives a negative
// value.
int32_t wsPageCentreX(HWND view)
{
    PageRect p, w;
    if (!pageRectOf(view, &p)) return 0;
    clientPage(view, &w);
    return (p.left + p.right - (w.right - w.left)) / 2;
}

void wsCentreRect(HWND view, const PageRect* r)
{
    if (!r) return;
    PageRect w;
    clientPage(view, &w);
    wsScrollToPagePoint(view, PagePoint{(r->left + r->right - (w.right - w.left)) / 2,
                                        (r->top + r->bottom - (w.bottom - w.top)) / 2});
}

void wsCentreRectH(HWND view, const PageRect* r)
{
    if (!r) return;
    PageRect w;
    clientPage(view, &w);
    // Passing the window's present top as y keeps the vertical position while the rectangle is
    // centred across.
    wsScrollToPagePoint(view, PagePoint{(r->left + r->right - (w.right - w.left)) / 2, w.top});
}

// An axis on which the keep rectangle already fits inside the window is replaced by the window's
// own extent, so centring leaves that axis where it is. With a window from 0 to 8000 and keep from
// 1000 to 3000, the left edge becomes (0 + 8000 - 8000) / 2 = 0. Only an axis that sticks out is
// moved.
void wsCentreKeep(HWND view, const PageRect* keep, const PageRect* window)
{
    if (!keep || !window) return;
    PageRect r = *keep;
    if (keep->left >= window->left && keep->right <= window->right) {
        r.left = window->left;
        r.right = window->right;
    }
    if (keep->top >= window->top && keep->bottom <= window->bottom) {
        r.top = window->top;
        r.bottom = window->bottom;
    }
    wsCentreRect(view, &r);
}

void wsSetZoom(HWND view, int16_t code, int16_t percent, const PageRect* rect, const PageRect* keep,
               int flag)
{
    if (g_zoomBusy || !wsGetState(view)) return;
    // Set before the first ShowWindow and cleared after the last one, since both can run messages
    // that lead back here. Each return after this point has to clear it, or no later zoom would be
    // applied.
    g_zoomBusy = true;
    bool hide = !wsIsKeepVisible(view);
    if (hide) ShowWindow(view, SW_HIDE);
    if (!wsGetState(view)) {   // hiding ran messages
        g_zoomBusy = false;
        return;
    }
    int16_t current = wsGetZoomCodeWord(view);
    if (current == -100 || current == -101) wsInitViewOrigin(view);
    if (rect) {
        wsSelectMapping(view);
        int16_t fit = 0;
        // The percent passed in is only a fallback for fit codes: a fit result above 0 replaces
        // it. That is why wsMoveTo and wsRefitPage can pass 100.
        if (code == -100) fit = dcZoomFitPage(view, rect);
        else if (code == -101) fit = dcZoomFitWidth(view, rect);
        if (fit > 0) percent = fit;
    }
    // The visible area has to be taken before the new percent is set, because it decides below
    // which page point stays at the top.
    PageRect before;
    clientPage(view, &before);
    if (flag) {
        wsSetZoomCodeWord(view, code);
        wsSetZoomPercent(view, percent);
    } else {
        wsSetZoomCodeDef(view, code);
        wsSetZoomPercentDef(view, percent);
    }
    // The page offset and scroll ranges must match the new zoom before the view is scrolled to a
    // position calculated with it.
    wsUpdatePageOffset(view);
    wsUpdateScrollRanges(view);
    // A page centred in a wider window has a negative visible left edge; clamping to 0 starts the
    // enlarged page at its corner instead of keeping the free space.
    PagePoint keepTop = {std::max<int32_t>(before.left, 0), std::max<int32_t>(before.top, 0)};
    if (!rect) {
        wsScrollToPagePoint(view, keepTop);
    } else if (code == -100 || wsFitsWindow(view, rect)) {
        wsCentreRect(view, rect);
    } else if (code == -101 || wsFitsWidth(view, rect)) {
        // Across only: the page point at the window's top stays there.
        PageRect now;
        clientPage(view, &now);
        wsScrollToPagePoint(view, PagePoint{(rect->left + rect->right - (now.right - now.left)) / 2, before.top});
    } else if (keep) {
        PageRect now;
        clientPage(view, &now);
        // A keep rectangle that is already fully visible causes no scrolling at all.
        if (!within(*keep, now)) wsCentreKeep(view, keep, &now);
    } else {
        wsScrollToPagePoint(view, keepTop);
    }
    wndPostToChildren(view);
    InvalidateRect(view, nullptr, TRUE);
    rulInvalidateAll(view);
    if (hide) ShowWindow(view, SW_SHOW);
    g_zoomBusy = false;
}

void wsWheelZoomAt(HWND view, WORD wheel, POINT screen)
{
    if (!wsGetState(view)) return;
    RECT r;
    GetWindowRect(view, &r);
    POINT at = {screen.x - r.left, screen.y - r.top};
    // A point on the left or top edge, or at or past the right or bottom edge, is ignored, so the
    // wheel zooms only with the mouse over the view.
    if (at.x <= 0 || at.y <= 0 || screen.x >= r.right || screen.y >= r.bottom) return;
    wsZoomStep(view, (wheel & 0x8000) ? -10 : 10, at);
}

void wsWheelZoom(HWND view, WORD wheel)
{
    POINT p;
    GetCursorPos(&p);
    wsWheelZoomAt(view, wheel, p);
}

// Rounds to the nearest percent, so growing from 100 runs 110, 121, 133 (from 133.1). Shrinking
// from 10 gives 9 and is held at 10.
int16_t wsZoomBoxNext(int16_t running, bool grow)
{
    long next = std::lround(running * (grow ? 1.1 : 0.9));
    return static_cast<int16_t>(std::min(800L, std::max(10L, next)));
}

// Called repeatedly during one run: low word 1 of the phase starts it, each call takes one step,
// and a non-zero high word ends it and applies the zoom. Only the outline changes until then.
int wsZoomBox(HWND view, DWORD phase, const PageRect* rect, bool grow)
{
    if (!wsGetState(view)) return 1;
    RECT client;
    GetClientRect(view, &client);
    // A change of view or a missing DC also starts afresh. The old DC is ended with the view it
    // was begun for, before the reset forgets both.
    if (LOWORD(phase) == 1 || g_box.view != view || !g_box.dc) {
        if (g_box.dc) dcEndXor(g_box.view, g_box.dc);
        g_box = ZoomBox();
        g_box.view = view;
        wsSelectMapping(view);
        g_box.dc = dcBeginXor(view);
        g_box.running = wsGetZoomPercent(view);
        PageRect page = {0, 0, 0, 0};
        bool have = rect != nullptr;
        if (rect) page = *rect;
        else have = pageRectOf(view, &page);
        PageRect dev = {client.left, client.top, client.right, client.bottom};
        if (have) {
            RECT d;
            wsPageRectToDev(view, nullptr, &page, &d);
            // Clipping to the client area centres the box on the visible part of the page, not on
            // a page centre that may be scrolled away.
            dev = {std::max(d.left, client.left), std::max(d.top, client.top),
                   std::min(d.right, client.right), std::min(d.bottom, client.bottom)};
        }
        // Growing without a given rectangle starts from a small box at the same centre, a twelfth
        // of the client size: 1200 by 600 pixels gives 100 by 50.
        if (!rect && grow) {
            int32_t cx = (dev.left + dev.right) / 2, cy = (dev.top + dev.bottom) / 2;
            int32_t w = client.right / 12, h = client.bottom / 12;
            dev = {cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2};
        }
        g_box.box = dev;
    } else if (g_box.shown) {
        // The old outline must be inverted away before drawn is overwritten, since only the same
        // coordinates restore the pixels.
        drawBox(g_box.dc, g_box.drawn);
        g_box.shown = false;
    }
    g_box.running = wsZoomBoxNext(g_box.running, grow);
    // The scale applies to the fixed start box rather than to the last outline, so rounding does
    // not build up. At 110 percent a box 200 wide gets a half width of 110, so it is drawn 220
    // wide about the same centre.
    double f = g_box.running / 100.0;
    double cx = (g_box.box.left + g_box.box.right) / 2.0, cy = (g_box.box.top + g_box.box.bottom) / 2.0;
    double hw = (g_box.box.right - g_box.box.left) * f / 2, hh = (g_box.box.bottom - g_box.box.top) * f / 2;
    g_box.drawn = {static_cast<LONG>(cx - hw), static_cast<LONG>(cy - hh), static_cast<LONG>(cx + hw),
                   static_cast<LONG>(cy + hh)};
    if (g_box.dc) {
        drawBox(g_box.dc, g_box.drawn);
        g_box.shown = true;
    }
    if (HIWORD(phase)) {
        if (g_box.shown && g_box.dc) drawBox(g_box.dc, g_box.drawn);
        if (g_box.dc) dcEndXor(view, g_box.dc);
        // The percent is copied out because the reset clears it. Resetting before the zoom also
        // leaves no run open while wsZoomAtPoint works.
        int16_t running = g_box.running;
        g_box = ZoomBox();
        wsZoomAtPoint(view, running, POINT{static_cast<LONG>(cx), static_cast<LONG>(cy)});
        // wsZoomAtPoint returns without repainting when the percent is unchanged, so the repaint
        // is requested here as well.
        InvalidateRect(view, nullptr, TRUE);
        rulInvalidateAll(view);
    }
    return 1;
}

void wsScrollToPageTop(HWND view)
{
    if (!wsGetState(view)) return;
    int32_t x = 0, y = 0, offset = 0;
    wsGetThumbs(view, &x, &y);
    withState(view, [&](WsState* s) { offset = s->continuousOffset; });
    // The offset is where the current page begins in the stored origin, so the view goes to this
    // page's top and not the first page's; x keeps its present position.
    wsScrollToOriginRepaint(view, x, offset);
}

void wsScrollToPageBottom(HWND view)
{
    PageRect p, w;
    if (!pageRectOf(view, &p)) return;
    clientPage(view, &w);
    // Leaves 180 page units visible below the page: bottom 15840 in a window 8000 high puts the
    // top at 15840 + 180 - 8000 = 8020.
    wsScrollToPagePoint(view, PagePoint{w.left, p.bottom + 180 - (w.bottom - w.top)});
}

void wsScrollToPageEnd(HWND view)
{
    PageRect p, w;
    if (!pageRectOf(view, &p)) return;
    GmHandle page = wsGetCurPage(view);
    PageRect area = p;
    uint8_t align = wsGetViewAlign(view);
    if (align == 1) {
        RECT off;
        prnGetOffsetRect(&off);
        area = {p.left + off.left, p.top + off.top, p.right - off.right, p.bottom - off.bottom};
    } else if (align == 2) {
        pgGetInnerRect(page, &area);
    }
    clientPage(view, &w);
    int32_t cw = w.right - w.left, ch = w.bottom - w.top;
    // A page that fits across is centred whatever the alignment; otherwise the right edge of the
    // aligned area meets the window's right edge.
    int32_t x = p.right - p.left <= cw ? (p.left + p.right - cw) / 2 : area.right - cw;
    wsScrollToPagePoint(view, PagePoint{x, area.bottom - ch});
}

void wsMoveTo(HWND view, const RECT* rect)
{
    if (!wsGetState(view)) return;
    if (rect && rect->right > rect->left && rect->bottom > rect->top)
        MoveWindow(view, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, TRUE);
    int16_t code = wsGetZoomCodeWord(view);
    PageRect page;
    if ((code == -100 || code == -101) && pageRectOf(view, &page))
        wsSetZoom(view, code, 100, &page, nullptr, 1);
    else
        wsUpdateScrollRanges(view);
}

void wsRefitPage(HWND view, bool showBottom)
{
    if (!wsGetState(view) || wsIsFullScreen(view)) return;
    bool hide = !wsIsKeepVisible(view);
    if (hide) ShowWindow(view, SW_HIDE);
    GmHandle page = wsGetCurPage(view);
    // Only the code is set here; the percent that goes with it is worked out by the wsSetZoom call
    // further down, which sees the new code.
    if (page && pgIsFitWindow(page)) wsSetZoomCodeDef(view, -100);
    wsUpdatePageOffset(view);
    wsUpdateScrollRanges(view);
    wsScrollToViewOrigin(view);
    int16_t code = wsGetZoomCodeWord(view);
    PageRect r;
    if ((code == -100 || code == -101) && pageRectOf(view, &r)) wsSetZoom(view, code, 100, &r, nullptr, 1);
    // The bottom is checked last, once the scrolling and refit above have settled what is visible,
    // and the view moves only if the page reaches below the window.
    if (showBottom && pageRectOf(view, &r)) {
        PageRect w;
        clientPage(view, &w);
        if (r.bottom > w.bottom) wsScrollToPageBottom(view);
    }
    InvalidateRect(view, nullptr, TRUE);
    rulInvalidateAll(view);
    if (HWND doc = wsGetDocWnd(view)) docSetTitle(doc);
    // Posted rather than sent, so the command is handled after this function has returned.
    if (!appIsRuntime()) PostMessageA(view, WM_COMMAND, kWsCmdSelectTool, 0);
    if (hide) ShowWindow(view, SW_SHOW);
}

void wsSetViewAlign(HWND view, uint8_t align)
{
    {
        // The inner block ends the lock on the form before the view origin is worked out again.
        GmLock<FormRec> f(wsGetForm(view));
        if (!f) return;
        f->view20 = align;
    }
    wsInitViewOrigin(view);
}

void wsDrawPageAt(HWND view, HDC dc, const PageRect* update, GmHandle page, int n, int32_t dx,
                  int32_t dy, bool active)
{
    (void)active;
    GmHandle ws = wsGetState(view);
    GmHandle form = wsGetForm(view);
    if (!ws || !form || !dc || n < 0 || n >= wsGetPageCount(view)) return;
    bool loadedHere = false;
    // A page already in memory is preferred; only when there is none does wsGetPage bring it in,
    // and loadedHere remembers that for the unload at the end.
    if (!page) {
        page = pgdGetPage(frmGetPgd(form), n);
        if (!page) {
            page = wsGetPage(view, static_cast<int16_t>(n));
            loadedHere = page != nullptr;
        }
    }
    if (!page) return;
    POINT org;
    GetViewportOrgEx(dc, &org);
    int32_t px = dcPageToDevCX(dx), py = dcPageToDevCY(dy);
    SetViewportOrgEx(dc, org.x + px, org.y + py, nullptr);
    // Shifting the viewport moves the page on the screen, so the update area has to move the
    // opposite way into the page's own coordinates: 15000 to 17000 with dy 16000 becomes -1000 to
    // 1000.
    PageRect moved = update ? PageRect{update->left - dx, update->top - dy, update->right - dx,
                                       update->bottom - dy}
                            : PageRect{0, 0, 0, 0};
    // The outline is drawn light unless the form hides page outlines.
    bool outline = true;
    {
        GmLock<FormRec> f(form);
        if (f) outline = !(f->viewOptions & 0x10);
    }
    pgDrawPage(view, dc, form, page, n, update ? &moved : nullptr, false, true, appIsRuntime() != 0, false);
    if (outline) {
        PageRect r;
        pgGetPageRect(page, &r);
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(0xE0, 0xE0, 0xE0));
        HGDIOBJ oldPen = SelectObject(dc, pen);
        HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
        Rectangle(dc, r.left, r.top, r.right, r.bottom);
        SelectObject(dc, oldBrush);
        // The old pen goes back before the delete, because a pen still selected into a DC must not
        // be deleted.
        SelectObject(dc, oldPen);
        DeleteObject(pen);
    }
    SetViewportOrgEx(dc, org.x, org.y, nullptr);
    // Only a page this call brought in goes out again.
    if (loadedHere && n != wsGetCurPageIndex(view)) frmUnloadPage(ws, n);
}

void wsDrawPageBelow(HWND view, HDC dc, const PageRect* update, GmHandle page, int n, int32_t y,
                     bool active)
{
    wsDrawPageAt(view, dc, update, page, n, 0, y, active);
}

// Here y is where the page's bottom edge should lie, so its height is subtracted to get the
// displacement: y -1440 and height 15840 give -17280.
void wsDrawPageAbove(HWND view, HDC dc, const PageRect* update, int n, int32_t y, bool active)
{
    PageRect r;
    if (!wsGetPageRect(view, n, &r)) return;
    wsDrawPageAt(view, dc, update, nullptr, n, 0, y - (r.bottom - r.top), active);
}

void wsDrawNeighbours(HWND view, HDC dc, const PageRect* update)
{
    int count = wsGetPageCount(view), cur = wsGetCurPageIndex(view);
    if (wsGetScrollStyle(view) != kWsStyleContinuous || count <= 1 || cur < 0) return;
    PageRect p, w;
    if (!pageRectOf(view, &p)) return;
    clientPage(view, &w);
    int32_t gap = wsPageGap(wsGetUnit(view));
    // A neighbour is drawn only if its near edge, one gap away from the current page, lies inside
    // the window. With page top 0, gap 1440 and window top -2000, the page above ends at -1440 and
    // is drawn.
    if (cur > 0 && p.top - gap > w.top) wsDrawPageAbove(view, dc, update, cur - 1, p.top - gap, true);
    if (cur + 1 < count && p.bottom + gap < w.bottom)
        wsDrawPageBelow(view, dc, update, nullptr, cur + 1, p.bottom + gap, true);
}
