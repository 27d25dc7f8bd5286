// Drawing chart objects (XY plot 134, bar chart 135, TS plot 136, pie chart
// 137): frame and background, plot area, axes with ticks and labels, grid
// and base line, the four titles, and the data of each kind; resizing,
// colours and fonts of a chart. Records: graphics/grfdata.h.
//
// Everything draws in page units on a context prepared for the page
// (obBeginDraw). Pens, brushes and fonts are made for the call and deleted
// before it returns.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "model/obj.h"
#include "graphics/grfdata.h"

// What a chart needs from the floors above, installed at start-up
// (grfSetHooks). Without a symbol drawer points draw no symbols; without an
// undo recorder a font change records no undo step.
struct GrfHooks {
    // Draws a symbol kind centred in the rectangle in the colour.
    int (*drawSymbol)(HDC dc, const PageRect* rect, int16_t kind, COLORREF colour);
    // Records the undo step of an object about to change.
    void (*recordChange)(HWND window, GmHandle obj);
    // The symbol chooser of the property sheets: *kind in and out, 1 on OK.
    int (*chooseSymbol)(HWND window, int16_t* kind);
    // The border style dialog of the property sheets, true on OK.
    bool (*borderDlg)(HWND owner, const char* caption, int16_t* style, uint32_t* corner);
};
void grfSetHooks(const GrfHooks* hooks);
// Through the hook; nothing without it.
void grfRecordChange(HWND window, GmHandle obj);
// Through the hooks; 0 (false) without them, the values untouched.
int grfChooseSymbol(HWND window, int16_t* kind);
bool grfBorderDlg(HWND owner, const char* caption, int16_t* style, uint32_t* corner);

// One axis: a line at `at` running from `from` to `to` (the bottom and top
// of a vertical axis, the left and right of a horizontal one), values v0 at
// `from` and v1 at `to`; tick lengths in page units, signed (positive to the
// right of a vertical axis, upwards from a horizontal one).
struct GrfAxis {
    int32_t at, from, to;
    double v0, v1;
    int32_t tick, divisions, subTick, subDivisions, decimals;
    int32_t textHeight;
    bool labels, shift;
};
// Answer the width (vertical) or height (horizontal) taken by the labels.
int32_t grfVertAxis(HDC dc, const GrfAxis* a);
int32_t grfHorzAxis(HDC dc, const GrfAxis* a);
// Grid lines across the rectangle: n divisions, 0 taken as 1.
void grfGridHorz(HDC dc, const PageRect* area, int32_t n);
void grfGridVert(HDC dc, const PageRect* area, int32_t n);
// The label text of tick i of m from v0 to v1; answers its length.
int32_t grfAxisLabel(char* out, size_t size, double v0, double v1, int32_t i, int32_t m, int32_t decimals);

// Series, bars and slices inside the plot area.
void grfDrawXYSeries(HDC dc, const PageRect* area, const double* pairs, int32_t n, const double range[4],
                     const ChartSeriesStyle* style);
void grfDrawTSSeries(HDC dc, const PageRect* area, const double* values, int32_t n, const double range[4],
                     double firstX, double increment, const ChartSeriesStyle* style);
void grfDrawSymbol(HDC dc, int32_t x, int32_t y, int16_t kind, int32_t half, COLORREF colour);
// One bar of o page units centred at x (the layout: grfBarGap, grfBarCentre).
void grfDrawBarItem(HDC dc, const PageRect* area, int32_t centre, int32_t o, const ChartBar* bar,
                    const char* label, const BarChartData* d);
void grfDrawSlice(HDC dc, const PageRect* area, const ChartSlice* slice, int32_t radius);
void grfDrawSliceLabel(HDC dc, const PageRect* area, const ChartSlice* slice, const char* label,
                       const PieChartData* d);
// The label text of a slice ("North (25%)", "25%", "North" or empty).
int32_t grfSliceLabelText(char* out, size_t size, const char* label, double fraction, bool percent,
                          int32_t decimals);

// The dispatch of the object model and the graph window.
void grfDraw(HDC dc, ObjRec* r);
void grfDrawObj(HDC dc, GmHandle h);
void grfDrawPlot(HDC dc, ObjRec* r);
void grfDrawBar(HDC dc, ObjRec* r);
void grfDrawPie(HDC dc, ObjRec* r);

// Stored values derived from the data; answer whether the margins fit.
bool grfPieValidate(GmHandle h);
bool grfBarValidate(GmHandle h);

// Resize: margins (and a bar chart's bar width) follow the new size; a pie
// recomputes radius and angles. Answers whether the margins fit (always true
// for plots and bars).
bool grfSetRect(GmHandle h, const PageRect* rect);
// Colours of the header; XY and TS plots also recolour every series in the
// second colour. Answers whether anything changed.
bool grfSetColors(GmHandle h, COLORREF line, COLORREF second, COLORREF back);
// The chart's title font; 0 (nothing filled) for other types.
int grfGetLogFont(GmHandle h, LOGFONTA* lf);
// Stores face, size (|height| / 20, rounded) and style flags.
int grfSetLogFont(GmHandle h, const LOGFONTA* lf);
// Runs the font dialog (or the size dialog with sizeOnly) on the chart's
// font; on OK records the undo step, stores the font and invalidates the
// object. Answers the dialog's result.
int grfChooseFont(HWND window, GmHandle h, bool sizeOnly);
