// Fitting cubic Bezier pieces to a digitised mouse path: least squares on
// chord-length parameters, split at the worst point until every piece lies
// within the tolerance (Schneider's method, without reparameterisation).
#include <cmath>
#include <cstring>
#include "foundation/geo.h"
#include "graphics/grbrush.h"

namespace {

struct V {
    double x, y;
};
V operator+(V a, V b) { return {a.x + b.x, a.y + b.y}; }
V operator-(V a, V b) { return {a.x - b.x, a.y - b.y}; }
V operator*(V a, double f) { return {a.x * f, a.y * f}; }
double dot(V a, V b) { return a.x * b.x + a.y * b.y; }
double len(V a) { return std::sqrt(dot(a, a)); }
// A zero vector is returned unchanged, so coinciding points do not cause a division by zero.
V unit(V a)
{
    double l = len(a);
    return l != 0 ? a * (1.0 / l) : a;
}
V scaled(V a, double l)
{
    double n = len(a);
    return n != 0 ? a * (l / n) : a;
}

// The four cubic Bernstein weights, which sum to 1 for a given u.
double b0(double u) { double t = 1 - u; return t * t * t; }
double b1(double u) { double t = 1 - u; return 3 * u * t * t; }
double b2(double u) { double t = 1 - u; return 3 * u * u * t; }
double b3(double u) { return u * u * u; }

V bezierAt(const V c[4], double u)
{
    // De Casteljau's scheme: neighbouring points are blended three times in a local copy until one
    // point is left.
    V p[4] = {c[0], c[1], c[2], c[3]};
    for (int i = 1; i <= 3; ++i)
        for (int j = 0; j <= 3 - i; ++j) p[j] = p[j] * (1 - u) + p[j + 1] * u;
    return p[0];
}

struct Fit {
    const V* d;
    double tol;
    PagePoint* out;
    int32_t count;
    // Scratch parameters shared by the whole recursion. A call is finished with them before it
    // recurses, since the inner calls overwrite them from index 0.
    double* u;

    void emit(const V c[4])
    {
        // Neighbouring pieces share an end point, so a new piece overwrites the last point
        // written: the count goes 4, 7, 10.
        if (count > 0) --count;
        for (int k = 0; k < 4; ++k) {
            out[count].x = geoRound(c[k].x);
            out[count].y = geoRound(c[k].y);
            ++count;
        }
    }

    // Fits the points first to last with one piece or splits them. Both tangents point into the
    // piece, t2 running backwards from the last point.
    void cubic(int32_t first, int32_t last, V t1, V t2)
    {
        if (last == first + 1) {
            double dist = len(d[last] - d[first]) / 3.0;
            V c[4] = {d[first], d[first] + scaled(t1, dist), d[last] + scaled(t2, dist), d[last]};
            emit(c);
            return;
        }
        int32_t n = last - first + 1;
        u[0] = 0;
        // The parameter is the share of the path length covered: points at distances 0, 3 and 10
        // get 0, 0.3 and 1.
        for (int32_t k = 1; k < n; ++k) u[k] = u[k - 1] + len(d[first + k] - d[first + k - 1]);
        double total = u[n - 1];
        if (total != 0)
            for (int32_t k = 1; k < n; ++k) u[k] /= total;

        double c00 = 0, c01 = 0, c11 = 0, x0 = 0, x1 = 0;
        for (int32_t k = 0; k < n; ++k) {
            V a1 = t1 * b1(u[k]), a2 = t2 * b2(u[k]);
            c00 += dot(a1, a1);
            c01 += dot(a1, a2);
            c11 += dot(a2, a2);
            // What is left of the data point after the contribution of the two fixed ends. The
            // handle lengths are solved from this remainder.
            V t = d[first + k] - (d[first] * (b0(u[k]) + b1(u[k])) + d[last] * (b2(u[k]) + b3(u[k])));
            x0 += dot(a1, t);
            x1 += dot(a2, t);
        }
        double det = c00 * c11 - c01 * c01;
        // A singular system, for example from a zero tangent, is solved without its mixed term in
        // the divisor.
        if (det == 0) {
            if (c11 == 0) c11 = 1;
            if (c00 == 0) c00 = 1;
            det = c00 * c11;
        }
        double al = (x0 * c11 - x1 * c01) / det, ar = (c00 * x1 - c01 * x0) / det;
        // A negative length would turn a handle backwards, so both fall back to a third of the
        // chord.
        if (al < 0 || ar < 0) al = ar = len(d[last] - d[first]) / 3.0;
        V c[4] = {d[first], d[first] + scaled(t1, al), d[last] + scaled(t2, ar), d[last]};

        double worst = 0;
        int32_t split = n / 2 + first;
        for (int32_t i = first + 1; i < last; ++i) {
            V diff = bezierAt(c, u[i - first]) - d[i];
            double e = dot(diff, diff);
            // Errors are squared distances, so tol is a squared tolerance. The split lies strictly
            // between first and last, which makes both halves shorter and ends the recursion.
            if (e >= worst) {
                worst = e;
                split = i;
            }
        }
        if (worst < tol) {
            emit(c);
            return;
        }
        // Points back toward the start, as the left piece needs at its end. The right piece gets
        // it negated.
        V centre = unit(((d[split - 1] - d[split]) + (d[split] - d[split + 1])) * 0.5);
        cubic(first, split, t1, centre);
        cubic(split, last, centre * -1.0, t2);
    }
};

}  // namespace

GmHandle blnFitCurve(const PagePoint* pts, int32_t n, int32_t* outCount, double tolerance)
{
    if (outCount) *outCount = 0;
    // The upper limit keeps both byte sizes below within an int32.
    if (!pts || n < 2 || n > 0x2000000) return nullptr;
    GmHandle out = gmReAlloc(nullptr, (3 * n + 1) * 8);
    GmHandle work = gmReAlloc(nullptr, n * 16 + n * 8);
    if (!out || !work) {
        gmFree(out);
        gmFree(work);
        return nullptr;
    }
    {
        GmLock<unsigned char> w(work);
        GmLock<PagePoint> o(out);
        V* d = reinterpret_cast<V*>(w.get());
        // The work block holds n points of 16 bytes, followed by n parameters of 8.
        double* u = reinterpret_cast<double*>(w.get() + n * 16);
        for (int32_t i = 0; i < n; ++i) d[i] = {double(pts[i].x), double(pts[i].y)};
        Fit f = {d, tolerance, o.get(), 0, u};
        V t1 = unit(d[1] - d[0]), t2 = unit(d[n - 2] - d[n - 1]);
        f.cubic(0, n - 1, t1, t2);
        if (outCount) *outCount = f.count;
    }
    gmFree(work);
    return out;
}
