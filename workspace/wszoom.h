// Zoom and view origin of the page view: codes and percents, zoom steps,
// zooming about a point, where a page starts when it is shown, and the
// erasing of the area around the page.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"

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
