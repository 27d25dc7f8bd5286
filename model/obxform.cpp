// Rotation, scaling and mirroring of object trees; angles; fitting.
#include "model/obxform.h"
#include "model/obdisp.h"
#include "model/obgeo.h"
#include "model/obkind.h"
#include "model/objtree.h"
#include "foundation/map.h"
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {
bool rightFixed(GmHandle h)
{
    auto fixed = obKindSlot(obGetType(h), &ObKindOps::rightFixed);
    return fixed && fixed(h);
}

// A sibling chain longer than this is taken as damaged (a cycle) and cut.
const size_t kMaxChain = 65536;

// Visits a tree in the order of the recursive definition "first child's
// tree, next sibling's tree, [attached object's tree,] then the object",
// walking sibling chains iteratively: the children's trees of the whole
// chain first, then from the last sibling back to the first its attached
// tree and the object itself.
template <class Op>
void walkTree(GmHandle h, bool withAttached, Op& op, int depth)
{
    // Only nesting counts towards the depth cap; siblings are looped over, so a long group costs
    // no stack.
    if (!h || depth >= kObMaxTreeDepth) return;
    // The chain starts at h itself, so a root that has following siblings takes them and their
    // trees along.
    std::vector<GmHandle> chain;
    for (GmHandle s = h; s && chain.size() < kMaxChain; s = obGetNextSibling(s)) chain.push_back(s);
    for (GmHandle s : chain) walkTree(obGetFirstChild(s), withAttached, op, depth + 1);
    for (size_t i = chain.size(); i-- > 0;) {
        if (withAttached) walkTree(obGetAttached(chain[i]), withAttached, op, depth + 1);
        op(chain[i]);
    }
}

// Saturates, so an oversized extent ends at the int32 limit instead of wrapping to the other sign.
int32_t clamp32(int64_t v)
{
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(v);
}

// The sum is taken in 64 bits because two large coordinates can exceed int32; the division
// truncates towards zero, so -3 and 0 give -1.
int32_t midpointOf(int32_t a, int32_t b) { return static_cast<int32_t>((static_cast<int64_t>(a) + b) / 2); }
}  // namespace

void obTurnPoints(PagePoint* pts, int16_t count, PagePoint pivot, int16_t angle)
{
    if (!pts || count <= 0 || angle == 0) return;
    geoRotatePtsAbout(pts, count, pivot, -(angle * 0.1 * kGeoPi / 180.0));
}

void obRotateTree(GmHandle h, PagePoint pivot, int16_t angle)
{
    if (!h || angle == 0) return;
    // Every object turns about the same pivot, which keeps the members of a group in their
    // arrangement.
    auto op = [&](GmHandle s) { obRotateByType(s, pivot, angle); };
    walkTree(h, false, op, 0);
}

void obScaleTree(GmHandle h, double xf, double yf, int32_t ox, int32_t oy, int32_t nx, int32_t ny)
{
    if (!h) return;
    // A factor that is not a number would turn every coordinate into the
    // saturated extreme; such a request is ignored like a no-op.
    if (!std::isfinite(xf) || !std::isfinite(yf)) return;
    // A single zero factor passes this test and goes on to the objects.
    if (xf == 0 && yf == 0) return;
    // With both factors 1.0 the walk still runs when the origin moves; obFitToRect relies on this
    // to move an object whose size already fits.
    if (xf == 1.0 && yf == 1.0 && ox == nx && oy == ny) return;
    auto op = [&](GmHandle s) { obScaleByType(s, xf, yf, ox, oy, nx, ny); };
    walkTree(h, true, op, 0);
}

void obScaleAbout(GmHandle h, double factor)
{
    PagePoint c = {0, 0};
    if (!h) return;
    // The centre serves as old and new origin alike, so the object grows or shrinks in place.
    obGetCenter(h, &c);
    obScaleTree(h, factor, factor, c.x, c.y, c.x, c.y);
}

void obFlipHTree(GmHandle h, int32_t x)
{
    // No check for a missing object is needed here, since walkTree returns at once for none.
    auto op = [&](GmHandle s) { obFlipHByType(s, x); };
    walkTree(h, true, op, 0);
}

void obFlipVTree(GmHandle h, int32_t y)
{
    auto op = [&](GmHandle s) { obFlipVByType(s, y); };
    walkTree(h, true, op, 0);
}

int obFitToRect(GmHandle h, const PageRect* rect)
{
    if (!h || !rect) return 0;
    PagePoint corners[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
    PageRect q;
    rcBoundPts(corners, 2, &q);
    int32_t nx = midpointOf(q.left, q.right), ny = midpointOf(q.top, q.bottom);
    PageRect s;
    // The rectangle before scaling is kept to tell later which edges were meant to stay where they
    // were.
    obGetRect(h, &s);
    int32_t w = obGetWidth(h), ht = obGetHeight(h);
    PagePoint c = {0, 0};
    obGetCenter(h, &c);
    // A width of 200 fitted to left 100 and right 500 gives 400 / 200 = 2.0 with the new centre at
    // 300. An object without width keeps the factor 1.0, which avoids a division by zero.
    double xf = w ? (static_cast<double>(rect->right) - rect->left) / w : 1.0;
    double yf = ht ? (static_cast<double>(rect->bottom) - rect->top) / ht : 1.0;
    obScaleTree(h, xf, yf, c.x, c.y, nx, ny);

    // Rounding may have moved the edges: put one of them back exactly.
    PageRect r;
    obGetRect(h, &r);
    // An edge that was already on the target before scaling is the anchor: with s.left and q.left
    // both 100 and r.left now 101, the object shifts by -1. Only the first match is corrected, and
    // right-fixed text tries its right edge first. Without a match the rounded result stands.
    if (obGetType(h) == kObtText && rightFixed(h) && s.right == q.right)
        obOffset(h, s.right - r.right, 0);
    else if (s.left == q.left)
        obOffset(h, s.left - r.left, 0);
    else if (s.right == q.right)
        obOffset(h, s.right - r.right, 0);
    else if (s.top == q.top)
        obOffset(h, 0, s.top - r.top);
    else if (s.bottom == q.bottom)
        obOffset(h, 0, s.bottom - r.bottom);
    return 1;
}

void obFitInto(GmHandle h, const PageRect* rect, uint16_t fit, int16_t align)
{
    if (!h || !rect) return;
    PageRect r;
    obGetRect(h, &r);
    // The object's own rectangle goes in and is adjusted in place, then serves as the target.
    rcFitInto(&r, rect, fit, align);
    obFitToRect(h, &r);
}

void obFitProportional(GmHandle h, const PageRect* rect)
{
    if (!h || !rect) return;
    int32_t w = obGetWidth(h), ht = obGetHeight(h);
    double sx = w ? (static_cast<double>(rect->right) - rect->left) / w : 1.0;
    double sy = ht ? (static_cast<double>(rect->bottom) - rect->top) / ht : 1.0;
    // The smaller factor lets both extents fit: 200 by 100 into 400 by 400 gives 2 and 4, so the
    // result is 400 by 200.
    double s = sx < sy ? sx : sy;
    // A rectangle without width or height would collapse the object, so it is left alone.
    if (s == 0 || !std::isfinite(s)) return;
    int32_t nw = clamp32(static_cast<int64_t>(s * w)), nh = clamp32(static_cast<int64_t>(s * ht));
    int32_t cx = midpointOf(rect->left, rect->right), cy = midpointOf(rect->top, rect->bottom);
    // Right and bottom are built from left and top plus the full size, so odd sizes survive: nw 5
    // about cx 10 gives 8 to 13.
    PageRect target = {cx - nw / 2, cy - nh / 2, cx - nw / 2 + nw, cy - nh / 2 + nh};
    obFitToRect(h, &target);
}

GmHandle obResizePercent(GmHandle h, int16_t percent)
{
    if (!h || percent == 0) return h;
    // The sign is dropped, so -50 resizes like 50.
    int32_t p = std::abs(static_cast<int32_t>(percent));
    int32_t w = obGetWidth(h), ht = obGetHeight(h);
    int32_t nw = clamp32(static_cast<int64_t>(p) * w / 100);
    int32_t nh = clamp32(static_cast<int64_t>(p) * ht / 100);
    int32_t pixel = dcPixelSize();
    // An extent of at least one pixel never shrinks below one; an extent that was smaller already
    // is not raised.
    if (w >= pixel && nw < pixel) nw = pixel;
    if (ht >= pixel && nh < pixel) nh = pixel;
    PagePoint c = {0, 0};
    obGetCenter(h, &c);
    PageRect target = {c.x - nw / 2, c.y - nh / 2, c.x + nw / 2, c.y + nh / 2};
    obFitToRect(h, &target);
    return h;
}

int16_t obNormAngle(int32_t angle)
{
    // The remainder keeps the sign of the angle, so -900 stays -900 here and becomes 2700 below.
    int32_t a = angle % 3600;
    if (a < 0) a += 3600;
    return static_cast<int16_t>(a);
}

int16_t obFoldSymAngle(int16_t angle) { return angle == 1800 || angle == 3600 ? 0 : angle; }

int16_t obMirrorAngleH(int16_t angle)
{
    // For stored angles the result stays within 0 to 3599: 0 gives 1800, while 2700 gives -900
    // first and then 5400 - 2700 = 2700.
    int32_t a = 1800 - angle;
    if (a < 0) a = 5400 - angle;
    return static_cast<int16_t>(a);
}

int16_t obMirrorAngleV(int16_t angle)
{
    // Without this exit 0 would become 3600, outside the stored range; 900 becomes 2700.
    if (angle == 0) return 0;
    int32_t a = 3600 - angle;
    if (a < 0) a += 3600;
    return static_cast<int16_t>(a);
}

void obSwapSizeLocked(ObjRec* r)
{
    if (!r) return;
    // Extents and scales change places together, so each scale stays with the extent it belongs
    // to.
    std::swap(r->width, r->height);
    std::swap(r->xScale, r->yScale);
}
