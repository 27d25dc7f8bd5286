// Shape outlines as point lists: ellipses, arcs and pies, rounded and
// rotated rectangles, regular polygons and stars, random points, and Bezier
// chains with their flattening.
//
// A builder answers a new block of PagePoint (the caller frees it) with its
// count in an int16 out-parameter, or no block when memory runs out. Arc
// angles are tenths of a degree counter-clockwise on the page from positive
// x; a rotation turns a shape counter-clockwise about its rectangle's centre.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"

// Hooks the page mapping calls at start-up and shutdown; nothing to do yet.
void geoOutlineStart();
void geoOutlineStop();

// Ellipses, arcs and pies. Rectangles bound the whole ellipse; half axes and
// centre come from truncating halves of the edges.
int16_t geoEllipsePtCount(int32_t width, int32_t height);
// Samples an arc (or, with start = end, the whole ellipse) about the origin
// into pts; count is the number of samples on entry, the points made after.
void geoEllipseArcPts(PagePoint* pts, int16_t* count, int16_t rotation, int32_t a, int32_t b,
                      int16_t start, int16_t end);
GmHandle geoArcPts(const PageRect* r, int16_t start, int16_t end, int16_t rotation,
                   int16_t* count);
GmHandle geoPiePts(const PageRect* r, int16_t start, int16_t end, int16_t rotation,
                   int16_t* count);
GmHandle geoPiePtsFromPts(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t x1,
                          int32_t y1, int32_t x2, int32_t y2, int16_t rotation, int16_t* count);
bool geoPieBound(const PageRect* r, int16_t start, int16_t end, int16_t rotation, PageRect* out);
// 1 and the bounding rectangle of the pie's outline (the arc between the
// angles plus the centre, no centre for a full turn); 0 when memory runs out.
int geoPieBounds(const PageRect* r, int16_t start, int16_t end, int16_t rotation, PageRect* out);
GmHandle geoEllipsePtsRotated(int32_t left, int32_t top, int32_t right, int32_t bottom,
                              int16_t rotation, int16_t* count);
double geoAngleFromCentre(const PageRect* r, int32_t x, int32_t y);
int geoEllipsePtAtAngle(const PageRect* r, int16_t angle, PagePoint* out);
int geoEllipseEdgePt(const PageRect* r, int32_t* x, int32_t* y);
int geoEllipseEdgePtRotated(const PageRect* r, int16_t rotation, int32_t* x, int32_t* y);
// Visual angle (degrees) to the ellipse's parameter angle, k = a / b.
double geoEllipseParamAngle(double degrees, double k);
int drwArc(HDC dc, const PageRect* r, int16_t start, int16_t end, int16_t rotation);
int drwPie(HDC dc, const PageRect* r, int16_t start, int16_t end, int16_t rotation);
int drwEllipseRotated(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom,
                      int16_t rotation);

// Rectangles and regular figures.
GmHandle geoRoundRectPts(int32_t left, int32_t top, int32_t right, int32_t bottom,
                         int32_t cornerWidth, int32_t cornerHeight, int16_t rotation,
                         int16_t* count);
int drwRoundRectRotated(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom,
                        int32_t cornerWidth, int32_t cornerHeight, int16_t rotation);
GmHandle geoRotatedRectPts(const PageRect* r, int16_t rotation, int16_t* count);
// None for fewer than 3 corners (points).
GmHandle geoPolygonPts(int16_t corners, int32_t radius, int16_t* count);
GmHandle geoStarPts(int16_t points, int32_t outer, int32_t inner, int16_t* count);
// The same star under the name the rating stars use: 2n points, none for n < 3.
inline GmHandle geoRegularPolygon(int16_t n, int32_t outer, int32_t inner, int16_t* count = nullptr)
{
    int16_t own = 0;
    return geoStarPts(n, outer, inner, count ? count : &own);
}
void drwPolygonShape(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom,
                     int16_t corners);
void drwStarShape(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom,
                  int16_t points, int16_t innerPercent);
GmHandle geoRandomPts(const PageRect* r, int16_t n);
void rndSeedTime();
int16_t rndScaled(int16_t n);
int16_t rndRange(int16_t a, int16_t b);
int32_t rndScaled32(int32_t n);
int32_t rndRange32(int32_t a, int32_t b);

// Bezier chains: a first point, then groups of (control, control, end);
// points after the last whole group are ignored. Flattened lists hold at
// most kBezierMaxPoints points.
const int32_t kBezierMaxPoints = 16000;
int32_t geoPolyLenHalf(const PagePoint* pts, int16_t count);
GmHandle geoFlattenBezier(const PagePoint* chain, int16_t count, int16_t* outCount,
                          int32_t tolerance);
GmHandle geoFlattenBezierPx(const PagePoint* chain, int16_t count, int16_t* outCount);
GmHandle geoFlattenBezierLen(const PagePoint* chain, int16_t count, int16_t* outCount);
void geoDrawCurve(HDC dc, const PagePoint* chain, int16_t count);
void geoFillCurve(HDC dc, const PagePoint* chain, int16_t count);
int geoBezierBound(const PagePoint* chain, int16_t count, PageRect* out);
void drwBezierAnchorLines(HDC dc, const PagePoint* chain, int16_t count);
void geoParamAngleBz(double a, double b, double* degrees);
void geoUnitArcBezier(double sweep, DblPoint out[4]);
void geoArcSegBezier(double from, double to, DblPoint out[4]);
GmHandle geoArcBezier(const PageRect* r, int16_t start, int16_t end, int16_t rotation,
                      int16_t* count);
GmHandle geoPieBezier(const PageRect* r, int16_t start, int16_t end, int16_t rotation,
                      int16_t* count);
GmHandle geoEllipseBezier(const PageRect* r, int16_t* count);
GmHandle geoRoundRectBezier(const PageRect* r, int32_t cornerWidth, int32_t cornerHeight,
                            int16_t* count);
