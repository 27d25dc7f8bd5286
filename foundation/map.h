// The one program-wide page mapping between page units (twips) and device
// pixels, with display units, zoom, snapping, handle sizes and the helpers
// that prepare device contexts.
//
// The mapping is module state: it always describes the context prepared
// last. Code that needs another mapping brackets the change with
// dcPushMapping / dcPopMapping inside one operation; a page view keeps its
// own MappingState and installs it with dcRestoreMapping before it draws.
// UI thread only.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"

// Display-unit codes.
enum DisplayUnit : int16_t {
    kUnitPixels = 1,
    kUnitLogicalInches = 2,
    kUnitInches = 3,
    kUnitFeet = 4,
    kUnitMetres = 5,
    kUnitCentimetres = 6,
};

// A copy of the mapping state. A record whose map mode is 0 is empty:
// restoring it changes nothing.
struct MappingState {
    int16_t mapMode;
    int16_t zoom;
    int16_t unit;
    double inchesPerUnit;
    int32_t viewportExtX, viewportExtY;
    int32_t windowOrgX, windowOrgY;
    int32_t windowExtX, windowExtY;
    int32_t scrollOrgX, scrollOrgY;
    int32_t twoPixelLength;
    int32_t pixelWidth, pixelHeight, pixelSize;
    int32_t pixelsPerUnitX, pixelsPerUnitY;
};

// Start and end. A window of none means the whole screen everywhere here.
void dcInitMapping(HWND window);
void dcExitMapping();

// Zoom and scroll.
int16_t dcZoomFromCode(int16_t code);
int16_t dcGetZoom();
void dcSetZoom(HWND window, int16_t percent);
void dcSetZoomOnDC(HDC dc, int16_t percent);
void dcResetZoom();
void dcResetZoomOnDC(HDC dc);
void dcSetScrollOrg(int32_t x, int32_t y);
void dcGetScrollOrg(int32_t* x, int32_t* y);
void dcSetScrollViewportOrg(HDC dc, int32_t x, int32_t y);
void dcApplyScrollOrg(HDC dc);
int16_t dcFitZoom(const RECT* device, const PageRect* page);
int16_t dcZoomFitPage(HWND window, const PageRect* page);
int16_t dcZoomFitWidth(HWND window, const PageRect* page);

// Preparing contexts.
void dcPrepareOrg(HDC dc, int32_t originX, int32_t originY);
void dcPreparePage(HDC dc);
// The window's context, prepared; the caller releases it with ReleaseDC.
HDC dcGetPage(HWND window);
void dcBeginPicture(HDC dc, const PageRect* page, int begin);
void dcSetDeviceMapping(HDC dc, int on);
void dcSetMetafileOutput(int32_t on);
int32_t dcIsMetafileOutput();
HDC dcBeginXor(HWND window);
void dcEndXor(HWND window, HDC dc);
void dcSetWindowExtRec(HDC dc, int32_t x, int32_t y, SIZE* previous);
void dcSetWindowOrgRec(HDC dc, int32_t x, int32_t y, POINT* previous);
void dcSetViewportExtRec(HDC dc, int32_t x, int32_t y, SIZE* previous);
void dcSetWindowExt(HDC dc, int32_t x, int32_t y, SIZE* previous);
void dcSetWindowOrg(HDC dc, int32_t x, int32_t y, POINT* previous);
void dcSetViewportExt(HDC dc, int32_t x, int32_t y, SIZE* previous);
void dcSetViewportOrg(HDC dc, int32_t x, int32_t y, POINT* previous);
void dcSetBrushOrg(HDC dc, int32_t x, int32_t y, POINT* previous);
void dcGetViewportExtOf(HDC dc, SIZE* out);
void dcGetViewportOrgOf(HDC dc, POINT* out);
int16_t dcGetMapMode();
void dcGetViewportExtent(int32_t* x, int32_t* y);
void dcGetWindowExtent(int32_t* x, int32_t* y);
void dcGetWindowOrigin(int32_t* x, int32_t* y);

// Saving and restoring.
void dcPushMapping();
// 1, or 0 with nothing changed when nothing was pushed.
int dcPopMapping();
void dcSaveMapping(MappingState* out);
void dcRestoreMapping(const MappingState* in);

// Display units.
int16_t unSetUnit(HWND window, int16_t unit);
int16_t unGetUnit();
double unGetInchesPerUnit();
int32_t unPixelsPerUnitX();
int32_t unPixelsPerUnitY();
int32_t unToPageX(double length);
int32_t unToPageY(double length);
double unFromPageX(int32_t length);
double unFromPageY(int32_t length);
double unDevToUnitX(int32_t length);
double unDevToUnitY(int32_t length);
int32_t unUnitToDevX(double length);
int32_t unUnitToDevY(double length);

// Conversions; each axis uses its own extents, origin and scroll origin.
int32_t dcDevToPageCX(int32_t n);
int32_t dcDevToPageCY(int32_t n);
int32_t dcPageToDevCX(int32_t n);
int32_t dcPageToDevCY(int32_t n);
int32_t dcPageToDevCXOn(HDC dc, int32_t n);
int32_t dcDevToPageCXOn(HDC dc, int32_t n);
int32_t dcDevToPageX(int32_t d);
int32_t dcDevToPageY(int32_t d);
int32_t dcPageToDevX(int32_t p);
int32_t dcPageToDevY(int32_t p);
void dcDevToPagePts(PagePoint* pts, int16_t count);
void dcPageToDevPts(PagePoint* pts, int16_t count);
// Packed mouse position: x in the low word, y in the high word, signed.
void dcDevToPagePt(LPARAM packed, PagePoint* out);
void dcDevToPagePtSnap(LPARAM packed, int snap, int32_t subdivisions, PagePoint* out);
void dcSnapPts(PagePoint* pts, int16_t count, int32_t subdivisions);
// The snap of dcSnapPts on points already in device pixels.
void dcSnapDevPts(PagePoint* pts, int16_t count, int32_t subdivisions);
void dcPageToDevPtsAt100(PagePoint* pts, int16_t count);
void dcDevToPagePtsAt100(PagePoint* pts, int16_t count);
// New block (the caller frees it) of the vectors as device lengths.
GmHandle dcPageToDevLensNew(const PagePoint* vectors, int16_t count);
void rcPageToDev(const PageRect* in, PageRect* out);
void rcDevToPage(const PageRect* in, PageRect* out);
void rcPageToDevWith(const MappingState* state, const PageRect* in, PageRect* out);
int32_t dcPixelWidth();
int32_t dcPixelHeight();
int32_t dcPixelSize();
void dcHandleSize(int32_t* width, int32_t* height);
int rcAddHandleMargin(PageRect* r);
int32_t dcAddPixels(int32_t p, int32_t n);
void rcGrowPixels(PageRect* r, int32_t nx, int32_t ny);
void rcGrowPixelsBR(PageRect* r, int32_t n);

// Window and region helpers.
void wndInvalidatePage(HWND window, const PageRect* r, int erase);
void wndGetClientPage(HWND window, PageRect* out);
// A new region the caller clips with and deletes.
HRGN rgnFromPageRect(const PageRect* r);

// Outlines in a mix mode; pen and mix mode are put back.
void drwFrameRop(HDC dc, const PageRect* r, COLORREF colour, int mix);
void dcXorRect(HDC dc, const PageRect* r, int mix);
void dcXorLine(HDC dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void dcXorFrame(HDC dc, const PageRect* r);
void drwInvertRect(HDC dc, const RECT* r);

// Units of length.
int32_t unInchToPageX(double inches);
int32_t unInchToPageY(double inches);
double unPageToInchX(int32_t n);
double unPageToInchY(int32_t n);
int32_t unTwipsToPoints(int32_t n);
int32_t unPointsToTwips(int32_t n);
int32_t unPointsToTwipsRound(double points);
void unSetScreenRes(int32_t x, int32_t y);
int32_t unPageToScreenX(int32_t n);
int32_t unPageToScreenY(int32_t n);
int32_t unScreenToPageX(int32_t n);
int32_t unScreenToPageY(int32_t n);

// Fonts. Every font of both programs is made here; the caller deletes it.
// With smooth text on the font is antialiased; the caller's record is left
// as it was.
HFONT fntCreate(const LOGFONTA* lf);
void fntSetSmoothText(int on);

// The rubber-band grey (196, 196, 196).
const COLORREF kRubberBandGrey = RGB(196, 196, 196);
