// Zoom and view origin of the page view: codes and percents, zoom steps,
// zooming about a point, where a page starts when it is shown, and the
// erasing of the area around the page.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"

// The code a percent stands for: fit codes stay, the menu percents give
// their codes, any other percent the stored code.
int16_t wsZoomCodeOf(int16_t storedCode, int16_t percent);
int16_t wsGetZoomCode(HWND view);
// The percent one step (-100 ... -1, 1 ... 100 percent of the current zoom)
// leads to, kept within 10 ... 800; the current percent for other steps.
int16_t wsZoomStepPercent(int16_t current, int step);
void wsZoomStep(HWND view, int step, POINT device);
// Zooms to the percent keeping the page point under the device point.
void wsZoomAtPoint(HWND view, int16_t percent, POINT device);
// Zoom percent 0 counts as 1.
void wsSetZoomPercent(HWND view, int16_t percent);
void wsSetZoomPercentDef(HWND view, int16_t percent);
void wsSetZoomCodeWord(HWND view, int16_t code);
void wsSetZoomCodeDef(HWND view, int16_t code);
void wsSetUnit(HWND view, int16_t unit);
int16_t wsGetUnit(HWND view);
// Page units between neighbouring pages as drawn, by display unit.
int32_t wsPageGap(int16_t unit);

// The view origin: (0, 0); fit width centres across; fit window both ways;
// other codes start at the printable area (alignment 1), the margin
// rectangle (2) or the corner, and centre a page narrower than the window.
struct WsOriginInput {
    int16_t zoomCode;
    uint8_t align;
    int32_t pageW, pageH;       // page units
    int32_t clientW, clientH;   // page units
    PagePoint printerOffset;    // unprintable margins, page units
    PagePoint marginCorner;     // top-left of the margin rectangle
};
PagePoint wsComputeViewOrigin(const WsOriginInput& in);
void wsInitViewOrigin(HWND view);
int wsGetViewOrigin(HWND view, int32_t* x, int32_t* y);
// Sets the scroll origin to the view origin (the window is repainted).
void wsApplyViewOrigin(HWND view);
void wsScrollToViewOrigin(HWND view);
void wsScrollToPagePoint(HWND view, PagePoint p);

// The page rectangle in device pixels of the view's mapping.
void wsPageRectToDev(HWND view, HDC dc, const PageRect* page, RECT* out);
// Fills the client area with the class brush, leaving the page's pixels.
void wsEraseBkgnd(HWND view, HDC dc);

// ---- Applying a zoom ----

// Applies a zoom code and percent; the rectangle (page units, normally the
// page) is what fit codes fit and what stays centred, the keep rectangle is
// brought into view; flag 1 changes the view only, 0 the environment too.
// A call made while one runs returns at once.
void wsSetZoom(HWND view, int16_t code, int16_t percent, const PageRect* rect, const PageRect* keep,
               int flag);
// +10, or -10 with bit 15 of the wheel word set, about the mouse; nothing
// when the mouse is not inside the view.
void wsWheelZoom(HWND view, WORD wheel);
void wsWheelZoomAt(HWND view, WORD wheel, POINT screen);
// The running zoom of the interactive zoom box: x 1.1 growing, x 0.9
// shrinking, rounded and kept within 10 ... 800.
int16_t wsZoomBoxNext(int16_t running, bool grow);
int wsZoomBox(HWND view, DWORD phase, const PageRect* rect, bool grow);
void wsCentreRect(HWND view, const PageRect* r);
void wsCentreRectH(HWND view, const PageRect* r);
void wsCentreKeep(HWND view, const PageRect* keep, const PageRect* window);
bool wsFitsWidth(HWND view, const PageRect* r);
bool wsFitsWindow(HWND view, const PageRect* r);
bool wsPageVisible(HWND view);
int32_t wsPageCentreX(HWND view);
void wsScrollToPageTop(HWND view);
void wsScrollToPageBottom(HWND view);
void wsScrollToPageEnd(HWND view);
// Moves the view (an empty rectangle leaves it), then refits a fit zoom or
// updates the scroll ranges.
void wsMoveTo(HWND view, const RECT* rect);
void wsRefitPage(HWND view, bool showBottom);
void wsSetViewAlign(HWND view, uint8_t align);

// ---- Neighbouring pages of the continuous view ----

// Draws page n displaced by (dx, dy) page units; nothing for n not below the
// page count. A page loaded for this is unloaded again.
void wsDrawPageAt(HWND view, HDC dc, const PageRect* update, GmHandle page, int n, int32_t dx,
                  int32_t dy, bool active);
void wsDrawPageBelow(HWND view, HDC dc, const PageRect* update, GmHandle page, int n, int32_t y,
                     bool active);
void wsDrawPageAbove(HWND view, HDC dc, const PageRect* update, int n, int32_t y, bool active);
// Draws the neighbours of the current page in scroll style 2.
void wsDrawNeighbours(HWND view, HDC dc, const PageRect* update);
