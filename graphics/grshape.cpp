// Squares, rectangles, circles and ellipses.
#include "graphics/grshape.h"
#include "graphics/grfill.h"
#include "graphics/grplace.h"
#include "model/obdisp.h"
#include "model/obdraw.h"
#include "model/obgeo.h"
#include "model/obxform.h"
#include "foundation/drw.h"
#include "foundation/outline.h"
#include <cmath>

namespace {
// Type data of both kinds before the fill record.
const int32_t kShapeDataSize = 8;

// The shape's page rectangle with its scale applied to the local geometry.
PageRect shapeRect(const ObjRec* r)
{
    PageRect rect;
    obGetLocalRect(r, &rect);
    obApplyScaleRect(r, &rect);
    rcOffset(&rect, r->cx, r->cy);
    return rect;
}

int32_t shapeSize(ObjRec* r)
{
    if (!r) return 0;
    int32_t len = kObHeaderSize + r->nameLen + kShapeDataSize + obFillExtraSize(r->fillKind);
    // A record never claims bytes it does not hold: one too short for its
    // type data keeps its stored length.
    if (len > r->length) return grKeepLength(r);
    r->length = len;
    return len;
}

// Quarter turns swap the sides, half turns fold away: such shapes look the
// same either way and keep rotation 0.
void turnShape(GmHandle h, PagePoint pivot, int16_t angle)
{
    GmLock<ObjRec> r(h);
    if (!r) return;
    PagePoint c = {r->cx, r->cy};
    obTurnPoints(&c, 1, pivot, angle);
    r->cx = c.x;
    r->cy = c.y;
    int16_t a = obNormAngle(static_cast<int32_t>(r->rotation) + angle);
    if (a == 900 || a == 2700) {
        obSwapSizeLocked(r.get());
        a = 0;
    }
    r->rotation = obFoldSymAngle(a);
}

// Draws with the object's pen and fill between obBeginDraw and obEndDraw.
template <class Paint>
void paintShape(HDC dc, ObjRec* r, Paint paint)
{
    if (!dc || !r) return;
    ObDrawState saved;
    obBeginDraw(dc, r, &saved);
    {
        ObGdiOwn pen(obMakePen(r));
        ObGdiOwn brush(obMakeBrush(r));
        ObGdiSelect p(dc, pen.get() ? pen.get() : GetStockObject(NULL_PEN));
        ObGdiSelect b(dc, brush.get() ? brush.get() : GetStockObject(HOLLOW_BRUSH));
        if (r->fillKind == kFillHatch) obAlignBrushOrg(dc, r);
        paint(shapeRect(r));
    }
    obEndDraw(dc, &saved);
}

// The bounding rectangle of the turned corners or outline points; an
// unturned shape answers (and keeps) its stored rectangle. A turned shape's
// stored sizes are its own, unturned, so its bounds are answered only.
PageRect* boundTurned(PageRect* out, GmHandle h, bool ellipse)
{
    if (!out) return out;
    GmLock<ObjRec> r(h);
    *out = PageRect{0, 0, 0, 0};
    if (!r) return out;
    obGetRectLocked(r.get(), out);
    if (r->rotation == 0) return out;
    int16_t n = 0;
    GmHandle pts = ellipse ? ellGetOutline(r.get(), &n) : shpGetRectCorners(r.get(), &n);
    if (!pts) return out;
    {
        GmLock<PagePoint> p(pts);
        if (ellipse) {
            geoBezierBound(p.get(), n, out);
        } else {
            rcBoundPts(p.get(), n, out);
        }
        rcOffset(out, r->cx, r->cy);
    }
    gmFree(pts);
    return out;
}
}  // namespace

void rctDraw(HDC dc, ObjRec* r)
{
    paintShape(dc, r, [&](PageRect rect) {
        if (r->rotation == 0) {
            drwRect(dc, rect.left, rect.top, rect.right, rect.bottom);
            return;
        }
        int16_t n = 0;
        GmHandle pts = geoRotatedRectPts(&rect, r->rotation, &n);
        if (!pts) return;
        {
            GmLock<PagePoint> p(pts);
            drwPolygon(dc, p.get(), n);
        }
        gmFree(pts);
    });
}

int32_t rctCalcSize(ObjRec* r) { return shapeSize(r); }
void rctRotate(GmHandle h, PagePoint pivot, int16_t angle) { turnShape(h, pivot, angle); }
void rctScale(GmHandle h, const PageRect* rect) { obSetRect(h, rect); }
PageRect* rctCalcRect(PageRect* out, GmHandle h) { return boundTurned(out, h, false); }

GmHandle shpGetRectCorners(ObjRec* r, int16_t* count)
{
    GmHandle block = obCornerOutline(r, count);
    if (!block || !r || r->rotation == 0) return block;
    GmLock<PagePoint> p(block);
    obTurnPoints(p.get(), *count, PagePoint{0, 0}, r->rotation);
    return block;
}

void ellDraw(HDC dc, ObjRec* r)
{
    paintShape(dc, r, [&](PageRect rect) {
        if (r->rotation == 0)
            drwEllipse(dc, rect.left, rect.top, rect.right, rect.bottom);
        else
            drwEllipseRotated(dc, rect.left, rect.top, rect.right, rect.bottom, r->rotation);
    });
}

int32_t ellCalcSize(ObjRec* r) { return shapeSize(r); }
void ellRotate(GmHandle h, PagePoint pivot, int16_t angle) { turnShape(h, pivot, angle); }
void ellScale(GmHandle h, const PageRect* rect) { obSetRect(h, rect); }
PageRect* ellCalcRect(PageRect* out, GmHandle h) { return boundTurned(out, h, true); }

GmHandle ellGetOutline(ObjRec* r, int16_t* count)
{
    int16_t scratch = 0;
    if (!count) count = &scratch;
    *count = 0;
    if (!r) return nullptr;
    PageRect local;
    obGetLocalRect(r, &local);
    GmHandle block = geoEllipseBezier(&local, count);
    if (!block || r->rotation == 0) return block;
    GmLock<PagePoint> p(block);
    obTurnPoints(p.get(), *count, PagePoint{0, 0}, r->rotation);
    return block;
}

GmHandle ellGetOutlineH(GmHandle h, int16_t* count)
{
    if (count) *count = 0;
    GmLock<ObjRec> r(h);
    return r ? ellGetOutline(r.get(), count) : nullptr;
}

