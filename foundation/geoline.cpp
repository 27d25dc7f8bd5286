// Tests on lines, flag words and the line-style code of object styles.
#include "foundation/geo.h"
#include <algorithm>
#include <cstdlib>

// Differences and products in 64 bits: far-apart page points overflow
// int32, and the sign of the cross product must still be right.
int geoCcw(PagePoint p0, PagePoint p1, PagePoint p2)
{
    int64_t d1x = static_cast<int64_t>(p1.x) - p0.x, d1y = static_cast<int64_t>(p1.y) - p0.y;
    int64_t d2x = static_cast<int64_t>(p2.x) - p0.x, d2y = static_cast<int64_t>(p2.y) - p0.y;
    int64_t a = d1x * d2y, b = d1y * d2x;
    if (a > b) return 1;
    if (a < b) return -1;
    if (d1x * d2x < 0 || d1y * d2y < 0) return -1;
    uint64_t len1 = static_cast<uint64_t>(d1x * d1x) + static_cast<uint64_t>(d1y * d1y);
    uint64_t len2 = static_cast<uint64_t>(d2x * d2x) + static_cast<uint64_t>(d2y * d2y);
    if (len1 < len2) return 1;
    return 0;
}

bool geoSegmentsCross(PagePoint p0, PagePoint p1, PagePoint q0, PagePoint q1)
{
    return geoCcw(p0, p1, q0) * geoCcw(p0, p1, q1) <= 0 &&
           geoCcw(q0, q1, p0) * geoCcw(q0, q1, p1) <= 0;
}

int geoPntOnLine(int32_t px, int32_t py, int32_t qx, int32_t qy, int32_t tx, int32_t ty)
{
    int64_t cross = (static_cast<int64_t>(qy) - py) * (static_cast<int64_t>(tx) - px) -
                    (static_cast<int64_t>(ty) - py) * (static_cast<int64_t>(qx) - px);
    int64_t bound = std::max(std::llabs(static_cast<int64_t>(qx) - px),
                             std::llabs(static_cast<int64_t>(qy) - py));
    if (std::llabs(cross) >= bound) return 0;
    if ((qx < px && px < tx) || (qy < py && py < ty)) return 1;
    if ((tx < px && px < qx) || (ty < py && py < qy)) return 1;
    if ((px < qx && qx < tx) || (py < qy && qy < ty)) return 3;
    if ((tx < qx && qx < px) || (ty < qy && qy < py)) return 3;
    return 2;
}

int geoPntOnLineTol(int32_t px, int32_t py, int32_t qx, int32_t qy, int32_t tx, int32_t ty,
                    int32_t tolerance)
{
    // A tolerance below one page unit would divide by zero or flip the
    // scale; one unit is the finest band the test can give.
    double f = 0.5 / std::max<int32_t>(tolerance, 1);
    return geoPntOnLine(geoRound(px * f), geoRound(py * f), geoRound(qx * f), geoRound(qy * f),
                        geoRound(tx * f), geoRound(ty * f));
}

int16_t geoSetFlag16(int16_t word, int16_t bits, int set)
{
    return static_cast<int16_t>(set ? (word | bits) : (word & ~bits));
}

int32_t geoSetFlag(int32_t word, int32_t bits, int set) { return set ? (word | bits) : (word & ~bits); }

void geoToggleFlag16(int16_t* word, int16_t bits) { *word = static_cast<int16_t>(*word ^ bits); }

namespace {
struct LineStylePen {
    int32_t width;
    int16_t style;
};
// Widths in page units (20 to the point); styles are the platform's PS_*.
const LineStylePen kLineStyles[16] = {
    {10, 0}, {30, 0}, {40, 0}, {10, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 5},
    {1, 5},  {1, 5},  {1, 5},  {1, 5},  {1, 5}, {1, 5}, {1, 5}, {1, 5},
};
}  // namespace

void geoLineStyleToPen(int32_t style, int32_t* width, int16_t* penStyle)
{
    const LineStylePen& p = kLineStyles[(style >> 8) & 0xF];
    *width = p.width;
    *penStyle = p.style;
}

int16_t geoLineStyleToPenStyle(int32_t style) { return kLineStyles[(style >> 8) & 0xF].style; }

int geoStubPoint(const PagePoint a[2], const PagePoint b[2], PagePoint* out) { return 1; }
