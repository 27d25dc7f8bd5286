// The handles of a corner edit and their drag rule.
#include <algorithm>
#include <cmath>
#include "editing/rrmode.h"
#include "editing/shphandle.h"

namespace {
// The foot of p on the side from the corner towards far, kept between the
// corner and the side's midpoint.
PagePoint footOnSide(PagePoint corner, PagePoint sideEnd, PagePoint p)
{
    // Widened to double before the subtraction, so far-apart page coordinates cannot overflow
    // int32_t.
    const double dx = static_cast<double>(sideEnd.x) - corner.x, dy = static_cast<double>(sideEnd.y) - corner.y;
    const double len2 = dx * dx + dy * dy;
    // A side of no length has no direction and would divide by zero below; the handle then stays
    // on the corner.
    if (len2 <= 0) return corner;
    double t = ((p.x - corner.x) * dx + (p.y - corner.y) * dy) / len2;
    // t is the fraction of the side that p's foot lies along. With a side 200 long and a pointer
    // 150 along it, t is 0.75 and is cut to 0.5, so the handle stops 100 from the corner.
    t = std::max(0.0, std::min(0.5, t));
    return PagePoint{geoRound(corner.x + t * dx), geoRound(corner.y + t * dy)};
}

double dist(PagePoint a, PagePoint b)
{
    return std::hypot(static_cast<double>(a.x) - b.x, static_cast<double>(a.y) - b.y);
}
}  // namespace

RrHandles rrHandlesFor(int32_t w, int32_t h, int32_t rx, int32_t ry, int16_t rotation)
{
    RrHandles hs;
    hs.c = PagePoint{w - w / 2, -h / 2};
    hs.h0 = PagePoint{w / 2 - rx / 2, -h / 2};
    hs.h1 = PagePoint{w / 2, -h / 2 + ry / 2};
    hs.far0 = PagePoint{-w / 2, -h / 2};
    hs.far1 = PagePoint{w - w / 2, h - h / 2};
    if (rotation != 0) {
        // The far ends turn along with the handles, because rrMoveHandle projects onto the turned
        // side from c to far0 or far1.
        for (PagePoint* p : {&hs.c, &hs.h0, &hs.h1, &hs.far0, &hs.far1}) *p = shpTurn(*p, rotation);
    }
    return hs;
}

void rrMoveHandle(RrHandles* hs, int which, PagePoint p, int32_t w, int32_t h, int16_t rotation)
{
    if (!hs) return;
    if (rotation == 0) {
        if (which == 0) hs->h0.x = std::max(0, std::min(p.x, w / 2));
        else hs->h1.y = std::max(-h / 2, std::min(p.y, 0));
        return;
    }
    if (which == 0) hs->h0 = footOnSide(hs->c, hs->far0, p);
    else hs->h1 = footOnSide(hs->c, hs->far1, p);
}

void rrCornerOf(const RrHandles& hs, int16_t rotation, int32_t* cornerWidth, int32_t* cornerHeight)
{
    int32_t cw, ch;
    if (rotation == 0) {
        // A handle stands half the corner size away from C, hence the doubling: for w 100 and rx
        // 20, c.x is 50 and h0.x is 40, which gives 20 again.
        cw = 2 * (hs.c.x - hs.h0.x);
        ch = 2 * (hs.h1.y - hs.c.y);
    } else {
        // On a turned shape the offset has both an x and a y part, so the distance between the
        // points is measured instead.
        cw = shpNearest(2 * dist(hs.h0, hs.c));
        ch = shpNearest(2 * dist(hs.h1, hs.c));
    }
    if (cornerWidth) *cornerWidth = cw;
    if (cornerHeight) *cornerHeight = ch;
}
