// Ellipse, arc, pie and rounded-rectangle outlines, and the points of an
// ellipse in a given direction.
#include "foundation/outline.h"
#include <cmath>
#include "foundation/drw.h"
#include "foundation/map.h"
#include "foundation/outlinelist.h"

namespace {
const double kDegToRad = 0.017453292522222223;  // 3.141592654 / 180

// Sweep from p up to q, passing through 360 when q is smaller: 350 to 10 gives 20.
double sweepDeg(double p, double q) { return q >= p ? q - p : q + 360 - p; }

// Builds the sampled arc of a rectangle's ellipse, moved to its centre, with
// room for `extra` more points after it.
GmHandle arcList(const PageRect* r, int16_t start, int16_t end, int16_t rotation, int32_t extra,
                 int16_t* count, PagePoint* centre)
{
    *count = 0;
    int32_t a = (r->right - r->left) / 2, b = (r->bottom - r->top) / 2;
    *centre = outCentre(r->left, r->top, r->right, r->bottom);
    int16_t n = geoEllipsePtCount(2 * a, 2 * b);
    // geoEllipseArcPts writes at most n points, so the extra places stay free for points the
    // caller adds.
    GmHandle h = outNewPts(n + 2 + extra);
    if (!h) return nullptr;
    GmLock<PagePoint> p(h);
    geoEllipseArcPts(p.get(), &n, rotation, a, b, start, end);
    // The samples are built around (0, 0) and moved to the centre afterwards.
    ptOffsetList(p.get(), n, centre->x, centre->y);
    *count = n;
    return h;
}
}  // namespace

void geoOutlineStart() {}
void geoOutlineStop() {}

// Twice the diagonal in device units, held between 8 and 3600, so the sampling follows the size on
// the device: 300 by 400 units have a diagonal of 500 and get 1000 points.
int16_t geoEllipsePtCount(int32_t width, int32_t height)
{
    double w = dcPageToDevCX(width), h = dcPageToDevCY(height);
    double n = 2 * std::floor(std::sqrt(w * w + h * h));
    if (n > 3600) return 3600;
    if (n <= 8) return 8;
    return static_cast<int16_t>(n);
}

// Turns the direction seen from the centre into the ellipse's parameter angle, both in degrees,
// where k is the horizontal radius over the vertical one. With k = 2, 45 becomes atan(2), about
// 63.4. Without this step an arc on a flat ellipse would end off the requested direction.
double geoEllipseParamAngle(double theta, double k)
{
    int16_t c = static_cast<int16_t>(geoRound(theta * 10));
    // Multiples of 90 map to themselves and would give a zero or huge tangent below. Negative
    // angles also return unchanged here.
    if (c % 900 <= 0) return theta;
    unsigned quadrant = static_cast<unsigned>(c) / 900;
    if (quadrant > 3) return 0;
    double t = std::tan(theta * kGeoPi / 180);
    double r = std::fabs(std::atan(k * t) / std::atan(t));
    // The ratio applies to the distance from the horizontal axis, so each quadrant measures from
    // 0, 180 or 360: with k = 2, 135 lies 45 before 180 and becomes about 116.6.
    switch (quadrant) {
    case 0: return theta * r;
    case 1: return 180 - (180 - theta) * r;
    case 2: return (theta - 180) * r + 180;
    default: return 360 - (360 - theta) * r;
    }
}

// On entry count is the number of samples, and pts must have room for that many; on return it is
// the number of points kept. Angles and rotation are in tenths of a degree.
void geoEllipseArcPts(PagePoint* pts, int16_t* count, int16_t rotation, int32_t a, int32_t b,
                      int16_t start, int16_t end)
{
    int n = *count;
    *count = 0;
    if (n < 1) return;
    double phi = rotation * 0.1 * kGeoPi / 180, c = std::cos(phi), s1 = std::sin(phi);
    // One sample has no step to take.
    int steps = n > 1 ? n - 1 : 1;
    double angle, step;
    // Equal angles mean the whole ellipse, not an empty arc. The steps number one less than the
    // samples, so the last sample falls back on the first.
    if (start == end) {
        angle = 0;
        step = 360.0 / steps;
    } else {
        // A circle needs no conversion, and a zero b could not be divided by.
        if (a != b && b != 0) {
            start = static_cast<int16_t>(geoRound(10 * geoEllipseParamAngle(start * 0.1, double(a) / b)));
            end = static_cast<int16_t>(geoRound(10 * geoEllipseParamAngle(end * 0.1, double(a) / b)));
        }
        angle = start * 0.1;
        // An end below the start runs through 0: 2700 to 900 sweeps 180 degrees.
        step = sweepDeg(start * 0.1, end * 0.1) / steps;
    }
    int made = 0;
    for (int i = 0; i < n; ++i) {
        if (angle > 360) angle -= 360;
        if (angle < 0) angle += 360;
        double t = angle * kDegToRad;
        // y is negated because page y grows downward, so without rotation 900 gives (0, -b), the
        // top.
        PagePoint p = {geoRound(a * c * std::cos(t) - b * s1 * std::sin(t)),
                       geoRound(-a * s1 * std::cos(t) - b * c * std::sin(t))};
        // Neighbouring samples that round to the same point are kept once, so a small ellipse
        // returns fewer points than asked for.
        if (made == 0 || p.x != pts[made - 1].x || p.y != pts[made - 1].y) pts[made++] = p;
        angle += step;
    }
    *count = static_cast<int16_t>(made);
}

GmHandle geoArcPts(const PageRect* r, int16_t start, int16_t end, int16_t rotation, int16_t* count)
{
    PagePoint centre;
    return arcList(r, start, end, rotation, 0, count, &centre);
}

GmHandle geoPiePts(const PageRect* r, int16_t start, int16_t end, int16_t rotation, int16_t* count)
{
    PagePoint centre;
    // The one extra place is for the centre, which turns the arc into a wedge.
    GmHandle h = arcList(r, start, end, rotation, 1, count, &centre);
    // A sweep from 0 to 3600 is a full ellipse, where a centre point would draw a spoke.
    if (h && !(start == 0 && end == 3600)) {
        GmLock<PagePoint> p(h);
        p.get()[(*count)++] = centre;
    }
    return h;
}

GmHandle geoPiePtsFromPts(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t x1,
                          int32_t y1, int32_t x2, int32_t y2, int16_t rotation, int16_t* count)
{
    PageRect r = {left, top, right, bottom};
    int16_t start = 0, end = 0;
    // A point of (0, 0) counts as not given. If either one is missing, both angles stay 0 and the
    // sweep covers the whole ellipse.
    if ((x1 != 0 || y1 != 0) && (x2 != 0 || y2 != 0)) {
        start = static_cast<int16_t>(geoRound(geoAngleFromCentre(&r, x1, y1) * 10));
        end = static_cast<int16_t>(geoRound(geoAngleFromCentre(&r, x2, y2) * 10));
    }
    return geoPiePts(&r, start, end, rotation, count);
}

bool geoPieBound(const PageRect* r, int16_t start, int16_t end, int16_t rotation, PageRect* out)
{
    int16_t n;
    GmHandle h = geoPiePts(r, start, end, rotation, &n);
    if (!h) return false;
    {
        GmLock<PagePoint> p(h);
        rcBoundPts(p.get(), n, out);
    }
    gmFree(h);
    return true;
}

GmHandle geoEllipsePtsRotated(int32_t left, int32_t top, int32_t right, int32_t bottom,
                              int16_t rotation, int16_t* count)
{
    PageRect r = {left, top, right, bottom};
    // The arc builder with equal angles gives the closed outline without a centre point.
    return geoArcPts(&r, 0, 0, rotation, count);
}

double geoAngleFromCentre(const PageRect* r, int32_t x, int32_t y)
{
    PagePoint c = outCentre(r->left, r->top, r->right, r->bottom);
    // The y difference is centre minus point, so a point above the centre counts as positive, as
    // in the arc angles.
    return geoAngleDeg(static_cast<double>(c.y) - y, static_cast<double>(x) - c.x);
}

// Moves the point along its line from the centre onto the ellipse, keeping its side. The centre
// itself has no direction, so it stays unchanged and the answer is 0.
int geoEllipseEdgePt(const PageRect* r, int32_t* x, int32_t* y)
{
    PagePoint c = outCentre(r->left, r->top, r->right, r->bottom);
    int32_t rx = (r->right - r->left) / 2, ry = (r->bottom - r->top) / 2;
    if (*x == c.x && *y == c.y) return 0;
    // Straight above or below the centre the slope below would divide by zero.
    if (*x == c.x) {
        *y = *y <= c.y ? c.y - ry : c.y + ry;
        return 1;
    }
    if (*y == c.y) {
        *x = *x <= c.x ? c.x - rx : c.x + rx;
        return 1;
    }
    // Works with the absolute slope in one quadrant; the signs return at the end. Radii 100 and 50
    // with an offset of (10, 10) give m = 1, u about 111.8 and an offset of (44, 44), fractions
    // dropped.
    double m = std::fabs(static_cast<double>(*y - c.y) / (*x - c.x));
    double u = std::sqrt(double(ry) * ry + double(rx) * rx * m * m);
    // A degenerate ellipse (both radii 0) has only its centre.
    int32_t X = u > 0 ? static_cast<int32_t>(double(rx) * ry / u) : 0;
    int32_t Y = u > 0 ? static_cast<int32_t>(ry * (rx * m) / u) : 0;
    *x = *x - c.x > 0 ? c.x + X : c.x - X;
    *y = *y - c.y > 0 ? c.y + Y : c.y - Y;
    return 1;
}

int geoEllipsePtAtAngle(const PageRect* r, int16_t angle, PagePoint* out)
{
    PagePoint c = outCentre(r->left, r->top, r->right, r->bottom);
    // This length is at least as great as either radius, so the point starts on or outside the
    // ellipse and geoEllipseEdgePt then pulls it onto the edge in the same direction.
    int32_t radius = geoHypot((r->right - r->left) / 2, (r->bottom - r->top) / 2);
    double t = -angle * 0.1 * kGeoPi / 180;
    out->x = c.x + geoRound(radius * std::cos(t));
    out->y = c.y + geoRound(radius * std::sin(t));
    return geoEllipseEdgePt(r, &out->x, &out->y);
}

int geoEllipseEdgePtRotated(const PageRect* r, int16_t rotation, int32_t* x, int32_t* y)
{
    PagePoint c;
    rcCenter(r, &c);
    double angle = rotation * 0.1 * kGeoPi / 180;
    PagePoint p = {*x - c.x, *y - c.y};
    // The point is turned into the ellipse's own axes, solved there against the rectangle moved to
    // (0, 0), and turned back by the opposite angle.
    geoRotatePts(&p, 1, angle);
    PageRect moved = *r;
    rcOffset(&moved, -c.x, -c.y);
    geoEllipseEdgePt(&moved, &p.x, &p.y);
    geoRotatePts(&p, 1, -angle);
    *x = p.x + c.x;
    *y = p.y + c.y;
    return 1;
}

namespace {
// Draws a built list with the platform call and frees it; 0 without a list.
int drawList(HDC dc, GmHandle h, int16_t n, bool closed)
{
    if (!h) return 0;
    {
        GmLock<PagePoint> p(h);
        // A polygon joins its last point to the first, which closes a pie or ellipse; an arc must
        // stay open.
        if (closed) drwPolygon(dc, p.get(), n);
        else drwPolyline(dc, p.get(), n);
    }
    gmFree(h);
    return 1;
}
}  // namespace

int drwArc(HDC dc, const PageRect* r, int16_t start, int16_t end, int16_t rotation)
{
    int16_t n;
    GmHandle h = geoArcPts(r, start, end, rotation, &n);
    return drawList(dc, h, n, false);
}

int drwPie(HDC dc, const PageRect* r, int16_t start, int16_t end, int16_t rotation)
{
    int16_t n;
    GmHandle h = geoPiePts(r, start, end, rotation, &n);
    return drawList(dc, h, n, true);
}

int drwEllipseRotated(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom,
                      int16_t rotation)
{
    if (rotation == 0) {
        drwEllipse(dc, left, top, right, bottom);
        return 1;
    }
    int16_t n;
    GmHandle h = geoEllipsePtsRotated(left, top, right, bottom, rotation, &n);
    return drawList(dc, h, n, true);
}

GmHandle geoRoundRectPts(int32_t l, int32_t t, int32_t r, int32_t b, int32_t w, int32_t h,
                         int16_t rotation, int16_t* count)
{
    *count = 0;
    int32_t rx = w / 2, ry = h / 2;
    PagePoint centre = outCentre(l, t, r, b);
    // Without a corner radius in both directions the outline is the four plain corners.
    if (rx == 0 || ry == 0) {
        GmHandle block = outNewPts(4);
        if (!block) return nullptr;
        GmLock<PagePoint> p(block);
        PagePoint corners[4] = {{l, t}, {l, b}, {r, b}, {r, t}};
        for (int i = 0; i < 4; ++i) p.get()[i] = corners[i];
        geoRotatePtsAbout(p.get(), 4, centre, outRotationAngle(rotation));
        *count = 4;
        return block;
    }
    // n is the count for one full corner ellipse and each corner takes a quarter. Four quarters
    // never exceed n, and the 8 further places hold the ends of the straight edges.
    int16_t n = geoEllipsePtCount(w, h), q = n / 4;
    GmHandle block = outNewPts(n + 8);
    if (!block) return nullptr;
    GmLock<PagePoint> lock(block);
    PagePoint* p = lock.get();
    int16_t k = 0;
    auto add = [&](int32_t x, int32_t y) { p[k++] = PagePoint{x, y}; };
    auto corner = [&](int16_t start, int16_t end, int32_t cx, int32_t cy) {
        // Goes in as the samples wanted and comes back as the points kept, so k advances by just
        // what was written.
        int16_t made = q;
        geoEllipseArcPts(p + k, &made, 0, rx, ry, start, end);
        ptOffsetList(p + k, made, cx, cy);
        k = static_cast<int16_t>(k + made);
    };
    // The outline runs from the right side over the top, left and bottom. Each corner sits between
    // the ends of its two edges: the first goes from (r, t + ry) to (r - rx, t). Another order
    // would make the edges cross.
    add(r, t + ry);
    corner(0, 900, r - rx, t + ry);
    add(r - rx, t);
    add(l + rx, t);
    corner(900, 1800, l + rx, t + ry);
    add(l, t + ry);
    add(l, b - ry);
    corner(1800, 2700, l + rx, b - ry);
    add(l + rx, b);
    add(r - rx, b);
    corner(2700, 3600, r - rx, b - ry);
    add(r, b - ry);
    // The corners are built unrotated, and the finished outline is turned once about the
    // rectangle's centre.
    geoRotatePtsAbout(p, k, centre, outRotationAngle(rotation));
    *count = k;
    return block;
}

int drwRoundRectRotated(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom,
                        int32_t cornerWidth, int32_t cornerHeight, int16_t rotation)
{
    if (rotation == 0) {
        drwRoundRect(dc, left, top, right, bottom, cornerWidth, cornerHeight);
        return 1;
    }
    int16_t n;
    GmHandle h = geoRoundRectPts(int16_t(left), int16_t(top), int16_t(right), int16_t(bottom),
                                 int16_t(cornerWidth), int16_t(cornerHeight), rotation, &n);
    return drawList(dc, h, n, true);
}
