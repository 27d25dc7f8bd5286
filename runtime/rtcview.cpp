// The report-table view: its block, scrolling by rows and painting the rows
// from the first one shown.
#include "runtime/rtcview.h"
#include <algorithm>
#include "foundation/gm.h"
#include "workspace/wsview.h"

const char kRtcClass[] = "kz_rtc";

namespace {
const int kTwipsPerInch = 1440;

RtcData* dataOf(HWND w) { return reinterpret_cast<RtcData*>(GetWindowLongPtrA(w, 0)); }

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
    return MulDiv(MulDiv(units, dpi, kTwipsPerInch), zoom, 100);
}

void setScrollBar(HWND w, const RtcData& d)
{
    SCROLLINFO si = {sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, d.rowCount, static_cast<UINT>(d.rowsShown),
                     d.firstRow, 0};
    SetScrollInfo(w, SB_VERT, &si, TRUE);
}

void onVScroll(HWND w, WPARAM wp)
{
    RtcData* d = dataOf(w);
    if (!d) return;
    const int32_t target = rtcScrollTarget(*d, LOWORD(wp), static_cast<int16_t>(HIWORD(wp)));
    if (target == d->firstRow) return;
    const int32_t rows = d->firstRow - target;
    d->firstRow = target;
    SetScrollPos(w, SB_VERT, target, TRUE);
    RECT client;
    GetClientRect(w, &client);
    const int32_t dy = rows * toDevice(w, d->rowHeight);
    // Below a strip of half of two points at the top.
    const int32_t strip = toDevice(w, kTwipsPerInch / 72);
    if (std::abs(dy) >= client.bottom - client.top) {
        InvalidateRect(w, nullptr, TRUE);
        return;
    }
    RECT area = client;
    area.top += strip;
    ScrollWindowEx(w, 0, dy, &area, &area, nullptr, nullptr, SW_INVALIDATE | SW_ERASE);
}

void onPaint(HWND w)
{
    PAINTSTRUCT ps;
    BeginPaint(w, &ps);
    // The rows are drawn by the report-table output once its row data is
    // reachable from the box; the view shows its background until then.
    EndPaint(w, &ps);
}

LRESULT CALLBACK rtcProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCTA*>(lp);
        auto* given = static_cast<const RtcData*>(cs->lpCreateParams);
        auto* d = given ? new (std::nothrow) RtcData(*given) : nullptr;
        if (!d) return -1;
        d->size = sizeof(RtcData);
        d->firstRow = 0;
        SetWindowLongPtrA(w, 0, reinterpret_cast<LONG_PTR>(d));
        if (d->rowsShown < d->rowCount) setScrollBar(w, *d);
        return 0;
    }
    case WM_VSCROLL: onVScroll(w, wp); return 0;
    case WM_PAINT: onPaint(w); return 0;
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
    if (GetClassInfoA(instance, kRtcClass, &c)) return true;
    c.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    c.lpfnWndProc = rtcProc;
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
    case SB_BOTTOM: first = d.rowCount; break;
    default: return d.firstRow;
    }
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
    r.right += GetSystemMetrics(SM_CXVSCROLL);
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
