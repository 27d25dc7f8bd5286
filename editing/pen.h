// The pen tool: drawing mode 5 for the Polyline, Polygon, Poly-HV and Curve
// tools. Points are clicked or dragged freehand; a freehand curve stroke is
// fitted into Bezier segments while the mouse moves. Two pending lists
// (module state): the polyline pen's points and the curve pen's Bezier points
// with the raw points of the stroke in progress. The collecting loops also
// serve node editing's Append.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"

// Most points a collected list holds; a loop that reaches it says so once
// and ends.
enum : int16_t { kPenMaxPoints = 32000 };
// Fitting of a freehand curve: past this many raw points, or after this
// idle time with at least 3 raw points.
enum { kPenFitRawCount = 24, kPenFitIdleMs = 300, kPenRawStepPx = 3 };

void penEnterPolyline(HWND ws, int16_t kind);
void penEnterCurve(HWND ws, int16_t kind);
LRESULT CALLBACK penPolyProc(HWND ws, UINT msg, WPARAM wp, LPARAM lp);
LRESULT CALLBACK penCurveProc(HWND ws, UINT msg, WPARAM wp, LPARAM lp);

// The collecting loops from the press (msg, wp, lp); spacing in pixels. The
// pending list is answered (the module keeps it until penFreeList /
// penFreeCurve) with its count; none when nothing was collected or the list
// was lost to a failed allocation.
GmHandle penCollectPolyline(HWND ws, UINT msg, WPARAM wp, LPARAM lp, int spacing, int16_t* count);
GmHandle penCollectCurve(HWND ws, UINT msg, WPARAM wp, LPARAM lp, int spacing, int16_t* count);
bool penSetStart(PagePoint p);
void penFreeList();
bool penSetCurveStart(PagePoint p);
void penFreeCurve();
int16_t penPendingCount();
int16_t penCurveCount();
// A click of the curve pen: the first point becomes the first anchor, a
// later one different from the last anchor adds a straight segment.
bool penAppendCurveClick(PagePoint p);
// The raw points waiting to be fitted (freehand curve), and the fitting.
bool penAddRaw(PagePoint p);
int16_t penRawCount();
void penFitRaw(HWND ws, HDC dc);

// The pending lists drawn (NOT-XOR, 0xC4C4C4) for the paint handler.
void penPaintPolyline(HWND ws, HDC dc);
void penPaintCurve(HWND ws, HDC dc);

// The control points of a straight Bezier segment from one point to
// another: at one and two thirds of the chord, rounded.
void penStraightControls(PagePoint from, PagePoint to, PagePoint out[2]);
// Builds the object from the points and ends the creation (undo kind 8);
// with fewer than 2 points leaves the mode for selection with nothing made.
GmHandle penFinish(HWND ws, const PagePoint* pts, int16_t count);
