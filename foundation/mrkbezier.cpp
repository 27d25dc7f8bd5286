// Finding the point of a Bezier chain nearest a mouse position: each
// segment is walked in steps of about the tolerance along its control legs.
#include "foundation/mrk.h"
#include <cstdlib>

bool geoHitBezierSeg(PagePoint* p, int32_t a, PagePoint p0, PagePoint p1, PagePoint p2,
                     PagePoint p3)
{
    if (!p || a <= 1) return false;
    int64_t d = static_cast<int64_t>(geoHypot(p1.x - p0.x, p1.y - p0.y)) +
                geoHypot(p2.x - p1.x, p2.y - p1.y) + geoHypot(p3.x - p2.x, p3.y - p2.y);
    int64_t steps = d / a;
    // The step count is a 16-bit number: this also bounds the walk.
    if (steps > 32767) steps = 32767;
    int n = static_cast<int>(steps);
    if (n <= 0) return false;
    double u = 0.0;
    for (int k = 1; k <= n; ++k) {
        u += 1.0 / n;
        double v = 1.0 - u;
        double c0 = v * v * v, c1 = 3 * u * v * v, c2 = 3 * u * u * v, c3 = u * u * u;
        PagePoint b = {geoRound(c0 * p0.x + c1 * p1.x + c2 * p2.x + c3 * p3.x),
                       geoRound(c0 * p0.y + c1 * p1.y + c2 * p2.y + c3 * p3.y)};
        if (std::llabs(static_cast<int64_t>(b.x) - p->x) <= a &&
            std::llabs(static_cast<int64_t>(b.y) - p->y) <= a) {
            *p = b;
            return true;
        }
    }
    return false;
}

int16_t geoHitBezierChain(PagePoint* p, int32_t a, const PagePoint* chain, int16_t count)
{
    if (!p || !chain) return -1;
    for (int16_t i = 0; i + 3 < count; i += 3)
        if (geoHitBezierSeg(p, a, chain[i], chain[i + 1], chain[i + 2], chain[i + 3])) return i;
    return -1;
}
