// Point-list arithmetic of the node commands.
#include "editing/eppoints.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "editing/epnodes.h"
#include "graphics/grpline.h"

namespace {
// Does the point arithmetic of the node commands on plain arrays and boxes, without a window or an
// object record. Curve lists hold an anchor at each index divisible by 3 and two controls between
// neighbouring anchors. epFitPoints chains the thinning, decimating and duplicate-dropping steps
// before it fits a curve, while epStepBox works out a new box that epScaleInBox can carry points
// into. The two functions that answer a new handle leave it to the caller and change *count only
// on success.
const int32_t kFitLimit = 1000;

int64_t dist2(PagePoint a, PagePoint b)
{
    // Widened to 64 bits, as a difference above 46340 would already overflow a 32-bit square.
    const int64_t dx = int64_t(a.x) - b.x, dy = int64_t(a.y) - b.y;
    return dx * dx + dy * dy;
}

int32_t nearest(double v) { return static_cast<int32_t>(std::llround(v)); }
}  // namespace

GmHandle epStraightBezier(const PagePoint* pts, int16_t* count)
{
    if (!pts || !count || *count <= 0) return nullptr;
    const int32_t n = *count;
    // n points have n - 1 gaps of three entries each, plus the first point: 3 points become 7, a
    // single point stays 1.
    const int32_t m = 3 * n - 2;
    if (m > kEpMaxPoints) return nullptr;
    GmHandle h = gmReAlloc(nullptr, 8 * m);
    if (!h) return nullptr;
    {
        GmLock<PagePoint> out(h);
        PagePoint* o = out.get();
        for (int32_t i = 0; i < n; ++i) {
            o[3 * i] = pts[i];
            if (i + 1 == n) break;
            // The division cuts toward zero, so the last third takes up the remainder: from 0 to
            // 10 the controls lie at 3 and 6.
            const int32_t gx = static_cast<int32_t>((int64_t(pts[i + 1].x) - pts[i].x) / 3);
            const int32_t gy = static_cast<int32_t>((int64_t(pts[i + 1].y) - pts[i].y) / 3);
            o[3 * i + 1] = PagePoint{pts[i].x + gx, pts[i].y + gy};
            o[3 * i + 2] = PagePoint{pts[i].x + 2 * gx, pts[i].y + 2 * gy};
        }
    }
    *count = static_cast<int16_t>(m);
    return h;
}

int16_t epThinByAverage(PagePoint* pts, int16_t count, int32_t tol)
{
    if (!pts || count <= 2) return count < 0 ? 0 : count;
    const int64_t t2 = int64_t(tol) * tol;
    const PagePoint last = pts[count - 1];
    int out = 1, i = 1;
    // Writing never overtakes reading, and it reaches index i - 1 only when
    // nothing was merged before: the point before a run's start is still
    // the one read there.
    while (i < count - 1) {
        const PagePoint before = pts[i - 1];
        // A run always takes point i, then further points while they lie closer than tol to the
        // point before the run. With x 0, 1, 2, 10 and tol 5, points 1 and 2 merge into 3 / 2 = 1,
        // and the result is 0, 1, 10. A tol of 0 merges nothing.
        int j = i + 1;
        while (j < count && dist2(pts[j], before) < t2) ++j;
        if (j - i == 1) {
            pts[out++] = pts[i];
        } else {
            int64_t sx = 0, sy = 0;
            for (int k = i; k < j; ++k) sx += pts[k].x, sy += pts[k].y;
            pts[out++] = PagePoint{static_cast<int32_t>(sx / (j - i)), static_cast<int32_t>(sy / (j - i))};
        }
        i = j;
    }
    // The end point is kept exactly, even when it also went into the last average.
    pts[out++] = last;
    return static_cast<int16_t>(out);
}

int16_t epDecimate(PagePoint* pts, int16_t count, int16_t step, bool keepLast)
{
    if (!pts || count <= 0 || step <= 1) return count < 0 ? 0 : count;
    int out = 0;
    for (int i = 0; i < count; i += step) pts[out++] = pts[i];
    // Added only when the stride missed it: 6 points with step 2 keep 0, 2, 4 and then 5, while 5
    // points already end on 4.
    if (keepLast && (count - 1) % step != 0) pts[out++] = pts[count - 1];
    return static_cast<int16_t>(out);
}

GmHandle epFitPoints(const PagePoint* pts, int16_t* count, int32_t tol)
{
    if (!pts || !count || *count <= 0) return nullptr;
    // The steps below edit in place, so they work on a copy and the caller's points stay as they
    // are.
    std::vector<PagePoint> v(pts, pts + *count);
    // After thinning, the list is halved until it is within kFitLimit: 2500 points become 1251,
    // then 626.
    int16_t n = epThinByAverage(v.data(), *count, tol);
    if (n < 2) return nullptr;
    while (n > kFitLimit) n = epDecimate(v.data(), n, 2, true);
    // Averaging can produce equal neighbours, so duplicates go last and the count is tested again.
    n = epDropDuplicates(v.data(), n);
    if (n < 2) return nullptr;
    int32_t got = 0;
    GmHandle h = bzFitPoints(v.data(), n, &got, double(tol) * double(tol));
    if (!h) return nullptr;
    // One cubic segment needs 4 points. A result outside the limits is freed here, as the caller
    // gets no handle to it.
    if (got < 4 || got > kEpMaxPoints) {
        gmFree(h);
        return nullptr;
    }
    *count = static_cast<int16_t>(got);
    return h;
}

void epSmoothPoint(PagePoint c1, PagePoint* a, PagePoint c2)
{
    if (!a) return;
    if (c1.x == c2.x && c1.y == c2.y) {
        *a = c1;
        return;
    }
    // An anchor lying on one of its controls stays put; past this test both distances are above
    // zero.
    if ((a->x == c1.x && a->y == c1.y) || (a->x == c2.x && a->y == c2.y)) return;
    const double d1 = std::sqrt(double(dist2(c1, *a))), d2 = std::sqrt(double(dist2(c2, *a)));
    // The anchor moves onto the line between the controls, dividing it in the ratio of its old
    // distances. For c1 (0,0), c2 (40,0) and an anchor at (0,30), d1 is 30, d2 is 50, f is 0.375
    // and the result is (15,0).
    const double f = d1 / (d1 + d2);
    // c * d1 / (d1 + d2) along the way from c1 to c2 of length c.
    *a = PagePoint{nearest(c1.x + (double(c2.x) - c1.x) * f), nearest(c1.y + (double(c2.y) - c1.y) * f)};
}

int epDeleteCurveNodes(std::vector<PagePoint>& pts, const std::vector<int>& sel, bool closed)
{
    int removed = 0;
    for (int s : sel) {
        const int n = static_cast<int>(pts.size());
        // sel holds indices from before the deletion, so what is already removed is subtracted.
        // This needs sel ascending and without repeats: a second 3 would come out as 0 and hit the
        // first node.
        const int a = s - removed;
        if (s % 3 != 0 || a < 0 || a >= n) continue;
        if (closed && a == n - 1) break;   // the closing copy of node 0
        if (n - 3 < 4) continue;           // a curve keeps one segment at least
        // An inner anchor goes with the control on either side: deleting 3 of 7 nodes removes 2 to
        // 4, and 0, 1, 5, 6 form the joined segment.
        int from = a - 1;
        if (a == 0) {
            if (closed) {
                // Node 3 becomes the new start, so the closing copy and the control before it take
                // over nodes 3 and 2 to keep the curve closed.
                pts[static_cast<size_t>(n - 1)] = pts[3];
                pts[static_cast<size_t>(n - 2)] = pts[2];
            }
            from = 0;
        } else if (a == n - 1) {
            from = n - 3;
        }
        pts.erase(pts.begin() + from, pts.begin() + from + 3);
        removed += 3;
    }
    return removed;
}

int epDeleteShapeNodes(std::vector<PagePoint>& pts, const std::vector<int>& sel)
{
    // Marking first makes the order of sel and any repeats in it irrelevant, and indices out of
    // range are passed over.
    std::vector<bool> gone(pts.size(), false);
    for (int s : sel)
        if (s >= 0 && s < static_cast<int>(pts.size())) gone[static_cast<size_t>(s)] = true;
    std::vector<PagePoint> kept;
    for (size_t i = 0; i < pts.size(); ++i)
        if (!gone[i]) kept.push_back(pts[i]);
    const int removed = static_cast<int>(pts.size() - kept.size());
    pts.swap(kept);
    return removed;
}

bool epStepBox(int cmd, int32_t dx, int32_t dy, PageRect* box)
{
    if (!box) return false;
    PageRect b = *box;
    const bool flatX = b.right == b.left, flatY = b.bottom == b.top;
    switch (cmd) {
    case 751: b.left -= dx, b.right += dx; break;
    case 752: b.top -= dy, b.bottom += dy; break;
    case 753: b.left += dx, b.right -= dx; break;
    case 754: b.top += dy, b.bottom -= dy; break;
    case 755:
    case 756: {
        const int32_t sx = cmd == 755 ? dx : -dx, sy = cmd == 755 ? dy : -dy;
        // A box of no width keeps its width, else one of no height its
        // height: nodes on one line stay on it.
        if (!flatX) b.left -= sx, b.right += sx;
        if (flatX || !flatY) b.top -= sy, b.bottom += sy;
        break;
    }
    default: return false;
    }
    // Shrinking to zero is accepted, past it is refused with *box unchanged: a width of 10 allows
    // dx 5 but not 6.
    if (b.right < b.left || b.bottom < b.top) return false;
    *box = b;
    return true;
}

PagePoint epScaleInBox(PagePoint p, const PageRect& from, const PageRect& to)
{
    const int64_t ow = int64_t(from.right) - from.left, nw = int64_t(to.right) - to.left;
    const int64_t oh = int64_t(from.bottom) - from.top, nh = int64_t(to.bottom) - to.top;
    // Scaling is about the centre of from, and a shift between the boxes is not applied, so both
    // need the same centre, as epStepBox gives. From 0..100 to -10..110, x 0 becomes -50 * 120 /
    // 100 + 50 = -10.
    const double cx = (double(from.left) + from.right) / 2.0, cy = (double(from.top) + from.bottom) / 2.0;
    PagePoint q = p;
    // An axis whose extent is unchanged or empty keeps its coordinate, which also rules out a
    // division by zero.
    if (ow != nw && ow > 0 && nw > 0) q.x = nearest((p.x - cx) * double(nw) / double(ow) + cx);
    if (oh != nh && oh > 0 && nh > 0) q.y = nearest((p.y - cy) * double(nh) / double(oh) + cy);
    return q;
}

PagePoint epAlignPoint(int cmd, PagePoint p, const PageRect& b)
{
    // Summed in 64 bits, since two large coordinates could overflow before the halving.
    const int32_t cx = static_cast<int32_t>((int64_t(b.left) + b.right) / 2);
    const int32_t cy = static_cast<int32_t>((int64_t(b.top) + b.bottom) / 2);
    switch (cmd) {
    case 420: p.x = b.left; break;
    case 421: p.x = b.right; break;
    case 422: p.y = b.top; break;
    case 423: p.y = b.bottom; break;
    case 424: p.x = cx; break;
    case 425: p.y = cy; break;
    case 426: p.x = cx, p.y = cy; break;
    default: break;
    }
    return p;
}
