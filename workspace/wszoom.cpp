// Zoom codes, steps, zooming about a point, the view origin and erasing.
#include "workspace/wszoom.h"
#include <algorithm>
#include "workspace/envview.h"
#include "foundation/map.h"
#include "foundation/prn.h"
#include "model/pg.h"
#include "model/pgdraw.h"
#include "workspace/rulpair.h"
#include "workspace/wspage.h"
#include "workspace/wsscroll.h"
#include "workspace/wsview.h"
#include "workspace/wsshared.h"

namespace {
// A page point in pixels from the page's corner; in the continuous styles
// counted from the first page, as the stored scroll origin is.
POINT pageToDevAbs(HWND view, PagePoint p)
{
    // The scroll origin is zeroed inside the push and pop, so the result is a distance from the
    // page corner however far the view is scrolled. The continuous offset then moves the zero
    // point to the first page.
    wsSelectMapping(view);
    dcPushMapping();
    dcSetScrollOrg(0, 0);
    POINT d = {dcPageToDevX(p.x), dcPageToDevY(p.y)};
    dcPopMapping();
    int32_t offset = 0;
    withState(view, [&](WsState* s) { offset = s->scrollStyle != 0 ? s->continuousOffset : 0; });
    d.y += offset;
    return d;
}
}  // namespace

// Fit codes are tested first because a fit can land on a menu percent: stored -101 at 100 percent
// stays -101, while stored 110 at 100 percent gives -1.
int16_t wsZoomCodeOf(int16_t storedCode, int16_t percent)
{
    if (storedCode == -100 || storedCode == -101) return storedCode;
    struct Pair {
        int16_t percent, code;
    } static const kCodes[] = {{25, -6}, {33, -5}, {50, -4}, {66, -3}, {80, -2},
                               {100, -1}, {125, 125}, {150, 150}, {200, -21}, {400, -20}};
    for (const Pair& p : kCodes)
        if (p.percent == percent) return p.code;
    return storedCode;
}

// Without view state the environment's code is returned as it is, not matched against a percent.
int16_t wsGetZoomCode(HWND view)
{
    int16_t code = 0, percent = 0;
    if (!withState(view, [&](WsState* s) {
            code = s->zoomCode;
            percent = s->view.zoom;
        }))
        return envGetZoomCode();
    return wsZoomCodeOf(code, percent);
}

// The division truncates, so steps up and down do not cancel: 100 with step 10 gives 110, and 110
// with step -10 gives 99.
int16_t wsZoomStepPercent(int16_t current, int step)
{
    if (step < -100 || step > 100 || step == 0) return current;
    // In 32 bits: 110 x 795 does not fit 16.
    int32_t next = (step + 100) * static_cast<int32_t>(current) / 100;
    // The limits also make the cast to 16 bits lossless: 795 with step 10 gives 874 and ends at
    // 800.
    if (next <= 10) next = 10;
    if (next >= 800) next = 800;
    return static_cast<int16_t>(next);
}

void wsZoomStep(HWND view, int step, POINT device)
{
    if (!wsGetState(view) || step < -100 || step > 100 || step == 0) return;
    wsZoomAtPoint(view, wsZoomStepPercent(wsGetZoomPercent(view), step), device);
}

void wsZoomAtPoint(HWND view, int16_t percent, POINT device)
{
    if (!wsGetState(view)) return;
    wsSelectMapping(view);
    // An unchanged percent leaves before zoomCode is written, so a stored fit code survives a zoom
    // that changes nothing.
    if (percent == dcGetZoom()) return;
    PagePoint p;
    // The page point has to be read while the old zoom and scroll origin are still selected.
    dcDevToPagePt(MAKELPARAM(static_cast<int16_t>(device.x), static_cast<int16_t>(device.y)), &p);
    // Storing the plain percent ends a fit mode, so wsMoveTo no longer refits this view.
    withState(view, [&](WsState* s) { s->zoomCode = percent; });
    dcSetZoom(view, percent);
    // With a zero origin, the point's new pixel position minus the device point is the origin
    // needed. A point now at 440 with the mouse at 200 needs origin 240.
    dcSetScrollOrg(0, 0);
    int32_t x = dcPageToDevX(p.x) - device.x;
    int32_t y = dcPageToDevY(p.y) - device.y;
    dcSetScrollOrg(x, y);
    wsStoreMapping(view);
    InvalidateRect(view, nullptr, TRUE);
    rulInvalidateAll(view);
}

void wsSetZoomPercent(HWND view, int16_t percent)
{
    if (!wsGetState(view)) return;
    if (percent < 1) percent = 1;
    // Nothing is scrolled or repainted here; wsSetZoom does that after its call.
    wsSelectMapping(view);
    dcSetZoom(view, percent);
    wsStoreMapping(view);
}

void wsSetZoomPercentDef(HWND view, int16_t percent)
{
    if (!wsGetState(view)) return;
    wsSetZoomPercent(view, percent);
    // The lower bound is repeated because wsSetZoomPercent corrects only its own copy of the
    // parameter.
    envSetZoom(percent < 1 ? 1 : percent);
}

void wsSetZoomCodeWord(HWND view, int16_t code)
{
    withState(view, [&](WsState* s) { s->zoomCode = code; });
}

void wsSetZoomCodeDef(HWND view, int16_t code)
{
    if (!wsGetState(view)) return;
    wsSetZoomCodeWord(view, code);
    envSetZoomCode(code);
}

void wsSetUnit(HWND view, int16_t unit)
{
    if (!wsGetState(view)) return;
    wsSelectMapping(view);
    unSetUnit(view, unit);
    wsStoreMapping(view);
}

int16_t wsGetUnit(HWND view)
{
    int16_t unit = 0;
    // A stored unit of 0 counts as unset and gets the same fallback as a view without state.
    if (!withState(view, [&](WsState* s) { unit = s->view.unit; }) || !unit) return unGetUnit();
    return unit;
}

int32_t wsPageGap(int16_t unit)
{
    switch (unit) {
    case kUnitPixels: return 100;
    case kUnitMetres:
    case kUnitCentimetres: return 567;
    default: return 1440;
    }
}

PagePoint wsComputeViewOrigin(const WsOriginInput& in)
{
    PagePoint o = {0, 0};
    if (in.zoomCode == -101) {
        o.x = (in.pageW - in.clientW) / 2;
        return o;
    }
    if (in.zoomCode == -100) {
        o.x = (in.pageW - in.clientW) / 2;
        o.y = (in.pageH - in.clientH) / 2;
        return o;
    }
    if (in.align == 1) o = in.printerOffset;
    else if (in.align == 2) o = in.marginCorner;
    // A negative origin leaves free space left of the page: 10000 wide in a 12000 window gives
    // -1000, so 1000 on each side. Only x is replaced; y keeps its alignment.
    if (in.pageW < in.clientW) o.x = (in.pageW - in.clientW) / 2;
    return o;
}

void wsInitViewOrigin(HWND view)
{
    if (!wsGetState(view)) return;
    wsUpdatePageOffset(view);
    GmHandle page = wsGetCurPage(view);
    PagePoint origin = {0, 0};
    if (page) {
        WsOriginInput in = {};
        in.zoomCode = wsGetZoomCodeWord(view);
        in.align = wsGetViewAlign(view);
        PageRect r;
        pgGetPageRect(page, &r);
        in.pageW = r.right - r.left;
        in.pageH = r.bottom - r.top;
        RECT client;
        GetClientRect(view, &client);
        // The client size in page units depends on the zoom, so the view's mapping must be
        // selected before converting.
        wsSelectMapping(view);
        in.clientW = dcDevToPageCX(client.right);
        in.clientH = dcDevToPageCY(client.bottom);
        RECT off;
        prnGetOffsetRect(&off);
        in.printerOffset = {off.left, off.top};
        PageRect inner;
        // If there is no inner rectangle, the corner stays (0, 0) from the initialisation above.
        if (pgGetInnerRect(page, &inner)) in.marginCorner = {inner.left, inner.top};
        origin = wsComputeViewOrigin(in);
    }
    // Without a current page this stores (0, 0), so no earlier page's origin lingers.
    withState(view, [&](WsState* s) {
        s->viewOriginX = origin.x;
        s->viewOriginY = origin.y;
    });
}

int wsGetViewOrigin(HWND view, int32_t* x, int32_t* y)
{
    return withState(view, [&](WsState* s) {
        if (x) *x = s->viewOriginX;
        if (y) *y = s->viewOriginY;
    }) ? 1 : 0;
}

void wsScrollToPagePoint(HWND view, PagePoint p)
{
    if (!wsGetState(view)) return;
    POINT d = pageToDevAbs(view, p);
    wsScrollToOrigin(view, d.x, d.y);
}

void wsApplyViewOrigin(HWND view)
{
    int32_t x = 0, y = 0;
    if (wsGetViewOrigin(view, &x, &y)) wsScrollToPagePoint(view, PagePoint{x, y});
}

void wsScrollToViewOrigin(HWND view)
{
    int32_t x = 0, y = 0;
    if (!wsGetViewOrigin(view, &x, &y)) return;
    // A freshly shown page: nothing on the screen is worth moving.
    POINT d = pageToDevAbs(view, PagePoint{x, y});
    wsScrollToOriginRepaint(view, d.x, d.y);
}

void wsPageRectToDev(HWND view, HDC dc, const PageRect* page, RECT* out)
{
    if (!page || !out) return;
    (void)dc;
    MappingState m = {};
    bool filled = false;
    withState(view, [&](WsState* s) {
        m = s->view;
        // The stored origin counts from the first page, so the current page's offset comes off in
        // the local copy: 1500 with offset 1200 leaves 300. The state itself is unchanged.
        m.scrollOrgY -= s->continuousOffset;
        filled = m.mapMode != 0;
    });
    PageRect r;
    // A missing state or a map mode of 0 falls back to the mapping selected at the moment.
    if (filled) rcPageToDevWith(&m, page, &r);
    else rcPageToDev(page, &r);
    *out = RECT{r.left, r.top, r.right, r.bottom};
}

void wsEraseBkgnd(HWND view, HDC dc)
{
    RECT client;
    GetClientRect(view, &client);
    HBRUSH brush = reinterpret_cast<HBRUSH>(GetClassLongA(view, GCL_HBRBACKGROUND));
    if (!brush) brush = envGetWsBkBrush();
    // The saved state lets RestoreDC drop the clip exclusion again, so the caller can still paint
    // the page through this DC.
    int saved = SaveDC(dc);
    if (GmHandle page = wsGetCurPage(view)) {
        PageRect r;
        pgGetPageRect(page, &r);
        RECT dev;
        wsPageRectToDev(view, dc, &r, &dev);
        // The page itself is painted by the page drawing; erasing it first
        // would only make it flicker.
        ExcludeClipRect(dc, dev.left, dev.top, dev.right, dev.bottom);
    }
    FillRect(dc, &client, brush);
    RestoreDC(dc, saved);
}
