// Bezier chains: flattening into polylines, and Bezier figures of arcs,
// pies, ellipses and rounded rectangles.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include "foundation/drw.h"
#include "foundation/map.h"
#include "foundation/outlinelist.h"

namespace {
// Flattens cubic Bezier chains into point lists for drawing and bounds, and builds such chains for
// figures. The geoFlatten functions trim the count, measure the chain and pass flatten a callback
// that gives the steps for one segment; flatten sizes the block and samples the curve. Arcs start
// on the unit circle in pieces of at most 90 degrees, then are turned, stretched and moved to the
// rectangle.
const double kAngleEps = 1e-8;

// Whole segments only: a chain of k segments has 3k + 1 points. The chain is
// also capped so that two points per chain point stay within the
// flattening limit; longer chains lose their tail instead of looping.
int16_t usableCount(int16_t n)
{
    if (n < 1) return 0;
    // A count of 6 gives one segment, 4 points. The cap is 7999 / 3 = 2666 segments, 7999 points,
    // so 2n is at most 15998.
    int32_t segments = std::min<int32_t>((n - 1) / 3, (kBezierMaxPoints / 2 - 1) / 3);
    return static_cast<int16_t>(3 * segments + 1);
}

// The full city-block length; geoPolyLenHalf does the halving. The 64-bit differences cannot
// overflow for int32 coordinates.
int64_t legHalf(PagePoint a, PagePoint b)
{
    return std::llabs(static_cast<int64_t>(b.x) - a.x) + std::llabs(static_cast<int64_t>(b.y) - a.y);
}

int64_t legMax(PagePoint a, PagePoint b)
{
    return std::max(std::llabs(static_cast<int64_t>(b.x) - a.x),
                    std::llabs(static_cast<int64_t>(b.y) - a.y));
}

// The smallest divisor from 3 up for which total / d + 2n stays within the
// limit, computed directly rather than by counting up.
int64_t firstDivisor(int64_t total, int16_t n)
{
    int64_t room = kBezierMaxPoints - 2 * static_cast<int64_t>(n);
    // For n = 4 the room is 15992: a total of 100000 gives 100000 / 15993 + 1 = 7, since 100000 /
    // 6 = 16666 would not fit.
    return std::max<int64_t>(3, total / (room + 1) + 1);
}

PagePoint bezierAt(const PagePoint* p, double u)
{
    double v = 1 - u;
    double b0 = v * v * v, b1 = 3 * u * v * v, b2 = 3 * u * u * v, b3 = u * u * u;
    return PagePoint{geoRound(b0 * p[0].x + b1 * p[1].x + b2 * p[2].x + b3 * p[3].x),
                     geoRound(b0 * p[0].y + b1 * p[1].y + b2 * p[2].y + b3 * p[3].y)};
}

bool samePt(PagePoint a, PagePoint b) { return a.x == b.x && a.y == b.y; }

// Flattens P[0..n) (whole segments) with steps(i) samples for the segment at
// i, into a block for total / d + 2n points; on a failed allocation retries
// with the next divisor while that still makes the block smaller.
template <class Steps>
GmHandle flatten(const PagePoint* P, int16_t n, int64_t total, int16_t* out, Steps steps)
{
    *out = 0;
    int64_t d = firstDivisor(total, n);
    int64_t size = total / d + 2 * n;
    GmHandle h = outNewPts(static_cast<int32_t>(size));
    while (!h) {
        int64_t smaller = total / (d + 1) + 2 * n;
        if (smaller >= size || smaller <= n) return nullptr;
        ++d;
        size = smaller;
        h = outNewPts(static_cast<int32_t>(size));
    }
    GmLock<PagePoint> lock(h);
    PagePoint* q = lock.get();
    int32_t k = 0;
    q[k++] = P[0];
    for (int i = 0; i + 3 < n; i += 3) {
        const PagePoint* s = P + i;
        // Control points lying on the ends mean a straight line, so nothing is sampled. The start
        // is stored again, which uses both points reserved per segment.
        if (samePt(s[0], s[1]) && samePt(s[2], s[3])) {
            q[k++] = s[0];
            q[k++] = s[3];
            continue;
        }
        int64_t count = steps(s, d);
        if (count < 0) continue;  // a segment of no length adds nothing
        count = std::max<int64_t>(count, 1);
        double u = 0;
        // Room stays for this segment's end and two points of every later
        // one: per-segment counts of very long chains can sum to more than
        // the capped total the block was sized by.
        const int64_t reserve = 1 + 2 * static_cast<int64_t>((n - 1 - (i + 3)) / 3);
        // In a 7-point chain the first segment has reserve 3: its own end plus two points for the
        // second segment.
        for (int64_t j = 1; j <= count && k < size - reserve; ++j) {
            u += 1.0 / count;
            PagePoint b = bezierAt(s, u);
            if (!samePt(b, q[k - 1])) q[k++] = b;
        }
        // Stored exactly, whatever rounding did to u, so the next segment joins on; it may repeat
        // the last sample.
        q[k++] = s[3];
    }
    *out = static_cast<int16_t>(k);
    return h;
}
}  // namespace

// Points (0,0), (30,40), (30,100) give (70 + 60) / 2 = 65; fewer than two points give 0.
int32_t geoPolyLenHalf(const PagePoint* pts, int16_t count)
{
    int64_t sum = 0;
    for (int i = 1; i < count; ++i) sum += legHalf(pts[i - 1], pts[i]);
    return static_cast<int32_t>(std::min<int64_t>(sum / 2, INT32_MAX));
}

GmHandle geoFlattenBezier(const PagePoint* chain, int16_t count, int16_t* outCount, int32_t t)
{
    *outCount = 0;
    int16_t n = usableCount(count);
    if (!chain || n < 1) return nullptr;
    // A tolerance below one page unit would divide by zero.
    int64_t tol = std::max<int32_t>(t, 1);
    // Half length 6000 at tolerance 15 gives total 400; with n = 4 the divisor is 3, the block
    // holds 133 + 8 points and the segment takes 133 steps.
    int64_t total = geoPolyLenHalf(chain, n) / tol;
    return flatten(chain, n, total, outCount, [tol](const PagePoint* s, int64_t d) -> int64_t {
        int64_t g = geoPolyLenHalf(s, 4);
        // Only -1 makes flatten drop the segment; a 0 from a short one is raised to one step.
        return g == 0 ? -1 : g / tol / d;
    });
}

GmHandle geoFlattenBezierPx(const PagePoint* chain, int16_t count, int16_t* outCount)
{
    int32_t t = dcPixelSize();
    return geoFlattenBezier(chain, count, outCount, t > 0 ? t : 15);
}

GmHandle geoFlattenBezierLen(const PagePoint* chain, int16_t count, int16_t* outCount)
{
    *outCount = 0;
    int16_t n = usableCount(count);
    if (!chain || n < 1) return nullptr;
    // Measures legs by their longer axis and uses no tolerance, so the result does not depend on
    // the pixel size.
    auto segLen = [](const PagePoint* s) {
        return legMax(s[0], s[1]) + legMax(s[1], s[2]) + legMax(s[2], s[3]);
    };
    int64_t total = 0;
    for (int i = 0; i + 3 < n; i += 3) total += segLen(chain + i);
    return flatten(chain, n, total, outCount, [segLen](const PagePoint* s, int64_t d) -> int64_t {
        int64_t g = segLen(s);
        return g == 0 ? -1 : g / d;
    });
}

void geoDrawCurve(HDC dc, const PagePoint* chain, int16_t count)
{
    int16_t n;
    GmHandle h = geoFlattenBezierPx(chain, count, &n);
    if (!h) return;
    {
        // The inner block ends the lock before gmFree gets the handle.
        GmLock<PagePoint> p(h);
        drwPolyline(dc, p.get(), n);
    }
    gmFree(h);
}

void geoFillCurve(HDC dc, const PagePoint* chain, int16_t count)
{
    int16_t n;
    GmHandle h = geoFlattenBezierPx(chain, count, &n);
    if (!h) return;
    {
        GmLock<PagePoint> p(h);
        drwPolygon(dc, p.get(), n);
    }
    gmFree(h);
}

// Bounds the flattened curve, not the control points, which may lie outside it. On failure out is
// left untouched.
int geoBezierBound(const PagePoint* chain, int16_t count, PageRect* out)
{
    int16_t n;
    GmHandle h = geoFlattenBezier(chain, count, &n, dcPixelSize());
    if (!h) return 0;
    {
        GmLock<PagePoint> p(h);
        rcBoundPts(p.get(), n, out);
    }
    gmFree(h);
    return 1;
}

// Joins every pair of segment starts: a closed 13-point chain has starts 0, 3, 6 and 9, so six
// lines. The last point is left out.
void drwBezierAnchorLines(HDC dc, const PagePoint* chain, int16_t count)
{
    for (int i = 0; i < count - 3; i += 3)
        for (int j = i + 3; j < count - 3; j += 3) drwLinePts(dc, chain[i], chain[j]);
}

// Finds the unit-circle angle that points in the given direction once the circle is stretched by a
// and b, by scaling the cosine by b / a first.
void geoParamAngleBz(double a, double b, double* degrees)
{
    double th = *degrees;
    // 0 and 90 degrees map to themselves and stay exact; a zero a would divide by zero.
    if (std::fabs(th) < kAngleEps || std::fabs(th - 90) < kAngleEps || a == 0) return;
    double r = th * kGeoPi / 180;
    *degrees = geoAngleDeg(std::sin(r), std::cos(r) * b / a);
}

void geoUnitArcBezier(double sweep, DblPoint out[4])
{
    // The control handle's length as a share of the radius, 0.547 for a quarter turn. Negative y
    // is up the page.
    double k = std::sin(sweep * kGeoPi / 180 * 0.36833);
    out[0] = {1, 0};
    out[1] = {1, -k};
    if (std::fabs(sweep - 90) < kAngleEps) {
        out[2] = {k, -1};
        out[3] = {0, -1};
        return;
    }
    out[2] = {1, k};
    out[3] = {1, 0};
    geoRotateDblPts(out + 2, 2, -sweep * kGeoPi / 180);
}

void geoArcSegBezier(double from, double to, DblPoint out[4])
{
    geoUnitArcBezier(to - from, out);
    geoRotateDblPts(out, 4, -from * kGeoPi / 180);
}

GmHandle geoArcBezier(const PageRect* r, int16_t start, int16_t end, int16_t rotation,
                      int16_t* count)
{
    *count = 0;
    double rx = (r->right - r->left) / 2, ry = (r->bottom - r->top) / 2;
    double s = start * 0.1, e = end * 0.1;
    geoParamAngleBz(rx, ry, &s);
    geoParamAngleBz(rx, ry, &e);
    // With s = 300 and e = 30 the sweep is 30 + 360 - 300 = 90. Equal angles give 0, and all four
    // points coincide.
    double sweep = e >= s ? e - s : e + 360 - s;
    // Angles a full turn apart can map to the same parameter angle, so the raw values decide.
    if (std::abs(start - end) == 3600) sweep = 360;
    DblPoint pts[13];
    int m = 0;
    double p = 0;
    for (double B = 90; B <= 360; B += 90) {
        DblPoint seg[4];
        geoArcSegBezier(p, std::min(B, sweep), seg);
        // Later pieces skip their first point, already stored as the previous end. A sweep of 200
        // makes three pieces, 10 points.
        for (int i = m == 0 ? 0 : 1; i < 4; ++i) pts[m++] = seg[i];
        // The epsilon stops a sweep of exactly 90 from gaining a second piece of no length.
        if (B > sweep || std::fabs(B - sweep) < kAngleEps) break;
        p = B;
    }
    // s is an angle on the unit circle, so this turn must come before the stretch; the shape's own
    // rotation must follow it to tilt the finished ellipse.
    geoRotateDblPts(pts, static_cast<int16_t>(m), -s * kGeoPi / 180);
    for (int i = 0; i < m; ++i) {
        pts[i].x *= rx;
        pts[i].y *= ry;
    }
    if (rotation != 0) geoRotateDblPts(pts, static_cast<int16_t>(m), outRotationAngle(rotation));
    GmHandle h = outNewPts(m);
    if (!h) return nullptr;
    PagePoint c;
    rcCenter(r, &c);
    GmLock<PagePoint> out(h);
    geoDblPtsToInt(out.get(), pts, static_cast<int16_t>(m));
    ptOffsetList(out.get(), static_cast<int16_t>(m), c.x, c.y);
    *count = static_cast<int16_t>(m);
    return h;
}

GmHandle geoPieBezier(const PageRect* r, int16_t start, int16_t end, int16_t rotation,
                      int16_t* count)
{
    *count = 0;
    int16_t m;
    GmHandle arc = geoArcBezier(r, start, end, rotation, &m);
    if (!arc) return nullptr;
    // The six extra points make two straight segments, centre to arc and back, with controls on
    // their ends. The count stays 3k + 1: a quarter pie has 4 + 6 = 10.
    GmHandle h = outNewPts(m + 6);
    if (!h) {
        gmFree(arc);
        return nullptr;
    }
    PagePoint c;
    rcCenter(r, &c);
    {
        GmLock<PagePoint> a(arc), p(h);
        PagePoint* q = p.get();
        int k = 0;
        q[k++] = c;
        q[k++] = c;
        q[k++] = a.get()[0];
        for (int i = 0; i < m; ++i) q[k++] = a.get()[i];
        q[k++] = a.get()[m - 1];
        q[k++] = c;
        q[k++] = c;
        *count = static_cast<int16_t>(k);
    }
    gmFree(arc);
    return h;
}

GmHandle geoEllipseBezier(const PageRect* r, int16_t* count)
{
    *count = 0;
    GmHandle h = outNewPts(13);
    if (!h) return nullptr;
    int32_t l = r->left, t = r->top, rt = r->right, b = r->bottom;
    int32_t cx = (l + rt) / 2, cy = (t + b) / 2;
    // This share of the full width is 0.546875 of the half axis, close to geoUnitArcBezier's
    // quarter handle; a width of 200 gives 55.
    int32_t kx = geoRound((rt - l) * 0.2734375), ky = geoRound((b - t) * 0.2734375);
    const PagePoint pts[13] = {{rt, cy},      {rt, cy - ky}, {cx + kx, t}, {cx, t},   {cx - kx, t},
                               {l, cy - ky},  {l, cy},       {l, cy + ky}, {cx - kx, b},
                               {cx, b},       {cx + kx, b},  {rt, cy + ky}, {rt, cy}};
    GmLock<PagePoint> p(h);
    std::copy(pts, pts + 13, p.get());
    *count = 13;
    return h;
}

GmHandle geoRoundRectBezier(const PageRect* r, int32_t w, int32_t h, int16_t* count)
{
    *count = 0;
    GmHandle block = outNewPts(25);
    if (!block) return nullptr;
    int32_t l = r->left, t = r->top, rt = r->right, b = r->bottom;
    int32_t w4 = w / 4, w2 = w / 2, h4 = h / 4, h2 = h / 2;
    // Eight segments, corner and side in turn, counter-clockwise from the right edge. The sides'
    // controls lie on their ends, so flatten keeps them straight.
    const PagePoint pts[25] = {
        {rt, t + h2},     {rt, t + h4},     {rt - w4, t},     {rt - w2, t},     {rt - w2, t},
        {l + w2, t},      {l + w2, t},      {l + w4, t},      {l, t + h4},      {l, t + h2},
        {l, t + h2},      {l, b - h2},      {l, b - h2},      {l, b - h4},      {l + w4, b},
        {l + w2, b},      {l + w2, b},      {rt - w2, b},     {rt - w2, b},     {rt - w4, b},
        {rt, b - h4},     {rt, b - h2},     {rt, b - h2},     {rt, t + h2},     {rt, t + h2}};
    GmLock<PagePoint> p(block);
    std::copy(pts, pts + 25, p.get());
    *count = 25;
    return block;
}
