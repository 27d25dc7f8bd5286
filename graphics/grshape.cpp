// Squares, rectangles, rounded rectangles, circles, ellipses and diamonds.
#include "graphics/grshape.h"
#include "graphics/grbox.h"
#include "graphics/grpline.h"
#include "model/obdata.h"
#include "model/obdraw.h"
#include "model/obxform.h"
#include "foundation/drwjoin.h"
#include "foundation/map.h"
#include <cmath>
#include <cstring>
#include <utility>

namespace {
// A box centred on 0. Right and bottom are counted from left and top, so odd sizes keep their full
// extent: a width of 5 runs from -2 to 3.
PageRect localOf(int32_t w, int32_t h) { return PageRect{-w / 2, -h / 2, -w / 2 + w, -h / 2 + h}; }

// Turns centre-relative points, so it must run before they are moved to the page. Rotation is in
// tenths of a degree: 900 becomes -pi/2.
void turnLocal(PagePoint* pts, int16_t n, int16_t rotation)
{
    if (rotation != 0) geoRotatePts(pts, n, -(rotation * 0.1 * kGeoPi / 180.0));
}

// Order is top, left, bottom, right, relative to the centre. Halves are cut to whole units, so a
// width of 5 runs from -2 to 2.
void diamondPoints(const ObjRec* r, PagePoint out[4])
{
    int32_t w = boxWord(r, 0), h = boxWord(r, 1);
    out[0] = {0, -h / 2};
    out[1] = {-w / 2, 0};
    out[2] = {0, h / 2};
    out[3] = {w / 2, 0};
    turnLocal(out, 4, r->rotation);
}

// The caller frees the block. When none could be made the count is 0, so count and block always
// agree.
GmHandle ptsBlock(const PagePoint* pts, int16_t n, int16_t* count)
{
    GmHandle b = gmFromBytes(pts, n * static_cast<int32_t>(sizeof(PagePoint)));
    if (count) *count = b ? n : 0;
    return b;
}

// One of four painters handed to both boxPaint and boxFeedback, so the normal drawing and the
// feedback share one geometry. The corners arrive already turned about 0 and are then moved to the
// centre.
void paintRect(HDC dc, ObjRec* r)
{
    PagePoint c[4];
    shpGetRectCorners(r, c);
    ptOffsetList(c, 4, r->cx, r->cy);
    drwPolygon(dc, c, 4);
    if (r->flags & kObfJoinPairs) drwJoinAllPoints(dc, c, 4);
}

void paintDiamond(HDC dc, ObjRec* r)
{
    PagePoint c[4];
    diamondPoints(r, c);
    ptOffsetList(c, 4, r->cx, r->cy);
    drwPolygon(dc, c, 4);
    if (r->flags & kObfJoinPairs) drwJoinAllPoints(dc, c, 4);
}

// Passes the upright box and leaves the turn to drwEllipseRotated; turning the box here as well
// would apply the rotation twice.
void paintEllipse(HDC dc, ObjRec* r)
{
    PageRect b;
    rctGetLocalRect(r, &b);
    rcOffset(&b, r->cx, r->cy);
    drwEllipseRotated(dc, b.left, b.top, b.right, b.bottom, r->rotation);
}

void paintRoundRect(HDC dc, ObjRec* r)
{
    PageRect b;
    rrGetLocalRect(r, &b);
    rcOffset(&b, r->cx, r->cy);
    drwRoundRectRotated(dc, b.left, b.top, b.right, b.bottom, boxWord(r, 2), boxWord(r, 3), r->rotation);
}

// Quarter turns swap the sides (header, scale words and type data), half
// turns fold away: these shapes look the same either way.
void turnSymmetric(ObjRec* r, PagePoint pivot, int16_t angle, bool corners)
{
    boxTurnCentre(r, pivot, angle);
    // Added as int32, since two int16 angles can exceed the int16 range. A rotation of 300 turned
    // by 600 gives 900: the sides swap and the rotation ends as 0. 100 turned by 1700 gives 1800,
    // which becomes 0 with no swap.
    int16_t a = obNormAngle(static_cast<int32_t>(r->rotation) + angle);
    if (a == 1800) a = 0;
    if (a == 900 || a == 2700) {
        a = 0;
        obSwapSizeLocked(r);
        int32_t w = boxWord(r, 0), h = boxWord(r, 1);
        boxSetWord(r, 0, h);
        boxSetWord(r, 1, w);
        // Words 2 and 3 exist in rounded rectangles alone, whose type data is 16 bytes. The other
        // shapes that come here have 8 bytes, so touching these words would reach past their data.
        if (corners) {
            int32_t cw = boxWord(r, 2), ch = boxWord(r, 3);
            boxSetWord(r, 2, ch);
            boxSetWord(r, 3, cw);
        }
    }
    r->rotation = a;
}

// Local bounds of the (rotated) shape times the scale words.
PageRect rectBounds(const ObjRec* r)
{
    PageRect b;
    rctGetLocalRect(r, &b);
    // An upright rectangle is its own bounds; a turned one needs the box around its four turned
    // corners. The scale words are applied later, in storeBounds.
    if (r->rotation != 0) {
        PagePoint c[4];
        shpGetRectCorners(r, c);
        rcBoundPts(c, 4, &b);
    }
    return b;
}

PageRect ellipseBounds(const ObjRec* r)
{
    PageRect b;
    rctGetLocalRect(r, &b);
    if (r->rotation == 0) return b;
    int16_t n = 0;
    // Measures the points of the turned outline. If that block cannot be made, the upright box
    // stands in for the bounds.
    GmHandle pts = geoEllipsePtsRotated(b.left, b.top, b.right, b.bottom, r->rotation, &n);
    if (!pts) return b;
    {
        GmLock<PagePoint> p(pts);
        rcBoundPts(p.get(), n, &b);
    }
    gmFree(pts);
    return b;
}

PageRect roundRectBounds(const ObjRec* r)
{
    PageRect b;
    rrGetLocalRect(r, &b);
    if (r->rotation == 0) return b;
    int16_t n = 0;
    // Uses the outline rather than the four corners, because rounding cuts the corners off and the
    // turned shape reaches less far than a plain rectangle would.
    GmHandle pts = geoRoundRectPts(b.left, b.top, b.right, b.bottom, boxWord(r, 2), boxWord(r, 3), r->rotation, &n);
    if (!pts) return b;
    {
        GmLock<PagePoint> p(pts);
        rcBoundPts(p.get(), n, &b);
    }
    gmFree(pts);
    return b;
}

PageRect diamondBounds(const ObjRec* r)
{
    PagePoint c[4];
    diamondPoints(r, c);
    PageRect b;
    rcBoundPts(c, 4, &b);
    return b;
}

// Shared by the four CalcRect functions: bounds gives the box around the centre, boxApplyScale
// applies the scale words, and boxStoreBounds then stores it. A null out is allowed and just
// updates the record; when the handle cannot be locked, a given out holds an empty rectangle.
template <class Bounds>
PageRect* storeBounds(PageRect* out, GmHandle h, Bounds bounds)
{
    PageRect scratch;
    PageRect* dst = out ? out : &scratch;
    *dst = PageRect{0, 0, 0, 0};
    GmLock<ObjRec> r(h);
    if (!r) return out;
    PageRect b = bounds(r.get());
    boxApplyScale(r.get(), &b);
    boxStoreBounds(r.get(), b, dst);
    return out;
}

// Compares with the header's size, not with the type data. Widened to 64 bits so that far-apart
// edges cannot overflow.
bool sameSize(const ObjRec* r, const PageRect* rect)
{
    return static_cast<int64_t>(rect->right) - rect->left == r->width &&
           static_cast<int64_t>(rect->bottom) - rect->top == r->height;
}

// Makes a size from edges given in either order: 10 and 50 give 40 both ways.
int32_t absDiff(int32_t a, int32_t b)
{
    int64_t d = static_cast<int64_t>(a) - b;
    return static_cast<int32_t>(d < 0 ? -d : d);
}
}  // namespace

// Bytes of type data per shape: 8 for width and height, 16 when corner width and height follow. A
// result of 0 marks a type that is not a box shape, which shpBoxHasFill relies on.
int32_t shpBoxDataSize(int16_t type)
{
    switch (type) {
    case kObtSquare: case kObtRectangle: case kObtCircle: case kObtEllipse: case kObtDiamond:
        return 8;
    case kObtRoundRect: return 16;
    case kObtPie: case kObtArc: return 20;
    default: return 0;
    }
}

bool shpBoxHasFill(int16_t type) { return shpBoxDataSize(type) > 0 && type != kObtArc; }

void rctGetLocalRect(const ObjRec* r, PageRect* out)
{
    if (!out) return;
    *out = r ? localOf(boxWord(r, 0), boxWord(r, 1)) : PageRect{0, 0, 0, 0};
}

void rrGetLocalRect(const ObjRec* r, PageRect* out) { rctGetLocalRect(r, out); }

int32_t rctCalcSize(ObjRec* r) { return boxCalcSize(r, true); }
int32_t rrCalcSize(ObjRec* r) { return boxCalcSize(r, true); }
int32_t ellCalcSize(ObjRec* r) { return boxCalcSize(r, true); }
int32_t dmdCalcSize(ObjRec* r) { return boxCalcSize(r, true); }

void rctDraw(HDC dc, ObjRec* r) { boxPaint(dc, r, paintRect, true); }
void rrDraw(HDC dc, ObjRec* r) { boxPaint(dc, r, paintRoundRect, true); }
void ellDraw(HDC dc, ObjRec* r) { boxPaint(dc, r, paintEllipse, true); }
void dmdDraw(HDC dc, ObjRec* r) { boxPaint(dc, r, paintDiamond, true); }
void rctDrawFeedback(HDC dc, ObjRec* r) { boxFeedback(dc, r, paintRect); }
void rrDrawFeedback(HDC dc, ObjRec* r) { boxFeedback(dc, r, paintRoundRect); }
void ellDrawFeedback(HDC dc, ObjRec* r) { boxFeedback(dc, r, paintEllipse); }
void dmdDrawFeedback(HDC dc, ObjRec* r) { boxFeedback(dc, r, paintDiamond); }

void rctRotate(GmHandle h, PagePoint pivot, int16_t angle)
{
    {
        // The lock is released at the end of the block, before rctCalcRect locks the handle
        // itself. The other rotate functions follow the same pattern.
        GmLock<ObjRec> r(h);
        if (!r) return;
        turnSymmetric(r.get(), pivot, angle, false);
    }
    rctCalcRect(nullptr, h);
}

void rrRotate(GmHandle h, PagePoint pivot, int16_t angle)
{
    {
        GmLock<ObjRec> r(h);
        if (!r) return;
        turnSymmetric(r.get(), pivot, angle, true);
    }
    rrCalcRect(nullptr, h);
}

void ellRotate(GmHandle h, PagePoint pivot, int16_t angle)
{
    {
        GmLock<ObjRec> r(h);
        if (!r) return;
        if (boxWord(r.get(), 0) == boxWord(r.get(), 1)) {
            // A circle looks the same at every angle.
            boxTurnCentre(r.get(), pivot, angle);
            // The bounds are not computed again, since sides and rotation stay as they were.
            return;
        }
        turnSymmetric(r.get(), pivot, angle, false);
    }
    ellCalcRect(nullptr, h);
}

void dmdRotate(GmHandle h, PagePoint pivot, int16_t angle)
{
    {
        GmLock<ObjRec> r(h);
        if (!r) return;
        boxTurnCentre(r.get(), pivot, angle);
        // A diamond keeps its full angle here, without the side swap turnSymmetric does at quarter
        // turns.
        r->rotation = obNormAngle(static_cast<int32_t>(r->rotation) + angle);
    }
    dmdCalcRect(nullptr, h);
}

void rctScale(GmHandle h, const PageRect* rect)
{
    if (!rect || !h) return;
    if (obGetType(h) != kObtSquare && obGetType(h) != kObtRectangle) return;
    bool rotated;
    {
        // The rotation is read under a short lock, because the conversion below works on the
        // handle and changes the record to another kind.
        GmLock<ObjRec> r(h);
        rotated = r->rotation != 0;
    }
    if (rotated) {
        // Stretching a turned rectangle along the page axes generally skews it, which width,
        // height and angle cannot express. It becomes a polygon first; if that fails, the object
        // is not scaled.
        if (rctToPolygon(h)) plnScaleToRect(h, rect);
        return;
    }
    GmLock<ObjRec> r(h);
    int32_t w = absDiff(rect->right, rect->left), ht = absDiff(rect->bottom, rect->top);
    boxSetWord(r.get(), 0, w);
    boxSetWord(r.get(), 1, ht);
    obSetRectLocked(r.get(), rect);
    // The type follows the sides: 100 by 100 becomes a square, 100 by 80 a rectangle, whichever it
    // was before.
    r->type = w == ht ? kObtSquare : kObtRectangle;
}

void dmdScale(GmHandle h, const PageRect* rect)
{
    if (!rect || obGetType(h) != kObtDiamond) return;
    bool rotated;
    {
        GmLock<ObjRec> r(h);
        rotated = r->rotation != 0;
    }
    if (rotated) {
        if (dmdToPolygon(h)) plnScaleToRect(h, rect);
        return;
    }
    GmLock<ObjRec> r(h);
    boxSetWord(r.get(), 0, absDiff(rect->right, rect->left));
    boxSetWord(r.get(), 1, absDiff(rect->bottom, rect->top));
    obSetRectLocked(r.get(), rect);
}

void ellScale(GmHandle h, const PageRect* rect)
{
    if (!rect || !h) return;
    int16_t type = obGetType(h);
    if (type != kObtCircle && type != kObtEllipse) return;
    bool rotated, same;
    {
        GmLock<ObjRec> r(h);
        rotated = r->rotation != 0;
        same = sameSize(r.get(), rect);
    }
    // A rectangle of unchanged size is a plain move, so a turned ellipse stays an ellipse; it
    // becomes a curve only when really stretched.
    if (!same && rotated) {
        if (ellToCurve(h)) bzScale(h, rect);
        return;
    }
    GmLock<ObjRec> r(h);
    if (!same) {
        boxSetWord(r.get(), 0, rect->right - rect->left);
        boxSetWord(r.get(), 1, rect->bottom - rect->top);
    }
    r->type = boxWord(r.get(), 0) == boxWord(r.get(), 1) ? kObtCircle : kObtEllipse;
    obSetRectLocked(r.get(), rect);
}

void rrScale(GmHandle h, const PageRect* rect)
{
    if (!rect || obGetType(h) != kObtRoundRect) return;
    bool rotated, same;
    {
        GmLock<ObjRec> r(h);
        rotated = r->rotation != 0;
        same = sameSize(r.get(), rect);
    }
    // Tested before the rotation, so that moving a turned shape does not convert it to a curve.
    if (same) {
        obSetRect(h, rect);
        return;
    }
    if (rotated) {
        if (rrToCurve(h)) bzScale(h, rect);
        return;
    }
    GmLock<ObjRec> r(h);
    // Read before words 0 and 1 are overwritten below, as the corner factors need the old sides.
    int32_t oldW = boxWord(r.get(), 0), oldH = boxWord(r.get(), 1);
    int32_t w = rect->right - rect->left, ht = rect->bottom - rect->top;
    // An old size of 0 keeps the corner as it is.
    double fx = oldW ? std::fabs(static_cast<double>(w) / oldW) : 1.0;
    double fy = oldH ? std::fabs(static_cast<double>(ht) / oldH) : 1.0;
    boxSetWord(r.get(), 0, w);
    boxSetWord(r.get(), 1, ht);
    // Corners grow with their side and lose the fraction: a width going from 200 to 300 takes a
    // corner of 25 to 37.
    boxSetWord(r.get(), 2, static_cast<int32_t>(std::trunc(boxWord(r.get(), 2) * fx)));
    boxSetWord(r.get(), 3, static_cast<int32_t>(std::trunc(boxWord(r.get(), 3) * fy)));
    obSetRectLocked(r.get(), rect);
}

PageRect* rctCalcRect(PageRect* out, GmHandle h) { return storeBounds(out, h, rectBounds); }
PageRect* rrCalcRect(PageRect* out, GmHandle h) { return storeBounds(out, h, roundRectBounds); }
PageRect* ellCalcRect(PageRect* out, GmHandle h) { return storeBounds(out, h, ellipseBounds); }
PageRect* dmdCalcRect(PageRect* out, GmHandle h) { return storeBounds(out, h, diamondBounds); }

// Order is top left, top right, bottom right, bottom left before the turn, relative to the centre.
// A null record gives four zero points.
void shpGetRectCorners(const ObjRec* r, PagePoint out[4])
{
    if (!out) return;
    PageRect b;
    rctGetLocalRect(r, &b);
    out[0] = {b.left, b.top};
    out[1] = {b.right, b.top};
    out[2] = {b.right, b.bottom};
    out[3] = {b.left, b.bottom};
    if (r) turnLocal(out, 4, r->rotation);
}

GmHandle rctGetOutline(ObjRec* r, int16_t* count)
{
    if (count) *count = 0;
    if (!r) return nullptr;
    PagePoint c[4];
    shpGetRectCorners(r, c);
    return ptsBlock(c, 4, count);
}

// Same corners as rctGetOutline, but in page coordinates instead of relative to the centre. The
// caller frees the block.
GmHandle rctGetPageCorners(GmHandle h, int16_t* count)
{
    if (count) *count = 0;
    GmLock<ObjRec> r(h);
    if (!r) return nullptr;
    PagePoint c[4];
    shpGetRectCorners(r.get(), c);
    ptOffsetList(c, 4, r->cx, r->cy);
    return ptsBlock(c, 4, count);
}

GmHandle dmdGetPoints(ObjRec* r, int16_t* count)
{
    if (count) *count = 0;
    if (!r) return nullptr;
    PagePoint c[4];
    diamondPoints(r, c);
    return ptsBlock(c, 4, count);
}

GmHandle rrGetOutline(ObjRec* r, int16_t* count)
{
    // Stands in for a null count, so that geoRoundRectPts is always given somewhere to write.
    int16_t scratch = 0;
    if (!count) count = &scratch;
    *count = 0;
    if (!r) return nullptr;
    PageRect b;
    rrGetLocalRect(r, &b);
    return geoRoundRectPts(b.left, b.top, b.right, b.bottom, boxWord(r, 2), boxWord(r, 3), r->rotation, count);
}

GmHandle ellGetOutline(ObjRec* r, int16_t* count)
{
    int16_t scratch = 0;
    if (!count) count = &scratch;
    *count = 0;
    if (!r) return nullptr;
    PageRect local;
    rctGetLocalRect(r, &local);
    GmHandle block = geoEllipseBezier(&local, count);
    if (!block || r->rotation == 0) return block;
    GmLock<PagePoint> p(block);
    // Turning the control points turns the whole Bezier curve, so they are changed in place. The
    // lock ends on return and the caller owns the block.
    turnLocal(p.get(), *count, r->rotation);
    return block;
}

GmHandle ellGetOutlineH(GmHandle h, int16_t* count)
{
    if (count) *count = 0;
    GmLock<ObjRec> r(h);
    return r ? ellGetOutline(r.get(), count) : nullptr;
}

HRGN rrCreateRegion(const PageRect* rect, int32_t cornerWidth, int32_t cornerHeight, int16_t rotation)
{
    if (!rect) return nullptr;
    PagePoint c[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
    // Regions are in device units, so the corners and the corner sizes are converted before the
    // outline is made; the turn is then applied in device space.
    dcPageToDevPts(c, 2);
    int16_t n = 0;
    GmHandle pts = geoRoundRectPts(c[0].x, c[0].y, c[1].x, c[1].y, dcPageToDevCX(cornerWidth),
                                   dcPageToDevCY(cornerHeight), rotation, &n);
    if (!pts) return nullptr;
    HRGN region;
    {
        // The page points are read as POINT, which works because both are a pair of 32-bit
        // integers, x then y. The region keeps its own copy, so the block can be freed; the caller
        // deletes the region.
        GmLock<POINT> p(pts);
        region = CreatePolygonRgn(p.get(), n, ALTERNATE);
    }
    gmFree(pts);
    return region;
}
