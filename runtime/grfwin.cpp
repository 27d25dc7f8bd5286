// The graph window of report-table graphs.
#include "runtime/grfwin.h"
#include <cstring>
#include "editing/clipfmt.h"
#include "foundation/map.h"
#include "foundation/msg.h"
#include "foundation/wnd.h"
#include "graphics/grfdraw.h"
#include "graphics/grfsheet.h"
#include "model/obgeo.h"
#include "model/obpack.h"
#include "model/objgeom.h"
#include "model/objtree.h"
#include "store/olbsave.h"

namespace {
const char kClass[] = "graphwin";
// Used both to work out the outer size and to create the window; the two must agree, or the client
// area would not fit the chart.
const DWORD kStyle = WS_POPUP | WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

GmHandle recordOf(HWND w) { return reinterpret_cast<GmHandle>(GetWindowLongPtrA(w, kGrfWinRecordLong)); }

// The chart of a window, looked up each time: a message box or dialog may
// have closed the window meanwhile.
GmHandle chartOf(HWND w)
{
    GmHandle rec = IsWindow(w) ? recordOf(w) : nullptr;
    if (!rec || gmSize(rec) < sizeof(GrfWinRec)) return nullptr;
    GmLock<GrfWinRec> p(rec);
    // A record of another kind, or one too small, counts as having no chart. The callers then skip
    // their work.
    return p->kind == 1006 ? p->chart : nullptr;
}

// Replaces the handle only; the chart held before is not freed here.
void setChart(HWND w, GmHandle chart)
{
    GmHandle rec = recordOf(w);
    if (!rec) return;
    GmLock<GrfWinRec> p(rec);
    p->chart = chart;
}

void onSize(HWND w, WPARAM wp, int32_t cx, int32_t cy)
{
    // A minimized window reports an empty client area, which says nothing about the chart's size.
    if (wp == SIZE_MINIMIZED) return;
    GmHandle chart = chartOf(w);
    PageRect r;
    if (!chart) return;
    dcPushMapping();
    dcSetScrollOrg(0, 0);
    // Zoom 100 and scroll origin 0 are the settings that painting uses as well, so the converted
    // client size matches what is drawn.
    dcSetZoom(w, 100);
    const bool fits = grfwinSizeRect(dcDevToPageCX(cx), dcDevToPageCY(cy), &r);
    dcPopMapping();
    // Below the minimum size the chart keeps its last rectangle, and the window shows only part of
    // it.
    if (!fits) return;
    grfSetRect(chart, &r);
    InvalidateRect(w, nullptr, TRUE);
}

void onPaint(HWND w)
{
    PAINTSTRUCT ps;
    // BeginPaint and EndPaint run even without a chart: they validate the update area, and without
    // them WM_PAINT would keep coming.
    HDC dc = BeginPaint(w, &ps);
    GmHandle chart = chartOf(w);
    if (dc && chart) {
        dcPushMapping();
        dcSetScrollOrg(0, 0);
        dcSetZoomOnDC(dc, 100);
        const int saved = SaveDC(dc);
        dcPreparePage(dc);
        PageRect update = {ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right, ps.rcPaint.bottom};
        PageRect page, box;
        rcDevToPage(&update, &page);
        obGetRect(chart, &box);
        // Draws only when the update area and the chart overlap. Touching edges do not count: with
        // page.left and box.right both 2000, nothing is drawn.
        if (page.left < box.right && box.left < page.right && page.top < box.bottom && box.top < page.bottom)
            grfDrawObj(dc, chart);
        RestoreDC(dc, saved);
        dcPopMapping();
    }
    EndPaint(w, &ps);
}

void onRightButton(HWND w, LPARAM lp)
{
    HMENU m = grfwinBuildMenu(w);
    if (!m) {
        msgMessage(w, "No graph to work on", MB_ICONINFORMATION);
        return;
    }
    // The words are signed: 0xFFF6 means -10, not 65526, which matters when the mouse button is
    // released left of or above the client area.
    POINT at = {static_cast<int16_t>(LOWORD(lp)), static_cast<int16_t>(HIWORD(lp))};
    ClientToScreen(w, &at);
    // The chosen item arrives as a WM_COMMAND message and so reaches grfwinCommand; nothing is
    // read from the return value.
    TrackPopupMenu(m, TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, w, nullptr);
    DestroyMenu(m);
}

void onGraphClose(HWND w)
{
    GmHandle rec = recordOf(w);
    // The chart is freed first because its handle is read from the record.
    if (GmHandle chart = chartOf(w)) obFreeTree(chart);
    gmFree(rec);
    // Cleared before DestroyWindow, so messages sent during destruction go to the default
    // procedure and do not reach the freed record.
    SetWindowLongPtrA(w, kGrfWinRecordLong, 0);
    DestroyWindow(w);
}

LRESULT CALLBACK grfwinProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    // CreateWindowExA sends messages before grfwinCreate has stored the record; these take the
    // default path too.
    if (!recordOf(w)) return DefWindowProcA(w, msg, wp, lp);
    switch (msg) {
    case WM_SIZE: onSize(w, wp, LOWORD(lp), HIWORD(lp)); return 0;
    case WM_PAINT: onPaint(w); return 0;
    case WM_RBUTTONUP: onRightButton(w, lp); return 0;
    case WM_COMMAND: return grfwinCommand(w, LOWORD(wp)) ? 0 : DefWindowProcA(w, msg, wp, lp);
    case WM_CLOSE: onGraphClose(w); return 0;
    default: return DefWindowProcA(w, msg, wp, lp);
    }
}
}  // namespace

bool grfwinRegister(HINSTANCE inst)
{
    WNDCLASSA wc = {};
    // A class already registered counts as success, so repeated calls do no harm.
    if (GetClassInfoA(inst, kClass, &wc)) return true;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = grfwinProc;
    // The record handle lies in these extra bytes at offset 4, so there must be room for at least
    // offset 4 plus the handle.
    wc.cbWndExtra = 16;
    wc.hInstance = inst;
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = kClass;
    return RegisterClassA(&wc) != 0;
}

// Sizes are in page units, 20 to a point, so 400 is the 20 point minimum. 399 by 1000 gives false
// and leaves *out untouched; 400 by 1000 gives {0, 0, 400, 1000}.
bool grfwinSizeRect(int32_t cx, int32_t cy, PageRect* out)
{
    if (!out || cx < 400 || cy < 400) return false;
    *out = PageRect{0, 0, cx, cy};
    return true;
}

HWND grfwinCreate(HWND owner, int32_t x, int32_t y, int32_t cx, int32_t cy, GmHandle chart)
{
    int32_t width = cx > 0 ? cx : 300, height = cy > 0 ? cy : 200;
    if (chart) {
        PageRect r;
        obGetRect(chart, &r);
        // Moves the chart to the origin with its size kept: {100, 200, 2100, 1700} becomes {0, 0,
        // 2000, 1500}. The client size is then worked out from 2000 by 1500, and cx and cy are not
        // used.
        const PageRect at = {0, 0, r.right - r.left, r.bottom - r.top};
        obMoveTo(chart, &at);
        dcPushMapping();
        dcSetScrollOrg(0, 0);
        dcSetZoom(owner, 100);
        width = dcPageToDevCX(at.right);
        height = dcPageToDevCY(at.bottom);
        dcPopMapping();
    }
    // The outer width comes in the low word and the height in the high word.
    const uint32_t outer = wndSizeForClient(width, height, kStyle, 0, false, false, false);
    GmHandle rec = gmReAlloc(nullptr, sizeof(GrfWinRec));
    HWND w = rec ? CreateWindowExA(0, kClass, "Graph", kStyle, x, y, LOWORD(outer), HIWORD(outer), owner, nullptr,
                                   GetModuleHandleA(nullptr), nullptr)
                 : nullptr;
    if (!w) {
        gmFree(rec);
        // The chart was taken over with the call, so it is freed on failure as well; the caller
        // must not use it afterwards.
        if (chart) obFreeTree(chart);
        msgError(owner, "Can not create graph window");
        return nullptr;
    }
    {
        GmLock<GrfWinRec> p(rec);
        *p.get() = GrfWinRec{static_cast<int32_t>(sizeof(GrfWinRec)), 1006, chart};
    }
    // Stored before the window is shown, so the first WM_SIZE and WM_PAINT already find the chart.
    SetWindowLongPtrA(w, kGrfWinRecordLong, reinterpret_cast<LONG_PTR>(rec));
    ShowWindow(w, SW_SHOWNORMAL);
    UpdateWindow(w);
    return w;
}

GmHandle grfwinGetChart(HWND w) { return chartOf(w); }

HMENU grfwinBuildMenu(HWND w)
{
    if (!chartOf(w)) return nullptr;
    HMENU m = CreatePopupMenu();
    if (!m) return nullptr;
    AppendMenuA(m, MF_STRING, kGrfWinSave, "&Save To Object Library");
    AppendMenuA(m, MF_STRING, kGrfWinCopy, "&Copy to Clipboard");
    AppendMenuA(m, MF_STRING, kGrfWinModify, "&Modify Graph");
    return m;
}

// A known command answers true even without a chart, so it is not passed on to the default
// procedure.
bool grfwinCommand(HWND w, int id)
{
    GmHandle chart = chartOf(w);
    switch (id) {
    case kGrfWinSave: {
        if (!chart) return true;
        // The library gets a packed copy, freed here afterwards; the window's own chart stays as
        // it is.
        GmHandle packed = obPackTree(chart);
        char name[64] = "";
        if (packed) olbSaveToLibrary(w, nullptr, packed, name);
        gmFree(packed);
        return true;
    }
    case kGrfWinCopy:
        if (chart) clipCopyObj(w, chart);
        return true;
    case kGrfWinModify: {
        if (!chart) return true;
        // The property sheet gets the address of a local copy, through which it can hand back a
        // different chart. The window takes that handle over only for a result above 0.
        GmHandle h = chart;
        const int r = grfPropSheet(w, &h);
        if (!IsWindow(w)) return true;
        if (r > 0) {
            setChart(w, h);
            InvalidateRect(w, nullptr, TRUE);
        }
        return true;
    }
    default: return false;
    }
}
