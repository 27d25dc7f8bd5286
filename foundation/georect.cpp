// Rectangle arithmetic on page coordinates.
#include "foundation/geo.h"
#include <windows.h>
#include <algorithm>
#include <cmath>

// Measures, moves, combines, hit-tests and fits upright rectangles held as four int32 edges. There
// is no shared state: each function reads its arguments and answers through a pointer or the
// return value. Resizing by a factor keeps the centre, and placing against a frame is a separate
// step, so rcFitInto scales first and aligns afterwards. Rotation goes by way of the four corners
// and comes back as their bounding box. Most tests expect left <= right and top <= bottom;
// rcFromTwoPts and rcBoundPts produce that order from points given in any order.
void rcSet(PageRect* r, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    r->left = left;
    r->top = top;
    r->right = right;
    r->bottom = bottom;
}

int rcCopy(const PageRect* src, PageRect* dst)
{
    *dst = *src;
    return 1;
}

void rcAssign(const PageRect* src, PageRect* dst) { *dst = *src; }

bool rcEqual(const PageRect* a, const PageRect* b)
{
    return a->left == b->left && a->top == b->top && a->right == b->right &&
           a->bottom == b->bottom;
}

// Plain edge differences: crossed edges give a negative width or height.
void rcSize(const PageRect* r, int32_t* width, int32_t* height)
{
    *width = r->right - r->left;
    *height = r->bottom - r->top;
}

// Tests for equal edges only, so a rectangle whose edges have crossed does not count as empty.
bool rcIsEmpty(const PageRect* r) { return r->left == r->right || r->top == r->bottom; }

// An arithmetic shift, so the halved sum rounds towards minus infinity.
void rcCenter(const PageRect* r, PagePoint* out)
{
    out->x = (r->left + r->right) >> 1;
    out->y = (r->top + r->bottom) >> 1;
}

// Shifts by the distance between the centres, so the size is kept. An odd size still lands
// exactly: 0..5 has centre 2, and centring it on 10 gives 8..13, whose centre is again 10.
void rcCenterOn(PageRect* r, PagePoint p)
{
    PagePoint c;
    rcCenter(r, &c);
    rcOffset(r, p.x - c.x, p.y - c.y);
}

void rcCenterOnRect(PageRect* r, const PageRect* ref)
{
    PagePoint c;
    rcCenter(ref, &c);
    rcCenterOn(r, c);
}

void rcAroundPoint(PageRect* out, PagePoint p, int32_t halfWidth, int32_t halfHeight)
{
    rcSet(out, p.x - halfWidth, p.y - halfHeight, p.x + halfWidth, p.y + halfHeight);
}

void rcOffset(PageRect* r, int32_t dx, int32_t dy)
{
    r->left += dx;
    r->right += dx;
    r->top += dy;
    r->bottom += dy;
}

// Negative amounts shrink, and nothing stops the edges from crossing: 0..10 with dx -6 becomes
// 6..4.
void rcInflate(PageRect* r, int32_t dx, int32_t dy)
{
    r->left -= dx;
    r->top -= dy;
    r->right += dx;
    r->bottom += dy;
}

// Here m holds four separate distances, one per side, not a position. A nonzero grow pushes the
// edges outwards, zero pulls them inwards.
void rcApplyMargins(PageRect* r, const PageRect* m, int grow)
{
    int sign = grow ? 1 : -1;
    r->left -= sign * m->left;
    r->top -= sign * m->top;
    r->right += sign * m->right;
    r->bottom += sign * m->bottom;
}

int rcUnion(PageRect* out, const PageRect* a, const PageRect* b)
{
    // Built in a local so that out may be a or b. Empty inputs are not skipped: a rectangle of all
    // zeros stretches the union to the origin.
    PageRect u;
    u.left = std::min(a->left, b->left);
    u.top = std::min(a->top, b->top);
    u.right = std::max(a->right, b->right);
    u.bottom = std::max(a->bottom, b->bottom);
    *out = u;
    return 1;
}

bool rcIntersect(PageRect* out, const PageRect* a, const PageRect* b)
{
    RECT ra = {a->left, a->top, a->right, a->bottom};
    RECT rb = {b->left, b->top, b->right, b->bottom};
    RECT ro;
    BOOL ok = IntersectRect(&ro, &ra, &rb);
    // Without a common area the result is all zeros, and rectangles that merely share an edge
    // count as having none.
    if (!ok) ro = RECT{0, 0, 0, 0};
    rcSet(out, ro.left, ro.top, ro.right, ro.bottom);
    return ok != 0;
}

bool rcOverlaps(const PageRect* a, const PageRect* b)
{
    PageRect scratch;
    return rcIntersect(&scratch, a, b);
}

// All four edges belong to the rectangle, unlike in rcOverlaps, where touching is not enough.
bool rcContainsPt(const PageRect* r, PagePoint p)
{
    return r->left <= p.x && p.x <= r->right && r->top <= p.y && p.y <= r->bottom;
}

bool rcInside(const PageRect* a, const PageRect* b)
{
    auto within = [](int32_t v, int32_t lo, int32_t hi) { return lo <= v && v <= hi; };
    return within(a->left, b->left, b->right) && within(a->right, b->left, b->right) &&
           within(a->top, b->top, b->bottom) && within(a->bottom, b->top, b->bottom);
}

// Answers 1 left, 2 top, 3 right, 4 bottom, 0 for none. Each band reaches t to both sides of its
// edge but not past the edge's ends. Near a corner the order of the tests decides: with 0,0,100,50
// and t 3, the point (1, 2) lies in the top and left bands and answers 2.
int16_t rcHitEdge(const PageRect* r, PagePoint p, int16_t t)
{
    PageRect band;
    rcSet(&band, r->left, r->top - t, r->right, r->top + t);
    if (rcContainsPt(&band, p)) return 2;
    rcSet(&band, r->left, r->bottom - t, r->right, r->bottom + t);
    if (rcContainsPt(&band, p)) return 4;
    rcSet(&band, r->left - t, r->top, r->left + t, r->bottom);
    if (rcContainsPt(&band, p)) return 1;
    rcSet(&band, r->right - t, r->top, r->right + t, r->bottom);
    if (rcContainsPt(&band, p)) return 3;
    return 0;
}

namespace {
// Unsigned 128-bit value as two halves, enough to compare squares of
// 62-bit products exactly without a native 128-bit type.
struct U128 {
    uint64_t hi, lo;
};

// Long multiplication on 32-bit halves. The middle column adds three values below 2^32, so it
// cannot wrap, and its upper half is the carry into hi.
U128 mul64(uint64_t a, uint64_t b)
{
    uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32, b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
    uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    uint64_t mid = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
    U128 r;
    r.lo = (mid << 32) | (p00 & 0xFFFFFFFFu);
    r.hi = p11 + (p01 >> 32) + (p10 >> 32) + (mid >> 32);
    return r;
}

U128 add128(U128 a, U128 b)
{
    U128 r;
    r.lo = a.lo + b.lo;
    // An unsigned sum that wrapped is smaller than either operand, which reveals the carry.
    r.hi = a.hi + b.hi + (r.lo < a.lo ? 1 : 0);
    return r;
}

bool less128(U128 a, U128 b) { return a.hi < b.hi || (a.hi == b.hi && a.lo < b.lo); }

// The magnitude is at most 2^62, so the negation cannot overflow, and the sum of two squares stays
// within 2^125.
uint64_t absProduct(int32_t a, int32_t b)
{
    int64_t p = static_cast<int64_t>(a) * b;
    return static_cast<uint64_t>(p < 0 ? -p : p);
}
}  // namespace

// x^2 a^2 + y^2 b^2 < a^2 b^2 computed exactly for every int32 input: the
// products overflow 32 and even 64 bits for large pages.
bool rcEllipseContains(const PageRect* r, PagePoint p)
{
    // Here a is half the height and b half the width. The position of r is not used, so p must be
    // relative to the ellipse's centre. For a size of 20 by 10, (6, 3) gives 900 + 900 < 2500 and
    // is inside; (10, 0) gives 2500 and is outside, as the outline is excluded.
    int32_t a = (r->bottom - r->top) / 2;
    int32_t b = (r->right - r->left) / 2;
    uint64_t xa = absProduct(p.x, a), yb = absProduct(p.y, b), ab = absProduct(a, b);
    return less128(add128(mul64(xa, xa), mul64(yb, yb)), mul64(ab, ab));
}

// Answers false when the points share an x or a y, but out is filled in either case.
bool rcFromTwoPts(PagePoint p, PagePoint q, PageRect* out)
{
    rcSet(out, std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y));
    return p.x != q.x && p.y != q.y;
}

void rcBoundPts(const PagePoint* pts, int16_t count, PageRect* out)
{
    if (count < 1) {
        rcSet(out, 0, 0, 0, 0);
        return;
    }
    // Starting from the first point, not from zero, keeps the origin out of the bounds. A single
    // point gives a rectangle without extent.
    rcSet(out, pts[0].x, pts[0].y, pts[0].x, pts[0].y);
    for (int i = 1; i < count; ++i) {
        out->left = std::min(out->left, pts[i].x);
        out->top = std::min(out->top, pts[i].y);
        out->right = std::max(out->right, pts[i].x);
        out->bottom = std::max(out->bottom, pts[i].y);
    }
}

// Goes round the outline, so neighbours in the array share a side.
void rcToCorners(const PageRect* r, PagePoint out[4])
{
    out[0] = {r->left, r->top};
    out[1] = {r->right, r->top};
    out[2] = {r->right, r->bottom};
    out[3] = {r->left, r->bottom};
}

void rcTopLeftEdgePts(const PageRect* r, PagePoint out[3])
{
    out[0] = {r->left, r->bottom};
    out[1] = {r->left, r->top};
    out[2] = {r->right, r->top};
}

void rcBottomRightEdgePts(const PageRect* r, PagePoint out[3])
{
    out[0] = {r->right, r->top};
    out[1] = {r->right, r->bottom};
    out[2] = {r->left, r->bottom};
}

// The result is the upright box around the moved corners; the angle is not kept, so a second call
// turns that box and not the original shape.
void rcRotateBound(PageRect* r, double angle)
{
    PagePoint c[4];
    rcToCorners(r, c);
    geoRotatePts(c, 4, angle);
    rcBoundPts(c, 4, r);
}

void rcRotateBoundAbout(PageRect* r, PagePoint centre, double angle)
{
    PagePoint c[4];
    rcToCorners(r, c);
    geoRotatePtsAbout(c, 4, centre, angle);
    rcBoundPts(c, 4, r);
}

void rcScaleAboutCentre(PageRect* r, double sx, double sy)
{
    int32_t w = geoRound((r->right - r->left) * sx);
    int32_t h = geoRound((r->bottom - r->top) * sy);
    PagePoint c;
    rcCenter(r, &c);
    // Both halves are truncated, so an odd size loses one unit: 0..10 scaled by 0.5 gives w = 5
    // around centre 5, hence 3..7.
    rcSet(r, c.x - w / 2, c.y - h / 2, c.x + w / 2, c.y + h / 2);
}

// Takes the smaller of the two ratios so that both sides fit: 200 by 100 in a 100 by 100 frame
// scales by 0.5 to 100 by 50. It enlarges as well as shrinks, and r keeps its own centre. Without
// extent in either direction r is left alone, which avoids a division by zero.
void rcScaleToFit(PageRect* r, const PageRect* frame)
{
    double w = r->right - r->left, h = r->bottom - r->top;
    if (w == 0 || h == 0) return;
    double s = std::min((frame->right - frame->left) / w, (frame->bottom - frame->top) / h);
    rcScaleAboutCentre(r, s, s);
}

void rcAlignTo(PageRect* r, const PageRect* ref, int16_t flags)
{
    // The size is taken before any edge moves, since the right and bottom edges are rebuilt from
    // it.
    int32_t w = r->right - r->left, h = r->bottom - r->top;
    // Horizontal choice: 1 centres, 2 aligns right, any other combination aligns left. Centring a
    // width of 30 in 0..100 gives 35..65.
    switch (flags & 0x103) {
    case 1: r->left = (ref->left + ref->right - w) / 2; break;
    case 2: r->left = ref->right - w; break;
    default: r->left = ref->left; break;
    }
    r->right = r->left + w;
    // Vertical choice: 8 centres, 16 aligns to the bottom, anything else to the top.
    switch (flags & 0x1C) {
    case 8: r->top = (ref->top + ref->bottom - h) / 2; break;
    case 16: r->top = ref->bottom - h; break;
    default: r->top = ref->top; break;
    }
    r->bottom = r->top + h;
}

void rcAlignWithin(PageRect* r, const PageRect* ref, int16_t flags) { rcAlignTo(r, ref, flags); }

void rcFitInto(PageRect* r, const PageRect* frame, uint16_t fit, int16_t align)
{
    // Bit 4 wins over the other bits and ignores align, as r then fills the frame.
    if (fit & 4) {
        *r = *frame;
        return;
    }
    PageRect t = *r;
    bool larger = (r->right - r->left) > (frame->right - frame->left) ||
                  (r->bottom - r->top) > (frame->bottom - frame->top);
    // Bit 8, or no bits at all, only shrinks: it acts when either side exceeds the frame. Bit 2
    // below scales in both directions. With neither, the size stays and only the alignment
    // applies.
    if (((fit & 8) || fit == 0) && larger) rcScaleToFit(&t, frame);
    if (fit & 2) rcScaleToFit(&t, frame);
    *r = t;
    rcAlignTo(r, frame, align);
}

void rcMapBetween(const PageRect* oldFrame, const PageRect* newFrame, const PageRect* inner,
                  PageRect* out)
{
    int32_t w0 = oldFrame->right - oldFrame->left, h0 = oldFrame->bottom - oldFrame->top;
    int32_t w1 = newFrame->right - newFrame->left, h1 = newFrame->bottom - newFrame->top;
    PagePoint c0, c1, c2;
    rcCenter(oldFrame, &c0);
    rcCenter(newFrame, &c1);
    rcCenter(inner, &c2);
    PagePoint d = {c1.x - c0.x, c1.y - c0.y};
    // 64-bit products: the same truncated quotients, without wrapping on
    // large frames.
    auto scale = [](int32_t v, int32_t num, int32_t den) {
        return static_cast<int32_t>(static_cast<int64_t>(v) * num / den);
    };
    // Worked on in a copy, so out may be the same rectangle as inner.
    PageRect o = *inner;
    // An old frame without width leaves the horizontal values unscaled instead of dividing by
    // zero; the height is treated likewise.
    if (w0 != 0) {
        o.left = scale(o.left, w1, w0);
        o.right = scale(o.right, w1, w0);
        d.x = scale(d.x, w1, w0);
    }
    if (h0 != 0) {
        o.top = scale(o.top, h1, h0);
        o.bottom = scale(o.bottom, h1, h0);
        d.y = scale(d.y, h1, h0);
    }
    rcCenterOn(&o, PagePoint{c2.x + d.x, c2.y + d.y});
    *out = o;
}

// Swaps the axes, position included: 10,20,110,70 becomes 20,10,70,110.
void rcTranspose(PageRect* r)
{
    PageRect t = {r->top, r->left, r->bottom, r->right};
    *r = t;
}

// Answers 0 when the sides are not parallel to the axes, 1 for equal sides, 2 for other
// rectangles. The points must follow the outline, but the first side may run either way. Four
// identical points answer 1.
int rcQuadKind(const PagePoint p[4])
{
    bool horizontalFirst = p[0].y == p[1].y && p[1].x == p[2].x && p[2].y == p[3].y &&
                           p[3].x == p[0].x;
    bool verticalFirst = p[0].x == p[1].x && p[1].y == p[2].y && p[2].x == p[3].x &&
                         p[3].y == p[0].y;
    if (!horizontalFirst && !verticalFirst) return 0;
    return ptDistance(p[0], p[1]) == ptDistance(p[1], p[2]) ? 1 : 2;
}

// The point of a rectangle farthest from p is always a corner, so this is also the radius of the
// smallest circle about p that covers r.
double rcFarthestCorner(const PageRect* r, PagePoint p)
{
    PagePoint c[4];
    rcToCorners(r, c);
    double best = 0;
    for (const PagePoint& q : c) best = std::max(best, ptDistance(p, q));
    return best;
}
