// Point-list objects: lines (2), the inert line record (3), H-Lines (4),
// V-Lines (5), polylines (14), polygons (15), Poly-HV (17), Bezier curves
// (18), closed curves (19) and cubes (36). Type data: an int16 count n, n
// points {int32 x, int32 y} relative to the centre, then the line-end
// records of the open types (start when flag 0x20000, last point when
// 0x10000) or the fill record of the closed types (15, 19, 36).
//
// Points carry any rotation: after a rotation the header's rotation is 0
// and the header rectangle bounds the points (or the flattened curve).
#pragma once
#include <windows.h>
#include <cstdint>
#include "model/obj.h"
#include "model/objgeom.h"
#include "graphics/grlnend.h"

// Types whose records may carry line ends.
bool plnHasLineEnds(int16_t type);
// Types whose records carry a fill record after the points.
bool plnIsClosed(int16_t type);
// The length the type data needs: count, points, line ends or fill record;
// -1 when the count is negative or the data is too short to hold the count.
int64_t plnDataNeed(const ObjRec* r);

// Sizes (stored and answered).
int32_t plnCalcSize(ObjRec* r);
int32_t polyCalcSize(ObjRec* r);
int32_t cubeCalcSize(ObjRec* r);
int32_t plnGetSize(GmHandle h);

// Drawing on a context with the page mapping.
void plnDraw(HDC dc, ObjRec* r);
void polyDraw(HDC dc, ObjRec* r);
void bzDraw(HDC dc, ObjRec* r);
void bzDrawClosed(HDC dc, ObjRec* r);
void cubeDraw(HDC dc, ObjRec* r);
// Outline feedback: the bare shape with the selected pen and brush.
void plnStroke(HDC dc, ObjRec* r);
void polyDrawFeedback(HDC dc, ObjRec* r);
void bzDrawFeedback(HDC dc, ObjRec* r);
void bzDrawClosedFeedback(HDC dc, ObjRec* r);
void cubeDrawFeedback(HDC dc, ObjRec* r);

// Transforms and rectangles.
void plnRotate(GmHandle h, PagePoint pivot, int16_t angle);
void bzRotate(GmHandle h, PagePoint pivot, int16_t angle);
void plnScaleToRect(GmHandle h, const PageRect* rect);
// Answers the stored rectangle (the flattened curve's, not the one asked).
PageRect bzScale(GmHandle h, const PageRect* rect);
PageRect* plnCalcRect(PageRect* out, GmHandle h);
// The unscaled bounds of the curve; the stored width and height are those
// times the scale words.
PageRect* bzCalcRect(PageRect* out, GmHandle h);

// Bezier points (an anchor, then control, control, anchor groups) fitted to
// a digitised path within the squared tolerance (page units); a new block of
// *outCount points the caller frees, none for fewer than 2 points.
GmHandle bzFitPoints(const PagePoint* pts, int32_t n, int32_t* outCount, double tolerance);

// Point copies (new blocks the caller frees).
GmHandle plnGetOutline(ObjRec* r, int16_t* count);
GmHandle plnGetOutlineH(GmHandle h, int16_t* count);
GmHandle plnGetPagePoints(GmHandle h, int16_t* count);
GmHandle bzGetPagePoints(GmHandle h, int16_t* count);
// Locks the record and answers its first point; the caller unlocks the
// handle (gmUnlock). None (nothing locked) for a record without points.
PagePoint* plnLockPoints(GmHandle h);
// A new bare polyline (type 14, no name, centre 0, 0) of n page points.
GmHandle plnNewPolyline(GmHandle points, int16_t n);
