// Drawing the point lists. The record stays locked for the whole draw and
// its own points are moved to the page and back in place; only a stored
// rotation forces a copy.
#include "graphics/grpline.h"
#include "graphics/grfill.h"
#include "graphics/grplace.h"
#include "model/obdata.h"
#include "model/obdraw.h"
#include "model/objtree.h"
#include "model/obgeo.h"
#include "foundation/drwjoin.h"
#include "foundation/outline.h"

namespace {
// Wrapping arithmetic makes the move reversible. That matters because the record's own points are
// moved in place, and a shift that clamped would damage them for good.
void shift(PagePoint* pts, int16_t n, int32_t dx, int32_t dy)
{
    for (int16_t i = 0; i < n; ++i) {
        pts[i].x = static_cast<int32_t>(static_cast<uint32_t>(pts[i].x) + static_cast<uint32_t>(dx));
        pts[i].y = static_cast<int32_t>(static_cast<uint32_t>(pts[i].y) + static_cast<uint32_t>(dy));
    }
}

// The points to draw, in page coordinates for the lifetime of the guard:
// the record's own, or a turned copy when the header holds a rotation.
class PagePts {
public:
    // On any failure pts_ stays null and the destructor does nothing, so users test get() before
    // drawing. Passing false for useRotation ignores a header rotation and never allocates.
    PagePts(ObjRec* r, bool useRotation) : r_(r)
    {
        int16_t n = 0;
        PagePoint* own = obPointList(r, &n);
        if (!own) return;
        if (useRotation && r->rotation != 0 && n > 0) {
            copy_ = gmFromBytes(own, n * static_cast<int32_t>(sizeof(PagePoint)));
            if (!copy_) return;   // reported by the allocator; nothing drawn
            pts_ = static_cast<PagePoint*>(gmLock(copy_));
            // The header holds tenths of a degree, so 900 becomes -pi/2 radians. No pivot is
            // passed, so the turn has to happen while the points are still relative to the centre,
            // before the shift.
            geoRotatePts(pts_, n, -(r->rotation * 0.1 * kGeoPi / 180.0));
        } else {
            pts_ = own;
        }
        n_ = n;
        shift(pts_, n_, r->cx, r->cy);
    }
    ~PagePts()
    {
        if (!pts_) return;
        if (copy_) {
            gmUnlock(copy_);
            gmFree(copy_);
        } else {
            // Subtracts the centre as it is now, so r's centre must not change while the guard
            // lives.
            shift(pts_, n_, -r_->cx, -r_->cy);
        }
    }
    // A copied guard would shift the record's points back twice or free the turned copy twice.
    PagePts(const PagePts&) = delete;
    PagePts& operator=(const PagePts&) = delete;
    PagePoint* get() const { return pts_; }
    int16_t count() const { return n_; }

private:
    ObjRec* r_;
    GmHandle copy_ = nullptr;
    PagePoint* pts_ = nullptr;
    int16_t n_ = 0;
};

// Makes a new pen on each call; the caller owns it and wraps it in ObGdiOwn.
HPEN objectPen(const ObjRec* r)
{
    return CreatePen(geoLineStyleToPenStyle(r->lineStyle), obGetPenWidth(r), static_cast<COLORREF>(r->lineColor));
}

// The attached object drawn again with its centre on each vertex in turn;
// its own centre is put back exactly afterwards.
void drawAtVertices(HDC dc, const ObjRec* r, const PagePoint* pts, int16_t n)
{
    GmHandle a = r->attached;
    if (!a || !pts) return;
    PagePoint home = {0, 0};
    obGetCenter(a, &home);
    PagePoint at = home;
    for (int16_t i = 0; i < n; ++i) {
        // obOffset takes a distance, so at tracks where the object now stands. From home x 5,
        // vertices at 10 and 30 give moves of 5 and 20, and the last line moves it -25 back home.
        obOffset(a, pts[i].x - at.x, pts[i].y - at.y);
        at = pts[i];
        obDraw(dc, a);
    }
    if (n > 0) obOffset(a, home.x - at.x, home.y - at.y);
}

enum class Shape { Open, Polygon, Curve, ClosedCurve };

// The largest coordinate of the stored points.
int64_t pointsExtent(ObjRec* r)
{
    int16_t n = 0;
    PagePoint* p = obPointList(r, &n);
    int64_t m = 0;
    for (int16_t i = 0; p && i < n; ++i) {
        // Widened before the sign change, because the negative of the smallest int32 does not fit
        // in 32 bits.
        int64_t x = p[i].x < 0 ? -static_cast<int64_t>(p[i].x) : p[i].x;
        int64_t y = p[i].y < 0 ? -static_cast<int64_t>(p[i].y) : p[i].y;
        if (x > m) m = x;
        if (y > m) m = y;
    }
    return m;
}

void drawPoints(HDC dc, ObjRec* r, Shape shape)
{
    if (!dc || !r || !grDrawable(r, pointsExtent(r))) return;
    ObDrawState saved;
    obBeginDraw(dc, r, &saved);
    const bool closed = shape == Shape::Polygon || shape == Shape::ClosedCurve;
    // Returning here skips the outline and the attached object as well. obEndDraw still has to run
    // to match obBeginDraw.
    if (closed && shpPaintsOwnFill(dc, r)) {
        obEndDraw(dc, &saved);
        return;
    }
    {
        PagePts pts(r, true);
        if (pts.get() && pts.count() > 0) {
            PagePoint* p = pts.get();
            const int16_t n = pts.count();
            ObGdiOwn brush(closed ? shpMakeFillBrush(dc, r) : nullptr);
            ObGdiOwn pen(objectPen(r));
            // Open shapes get the null brush. Locals are destroyed in reverse order, so the
            // selections end before the owners above them, which GDI needs because it does not
            // delete a pen or brush still selected into a DC.
            ObGdiSelect b(dc, brush.get() ? brush.get() : GetStockObject(NULL_BRUSH));
            ObGdiSelect s(dc, pen.get());
            const bool ends = (r->flags & (kObfLineEndAtStart | kObfLineEndAtEnd)) != 0;
            switch (shape) {
            case Shape::Open:
                if (ends)
                    plnStrokeWithEnds(dc, p, n, r);
                else
                    drwPolyline(dc, p, n);
                if (r->flags & kObfJoinPairs) drwJoinAllPoints(dc, p, n);
                break;
            case Shape::Polygon:
                drwPolygon(dc, p, n);
                if (r->flags & kObfJoinPairs) drwJoinAllPoints(dc, p, n);
                break;
            case Shape::Curve:
                geoDrawCurve(dc, p, n);
                if (r->flags & kObfJoinPairs) drwJoinAnchors(dc, p, n);
                if (ends) plnDrawBezierEnds(dc, r, p, n);
                break;
            case Shape::ClosedCurve:
                geoFillCurve(dc, p, n);
                if (r->flags & kObfJoinPairs) drwJoinAnchors(dc, p, n);
                break;
            }
        }
        obEndDraw(dc, &saved);
        // Runs after obEndDraw, so the attached object does not start from this record's DC state,
        // yet inside the scope of pts, which holds the page coordinates it is placed at. Curve
        // lists also contain control points, and curves take no part.
        if (pts.get() && (shape == Shape::Open || shape == Shape::Polygon)) drawAtVertices(dc, r, pts.get(), pts.count());
    }
}

void feedback(HDC dc, ObjRec* r, Shape shape)
{
    if (!dc || !r || !grDrawable(r, pointsExtent(r))) return;
    ObDrawState saved;
    obBeginDraw(dc, r, &saved);
    {
        // Draws the stored points with whatever pen and brush the caller has selected; a header
        // rotation is not applied.
        PagePts pts(r, false);
        if (pts.get() && pts.count() > 0) {
            switch (shape) {
            case Shape::Open: drwPolyline(dc, pts.get(), pts.count()); break;
            case Shape::Polygon: drwPolygon(dc, pts.get(), pts.count()); break;
            case Shape::Curve: geoDrawCurve(dc, pts.get(), pts.count()); break;
            case Shape::ClosedCurve: geoFillCurve(dc, pts.get(), pts.count()); break;
            }
        }
    }
    obEndDraw(dc, &saved);
}

// The three inner edges of a cube from its inner corner.
void cubeEdges(HDC dc, ObjRec* r)
{
    PagePts pts(r, false);
    // Index 4 is read below; a list shorter than a full cube outline draws no edges.
    if (!pts.get() || pts.count() < 6) return;
    const PagePoint* p = pts.get();
    // Completes the parallelogram on the first three points: (0, 0), (10, 0) and (10, 10) give the
    // inner corner (0, 10).
    PagePoint inner = {p[0].x + p[2].x - p[1].x, p[0].y + p[2].y - p[1].y};
    drwLinePts(dc, inner, p[0]);
    drwLinePts(dc, inner, p[2]);
    drwLinePts(dc, inner, p[4]);
}
}  // namespace

void plnDraw(HDC dc, ObjRec* r)
{
    if (r && r->type == kObtInternalLine) return;
    drawPoints(dc, r, Shape::Open);
}

void polyDraw(HDC dc, ObjRec* r) { drawPoints(dc, r, Shape::Polygon); }
void bzDraw(HDC dc, ObjRec* r) { drawPoints(dc, r, Shape::Curve); }
void bzDrawClosed(HDC dc, ObjRec* r) { drawPoints(dc, r, Shape::ClosedCurve); }

void cubeDraw(HDC dc, ObjRec* r)
{
    if (!dc || !r || !grDrawable(r, pointsExtent(r))) return;
    int16_t type = r->type;
    // The record passes as a polygon while its outline and fill are drawn, and gets its type back
    // before the edges.
    r->type = kObtPolygon;
    polyDraw(dc, r);
    r->type = type;
    ObDrawState saved;
    // polyDraw has closed its own DC state, so the edges need a second begin and end pair and a
    // pen of their own. They are drawn even when polyDraw stopped early after the fill.
    obBeginDraw(dc, r, &saved);
    {
        ObGdiOwn pen(objectPen(r));
        ObGdiSelect s(dc, pen.get());
        if (pen.get()) cubeEdges(dc, r);
    }
    obEndDraw(dc, &saved);
}

void plnStroke(HDC dc, ObjRec* r) { feedback(dc, r, Shape::Open); }
void polyDrawFeedback(HDC dc, ObjRec* r) { feedback(dc, r, Shape::Polygon); }
void bzDrawFeedback(HDC dc, ObjRec* r) { feedback(dc, r, Shape::Curve); }
void bzDrawClosedFeedback(HDC dc, ObjRec* r) { feedback(dc, r, Shape::ClosedCurve); }

void cubeDrawFeedback(HDC dc, ObjRec* r)
{
    if (!dc || !r) return;
    feedback(dc, r, Shape::Polygon);
    ObDrawState saved;
    obBeginDraw(dc, r, &saved);
    cubeEdges(dc, r);
    obEndDraw(dc, &saved);
}
