// Setting contexts up: recording setters, device units, picture output,
// rubber bands, fit zooms and window helpers.
#include "foundation/mapstate.h"
#include <algorithm>
#include "foundation/app.h"
#include "foundation/drw.h"

namespace {
int32_t g_metafileOutput = 0;
// Shared by dcBeginXor, which creates it on first use, and dcEndXor, which deletes it and resets
// it to null.
HPEN g_xorPen = nullptr;

// The context's values before dcSetDeviceMapping switched it to pixels.
struct DeviceSlots {
    POINT viewportOrg;
    SIZE viewportExt;
    POINT windowOrg;
    SIZE windowExt;
};
// There is one slot, not a stack: each switch to pixels has to be undone before the next one, or
// the saved values are overwritten by the 1:1 ones.
DeviceSlots g_savedMapping = {};

// Selects a GDI object for the guard's lifetime and puts the old one back.
class SelectGuard {
public:
    // Selecting happens here, so the guard's scope has to end before obj is deleted; the pen users
    // below open an inner block for that.
    SelectGuard(HDC dc, HGDIOBJ obj) : dc_(dc), old_(SelectObject(dc, obj)) {}
    ~SelectGuard() { SelectObject(dc_, old_); }
    SelectGuard(const SelectGuard&) = delete;
    SelectGuard& operator=(const SelectGuard&) = delete;
private:
    HDC dc_;
    HGDIOBJ old_;
};

// Pixels per inch of a window's context (the screen for none).
void windowResolution(HWND window, int* x, int* y)
{
    // GetDC(nullptr) answers the screen's context. On failure both results are 0, which the zoom
    // functions test for before dividing.
    HDC dc = GetDC(window);
    *x = dc ? GetDeviceCaps(dc, LOGPIXELSX) : 0;
    *y = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 0;
    if (dc) ReleaseDC(window, dc);
}

// Page size in inches; an empty page stands for 8.5 x 11 inches.
void pageInches(const PageRect* page, double* w, double* h)
{
    // Page units are 1440 to the inch, so a width of 12240 gives 8.5. The replacement sizes keep
    // the callers from dividing by zero.
    int32_t pw = page->right - page->left, ph = page->bottom - page->top;
    *w = pw == 0 ? 8.5 : pw / 1440.0;
    *h = ph == 0 ? 11.0 : ph / 1440.0;
}

// Zooms are int16 percentages of at least 1 where the caller relies on it.
int16_t clampZoom(double z, int16_t lowest)
{
    // Written as a negated comparison so that a NaN also ends up here and never reaches the cast.
    // The cast drops the fraction: 66.9 becomes 66.
    if (!(z < 32767.0)) return 32767;
    if (z < lowest) return lowest;
    return static_cast<int16_t>(z);
}
}  // namespace

// The scroll origin is the viewport origin with its sign turned: x = -50 is recorded as scroll 50.
// Recording it lets dcApplyScrollOrg and dcPrepareOrg set the same origin again later.
void dcSetScrollViewportOrg(HDC dc, int32_t x, int32_t y)
{
    SetViewportOrgEx(dc, x, y, nullptr);
    dcSetScrollOrg(-x, -y);
}

void dcApplyScrollOrg(HDC dc)
{
    SetViewportOrgEx(dc, -mapState().scrollOrgX, -mapState().scrollOrgY, nullptr);
}

int16_t dcFitZoom(const RECT* device, const PageRect* page)
{
    int lpx, lpy;
    windowResolution(mwGetFrame(), &lpx, &lpy);
    if (lpx <= 0 || lpy <= 0) return 1;
    double pw, ph;
    pageInches(page, &pw, &ph);
    double sx = (static_cast<double>(device->right - device->left) / lpx) / pw;
    double sy = (static_cast<double>(device->bottom - device->top) / lpy) / ph;
    double z = 100 * std::min(sx, sy);
    return z <= 1 ? 1 : clampZoom(z, 1);
}

// Like dcFitZoom, but measured on a client area less a margin. A client of 480 x 960 pixels at 96
// per inch leaves 4.88 x 9.88 inches, and an 8.5 x 11 page then gets 57 from its width. A client
// smaller than the margin gives zero or a negative zoom, which dcSetZoom raises to 1.
int16_t dcZoomFitPage(HWND window, const PageRect* page)
{
    HWND w = window ? window : mwGetFrame();
    int lpx, lpy;
    windowResolution(w, &lpx, &lpy);
    if (lpx <= 0 || lpy <= 0) return 100;
    RECT client = {0, 0, 0, 0};
    // With neither a window nor a frame the whole screen is measured.
    if (w) GetClientRect(w, &client);
    else client = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    // Inches taken off each axis: little for a window the caller named, more when the frame or
    // screen stands in for it.
    double m = window ? 0.12 : 0.5;
    double cw = static_cast<double>(client.right - client.left) / lpx - m;
    double ch = static_cast<double>(client.bottom - client.top) / lpy - m;
    double pw, ph;
    pageInches(page, &pw, &ph);
    double z = geoRound(100 * std::min(cw / pw, ch / ph));
    return clampZoom(z, -32768);
}

// The page height plays no part here. A client 825 pixels wide loses 9, and the 816 left at 96 per
// inch are 8.5 inches, so a page of that width gets 100.
int16_t dcZoomFitWidth(HWND window, const PageRect* page)
{
    HWND w = window ? window : mwGetFrame();
    int lpx, lpy;
    windowResolution(w, &lpx, &lpy);
    if (lpx <= 0) return 100;
    RECT client = {0, 0, 0, 0};
    if (w) GetClientRect(w, &client);
    else client.right = GetSystemMetrics(SM_CXSCREEN);
    int32_t c = client.right - client.left;
    // The threshold keeps the width positive: a narrow client is used whole, and a reduced one
    // still has at least 28 pixels.
    if (c > 36) c -= 9;
    double pw, ph;
    pageInches(page, &pw, &ph);
    return clampZoom(geoRound(100 * (static_cast<double>(c) / lpx) / pw), -32768);
}

// Calls come in pairs: begin pushes the mapping record and the closing call pops it. The closing
// call leaves dc itself as it is.
void dcBeginPicture(HDC dc, const PageRect* page, int begin)
{
    if (!begin) {
        dcPopMapping();
        return;
    }
    int32_t w = page->right - page->left, h = page->bottom - page->top;
    dcPushMapping();
    // This prepares a context of the frame, not dc, and resets the recorded window origin and
    // extent on the way. The picture's own values therefore have to be recorded after it.
    dcSetZoom(mwGetFrame(), 100);
    dcSetScrollOrg(0, 0);
    // A zero extent gives GDI no scale to work with, so an empty side counts as one unit.
    if (w == 0) w = 1;
    if (h == 0) h = 1;
    // The mode goes first because GDI ignores extents while a fixed-scale mode is in force.
    SetMapMode(dc, mapState().mapMode);
    dcSetWindowOrgRec(dc, 0, 0, nullptr);
    dcSetWindowExtRec(dc, w, h, nullptr);
    // From here on each attribute is set explicitly, so the picture does not depend on what was
    // selected into dc before.
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(255, 255, 255));
    SetTextColor(dc, RGB(0, 0, 0));
    SetROP2(dc, R2_COPYPEN);
    SetPolyFillMode(dc, ALTERNATE);
    SetTextCharacterExtra(dc, 0);
}

// While on, equal 1 x 1 extents and zero origins make one logical unit one pixel. The off call
// relies on the values the on call stored, so the two must be paired on the same context.
void dcSetDeviceMapping(HDC dc, int on)
{
    if (on) {
        dcPushMapping();
        // Read separately, since dcSetScrollViewportOrg does not hand back the old origin as the
        // three setters below do.
        dcGetViewportOrgOf(dc, &g_savedMapping.viewportOrg);
        dcSetScrollViewportOrg(dc, 0, 0);
        dcSetViewportExtRec(dc, 1, 1, &g_savedMapping.viewportExt);
        dcSetWindowOrgRec(dc, 0, 0, &g_savedMapping.windowOrg);
        dcSetWindowExtRec(dc, 1, 1, &g_savedMapping.windowExt);
        return;
    }
    // These setters write to the mapping record as well as the context. The pop comes last so that
    // the pushed record replaces whatever they wrote.
    dcSetScrollViewportOrg(dc, g_savedMapping.viewportOrg.x, g_savedMapping.viewportOrg.y);
    dcSetViewportExtRec(dc, g_savedMapping.viewportExt.cx, g_savedMapping.viewportExt.cy, nullptr);
    dcSetWindowOrgRec(dc, g_savedMapping.windowOrg.x, g_savedMapping.windowOrg.y, nullptr);
    dcSetWindowExtRec(dc, g_savedMapping.windowExt.cx, g_savedMapping.windowExt.cy, nullptr);
    dcPopMapping();
}

void dcSetMetafileOutput(int32_t on) { g_metafileOutput = on; }
int32_t dcIsMetafileOutput() { return g_metafileOutput; }

// Hands out a page-unit context for rubber bands. With R2_NOTXORPEN, drawing the same shape a
// second time brings the old pixels back. The result must go to dcEndXor with the same window.
HDC dcBeginXor(HWND window)
{
    HDC dc = dcGetPage(window);
    if (!dc) return nullptr;
    if (!g_xorPen) g_xorPen = CreatePen(PS_SOLID, 1, kRubberBandGrey);
    if (g_xorPen) SelectObject(dc, g_xorPen);
    SetROP2(dc, R2_NOTXORPEN);
    return dc;
}

// Accepts a null dc, as dcBeginXor may answer one; a pen left over is deleted all the same.
void dcEndXor(HWND window, HDC dc)
{
    if (dc) {
        // The pen leaves the context before it is deleted.
        SelectObject(dc, GetStockObject(BLACK_PEN));
        ReleaseDC(window, dc);
    }
    if (g_xorPen) {
        DeleteObject(g_xorPen);
        g_xorPen = nullptr;
    }
}

// Sets the context and the record together. unToPageX and unFromPageX calculate with the recorded
// extent, so they follow a change made here.
void dcSetWindowExtRec(HDC dc, int32_t x, int32_t y, SIZE* previous)
{
    SetWindowExtEx(dc, x, y, previous);
    mapState().windowExtX = x;
    mapState().windowExtY = y;
}

void dcSetWindowOrgRec(HDC dc, int32_t x, int32_t y, POINT* previous)
{
    SetWindowOrgEx(dc, x, y, previous);
    mapState().windowOrgX = x;
    mapState().windowOrgY = y;
}

void dcSetViewportExtRec(HDC dc, int32_t x, int32_t y, SIZE* previous)
{
    SetViewportExtEx(dc, x, y, previous);
    mapState().viewportExtX = x;
    mapState().viewportExtY = y;
}

// These plain setters change the context alone. The mapping record, and the unit conversions built
// on it, keep their former values.
void dcSetWindowExt(HDC dc, int32_t x, int32_t y, SIZE* previous) { SetWindowExtEx(dc, x, y, previous); }
void dcSetWindowOrg(HDC dc, int32_t x, int32_t y, POINT* previous) { SetWindowOrgEx(dc, x, y, previous); }
void dcSetViewportExt(HDC dc, int32_t x, int32_t y, SIZE* previous) { SetViewportExtEx(dc, x, y, previous); }
void dcSetViewportOrg(HDC dc, int32_t x, int32_t y, POINT* previous) { SetViewportOrgEx(dc, x, y, previous); }
void dcSetBrushOrg(HDC dc, int32_t x, int32_t y, POINT* previous) { SetBrushOrgEx(dc, x, y, previous); }
void dcGetViewportExtOf(HDC dc, SIZE* out) { GetViewportExtEx(dc, out); }
void dcGetViewportOrgOf(HDC dc, POINT* out) { GetViewportOrgEx(dc, out); }

int16_t dcGetMapMode() { return mapState().mapMode; }

// Answers from the record, as do the two getters below, so a change made through the plain setters
// does not show.
void dcGetViewportExtent(int32_t* x, int32_t* y)
{
    *x = mapState().viewportExtX;
    *y = mapState().viewportExtY;
}

void dcGetWindowExtent(int32_t* x, int32_t* y)
{
    *x = mapState().windowExtX;
    *y = mapState().windowExtY;
}

void dcGetWindowOrigin(int32_t* x, int32_t* y)
{
    *x = mapState().windowOrgX;
    *y = mapState().windowOrgY;
}

void wndInvalidatePage(HWND window, const PageRect* r, int erase)
{
    if (!r) {
        InvalidateRect(window, nullptr, erase);
        return;
    }
    // InvalidateRect expects client pixels, hence the conversion from page units first.
    PageRect d;
    rcPageToDev(r, &d);
    RECT rc = {d.left, d.top, d.right, d.bottom};
    InvalidateRect(window, &rc, erase);
}

void wndGetClientPage(HWND window, PageRect* out)
{
    // Starts empty, so if GetClientRect fails both corners convert from pixel 0, 0.
    RECT rc = {0, 0, 0, 0};
    GetClientRect(window, &rc);
    PagePoint p[2] = {{rc.left, rc.top}, {rc.right, rc.bottom}};
    dcDevToPagePts(p, 2);
    rcSet(out, p[0].x, p[0].y, p[1].x, p[1].y);
}

// The caller owns the region and deletes it. GDI leaves the right and bottom edges out of it.
HRGN rgnFromPageRect(const PageRect* r)
{
    PageRect d;
    rcPageToDev(r, &d);
    return CreateRectRgn(d.left, d.top, d.right, d.bottom);
}

void drwFrameRop(HDC dc, const PageRect* r, COLORREF colour, int mix)
{
    int oldMix = SetROP2(dc, mix);
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    {
        // The inner block ends before DeleteObject, so the pen is out of the context by then.
        SelectGuard sel(dc, pen);
        drwFrame(dc, r);
    }
    SetROP2(dc, oldMix);
    DeleteObject(pen);
}

void dcXorRect(HDC dc, const PageRect* r, int mix) { drwFrameRop(dc, r, kRubberBandGrey, mix); }

// Calling it again with the same points removes the line; the context's mix and pen are as before
// after each call.
void dcXorLine(HDC dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    int oldMix = SetROP2(dc, R2_NOTXORPEN);
    HPEN pen = CreatePen(PS_SOLID, 1, kRubberBandGrey);
    {
        SelectGuard sel(dc, pen);
        drwLine(dc, x1, y1, x2, y2);
    }
    SetROP2(dc, oldMix);
    DeleteObject(pen);
}

void dcXorFrame(HDC dc, const PageRect* r)
{
    // A rectangle without width or height is drawn as one line. Tracing it as a frame could pass
    // over the same pixels twice, and under this mix the second pass cancels the first.
    if (r->left == r->right || r->top == r->bottom)
        dcXorLine(dc, r->left, r->top, r->right, r->bottom);
    else
        dcXorRect(dc, r, R2_NOTXORPEN);
}

void drwInvertRect(HDC dc, const RECT* r) { InvertRect(dc, r); }
