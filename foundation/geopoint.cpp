// Points, point lists, angles and rotation.
#include "foundation/geo.h"
#include <algorithm>
#include <climits>
#include <cmath>

int32_t geoRound(double v)
{
    // Out-of-range values saturate instead of invoking an undefined cast.
    // The negative bound is a half below INT32_MIN + 1: from there on
    // 0.5 - v no longer fits an int32 before it is negated.
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483647.5) return INT32_MIN;
    // NaN fails both comparisons above, so it gets here and must be caught before the casts.
    if (v != v) return 0;  // not a number
    if (v > 0) return static_cast<int32_t>(v + 0.5);
    // Zero comes this way too and stays 0. Negative values are rounded as positives and negated,
    // so -2.5 becomes -3, just as 2.5 becomes 3.
    return -static_cast<int32_t>(0.5 - v);
}

int32_t geoMulDiv(int32_t a, int32_t b, int32_t c)
{
    if (c == 0) return -1;
    int64_t p = static_cast<int64_t>(a) * b;
    int64_t d = c;
    // The divisor is made positive so that adding half of it below moves the quotient away from
    // zero for either sign of the product.
    if (d < 0) {
        p = -p;
        d = -d;
    }
    // 7 * 1 / 2 gives (7 + 1) / 2 = 4, and -7 * 1 / 2 gives -4. A true result of -1 looks the same
    // as the error value.
    int64_t q = p >= 0 ? (p + d / 2) / d : -((-p + d / 2) / d);
    if (q > INT32_MAX || q < INT32_MIN) return -1;
    return static_cast<int32_t>(q);
}

bool ptEqual(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { return x1 == x2 && y1 == y2; }

void ptAdd(PagePoint a, PagePoint b, PagePoint* out) { *out = {a.x + b.x, a.y + b.y}; }

void ptSub(PagePoint a, PagePoint b, PagePoint* out) { *out = {a.x - b.x, a.y - b.y}; }

void ptOffset(PagePoint* p, int32_t dx, int32_t dy)
{
    p->x += dx;
    p->y += dy;
}

void ptOffsetList(PagePoint* pts, int16_t count, int32_t dx, int32_t dy)
{
    for (int i = 0; i < count; ++i) ptOffset(&pts[i], dx, dy);
}

int32_t ptDot(PagePoint a, PagePoint b)
{
    // Wraps like the int32 sum it is defined as, without signed overflow.
    uint32_t s = static_cast<uint32_t>(a.x) * static_cast<uint32_t>(b.x) +
                 static_cast<uint32_t>(a.y) * static_cast<uint32_t>(b.y);
    return static_cast<int32_t>(s);
}

double ptLength(PagePoint v)
{
    if (v.x == 0 && v.y == 0) return 0;
    // Squared as doubles, since the squares of page coordinates can exceed int32.
    double x = v.x, y = v.y;
    return std::sqrt(x * x + y * y);
}

double ptDistance(PagePoint a, PagePoint b)
{
    return ptLength(PagePoint{b.x - a.x, b.y - a.y});
}

int32_t geoHypot(int32_t dx, int32_t dy) { return geoRound(ptLength(PagePoint{dx, dy})); }

// Goes d units from p0 towards p1: from (0, 0) towards (300, 400), d = 100 gives (60, 80). d is
// not limited to the segment, and a negative one goes behind p0.
void ptAlong(PagePoint p0, PagePoint p1, double d, PagePoint* out)
{
    double len = ptDistance(p0, p1);
    if (len == 0) {
        *out = p0;
        return;
    }
    *out = {p0.x + geoRound((p1.x - p0.x) * d / len), p0.y + geoRound((p1.y - p0.y) * d / len)};
}

// Like ptAlong but measured onward from p1: the same points with d = 100 give (360, 480).
void ptBeyond(PagePoint p0, PagePoint p1, double d, PagePoint* out)
{
    double len = ptDistance(p0, p1);
    if (len == 0) {
        *out = p0;
        return;
    }
    *out = {p1.x + geoRound((p1.x - p0.x) * d / len), p1.y + geoRound((p1.y - p0.y) * d / len)};
}

// t is a fraction of the segment and is not clamped; values outside 0 to 1 extend the line.
void ptLerp(PagePoint p0, PagePoint p1, double t, PagePoint* out)
{
    if (p0.x == p1.x && p0.y == p1.y) {
        *out = p0;
        return;
    }
    *out = {p0.x + geoRound((p1.x - p0.x) * t), p0.y + geoRound((p1.y - p0.y) * t)};
}

void ptProject(PagePoint p0, PagePoint p1, PagePoint q, PagePoint* out)
{
    double len = ptDistance(p0, p1);
    if (len == 0) {
        *out = p0;
        return;
    }
    // The dot product in 64 bits: long segments would wrap an int32.
    int64_t dot = static_cast<int64_t>(p1.x - p0.x) * (q.x - p0.x) +
                  static_cast<int64_t>(p1.y - p0.y) * (q.y - p0.y);
    // Dot product over length is the signed distance of the foot from p0. For p0 (0, 0), p1 (300,
    // 400) and q (0, 100) it is 40000 / 500 = 80, giving (48, 64). The foot may lie outside the
    // segment.
    ptAlong(p0, p1, static_cast<double>(dot) / len, out);
}

void geoUnitVector(PagePoint p0, PagePoint p1, double* cosOut, double* sinOut)
{
    double len = ptDistance(p0, p1);
    // Coinciding points have no direction and yield a zero vector, which makes geoCrossStroke put
    // both its ends on p1.
    if (len == 0) {
        *cosOut = 0;
        *sinOut = 0;
        return;
    }
    *cosOut = (p1.x - p0.x) / len;
    *sinOut = (p1.y - p0.y) / len;
}

void geoCrossStroke(PagePoint p0, PagePoint p1, int32_t width, PagePoint out[2])
{
    // Half of width - 1, as both end units count: width 5 on a horizontal line ending at (100, 50)
    // gives y 52 and 48, five units in all.
    double h = (width - 1) * 0.5, u, v;
    geoUnitVector(p0, p1, &u, &v);
    out[0] = {geoRound(p1.x - h * v), geoRound(p1.y + h * u)};
    out[1] = {geoRound(p1.x + h * v), geoRound(p1.y - h * u)};
}

void ptsScale(PagePoint* pts, int16_t count, double sx, double sy)
{
    for (int i = 0; i < count; ++i) {
        pts[i].x = geoRound(pts[i].x * sx);
        pts[i].y = geoRound(pts[i].y * sy);
    }
}

void ptsInflate(PagePoint* pts, int16_t count, int32_t dx, int32_t dy)
{
    if (count < 1) return;
    PageRect b;
    PagePoint c;
    rcBoundPts(pts, count, &b);
    // The centre is taken before the box is inflated, and the points are later scaled about it.
    rcCenter(&b, &c);
    int32_t w = b.right - b.left, h = b.bottom - b.top;
    rcInflate(&b, dx, dy);
    // A list flat in either direction would divide by zero below, and an inverted box would mirror
    // the points; both leave the list as it was.
    if (w <= 0 || h <= 0 || b.left >= b.right || b.top >= b.bottom) return;
    double sx = static_cast<double>(b.right - b.left) / w;
    double sy = static_cast<double>(b.bottom - b.top) / h;
    ptOffsetList(pts, count, -c.x, -c.y);
    ptsScale(pts, count, sx, sy);
    ptOffsetList(pts, count, c.x, c.y);
}

void ptsCentre(const PagePoint* pts, int16_t count, PagePoint* out)
{
    PageRect b;
    rcBoundPts(pts, count, &b);
    rcCenter(&b, out);
}

// Carries the points along as p0-p1 is mapped onto q0-q1, stretching only along the segment. With
// p0 (0, 0), p1 (100, 0), q0 (10, 10) and q1 (10, 210), the point (50, 5) becomes (5, 110): its
// distance along doubles, its distance across stays 5.
void ptsMapSegment(PagePoint* pts, int16_t count, PagePoint p0, PagePoint p1, PagePoint q0,
                   PagePoint q1)
{
    if ((p0.x == p1.x && p0.y == p1.y) || (q0.x == q1.x && q0.y == q1.y)) return;
    double ratio = ptDistance(q0, q1) / ptDistance(p0, p1);
    ptOffsetList(pts, count, -p0.x, -p0.y);
    PagePoint v = {p0.x - p1.x, p0.y - p1.y};
    double c, s;
    // Turns the segment onto the x axis, so that scaling x alone stretches along it, then turns it
    // back.
    if (geoAngleCosSin(v, PagePoint{100, 0}, &c, &s)) {
        geoRotatePtsCS(pts, count, c, -s);
        ptsScale(pts, count, ratio, 1);
        geoRotatePtsCS(pts, count, c, s);
    }
    PagePoint w = {q0.x - q1.x, q0.y - q1.y};
    // Still relative to p0, the points turn from the old direction to the new one; the last offset
    // then puts p0 on q0.
    if (geoAngleCosSin(v, w, &c, &s)) geoRotatePtsCS(pts, count, c, -s);
    ptOffsetList(pts, count, q0.x, q0.y);
}

int16_t geoNormAngle(int16_t tenths)
{
    // Widened to int so the steps of 3600 cannot overflow an int16. -450 becomes 3150 and 3600
    // becomes 0.
    int a = tenths;
    while (a < 0) a += 3600;
    while (a >= 3600) a -= 3600;
    return static_cast<int16_t>(a);
}

double geoNormDeg(double degrees)
{
    if (!std::isfinite(degrees)) return 0;
    double a = std::fmod(degrees, 360.0);
    if (a < 0) a += 360.0;
    // A tiny negative remainder plus 360 can round to exactly 360, which must become 0.
    if (a >= 360.0) a -= 360.0;
    return a;
}

double geoAngleDeg(double y, double x)
{
    double a = std::atan2(y, x) * 180 / kGeoPi;
    while (a < 0) a += 360;
    while (a > 360) a -= 360;
    return a;
}

double geoAngleOfPts(PagePoint p0, PagePoint p1)
{
    if (p0.x == p1.x && p0.y == p1.y) return 0;
    // Horizontal directions are answered exactly; through atan2 and the shortened kGeoPi, 180
    // would come out slightly off.
    if (p0.y == p1.y) return p1.x > p0.x ? 0 : 180;
    return geoAngleDeg(static_cast<double>(p1.y) - p0.y, static_cast<double>(p1.x) - p0.x);
}

// The sine is negated, so 90 degrees points up the page: radius 100 gives (0, -100). geoAngleOfPts
// counts the other way, with about 90 for a point straight below.
void geoPolarToPt(double radius, double degrees, PagePoint* out)
{
    double t = degrees * kGeoPi / 180;
    *out = {geoRound(radius * std::cos(t)), geoRound(-radius * std::sin(t))};
}

// Worked in y-up terms and turned back, so a positive angle turns
// clockwise on the page.
void geoRotatePtsCS(PagePoint* pts, int16_t count, double c, double s)
{
    for (int i = 0; i < count; ++i) {
        // Both coordinates are read before either is written, as the new y needs the old x. With c
        // 0 and s 1, (100, 0) goes to (0, 100).
        double X = pts[i].x, Y = -static_cast<double>(pts[i].y);
        pts[i].x = geoRound(X * c + Y * s);
        pts[i].y = -geoRound(-X * s + Y * c);
    }
}

// The angle is in radians, unlike the degrees and tenths used by the angle functions above.
void geoRotatePts(PagePoint* pts, int16_t count, double angle)
{
    geoRotatePtsCS(pts, count, std::cos(angle), std::sin(angle));
}

void geoRotatePtsCSAbout(PagePoint* pts, int16_t count, PagePoint centre, double c, double s)
{
    ptOffsetList(pts, count, -centre.x, -centre.y);
    geoRotatePtsCS(pts, count, c, s);
    ptOffsetList(pts, count, centre.x, centre.y);
}

void geoRotatePtsAbout(PagePoint* pts, int16_t count, PagePoint centre, double angle)
{
    ptOffsetList(pts, count, -centre.x, -centre.y);
    geoRotatePts(pts, count, angle);
    ptOffsetList(pts, count, centre.x, centre.y);
}

// Gives the turn between a and b; geoRotatePtsCS called with c and -s takes a's direction to b's.
// For a (0, 100) and b (100, 0) the cosine is 0 and the sine 1. With a zero vector it returns 0
// and leaves the outputs unset.
int geoAngleCosSin(PagePoint a, PagePoint b, double* cosOut, double* sinOut)
{
    if ((a.x == 0 && a.y == 0) || (b.x == 0 && b.y == 0)) return 0;
    // Equal and exactly opposite vectors get exact values, free of square-root rounding.
    if (a.x == b.x && a.y == b.y) {
        *cosOut = 1;
        *sinOut = 0;
        return 1;
    }
    int64_t sx = static_cast<int64_t>(a.x) + b.x, sy = static_cast<int64_t>(a.y) + b.y;
    if (sx == 0 && sy == 0) {
        *cosOut = -1;
        *sinOut = 0;
        return 1;
    }
    // 64-bit squares and products: the same values wherever int32 sufficed.
    int64_t ax = a.x, ay = a.y, bx = b.x, by = b.y;
    double len = std::sqrt(static_cast<double>(ax * ax + ay * ay)) *
                 std::sqrt(static_cast<double>(bx * bx + by * by));
    *cosOut = static_cast<double>(ax * bx + ay * by) / len;
    *sinOut = static_cast<double>(ay * bx - ax * by) / len;
    return 1;
}

// Turns the same way as geoRotatePtsCS but without rounding, so chained steps do not add up
// rounding errors; geoDblPtsToInt rounds at the end.
void geoRotateDblPtsCS(DblPoint* pts, int16_t count, double c, double s)
{
    for (int i = 0; i < count; ++i) {
        double x = pts[i].x, y = pts[i].y;
        pts[i].x = x * c - y * s;
        pts[i].y = x * s + y * c;
    }
}

void geoRotateDblPts(DblPoint* pts, int16_t count, double angle)
{
    geoRotateDblPtsCS(pts, count, std::cos(angle), std::sin(angle));
}

void geoScaleDblPts(DblPoint* pts, int16_t count, double f)
{
    for (int i = 0; i < count; ++i) {
        pts[i].x *= f;
        pts[i].y *= f;
    }
}

void geoDblPtsToInt(PagePoint* out, const DblPoint* pts, int16_t count)
{
    for (int i = 0; i < count; ++i) out[i] = {geoRound(pts[i].x), geoRound(pts[i].y)};
}
