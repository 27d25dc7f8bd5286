// Repeat Line's point generator and its sample.
#include "editing/rptgen.h"
#include <cmath>
#include <cstring>
#include <vector>
#include "foundation/outline.h"

namespace {
// Makes the points of a repeated line and draws them fitted into a preview rectangle. rptGenerate
// sizes the block with rptCount, shifts the source so that its first point is the origin, lets
// offsetAppend, repeatAppend or flipAppend write behind that first copy, and shifts everything
// back. These three write without a bounds test, so rptCount must never answer less than they
// write; a change to one needs a look at the other. No state is kept between calls.
const double kRptGenPi = 3.141592654;
// The most points whose size in bytes still fits a signed 32-bit number.
const int32_t kRptGenMaxPoints = 0x7FFFFFFF / static_cast<int32_t>(sizeof(PagePoint));

int32_t clampCoord(double v)
{
    // The limits are tested before rounding, since a larger value has no 32-bit result.
    if (v > 2147483647.0) return 2147483647;
    if (v < -2147483647.0) return -2147483647;
    return geoRound(v);
}

PagePoint plus(PagePoint a, PagePoint b)
{
    // Added as doubles, because the sum of two 32-bit coordinates can overflow.
    return PagePoint{clampCoord(static_cast<double>(a.x) + b.x), clampCoord(static_cast<double>(a.y) + b.y)};
}

bool scales(const CmpData* r) { return r->scaleX != 1.0f || r->scaleY != 1.0f; }

PagePoint scaled(PagePoint p, double sx, double sy)
{
    return PagePoint{clampCoord(p.x * sx), clampCoord(p.y * sy)};
}

// Turned by minus the angle (tenths of a degree) about the centre.
PagePoint turned(PagePoint p, PagePoint centre, int32_t tenths)
{
    // With 900 tenths and the centre at (0, 0), the point (10, 0) goes to (0, -10).
    const double a = -(tenths * 0.1 * kRptGenPi / 180.0);
    const double c = cos(a), s = sin(a);
    const double dx = static_cast<double>(p.x) - centre.x, dy = static_cast<double>(p.y) - centre.y;
    return PagePoint{clampCoord(centre.x + dx * c - dy * s), clampCoord(centre.y + dx * s + dy * c)};
}

// A stored count below 1 works as one copy, the source alone.
int32_t copiesOf(const CmpData* r) { return r->count < 1 ? 1 : r->count; }

// Type 100: each copy made from the one before.
int32_t offsetAppend(PagePoint* out, int32_t n, int16_t lineClass, const CmpData* r)
{
    const PagePoint offset{r->stepX, r->stepY}, centre{r->pivotX, r->pivotY};
    int32_t w = n, prev = 0;
    for (int32_t k = 1; k < copiesOf(r); ++k) {
        // A Bezier takes three more points per piece, so two control points join the copies: 4
        // points and 2 copies make 4 + 2 + 4 = 10.
        if (lineClass == kRptBezier) {
            out[w] = out[prev + n - 1];
            out[w + 1] = out[prev];
            w += 2;
        }
        const int32_t start = w;
        for (int32_t i = 0; i < n; ++i) {
            // Offset, then scale, then turn, each time on the copy before, so the effects build
            // up. With an offset of 10 and a scale of 2, x = 0 becomes 20 and then 60.
            PagePoint p = plus(out[prev + i], offset);
            if (scales(r)) p = scaled(p, r->scaleX, r->scaleY);
            if (r->rotateStep) p = turned(p, centre, r->rotateStep);
            out[w++] = p;
        }
        prev = start;
    }
    return w;
}

// Type 101: points 2 … n of the first copy, scaled and turned further each
// time, continuing from the last point written.
int32_t repeatAppend(PagePoint* out, int32_t n, const CmpData* r)
{
    const PagePoint centre{r->pivotX, r->pivotY};
    double bx = 1, ay = 1;
    int32_t angle = 0, w = n;
    for (int32_t k = 1; k < copiesOf(r); ++k) {
        bx *= r->scaleX;
        ay *= r->scaleY;
        // Held at 32767 so that repeated growth stays bounded; a scale of 2 reaches this at the
        // fifteenth added copy.
        bx = bx > 32767 ? 32767 : bx < -32767 ? -32767 : bx;
        ay = ay > 32767 ? 32767 : ay < -32767 ? -32767 : ay;
        // Kept within 0 to 3599, also for negative steps: -100 becomes 3500.
        angle = ((angle + r->rotateStep) % 3600 + 3600) % 3600;
        const PagePoint last = out[w - 1];
        // Starts at the second point, because the first would repeat the last one written. The x
        // values 0, 5, 10 with two copies give 0, 5, 10, 15, 20.
        for (int32_t i = 1; i < n; ++i) {
            PagePoint p = out[i];
            if (scales(r)) p = scaled(p, bx, ay);
            if (angle) p = turned(p, centre, angle);
            out[w++] = plus(p, last);
        }
    }
    return w;
}

// Types 102 and 103: the points before the last, mirrored about the last
// point's vertical (or horizontal), in reverse order.
int32_t flipAppend(PagePoint* out, int32_t n, bool horizontal)
{
    const PagePoint a = out[n - 1];
    int32_t w = n;
    // The mirror point itself is not repeated: x values 0, 4, 10 go on with 16 and 20, which makes
    // 2 × 3 - 1 = 5 points.
    for (int32_t i = n - 2; i >= 0; --i) {
        PagePoint p = out[i];
        if (horizontal)
            p.x = clampCoord(2.0 * a.x - p.x);
        else
            p.y = clampCoord(2.0 * a.y - p.y);
        out[w++] = p;
    }
    return w;
}
}  // namespace

int32_t rptCount(int32_t n, int16_t lineClass, const CmpData* rec)
{
    if (n < 0 || !rec) return -1;
    const int64_t c = copiesOf(rec);
    int64_t count = n;
    switch (rec->kind) {
    // An upper bound, computed in 64 bits: 4 Bezier points and 2 copies reserve 12 places, of
    // which offsetAppend fills 10.
    case kRptOffsetAppend: count = n * c + (lineClass == kRptBezier ? 2 * c : 0); break;
    case kRptRepeatAppend: count = n * c; break;
    case kRptFlipHoriz:
    case kRptFlipVert: count = n ? 2 * static_cast<int64_t>(n) - 1 : 0; break;
    default: break;
    }
    return count > kRptGenMaxPoints ? -1 : static_cast<int32_t>(count);
}

int rptGenerate(GmHandle* block, const PagePoint* src, int32_t n, int16_t lineClass, const CmpData* rec,
                int32_t* count)
{
    *count = 0;
    const int32_t room = rptCount(n, lineClass, rec);
    // Room for one point is asked for even when there are none, so an empty line still gets a
    // block.
    GmHandle grown = room < 0 || !src ? nullptr
                                      : gmReAlloc(*block, (room ? room : 1) * static_cast<int32_t>(sizeof(PagePoint)));
    if (!grown) {
        // The old block goes too, so the caller is left with null and not with an outdated result.
        gmFree(*block);
        *block = nullptr;
        return 1;
    }
    *block = grown;
    if (n == 0 || rec->kind == kRptNone) return 0;
    GmLock<PagePoint> lock(*block);
    PagePoint* out = lock.get();
    const PagePoint first = src[0];
    // Scaling, turning and appending all work relative to the line's first point, the centre of
    // turning included.
    for (int32_t i = 0; i < n; ++i)
        out[i] = PagePoint{clampCoord(static_cast<double>(src[i].x) - first.x),
                           clampCoord(static_cast<double>(src[i].y) - first.y)};
    int32_t w = n;
    switch (rec->kind) {
    case kRptOffsetAppend: w = offsetAppend(out, n, lineClass, rec); break;
    case kRptRepeatAppend: w = repeatAppend(out, n, rec); break;
    case kRptFlipHoriz: w = flipAppend(out, n, true); break;
    case kRptFlipVert: w = flipAppend(out, n, false); break;
    default: break;
    }
    for (int32_t i = 0; i < w; ++i) out[i] = plus(out[i], first);
    *count = w;
    return 0;
}

double rptSampleScale(int32_t width, int32_t height, const RECT* rect)
{
    if (width == 0 && height == 0) return 1;
    // A flat shape gets a huge factor for its empty side, so the other side decides: width 200 and
    // height 0 in a 100 × 50 rectangle give 0.5.
    const double h = width ? static_cast<double>(rect->right - rect->left) / width : 99999999.0;
    const double v = height ? static_cast<double>(rect->bottom - rect->top) / height : 99999999.0;
    return h < v ? h : v;
}

void rptDrawSample(HDC dc, const RECT* rect, const PagePoint* pts, int32_t count, int16_t lineClass)
{
    if (!dc || !rect || !pts || count <= 0) return;
    if (lineClass != kRptPolyline && lineClass != kRptPolygon && lineClass != kRptBezier) return;
    // 64 bits, because the distance between two 32-bit coordinates can exceed 32 bits.
    int64_t minX = pts[0].x, minY = pts[0].y, maxX = minX, maxY = minY;
    for (int32_t i = 1; i < count; ++i) {
        minX = pts[i].x < minX ? pts[i].x : minX;
        minY = pts[i].y < minY ? pts[i].y : minY;
        maxX = pts[i].x > maxX ? pts[i].x : maxX;
        maxY = pts[i].y > maxY ? pts[i].y : maxY;
    }
    const double scale = rptSampleScale(static_cast<int32_t>(maxX - minX > 0x7FFFFFFF ? 0x7FFFFFFF : maxX - minX),
                                        static_cast<int32_t>(maxY - minY > 0x7FFFFFFF ? 0x7FFFFFFF : maxY - minY),
                                        rect);
    // The Bezier call takes a 16-bit count, so the sample shows at most the first 32767 points.
    const int32_t shown = count > 0x7FFF ? 0x7FFF : count;
    std::vector<PagePoint> fitted(static_cast<size_t>(shown));
    for (int32_t i = 0; i < shown; ++i)
        fitted[i] = PagePoint{clampCoord((pts[i].x - minX) * scale) + rect->left,
                              clampCoord((pts[i].y - minY) * scale) + rect->top};
    std::vector<POINT> line;
    if (lineClass == kRptBezier) {
        int16_t flat = 0;
        GmHandle h = geoFlattenBezier(fitted.data(), static_cast<int16_t>(shown), &flat, 1);
        {
            GmLock<PagePoint> p(h);
            for (int16_t i = 0; p && i < flat; ++i) line.push_back(POINT{p.get()[i].x, p.get()[i].y});
        }
        gmFree(h);
    } else {
        for (const PagePoint& p : fitted) line.push_back(POINT{p.x, p.y});
    }
    if (line.empty()) return;
    if (lineClass == kRptPolygon)
        Polygon(dc, line.data(), static_cast<int>(line.size()));
    else
        Polyline(dc, line.data(), static_cast<int>(line.size()));
}
