// End symbols are built from small unit shapes turned by the direction of
// the line and scaled by the size, so nothing but the direction's length is
// computed per end.
#include "graphics/grlnend.h"
#include "graphics/grclip.h"
#include "graphics/grplace.h"
#include "model/obj.h"
#include "model/obdata.h"
#include "model/obdraw.h"
#include "foundation/drw.h"
#include "foundation/map.h"
#include <cmath>
#include <cstring>

namespace {
// Draws and measures line-end symbols, strokes segments with a symbol at either end, and strokes
// paths whose width varies along their length. A line-end record read from a point list supplies
// kind and size; lneBuildPoints turns these into page points that both lneDrawEnd and
// lneEndExtents use, so drawing and bounds share one geometry. plnStrokeWithEnds passes the first
// and last segments to lneStrokeSegment, which clips wide lines to their arrowheads before the
// symbols go on top. The variable-width functions stand apart and share lneProfileWidth and the
// path length. No state is kept between calls.
const int16_t kOffered[kLneOfferedCount] = {0,   7,   8,   9,   1,   2,  3,  4,  5,  263, 264, 265, 257,
                                            258, 259, 260, 261, 31,  40, 42, 41, 45, 47,  46,  50,  51};
const double kSin225 = 0.38268343236508978, kCos225 = 0.92387953251128674;
const double kSin15 = 0.25881904510252074, kCos15 = 0.96592582628906831;

// Only the low byte is tested, so the bar bit does not matter. On false neither output is written,
// so callers must check the result before using c and s.
bool halfAngle(int16_t kind, double* c, double* s)
{
    int k = kind & 0xFF;
    if (k >= 1 && k <= 5) {
        *c = kCos225;
        *s = kSin225;
        return true;
    }
    if (k >= 7 && k <= 9) {
        *c = kCos15;
        *s = kSin15;
        return true;
    }
    return false;
}

// Kind 31, the cross, counts as a square because its two strokes are the diagonals between the
// square's corners.
bool isSquare(int k) { return k == 31 || (k >= 40 && k <= 42) || (k >= 45 && k <= 47); }

// Unit points turned so that +x lies along (ux, uy), scaled, rounded and
// moved to the end point.
void place(const DblPoint* unit, int16_t n, double ux, double uy, double scale, PagePoint end,
           PagePoint* out)
{
    // Room for four points, so n must not exceed 4. The turn works in place, hence the copy of the
    // constant shape.
    DblPoint p[4];
    memcpy(p, unit, sizeof(DblPoint) * n);
    geoRotateDblPtsCS(p, n, ux, uy);
    for (int16_t i = 0; i < n; ++i)
        out[i] = PagePoint{geoRound(p[i].x * scale + end.x), geoRound(p[i].y * scale + end.y)};
}

// out is read only once any is set, so callers may pass an uninitialised rectangle with any false.
// An empty list changes neither.
void addToBounds(const PagePoint* pts, int16_t n, PageRect* out, bool* any)
{
    if (n <= 0) return;
    PageRect b;
    rcBoundPts(pts, n, &b);
    if (*any)
        rcUnion(out, out, &b);
    else
        *out = b;
    *any = true;
}

// The bar across the line at the end point: its two ends, of length b - 1.
void barPoints(PagePoint end, double ux, double uy, int32_t b, PagePoint out[2])
{
    // For b = 11 on a line running right, h is 5 and the ends lie 5 above and 5 below the end
    // point, 10 apart.
    double h = (b - 1) / 2.0;
    int32_t dx = geoRound(-uy * h), dy = geoRound(ux * h);
    out[0] = PagePoint{end.x - dx, end.y - dy};
    out[1] = PagePoint{end.x + dx, end.y + dy};
}

// The length the bar takes from the symbol: the head width for arrowheads,
// the radius for circles, the size otherwise.
int32_t barLength(int16_t kind, int32_t size)
{
    // lneDrawEnd sets the same lengths branch by branch. Change both together, or the extents no
    // longer cover the bar that is drawn.
    int k = kind & 0xFF;
    if (lneIsArrowhead(kind)) return lneHeadWidth(kind, size);
    if (k == 50 || k == 51) return (size - 1) / 2;
    return size;
}

bool samePt(PagePoint a, PagePoint b) { return a.x == b.x && a.y == b.y; }

// The pointer leads into the object's own data, so writing through it changes the object. The cast
// relies on the packed layout, with size at offset 2.
LineEndRec* recAt(ObjRec* r, int32_t off)
{
    return reinterpret_cast<LineEndRec*>(obDataAt(r, off, kLineEndRecSize));
}

// A record whose low byte is 0 counts as absent even with the bar bit set, matching lneDrawEnd,
// which draws no bar without a symbol.
const LineEndRec* symbolOrNone(const LineEndRec* rec)
{
    return rec && (rec->kind & 0xFF) != 0 && rec->size != 0 ? rec : nullptr;
}
}  // namespace

// An index outside the list gives 0, the kind that draws nothing. Entries from 257 up carry the
// bar bit: 263 is 0x100 + 7, the open 15-degree arrowhead with a bar.
int16_t lneOfferedKind(int32_t index) { return index >= 0 && index < kLneOfferedCount ? kOffered[index] : 0; }

int lneIsArrowhead(int16_t kind)
{
    int k = kind & 0xFF;
    return (k >= 1 && k <= 5) || (k >= 7 && k <= 9);
}

// Size is the length of a barb, not of the head along the line: size 100 at 22.5 degrees gives 2 *
// 100 * 0.3827, about 77. Other kinds give 0.
int32_t lneHeadWidth(int16_t kind, int32_t size)
{
    double c, s;
    if (!halfAngle(kind, &c, &s)) return 0;
    return geoRound(2.0 * size * s);
}

// The count includes the repeated first point of closed shapes, so a polyline over it closes the
// outline. Circles return 0 and are handled by the callers.
int16_t lneBuildPoints(PagePoint from, PagePoint end, int16_t kind, int32_t size, PagePoint out[5])
{
    double ux, uy;
    geoUnitVector(from, end, &ux, &uy);
    int k = kind & 0xFF;
    double c, s;
    if (halfAngle(kind, &c, &s)) {
        // Barb, tip, barb, with the tip at the origin so that it lands on the end point. For size
        // 100 pointing right, the barbs lie about 92 behind the tip and 38 to either side.
        const DblPoint unit[3] = {{-c, s}, {0, 0}, {-c, -s}};
        place(unit, 3, ux, uy, size, end, out);
        if (k == 1 || k == 7) return 3;
        if (k == 4 || k == 5) {
            // The notch lies on the line, size / 2 behind the tip, while the barbs reach back at
            // least 0.92 of the size. Placed between the second barb and the first, it makes the
            // back edge bend inward.
            out[3] = PagePoint{end.x - geoRound(size / 2.0 * ux), end.y - geoRound(size / 2.0 * uy)};
            out[4] = out[0];
            return 5;
        }
        out[3] = out[0];
        return 4;
    }
    if (k == 21 || k == 22) {
        const DblPoint unit[3] = {{0.866025403, -0.5}, {0, 1}, {-0.866025403, -0.5}};
        // The unit corners are 1 from the centre and 1.732 apart, so this scale of 0.577 * size
        // makes each side as long as the size: size 30 gives a scale of 17.3 and sides of 30.
        place(unit, 3, ux, uy, size * 0.866025 * 2 / 3, end, out);
        out[3] = out[0];
        return 4;
    }
    if (isSquare(k)) {
        const DblPoint unit[4] = {{-0.5, -0.5}, {-0.5, 0.5}, {0.5, 0.5}, {0.5, -0.5}};
        // Makes the diagonal, not the side, size - 1 long: size 11 gives a scale and side of about
        // 7.07 and a diagonal of 10.
        place(unit, 4, ux, uy, (size - 1) * 0.5 / 0.707107, end, out);
        out[4] = out[0];
        return 5;
    }
    return 0;
}

void lneDrawEnd(HDC dc, PagePoint from, PagePoint end, int16_t kind, int32_t size, COLORREF colour)
{
    int k = kind & 0xFF;
    if (!dc || size == 0 || k == 0) return;
    // from is not checked because it only gives the direction; the coordinates drawn derive from
    // end and size.
    if (!grInRange(size) || !grInRange(end.x) || !grInRange(end.y)) return;
    double ux, uy;
    geoUnitVector(from, end, &ux, &uy);
    ObGdiOwn pen(CreatePen(PS_SOLID, 1, colour));
    const bool filled = k == 3 || k == 5 || k == 9 || k == 22 || k == 41 || k == 51;
    ObGdiOwn brush(filled ? CreateSolidBrush(colour) : nullptr);
    // Locals are destroyed in reverse order, so both selections end before the pen and brush they
    // refer to. Keep them declared after the owners.
    ObGdiSelect p(dc, pen.get());
    ObGdiSelect b(dc, brush.get() ? brush.get() : GetStockObject(HOLLOW_BRUSH));
    PagePoint pts[5];
    int32_t bar = 0;
    if (lneIsArrowhead(kind)) {
        int16_t n = lneBuildPoints(from, end, kind, size, pts);
        if (filled)
            Polygon(dc, reinterpret_cast<POINT*>(pts), n);
        else
            Polyline(dc, reinterpret_cast<POINT*>(pts), n);
        // A polyline leaves its last pixel out.
        drwSetPixel(dc, pts[n - 1].x, pts[n - 1].y, colour);
        bar = lneHeadWidth(kind, size);
    } else if (k == 21 || k == 22) {
        int16_t n = lneBuildPoints(from, end, kind, size, pts);
        // Polygon closes the figure itself, so the repeated fourth point is left off.
        Polygon(dc, reinterpret_cast<POINT*>(pts), n - 1);
        bar = size;
    } else if (k == 31) {
        lneBuildPoints(from, end, kind, size, pts);
        // Each diagonal there and back, so both of its ends are drawn.
        PagePoint d1[3] = {pts[0], pts[2], pts[0]};
        PagePoint d2[3] = {pts[1], pts[3], pts[1]};
        Polyline(dc, reinterpret_cast<POINT*>(d1), 3);
        Polyline(dc, reinterpret_cast<POINT*>(d2), 3);
        bar = size;
    } else if (isSquare(k)) {
        lneBuildPoints(from, end, kind, size, pts);
        // The outline needs the fifth point to close, while Polygon takes just the four corners.
        if (filled)
            Polygon(dc, reinterpret_cast<POINT*>(pts), 4);
        else
            Polyline(dc, reinterpret_cast<POINT*>(pts), 5);
        if (k == 42 || k == 47) {
            drwLinePts(dc, pts[0], pts[2]);
            drwLinePts(dc, pts[1], pts[3]);
        }
        bar = size;
    } else if (k == 50 || k == 51) {
        int32_t r = (size - 1) / 2;
        // Ellipse excludes the right and bottom edges of its box, hence the + 1: size 21 gives r =
        // 10 and a box from 10 before the centre to 11 after it.
        Ellipse(dc, end.x - r, end.y - r, end.x + r + 1, end.y + r + 1);
        bar = r;
    } else {
        return;
    }
    // Reached after a symbol was drawn, since unknown kinds have returned above. The extra pixel
    // completes the polyline's far end.
    if ((kind & kLineEndBar) && bar != 0) {
        PagePoint e[2];
        barPoints(end, ux, uy, bar, e);
        Polyline(dc, reinterpret_cast<POINT*>(e), 2);
        drwSetPixel(dc, e[1].x, e[1].y, colour);
    }
}

// On 0 out is left untouched, so callers must test the result before reading it.
int lneEndExtents(PagePoint from, PagePoint end, int16_t kind, int32_t size, PageRect* out)
{
    int k = kind & 0xFF;
    if (!out || size == 0 || k == 0) return 0;
    double ux, uy;
    geoUnitVector(from, end, &ux, &uy);
    bool any = false;
    PagePoint pts[5];
    int16_t n = lneBuildPoints(from, end, kind, size, pts);
    if (n > 0) {
        addToBounds(pts, n, out, &any);
    } else if (k == 50 || k == 51) {
        int32_t r = (size - 1) / 2;
        // The circle's box is turned with the line before it is bounded, so on a slanted line the
        // result is larger than the circle: at 45 degrees a box 21 wide gives about 30.
        PageRect box = {end.x - r, end.y - r, end.x + r + 1, end.y + r + 1};
        PagePoint c[4];
        rcToCorners(&box, c);
        geoRotatePtsCSAbout(c, 4, end, ux, uy);
        addToBounds(c, 4, out, &any);
    } else {
        return 0;
    }
    int32_t bar = barLength(kind, size);
    if ((kind & kLineEndBar) && bar != 0) {
        PagePoint e[2];
        barPoints(end, ux, uy, bar, e);
        addToBounds(e, 2, out, &any);
    }
    return any ? 1 : 0;
}

namespace {
// The clip that cuts a wide line to the angle of its arrowheads: at an
// arrowhead end its unit shape scaled to a barb distance of 3w, elsewhere a
// cross piece w beyond the end, (2w - 1) / 2 to each side.
int16_t lneClipRegion(PagePoint p, PagePoint q, const LineEndRec* start, const LineEndRec* end,
                    int32_t w, PagePoint out[6])
{
    double ux, uy;
    geoUnitVector(p, q, &ux, &uy);
    int16_t n = 0;
    const double half = (2.0 * w - 1) / 2;
    for (int side = 0; side < 2; ++side) {
        PagePoint at = side == 0 ? p : q;
        const LineEndRec* rec = side == 0 ? start : end;
        // Outward direction at this end.
        double dx = side == 0 ? -ux : ux, dy = side == 0 ? -uy : uy;
        double c, s;
        if (rec && lneIsArrowhead(rec->kind) && halfAngle(rec->kind, &c, &s)) {
            const DblPoint unit[3] = {{-c, -s}, {0, 0}, {-c, s}};
            // The barbs of the unit shape are 2s apart, so this scale puts them 3w apart: for w =
            // 8 at 22.5 degrees it is 24 / 0.765, about 31.4.
            place(unit, 3, dx, dy, 3.0 * w / (2 * s), at, out + n);
            n += 3;
        } else {
            double bx = at.x + dx * w, by = at.y + dy * w;
            // The perpendicular, taken the same way round at both ends.
            double nx = -uy * half, ny = ux * half;
            // The two ends list their sides in opposite order so that the polygon runs round the
            // line without crossing itself. The arrowhead shape, turned by the outward direction,
            // follows the same order.
            if (side == 0) {
                out[n++] = PagePoint{geoRound(bx + nx), geoRound(by + ny)};
                out[n++] = PagePoint{geoRound(bx - nx), geoRound(by - ny)};
            } else {
                out[n++] = PagePoint{geoRound(bx - nx), geoRound(by - ny)};
                out[n++] = PagePoint{geoRound(bx + nx), geoRound(by + ny)};
            }
        }
    }
    return n;
}
}  // namespace

void lneStrokeSegment(HDC dc, PagePoint p, PagePoint q, uint16_t style, int32_t width,
                      const LineEndRec* start, const LineEndRec* end, COLORREF colour)
{
    if (!dc) return;
    const bool arrow = (start && lneIsArrowhead(start->kind)) || (end && lneIsArrowhead(end->kind));
    {
        // The inner block ends the life of the guard, pen and selection before the symbols are
        // drawn, so these are not cut by the clip meant for the line.
        GrClipGuard clip;
        if (arrow && width > dcPixelSize()) {
            PagePoint poly[6];
            int16_t n = lneClipRegion(p, q, start, end, width, poly);
            clip.clipToPolygon(dc, poly, n);
        }
        ObGdiOwn pen(CreatePen(geoLineStyleToPenStyle(style), width, colour));
        ObGdiSelect sel(dc, pen.get());
        // Without a pen the line is skipped, but the symbols below are still attempted.
        if (pen.get()) drwLinePts(dc, p, q);
    }
    // The far point is passed as from, so each symbol points outward: the start symbol looks from
    // q to p.
    if (start) lneDrawEnd(dc, q, p, start->kind, start->size, colour);
    if (end) lneDrawEnd(dc, p, q, end->kind, end->size, colour);
}

LineEndRec* plnGetStartLineEnd(ObjRec* r)
{
    if (!r || !(r->flags & kObfLineEndAtStart)) return nullptr;
    int16_t n = obDataI16(r, 0, -1);
    if (n < 0) return nullptr;
    // The data holds a 2-byte count and 8 bytes per point, so with 3 points the record starts at
    // 26. The -1 default above turns an unreadable count into no record.
    return recAt(r, 2 + 8 * static_cast<int32_t>(n));
}

LineEndRec* plnGetLastLineEnd(ObjRec* r)
{
    if (!r || !(r->flags & kObfLineEndAtEnd)) return nullptr;
    int16_t n = obDataI16(r, 0, -1);
    if (n < 0) return nullptr;
    int32_t at = 2 + 8 * static_cast<int32_t>(n);
    // With both flags set the start record comes first: for 3 points it is at 26 and the last one
    // at 32.
    if (r->flags & kObfLineEndAtStart) at += kLineEndRecSize;
    return recAt(r, at);
}

void plnStrokeWithEnds(HDC dc, const PagePoint* pts, int16_t count, ObjRec* r)
{
    if (!dc || !pts || !r || count < 2) return;
    // Repeated points at either end are skipped because a segment of no length has no direction
    // for its symbol. A A B C C gives i = 1, j = 3 and m = 3; when all points coincide m falls
    // below 2 and nothing is drawn.
    int i = 0;
    while (i < count - 1 && samePt(pts[i], pts[i + 1])) ++i;
    int j = count - 1;
    while (j > 0 && samePt(pts[j], pts[j - 1])) --j;
    int m = j - i + 1;
    if (m < 2) return;
    const LineEndRec* start = plnGetStartLineEnd(r);
    const LineEndRec* last = plnGetLastLineEnd(r);
    COLORREF colour = static_cast<COLORREF>(r->lineColor);
    int32_t width = obGetPenWidth(r);
    if (m == 2) {
        lneStrokeSegment(dc, pts[i], pts[j], r->lineStyle, width, start, last, colour);
        return;
    }
    // Every segment is drawn whatever records exist; a missing record only
    // leaves its symbol out.
    lneStrokeSegment(dc, pts[i], pts[i + 1], r->lineStyle, width, start, nullptr, colour);
    lneStrokeSegment(dc, pts[j - 1], pts[j], r->lineStyle, width, nullptr, last, colour);
    // The first and last segments are already drawn, so this joins the points between them: m = 5
    // leaves 3 points and 2 segments, m = 3 leaves none. No pen is selected here, so the middle
    // takes the one the caller has in dc.
    if (m - 2 > 1) Polyline(dc, reinterpret_cast<const POINT*>(pts + i + 1), m - 2);
}

namespace {
// The direction points of both ends: the first point that differs from the
// first, the last that differs from the last. False when all coincide.
bool endDirections(const PagePoint* pts, int16_t count, int* first, int* last)
{
    if (!pts || count < 2) return false;
    // For A A B C C both results are index 2: B is the first point that differs from A and the
    // last that differs from C.
    int i = 1;
    while (i < count && samePt(pts[i], pts[0])) ++i;
    if (i >= count) return false;
    int j = count - 2;
    while (j >= 0 && samePt(pts[j], pts[count - 1])) --j;
    if (j < 0) return false;
    *first = i;
    *last = j;
    return true;
}
}  // namespace

// Draws the symbols alone, not the curve. Skipping coincident points matters here because a
// control point may lie on its end point; the next differing one then gives the direction.
void plnDrawBezierEnds(HDC dc, ObjRec* r, const PagePoint* pts, int16_t count)
{
    int a, b;
    if (!dc || !r || !endDirections(pts, count, &a, &b)) return;
    COLORREF colour = static_cast<COLORREF>(r->lineColor);
    const LineEndRec* start = plnGetStartLineEnd(r);
    const LineEndRec* last = plnGetLastLineEnd(r);
    if (start) lneDrawEnd(dc, pts[a], pts[0], start->kind, start->size, colour);
    if (last) lneDrawEnd(dc, pts[b], pts[count - 1], last->kind, last->size, colour);
}

int plnLineEndExtents(ObjRec* r, PageRect* out)
{
    if (!r || !out) return 0;
    int16_t n = 0;
    PagePoint* pts = obPointList(r, &n);
    int a, b;
    if (!endDirections(pts, n, &a, &b)) return 0;
    bool any = false;
    PageRect e;
    const LineEndRec* start = symbolOrNone(plnGetStartLineEnd(r));
    const LineEndRec* last = symbolOrNone(plnGetLastLineEnd(r));
    // The rectangle is passed as two points, left-top and right-bottom, which relies on PageRect
    // being laid out as two consecutive PagePoints.
    if (start && lneEndExtents(pts[a], pts[0], start->kind, start->size, &e)) addToBounds(reinterpret_cast<PagePoint*>(&e), 2, out, &any);
    if (last && lneEndExtents(pts[b], pts[n - 1], last->kind, last->size, &e)) addToBounds(reinterpret_cast<PagePoint*>(&e), 2, out, &any);
    // The stored points are relative to the object's centre, so the union is moved by it to reach
    // page position. Without a contributing end, out is not written.
    if (any) rcOffset(out, r->cx, r->cy);
    return any ? 1 : 0;
}

double lnePathLength(const PagePoint* pts, int16_t count)
{
    double len = 0;
    for (int16_t i = 1; pts && i < count; ++i) len += ptDistance(pts[i - 1], pts[i]);
    return len;
}

// current carries the last width between calls, and 1 means it changed and a new pen is needed.
// Without a usable profile it becomes base and the result is 0, so the caller stays on its
// base-width pen.
int lneProfileWidth(const WidthProfilePt* profile, int32_t samples, int32_t searchStart, double t,
                    int32_t base, int32_t* current)
{
    if (!current) return 0;
    if (!profile || samples < 2) {
        *current = base;
        return 0;
    }
    int32_t i = searchStart < 0 ? 0 : searchStart;
    while (i < samples - 1 && !(profile[i].t <= t && t < profile[i + 1].t)) ++i;
    // A t at or past the last sample ends the search on the last index, which has no successor;
    // stepping back uses the last interval, so t = 1 at a final sample of 1 gives that sample's
    // factor.
    if (i > samples - 2) i = samples - 2;
    double factor;
    const WidthProfilePt& a = profile[i];
    const WidthProfilePt& b = profile[i + 1];
    // Samples at nearly the same t would divide by almost zero, so the first factor is taken.
    // Otherwise it is interpolated: factors 1 at 0 and 3 at 0.5 give 2 at t = 0.25, and base 10
    // becomes 20.
    if (std::fabs(b.t - a.t) <= 0.0001)
        factor = a.factor;
    else
        factor = a.factor + (t - a.t) * (b.factor - a.factor) / (b.t - a.t);
    int32_t w = geoRound(base * factor);
    if (w < 1) w = 1;
    if (w == *current) return 0;
    *current = w;
    return 1;
}

void lneDrawVarWidth(HDC dc, const PagePoint* pts, int16_t count, int32_t base, COLORREF colour,
                     const WidthProfilePt* profile, int32_t samples)
{
    if (!dc || !pts || count < 2) return;
    double total = lnePathLength(pts, count);
    // A path of no length would make the division by total below meaningless.
    if (total == 0) return;
    HPEN pen = CreatePen(PS_SOLID, base, colour);
    if (!pen) return;
    HGDIOBJ old = SelectObject(dc, pen);
    drwMoveToPt(dc, pts[0]);
    int32_t width = 0;
    double travelled = 0;
    for (int16_t k = 1; k < count; ++k) {
        // Each segment takes the width at its starting point, so the width changes in steps at the
        // points and not within a segment.
        double t = travelled / total;
        if (lneProfileWidth(profile, samples, 0, t, base, &width) == 1 && width > 0) {
            HPEN next = CreatePen(PS_SOLID, width, colour);
            if (next) {
                // The new pen is selected before the old one is deleted, because GDI does not
                // delete a pen that is still selected. If creation failed, the old pen stays in
                // use.
                SelectObject(dc, next);
                DeleteObject(pen);
                pen = next;
            }
        }
        if (width > 0)
            drwLineToPt(dc, pts[k]);
        else
            drwMoveToPt(dc, pts[k]);
        travelled += ptDistance(pts[k - 1], pts[k]);
    }
    SelectObject(dc, old);
    DeleteObject(pen);
}

void lneVarWidthBounds(const PagePoint* pts, int16_t count, int32_t base,
                       const WidthProfilePt* profile, int32_t samples, PageRect* out)
{
    if (!pts || count < 1 || !out) return;
    double total = lnePathLength(pts, count);
    if (total == 0) return;
    PageRect b;
    rcBoundPts(pts, count, &b);
    double travelled = 0;
    for (int16_t k = 0; k < count; ++k) {
        if (k > 0) travelled += ptDistance(pts[k - 1], pts[k]);
        // Starting from 0 at each point makes a profile width, which is at least 1, count as a
        // change and be stored.
        int32_t w = 0;
        lneProfileWidth(profile, samples, 0, travelled / total, base, &w);
        PageRect sq;
        // Grows the bounds by half the local width at each point, the last one included, though
        // the drawing takes no width there. When the path has no length, out is not written.
        rcAroundPoint(&sq, pts[k], w / 2, w / 2);
        rcUnion(&b, &b, &sq);
    }
    *out = b;
}
