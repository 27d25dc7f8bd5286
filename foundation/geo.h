// Rectangle, point and angle arithmetic on page coordinates (int32 twips,
// 1440 to the inch, x to the right, y downwards). Nothing here keeps state.
//
// Rectangles are never normalised unless an operation says so: width is
// right - left and height bottom - top, either may be 0 or negative.
// "Rounded" always means geoRound: halves go away from zero.
#pragma once
#include <cstdint>
#include <cstddef>

struct PagePoint {
    int32_t x, y;
};
struct PageRect {
    int32_t left, top, right, bottom;
};
// Unrounded points for rotations that are rounded once at the end.
struct DblPoint {
    double x, y;
};
static_assert(sizeof(PagePoint) == 8, "PagePoint is two int32");
static_assert(sizeof(PageRect) == 16, "PageRect is four int32");
static_assert(offsetof(PageRect, right) == 8, "PageRect edge order");

// pi as the system writes it everywhere (not the full-precision value).
const double kGeoPi = 3.141592654;

int32_t geoRound(double v);
// a * b / c with a 64-bit product, rounded halves away from zero; -1 when c
// is 0 or the result does not fit in 32 bits.
int32_t geoMulDiv(int32_t a, int32_t b, int32_t c);

// Rectangles.
void rcSet(PageRect* r, int32_t left, int32_t top, int32_t right, int32_t bottom);
int rcCopy(const PageRect* src, PageRect* dst);
void rcAssign(const PageRect* src, PageRect* dst);
bool rcEqual(const PageRect* a, const PageRect* b);
void rcSize(const PageRect* r, int32_t* width, int32_t* height);
bool rcIsEmpty(const PageRect* r);
void rcCenter(const PageRect* r, PagePoint* out);
void rcCenterOn(PageRect* r, PagePoint p);
void rcCenterOnRect(PageRect* r, const PageRect* ref);
void rcAroundPoint(PageRect* out, PagePoint p, int32_t halfWidth, int32_t halfHeight);
void rcOffset(PageRect* r, int32_t dx, int32_t dy);
void rcInflate(PageRect* r, int32_t dx, int32_t dy);
void rcApplyMargins(PageRect* r, const PageRect* margins, int grow);
int rcUnion(PageRect* out, const PageRect* a, const PageRect* b);
bool rcIntersect(PageRect* out, const PageRect* a, const PageRect* b);
bool rcOverlaps(const PageRect* a, const PageRect* b);
bool rcContainsPt(const PageRect* r, PagePoint p);
bool rcInside(const PageRect* a, const PageRect* b);
// 2 top, 4 bottom, 1 left, 3 right, 0 none; top and bottom win at corners.
int16_t rcHitEdge(const PageRect* r, PagePoint p, int16_t tolerance);
// p is relative to the rectangle's centre; strictly inside the ellipse.
bool rcEllipseContains(const PageRect* r, PagePoint p);
bool rcFromTwoPts(PagePoint p, PagePoint q, PageRect* out);
void rcBoundPts(const PagePoint* pts, int16_t count, PageRect* out);
void rcToCorners(const PageRect* r, PagePoint out[4]);
void rcTopLeftEdgePts(const PageRect* r, PagePoint out[3]);
void rcBottomRightEdgePts(const PageRect* r, PagePoint out[3]);
void rcRotateBound(PageRect* r, double angle);
void rcRotateBoundAbout(PageRect* r, PagePoint centre, double angle);
void rcScaleAboutCentre(PageRect* r, double sx, double sy);
void rcScaleToFit(PageRect* r, const PageRect* frame);
void rcAlignTo(PageRect* r, const PageRect* ref, int16_t flags);
void rcAlignWithin(PageRect* r, const PageRect* ref, int16_t flags);
void rcFitInto(PageRect* r, const PageRect* frame, uint16_t fit, int16_t align);
void rcMapBetween(const PageRect* oldFrame, const PageRect* newFrame, const PageRect* inner,
                  PageRect* out);
void rcTranspose(PageRect* r);
int rcQuadKind(const PagePoint pts[4]);
double rcFarthestCorner(const PageRect* r, PagePoint p);

// Points and point lists.
bool ptEqual(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void ptAdd(PagePoint a, PagePoint b, PagePoint* out);
void ptSub(PagePoint a, PagePoint b, PagePoint* out);
void ptOffset(PagePoint* p, int32_t dx, int32_t dy);
void ptOffsetList(PagePoint* pts, int16_t count, int32_t dx, int32_t dy);
int32_t ptDot(PagePoint a, PagePoint b);
double ptLength(PagePoint v);
double ptDistance(PagePoint a, PagePoint b);
int32_t geoHypot(int32_t dx, int32_t dy);
void ptAlong(PagePoint p0, PagePoint p1, double d, PagePoint* out);
void ptBeyond(PagePoint p0, PagePoint p1, double d, PagePoint* out);
void ptLerp(PagePoint p0, PagePoint p1, double t, PagePoint* out);
void ptProject(PagePoint p0, PagePoint p1, PagePoint q, PagePoint* out);
void geoUnitVector(PagePoint p0, PagePoint p1, double* cosOut, double* sinOut);
void geoCrossStroke(PagePoint p0, PagePoint p1, int32_t width, PagePoint out[2]);
void ptsScale(PagePoint* pts, int16_t count, double sx, double sy);
void ptsInflate(PagePoint* pts, int16_t count, int32_t dx, int32_t dy);
void ptsCentre(const PagePoint* pts, int16_t count, PagePoint* out);
void ptsMapSegment(PagePoint* pts, int16_t count, PagePoint p0, PagePoint p1, PagePoint q0,
                   PagePoint q1);

// Angles (tenths of a degree as int16, degrees as double) and rotation.
int16_t geoNormAngle(int16_t tenths);
double geoNormDeg(double degrees);
double geoAngleDeg(double y, double x);
double geoAngleOfPts(PagePoint p0, PagePoint p1);
void geoPolarToPt(double radius, double degrees, PagePoint* out);
void geoRotatePtsCS(PagePoint* pts, int16_t count, double c, double s);
void geoRotatePts(PagePoint* pts, int16_t count, double angle);
void geoRotatePtsCSAbout(PagePoint* pts, int16_t count, PagePoint centre, double c, double s);
void geoRotatePtsAbout(PagePoint* pts, int16_t count, PagePoint centre, double angle);
int geoAngleCosSin(PagePoint a, PagePoint b, double* cosOut, double* sinOut);
void geoRotateDblPtsCS(DblPoint* pts, int16_t count, double c, double s);
void geoRotateDblPts(DblPoint* pts, int16_t count, double angle);
void geoScaleDblPts(DblPoint* pts, int16_t count, double f);
void geoDblPtsToInt(PagePoint* out, const DblPoint* pts, int16_t count);

// Tests on lines.
int geoCcw(PagePoint p0, PagePoint p1, PagePoint p2);
bool geoSegmentsCross(PagePoint p0, PagePoint p1, PagePoint q0, PagePoint q1);
// 0 off the line, 1 beyond p, 2 between p and q (ends included), 3 beyond q.
int geoPntOnLine(int32_t px, int32_t py, int32_t qx, int32_t qy, int32_t tx, int32_t ty);
int geoPntOnLineTol(int32_t px, int32_t py, int32_t qx, int32_t qy, int32_t tx, int32_t ty,
                    int32_t tolerance);

// Flags and line styles.
int16_t geoSetFlag16(int16_t word, int16_t bits, int set);
int32_t geoSetFlag(int32_t word, int32_t bits, int set);
void geoToggleFlag16(int16_t* word, int16_t bits);
// Line-style code in bits 8 to 11 of an object's style word.
void geoLineStyleToPen(int32_t style, int32_t* width, int16_t* penStyle);
int16_t geoLineStyleToPenStyle(int32_t style);
// Kept for the arrow-head construction, which calls it and uses the output
// point as it stood.
int geoStubPoint(const PagePoint a[2], const PagePoint b[2], PagePoint* out);
