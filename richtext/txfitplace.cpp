// Placing character boxes on a path: the chord walk, the chord and
// arc-length placements on a curve, the node placement, and the fitted text
// written from the placed boxes.
#include "richtext/txfit.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>
#include "richtext/txcode.h"

namespace {

const double kPi = 3.141592653589793;

// Halves go away from zero on both sides, 2.5 to 3 and -2.5 to -3, where a plain cast would
// truncate.
int32_t roundHalf(double v) { return static_cast<int32_t>(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5)); }

// Direction from a to b in degrees, 0..360, measured in page coordinates
// (y growing downward, so a chord going down the page is 90 and one going up
// 270); 0 for coinciding points. The fitted text turns its escapement by
// minus the angle, which GDI turns counter-clockwise: the character then
// runs along the chord.
double direction(PagePoint a, PagePoint b)
{
    const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
    if (dx == 0 && dy == 0) return 0;
    double deg = std::atan2(dy, dx) * 180.0 / kPi;
    if (deg < 0) deg += 360.0;
    // Adding 360 to a tiny negative angle can round to exactly 360, which this folds back to 0 so
    // that the result stays below 360.
    if (deg >= 360.0) deg -= 360.0;
    return deg;
}

double distance(PagePoint a, PagePoint b)
{
    return std::hypot(static_cast<double>(b.x) - a.x, static_cast<double>(b.y) - a.y);
}

// The extent of a box in the direction the text runs, which both placements consume along the
// path.
int32_t advanceOf(const TxGlyph& g, bool vertical) { return vertical ? g.bottom - g.top : g.right - g.left; }

// The box of g put with its corner (bottom-left, top-left for vertical
// text) on p, turned about p by tenths of a degree; the unturned box too.
void putBox(const TxGlyph& g, PagePoint p, int32_t tenths, bool vertical, RECT* turned, RECT* plain)
{
    const int32_t w = g.right - g.left, h = g.bottom - g.top;
    RECT b = vertical ? RECT{p.x, p.y, p.x + w, p.y + h} : RECT{p.x, p.y - h, p.x + w, p.y};
    *plain = b;
    // The four corners are turned and then bounded by an upright rectangle. A horizontal box 10
    // wide and 4 high on (0, 0), turned by 900 tenths, ends up as 0, 0, 4, 10.
    PagePoint c[4] = {{b.left, b.top}, {b.right, b.top}, {b.right, b.bottom}, {b.left, b.bottom}};
    // (A positive turn is clockwise on the page, as the chord's angle.)
    if (tenths % 3600) geoRotatePtsAbout(c, 4, p, tenths * 0.1 * kPi / 180.0);
    PageRect r;
    rcBoundPts(c, 4, &r);
    *turned = RECT{r.left, r.top, r.right, r.bottom};
}

void unite(RECT* bound, const RECT& r, bool first)
{
    // The first box replaces the initial zeros. UnionRect ignores an empty rectangle, so a later
    // box without width or height adds nothing.
    if (first) *bound = r;
    else UnionRect(bound, bound, &r);
}

} // namespace

// Measures the straight distance from pts[0] to each point, not the length along the path, and
// stops at the first point that is far enough away. Fewer than three points find nothing. *found
// is needed because 0 is also a valid angle. With cut the caller's points are changed.
double txChordWalk(PagePoint* pts, int32_t count, int32_t length, int32_t* index, bool cut, int* found)
{
    if (found) *found = 0;
    if (index) *index = 0;
    if (!pts || count < 3) return 0;
    int32_t prev = 0;
    for (int32_t i = 1; i <= count - 2; ++i) {
        const int32_t d = roundHalf(distance(pts[0], pts[i]));
        if (d < length) {
            prev = d;
            continue;
        }
        if (cut && d != length && d != prev) {
            // Interpolates between the distances of the two neighbours: for length 50 with 30
            // before and 70 here, t is 20 / 40, and the point moves to the middle of its segment.
            const double t = static_cast<double>(length - prev) / (d - prev);
            const PagePoint a = pts[i - 1], b = pts[i];
            pts[i].x = roundHalf(a.x + (static_cast<double>(b.x) - a.x) * t);
            pts[i].y = roundHalf(a.y + (static_cast<double>(b.y) - a.y) * t);
        }
        if (found) *found = 1;
        if (index) *index = i;
        return direction(pts[0], pts[i]);
    }
    return 0;
}

int32_t txPlaceOnCurve(bool vertical, TxGlyph* g, int32_t n, PagePoint* pts, int32_t count, RECT* bound,
                       RECT* first)
{
    RECT all = {0, 0, 0, 0}, one = {0, 0, 0, 0};
    int32_t placed = 0, cur = 0;
    if (g && pts && count > 0) {
        for (; placed < n && cur < count; ++placed) {
            int32_t idx = 0;
            int found = 0;
            // The walk starts at the current point and may move the point it finds. That moved
            // point becomes the start of the next character, so the points must be writable and
            // belong to this placement.
            const double deg = txChordWalk(pts + cur, count - cur, advanceOf(g[placed], vertical), &idx, true, &found);
            // The path has run out; the characters from here on are not counted in the result.
            if (!found) break;
            TxGlyph& c = g[placed];
            c.angle = roundHalf(deg * 10);
            // Offsets are relative to the first point, which the walk never moves because it
            // alters points from index 1 on.
            c.x = pts[cur].x - pts[0].x;
            c.y = pts[cur].y - pts[0].y;
            RECT turned, plain;
            // Vertical text gets three quarter turns more: a chord going straight down is 900, and
            // 900 + 2700 is a full turn, so the character stands upright.
            putBox(c, pts[cur], vertical ? c.angle + 2700 : c.angle, vertical, &turned, &plain);
            unite(&all, turned, placed == 0);
            if (placed == 0) one = plain;
            cur += idx;
        }
        if (vertical)
            for (int32_t i = 0; i < placed; ++i) g[i].angle += 2700;
    }
    if (bound) *bound = all;
    if (first) *first = one;
    return placed;
}

// Finds for each character the index of the path point where it ends, by scaling the summed
// advances to the length of the path. The caller frees the result.
GmHandle txArcStops(const PagePoint* pts, int32_t count, const TxGlyph* g, int32_t n, bool vertical)
{
    if (!pts || !g || count < 2 || n <= 0) return nullptr;
    std::vector<double> L(count, 0.0), S(n, 0.0);
    for (int32_t k = 1; k < count; ++k) L[k] = L[k - 1] + distance(pts[k - 1], pts[k]);
    double sum = 0;
    for (int32_t i = 0; i < n; ++i) S[i] = sum += advanceOf(g[i], vertical);
    const double total = L[count - 1];
    // A text whose boxes have no length at all cannot be spread over the
    // path: the placement fails instead of dividing by a zero advance.
    if (total < 1 || S[n - 1] <= 0) return nullptr;
    // With a path of 300 and advances 10, 20 and 30, the sums 10, 30 and 60 are multiplied by 5 to
    // 50, 150 and 300. Points at 0, 100, 200 and 300 then give the stops 1, 2 and 3.
    const double k = total / S[n - 1];
    for (double& s : S) s *= k;
    // Set exactly, so that rounding cannot push the last sum past the end of the path, where no
    // segment would match.
    S[n - 1] = total;
    GmHandle out = gmReAlloc(nullptr, static_cast<int32_t>(n * sizeof(int32_t)));
    if (!out) return nullptr;
    GmLock<int32_t> stops(out);
    // The search resumes at the segment last found, which relies on the sums not decreasing.
    int32_t from = 1;
    for (int32_t i = 0; i < n; ++i) {
        stops.get()[i] = 0;
        for (int32_t j = from; j < count; ++j) {
            if (L[j - 1] <= S[i] && S[i] <= L[j]) {
                stops.get()[i] = j;
                from = j;
                break;
            }
        }
    }
    // A character without a matching segment still has 0; the running maximum gives it the stop
    // before it, so the stops never go backwards.
    for (int32_t i = 1; i < n; ++i) stops.get()[i] = std::max(stops.get()[i], stops.get()[i - 1]);
    return out;
}

int32_t txPlaceAlongPath(bool vertical, TxGlyph* g, int32_t n, const PagePoint* pts, int32_t count, RECT* bound,
                         RECT* first)
{
    // The rectangles are cleared first, so they are defined even when no stops can be made.
    if (bound) *bound = RECT{0, 0, 0, 0};
    if (first) *first = RECT{0, 0, 0, 0};
    GmHandle h = txArcStops(pts, count, g, n, vertical);
    if (!h) return 0;
    std::vector<int32_t> stops(n);
    {
        GmLock<int32_t> s(h);
        memcpy(stops.data(), s.get(), n * sizeof(int32_t));
    }
    gmFree(h);
    RECT all = {0, 0, 0, 0}, one = {0, 0, 0, 0};
    for (int32_t i = 0; i < n; ++i) {
        // Each character starts at the stop of the one before it, the first at the start of the
        // path. Stops are existing points; nothing is cut, so pts can stay const.
        const PagePoint start = pts[i == 0 ? 0 : stops[i - 1]];
        TxGlyph& c = g[i];
        c.angle = roundHalf(direction(start, pts[stops[i]]) * 10);
        if (vertical) c.angle += 2700;
        c.x = start.x - pts[0].x;
        c.y = start.y - pts[0].y;
        RECT turned, plain;
        putBox(c, start, c.angle, vertical, &turned, &plain);
        unite(&all, turned, i == 0);
        if (i == 0) one = plain;
    }
    if (bound) *bound = all;
    if (first) *first = one;
    return n;
}

void txLayGlyphsStraight(TxGlyph* g, int32_t n, const RECT* rect, bool vertical)
{
    if (!g || n <= 0 || !rect) return;
    int32_t most = 0;
    // The largest size across the line becomes common to all boxes, while each keeps its own
    // advance.
    for (int32_t i = 0; i < n; ++i) most = std::max(most, vertical ? g[i].right - g[i].left : g[i].bottom - g[i].top);
    int32_t pos = vertical ? rect->top : rect->left;
    for (int32_t i = 0; i < n; ++i) {
        TxGlyph& c = g[i];
        const int32_t adv = advanceOf(c, vertical);
        // Vertical boxes are set against the right edge of the rectangle. The remaining members
        // are passed through, so the text offsets stay valid.
        if (vertical) c = TxGlyph{rect->right - most, pos, rect->right, pos + adv, c.offset, c.length, c.angle, c.x, c.y};
        else c = TxGlyph{pos, rect->top, pos + adv, rect->top + most, c.offset, c.length, c.angle, c.x, c.y};
        pos += adv;
    }
}

int32_t txPlaceOnNodes(TxGlyph* g, int32_t n, const PagePoint* pts, int32_t count, RECT* bound, RECT* first)
{
    RECT all = {0, 0, 0, 0}, one = {0, 0, 0, 0};
    const int32_t m = (g && pts) ? std::min(n, count) : 0;
    for (int32_t i = 0; i < m; ++i) {
        TxGlyph& c = g[i];
        const int32_t w = c.right - c.left, h = c.bottom - c.top;
        c.x = pts[i].x - pts[0].x;
        c.y = pts[i].y - pts[0].y;
        c.angle = 0;
        // Right and bottom are derived from left and top, so odd sizes survive the halving: width
        // 5 on x 10 runs from 8 to 13.
        RECT b = {pts[i].x - w / 2, pts[i].y - h / 2, pts[i].x - w / 2 + w, pts[i].y - h / 2 + h};
        c.left = b.left, c.top = b.top, c.right = b.right, c.bottom = b.bottom;
        unite(&all, b, i == 0);
        if (i == 0) one = b;
    }
    // Characters left over follow the last one in a row and enlarge the bound, but are not counted
    // in the result. The test of m keeps g[i - 1] from reaching before the array when nothing was
    // placed.
    for (int32_t i = m; m > 0 && i < n; ++i) {
        TxGlyph& c = g[i];
        const TxGlyph& p = g[i - 1];
        const int32_t w = c.right - c.left, h = c.bottom - c.top;
        RECT b = {p.right, p.top, p.right + w, p.top + h};
        c.left = b.left, c.top = b.top, c.right = b.right, c.bottom = b.bottom;
        c.x = c.y = c.angle = 0;
        unite(&all, b, false);
    }
    if (bound) *bound = all;
    if (first) *first = one;
    return m;
}

// Copies the text in runs, each from one placed character to the next, with the codes in front of
// its run. Nothing placed gives the text unchanged.
GmHandle txBuildFittedText(const char* text, const TxGlyph* g, int32_t placed, bool withOffsets)
{
    if (!text) return nullptr;
    const int32_t len = txstrlen(text);
    std::string out;
    const int32_t lead = placed > 0 ? std::min(std::max(g[0].offset, 0), len) : len;
    out.append(text, lead);
    int32_t prevAngle = 0;
    char code[kTxMaxCode];
    for (int32_t k = 0; k < placed; ++k) {
        const int32_t at = g[k].offset;
        if (at < 0 || at >= len) break;
        if (withOffsets) {
            const int32_t xy[2] = {g[k].x, g[k].y};
            out.append(code, txPutCode(code, kTxPos, xy));
        }
        // The codes carry the change from the previous angle with its sign reversed, not the angle
        // itself: 0, 300, 200 writes no turn, then -300, then 100.
        if (g[k].angle != prevAngle) {
            const int16_t turn = static_cast<int16_t>(-(g[k].angle - prevAngle));
            out.append(code, txPutShortCode(code, kTxOrientation, turn));
            out.append(code, txPutShortCode(code, kTxEscapement, turn));
            prevAngle = g[k].angle;
        }
        int32_t end = len;
        // Clamping keeps a run from having negative length. The last placed character takes the
        // rest of the text, which is how leftover characters are kept.
        if (k + 1 < placed) end = std::min(std::max(g[k + 1].offset, at), len);
        out.append(text + at, end - at);
    }
    return gmFromBytes(out.c_str(), static_cast<int32_t>(out.size() + 1));
}
