/*
 * Provides the steps that box shapes, pies, arcs and arrows share: record length, access to data
 * words, bounds and painting. boxPaint checks the reach given by boxExtent, opens the draw state,
 * selects brush and pen and then calls the shape's own paint function. boxFeedback follows the
 * same path but selects neither. The helpers work on a record pointer, so the caller keeps the
 * record locked meanwhile.
 */
#include "graphics/grbox.h"
#include "graphics/grfill.h"
#include "graphics/grplace.h"
#include "graphics/grshape.h"
#include "model/obdata.h"
#include "model/obdisp.h"
#include "model/obdraw.h"
#include "model/obxform.h"

int32_t boxCalcSize(ObjRec* r, bool foldHalfTurn)
{
    if (!r) return 0;
    if (foldHalfTurn && (r->rotation == 1800 || r->rotation == 3600)) r->rotation = 0;
    int64_t len = kObHeaderSize + r->nameLen + shpBoxDataSize(r->type) +
                  (shpBoxHasFill(r->type) ? obFillExtraSize(r->fillKind) : 0);
    if (len > r->length) return grKeepLength(r);
    r->length = static_cast<int32_t>(len);
    return r->length;
}

int32_t boxWord(const ObjRec* r, int32_t index) { return obDataI32(r, 4 * index, 0); }
void boxSetWord(ObjRec* r, int32_t index, int32_t v) { obDataSetI32(r, 4 * index, v); }

void boxTurnCentre(ObjRec* r, PagePoint pivot, int16_t angle)
{
    PagePoint c = {r->cx, r->cy};
    obTurnPoints(&c, 1, pivot, angle);
    r->cx = c.x;
    r->cy = c.y;
}

void boxApplyScale(const ObjRec* r, PageRect* rect)
{
    if (r->xScale != kObScaleOne) {
        // The product is formed in 64 bits, since coordinate times scale can exceed 32 before the
        // division.
        rect->left = static_cast<int32_t>(static_cast<int64_t>(rect->left) * r->xScale / kObScaleOne);
        rect->right = static_cast<int32_t>(static_cast<int64_t>(rect->right) * r->xScale / kObScaleOne);
    }
    if (r->yScale != kObScaleOne) {
        rect->top = static_cast<int32_t>(static_cast<int64_t>(rect->top) * r->yScale / kObScaleOne);
        rect->bottom = static_cast<int32_t>(static_cast<int64_t>(rect->bottom) * r->yScale / kObScaleOne);
    }
}

PageRect* boxStoreBounds(ObjRec* r, PageRect bounds, PageRect* out)
{
    int64_t w = static_cast<int64_t>(bounds.right) - bounds.left;
    int64_t h = static_cast<int64_t>(bounds.bottom) - bounds.top;
    r->width = static_cast<int32_t>(w < 0 ? -w : w);
    r->height = static_cast<int32_t>(h < 0 ? -h : h);
    rcOffset(&bounds, r->cx, r->cy);
    if (out) *out = bounds;
    return out;
}

HPEN boxPen(const ObjRec* r)
{
    return CreatePen(geoLineStyleToPenStyle(r->lineStyle), obGetPenWidth(r), static_cast<COLORREF>(r->lineColor));
}

int64_t boxExtent(const ObjRec* r)
{
    // Sizes, corners, the ellipse offset and arrow points all lie in the
    // first words of the type data.
    int64_t m = 0;
    // (The pie's and arc's last word holds their angles.)
    int32_t words = r->type == kObtArrow ? 22 : (r->type == kObtPie || r->type == kObtArc) ? 4 : shpBoxDataSize(r->type) / 4;
    for (int32_t i = 0; i < words; ++i) {
        int64_t v = r->type == kObtArrow ? obDataI32(r, 6 + 4 * i) : boxWord(r, i);
        // Arrow words start at byte 6, so indices 4 and 5 are bytes 22 and 26, the two angles.
        // Their values are not lengths and must not affect the reach.
        if (r->type == kObtArrow && (i == 4 || i == 5)) continue;   // angles
        if (v < 0) v = -v;
        if (v > m) m = v;
    }
    return 2 * m;
}

void boxPaint(HDC dc, ObjRec* r, BoxPaintFn paint, bool filled)
{
    if (!dc || !r || !grDrawable(r, boxExtent(r))) return;
    ObDrawState saved;
    obBeginDraw(dc, r, &saved);
    // A shape that has painted its own fill is complete, but the draw state still has to be
    // closed.
    if (filled && shpPaintsOwnFill(dc, r)) {
        obEndDraw(dc, &saved);
        return;
    }
    {
        // This block ends before obEndDraw, so the selectors and then the pen and brush are gone
        // by the time the saved state is restored.
        ObGdiOwn brush(filled ? shpMakeFillBrush(dc, r) : nullptr);
        ObGdiOwn pen(boxPen(r));
        ObGdiSelect b(dc, brush.get() ? brush.get() : GetStockObject(NULL_BRUSH));
        ObGdiSelect p(dc, pen.get());
        paint(dc, r);
    }
    obEndDraw(dc, &saved);
}

void boxFeedback(HDC dc, ObjRec* r, BoxPaintFn paint)
{
    if (!dc || !r || !grDrawable(r, boxExtent(r))) return;
    ObDrawState saved;
    obBeginDraw(dc, r, &saved);
    paint(dc, r);
    obEndDraw(dc, &saved);
}
