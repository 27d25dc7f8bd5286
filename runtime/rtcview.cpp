// The report-table view: its block, scrolling by rows and painting the rows
// from the first one shown.
#include "runtime/rtcview.h"
#include <algorithm>
#include <cstdlib>
#include "fillin/ibaccess.h"
#include "foundation/gm.h"
#include "model/obdraw.h"
#include "model/objgeom.h"
#include "model/objtypes.h"
#include "rtdatabase/rptbbox.h"
#include "rtdatabase/rptbdata.h"
#include "rtdatabase/rptbdraw.h"
#include "workspace/wsview.h"

// Shows a report table's rows in a child window with its own scroll bar. rtcCreate measures the
// table through rtcPlaceOf and hands the geometry to rtcCreateView, whose WM_CREATE handler keeps
// a heap copy in window long 0. Scrolling and relayout change that block. Painting takes the first
// row from it but looks the table and its row data up afresh through the page window and box
// number, so the block holds no handles to them. A view whose table or rows are gone closes itself
// after the failed paint.
const char kRtcClass[] = "kz_rtc";

namespace {
const int kTwipsPerInch = 1440;

RtcData* dataOf(HWND w) { return reinterpret_cast<RtcData*>(GetWindowLongPtrA(w, 0)); }

// Clears the slot after deleting, because WM_CLOSE frees the block and DestroyWindow then sends
// WM_DESTROY, which frees again. The second call deletes null, and handlers running in between
// find no block.
void freeData(HWND w)
{
    delete dataOf(w);
    SetWindowLongPtrA(w, 0, 0);
}

// Page units as device pixels at the page window's zoom.
int32_t toDevice(HWND w, int32_t units)
{
    HWND page = GetParent(w);
    int16_t zoom = page ? wsGetZoomPercent(page) : 100;
    if (zoom <= 0) zoom = 100;
    HDC dc = GetDC(w);
    const int dpi = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
    if (dc) ReleaseDC(w, dc);
    // Dots per inch come first, then zoom, each rounded: 360 units at 96 dpi and 150 percent give
    // 24, then 36 pixels.
    return MulDiv(MulDiv(units, dpi, kTwipsPerInch), zoom, 100);
}

void setScrollBar(HWND w, const RtcData& d)
{
    // With a range of 0 to rowCount and a page of rowsShown, Windows stops the thumb at the same
    // bound as rtcScrollTarget: 20 rows with 8 shown end at position 13.
    SCROLLINFO si = {sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, d.rowCount, static_cast<UINT>(d.rowsShown),
                     d.firstRow, 0};
    SetScrollInfo(w, SB_VERT, &si, TRUE);
}

void onVScroll(HWND w, WPARAM wp)
{
    RtcData* d = dataOf(w);
    if (!d) return;
    const int32_t target = rtcScrollTarget(*d, LOWORD(wp), static_cast<int16_t>(HIWORD(wp)));
    // Also ends thumb tracking here, for which the target is the current row.
    if (target == d->firstRow) return;
    // Negative when scrolling down, so the picture moves up: from row 3 to row 5 with 20-pixel
    // rows gives a dy of -40.
    const int32_t rows = d->firstRow - target;
    d->firstRow = target;
    SetScrollPos(w, SB_VERT, target, TRUE);
    RECT client;
    GetClientRect(w, &client);
    const int32_t dy = rows * toDevice(w, d->rowHeight);
    // Below a strip of half of two points at the top.
    const int32_t strip = toDevice(w, kTwipsPerInch / 72);
    // A shift of the full height or more leaves no pixels to reuse, so the whole view is painted
    // again.
    if (std::abs(dy) >= client.bottom - client.top) {
        InvalidateRect(w, nullptr, TRUE);
        return;
    }
    RECT area = client;
    area.top += strip;
    // The area serves as both scroll and clip rectangle, so the strip above it stays still. The
    // uncovered part is only invalidated; the later WM_PAINT fills it from the new firstRow.
    ScrollWindowEx(w, 0, dy, &area, &area, nullptr, nullptr, SW_INVALIDATE | SW_ERASE);
}

// The table object and row data of the view's box; false when either is
// missing.
bool boxData(HWND page, int16_t n, GmHandle* table, GmHandle* data)
{
    *table = *data = nullptr;
    if (InputBoxRec* b = page ? ibLockBox(page, n) : nullptr) {
        if (b->kind == kObtReport) {
            *table = b->object;
            *data = b->value;
        }
        ibUnlockList(page);
    }
    // A box of another kind leaves both handles null and so fails here.
    return *table && *data && rptbIsData(*data);
}

// The page window's mapping on the view's context, with the table body's
// top-left corner at the view's top-left corner.
void mapLike(HWND page, HDC dc, const PageRect& body)
{
    HDC from = wsGetDC(page);
    if (!from) return;
    SIZE we, ve;
    const int mode = GetMapMode(from);
    GetWindowExtEx(from, &we);
    GetViewportExtEx(from, &ve);
    ReleaseDC(page, from);
    SetMapMode(dc, mode);
    // The other mapping modes have a fixed scale and ignore extents. The mode must be set before
    // the extents, and the window extent before the viewport's for MM_ISOTROPIC.
    if (mode == MM_ANISOTROPIC || mode == MM_ISOTROPIC) {
        SetWindowExtEx(dc, we.cx, we.cy, nullptr);
        SetViewportExtEx(dc, ve.cx, ve.cy, nullptr);
    }
    SetViewportOrgEx(dc, 0, 0, nullptr);
    SetWindowOrgEx(dc, body.left, body.top, nullptr);
}

void onViewPaint(HWND w)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    // Having nothing to paint counts as drawn, otherwise an empty update would close the view.
    const bool drawn = !dc || IsRectEmpty(&ps.rcPaint) || rtcPaint(w, dc, &ps.rcPaint);
    EndPaint(w, &ps);
    // Posted rather than sent, so the window is not destroyed inside its own paint handler.
    if (!drawn) PostMessageA(w, WM_CLOSE, 0, 0);
}

// Message 1028: the place and the rows shown again after a change of zoom
// or layout.
void onRelayout(HWND w)
{
    RtcData* d = dataOf(w);
    HWND page = GetParent(w);
    RtcPlace p;
    // On failure the old geometry stays; the next paint decides whether the view must close.
    if (!d || !rtcPlaceOf(page, d->box, &p)) return;
    d->rowHeight = p.rowHeight;
    d->rowCount = p.rowCount;
    d->rowsShown = p.rowsShown;
    // More visible rows lower the last position: at row 13 of 20, growing from 8 to 12 rows shown
    // moves the first row back to 9.
    d->firstRow = std::min(d->firstRow, std::max<int32_t>(0, d->rowCount - d->rowsShown + 1));
    RECT r = p.body;
    const DWORD style = static_cast<DWORD>(GetWindowLongA(w, GWL_STYLE));
    AdjustWindowRect(&r, style, FALSE);
    r.right += GetSystemMetrics(SM_CXVSCROLL);
    MoveWindow(w, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    setScrollBar(w, *d);
    // Needed even when the rectangle is unchanged, as the row count or first row may differ.
    InvalidateRect(w, nullptr, FALSE);
}

void onRButtonUp(HWND w, LPARAM lp)
{
    RtcData* d = dataOf(w);
    if (!d) return;
    POINT at = {static_cast<int16_t>(LOWORD(lp)), static_cast<int16_t>(HIWORD(lp))};
    rptbPopupMenu(GetParent(w), w, at, d->box);
}

LRESULT CALLBACK rtcProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCTA*>(lp);
        auto* given = static_cast<const RtcData*>(cs->lpCreateParams);
        auto* d = given ? new (std::nothrow) RtcData(*given) : nullptr;
        // Returning -1 makes CreateWindowExA fail, so rtcCreateView answers null.
        if (!d) return -1;
        d->size = sizeof(RtcData);
        d->firstRow = 0;
        SetWindowLongPtrA(w, 0, reinterpret_cast<LONG_PTR>(d));
        if (d->rowsShown < d->rowCount) setScrollBar(w, *d);
        return 0;
    }
    case WM_VSCROLL: onVScroll(w, wp); return 0;
    case WM_PAINT: onViewPaint(w); return 0;
    case kRtcMsgRelayout: onRelayout(w); return 0;
    case WM_RBUTTONUP: onRButtonUp(w, lp); return 0;
    case WM_CLOSE:
        freeData(w);
        DestroyWindow(w);
        return 0;
    case WM_DESTROY: freeData(w); return 0;
    default: return DefWindowProcA(w, msg, wp, lp);
    }
}
}  // namespace

bool rtcRegister(HINSTANCE instance)
{
    WNDCLASSA c = {};
    // Makes repeated calls harmless, since rtcCreateView registers before each window it makes.
    if (GetClassInfoA(instance, kRtcClass, &c)) return true;
    c.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    c.lpfnWndProc = rtcProc;
    // Room for the one pointer that dataOf reads at offset 0.
    c.cbWndExtra = sizeof(LONG_PTR);
    c.hInstance = instance;
    c.hCursor = LoadCursor(nullptr, IDC_ARROW);
    c.lpszClassName = kRtcClass;
    return RegisterClassA(&c) != 0;
}

int32_t rtcScrollTarget(const RtcData& d, int code, int32_t thumb)
{
    int32_t first = d.firstRow;
    switch (code) {
    case SB_LINEUP: first -= 1; break;
    case SB_LINEDOWN: first += 1; break;
    case SB_PAGEUP: first -= d.rowsShown; break;
    case SB_PAGEDOWN: first += d.rowsShown; break;
    case SB_THUMBPOSITION: first = thumb; break;
    case SB_TOP: first = 0; break;
    // Deliberately too far; the limit below cuts it back.
    case SB_BOTTOM: first = d.rowCount; break;
    default: return d.firstRow;
    }
    // With 20 rows and 8 shown the limit is 13, so a page down from row 10 aims at 18 and ends at
    // 13. Fewer rows than shown would give a negative limit, hence the 0.
    const int32_t most = std::max<int32_t>(0, d.rowCount - d.rowsShown + 1);
    return std::min(std::max<int32_t>(first, 0), most);
}

HWND rtcCreateView(HWND page, int16_t box, const RECT* body, int32_t rowHeight, int32_t rowCount,
                   int32_t rowsShown)
{
    if (!page || !body || rowHeight <= 0 || rowsShown <= 0) return nullptr;
    rtcRegister(reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(page, GWLP_HINSTANCE)));
    const DWORD style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VSCROLL;
    RECT r = *body;
    AdjustWindowRect(&r, style, FALSE);
    // AdjustWindowRect takes no account of WS_VSCROLL, so the bar's width is added to keep the
    // client area as wide as the table's body.
    r.right += GetSystemMetrics(SM_CXVSCROLL);
    // May live on the stack, as WM_CREATE runs and copies it before CreateWindowExA returns.
    RtcData d = {};
    d.box = box;
    d.rowHeight = rowHeight;
    d.rowCount = rowCount;
    d.rowsShown = rowsShown;
    HWND w = CreateWindowExA(0, kRtcClass, "", style, r.left, r.top, r.right - r.left, r.bottom - r.top, page,
                             reinterpret_cast<HMENU>(static_cast<intptr_t>(box)),
                             reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(page, GWLP_HINSTANCE)), &d);
    if (!w) return nullptr;
    ShowWindow(w, SW_SHOW);
    UpdateWindow(w);
    return w;
}

bool rtcGetData(HWND view, RtcData* out)
{
    RtcData* d = view ? dataOf(view) : nullptr;
    if (!d || !out) return false;
    *out = *d;
    return true;
}

bool rtcPlaceOf(HWND page, int16_t n, RtcPlace* out)
{
    GmHandle table = nullptr, data = nullptr;
    if (!out || !boxData(page, n, &table, &data)) return false;
    PageRect body, whole;
    if (!rptbDataRect(table, &body)) return false;
    obGetRect(table, &whole);
    {
        GmLock<ObjRec> t(table);
        out->rowHeight = t ? rptbRowHeight(t.get()) : 0;
    }
    out->rowCount = rptbGetDataCount(data);
    out->rowsShown = rptbVisibleRows(table);
    if (out->rowHeight <= 0 || out->rowsShown <= 0) return false;
    HDC dc = wsGetDC(page);
    if (!dc) return false;
    const int32_t want = out->rowsShown * out->rowHeight;
    // The top-left corner, the bottom right of exactly the rows wanted, and the table's lower edge
    // as the limit for growing.
    POINT pts[3] = {{body.left, body.top}, {body.right, body.top + want}, {body.right, whole.bottom}};
    LPtoDP(dc, pts, 3);
    // Whole rows: one pixel more at a time until the rows are covered, but
    // not beyond the table.
    LONG bottom = std::max(pts[1].y, pts[0].y + 1);
    // Rounding to pixels can lose part of a row. Eight rows of 250 units need 2000; at 15 units a
    // pixel they round to 133 pixels, only 1995 units, so one more pixel is taken.
    for (;;) {
        POINT back[2] = {{pts[0].x, pts[0].y}, {pts[1].x, bottom}};
        DPtoLP(dc, back, 2);
        if (back[1].y - back[0].y >= want || bottom >= pts[2].y) break;
        ++bottom;
    }
    ReleaseDC(page, dc);
    out->body = {pts[0].x, pts[0].y, pts[1].x, bottom};
    return true;
}

HWND rtcCreate(HWND page, int16_t n)
{
    RtcPlace p;
    if (!page || !rtcPlaceOf(page, n, &p) || p.rowCount <= p.rowsShown) return nullptr;
    return rtcCreateView(page, n, &p.body, p.rowHeight, p.rowCount, p.rowsShown);
}

bool rtcPaint(HWND view, HDC dc, const RECT* update)
{
    RtcData* d = view ? dataOf(view) : nullptr;
    if (!d || !dc) return false;
    HWND page = GetParent(view);
    GmHandle table = nullptr, data = nullptr;
    PageRect body;
    if (!boxData(page, d->box, &table, &data) || !rptbDataRect(table, &body)) return false;
    RECT client;
    GetClientRect(view, &client);
    // Done before the mapping changes, because the update rectangle is in device pixels. The class
    // has no background brush, so this is what clears the old rows.
    FillRect(dc, update ? update : &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const int saved = SaveDC(dc);
    mapLike(page, dc, body);
    obDraw(dc, table);
    POINT corner = {client.right, client.bottom};
    // Turns the client's lower edge into page units with the new mapping, to bound the rows drawn.
    DPtoLP(dc, &corner, 1);
    PageRect rows = {body.left, body.top, body.right, std::max<int32_t>(body.top, corner.y)};
    {
        GmLock<ObjRec> t(table);
        // Comes after obDraw so that the rows lie on top of the table.
        if (t) rptbDrawRows(dc, &rows, d->firstRow, t.get(), data);
    }
    RestoreDC(dc, saved);
    return true;
}
