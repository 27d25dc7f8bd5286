// The rotate, scale, rectangle and mirror dispatchers. Around each type's
// operation they take the steps every type shares: the scale dispatcher
// computes the new rectangle, the mirror dispatchers move the centre, and
// after the operation a gradient fill follows the transform unless the
// type handles (or lacks) it.
#include "model/obdisp.h"
#include "model/obgeo.h"
#include "model/obxform.h"
#include "graphics/grarrow.h"
#include "graphics/grgroup.h"
#include "graphics/grfill.h"
#include "graphics/grmisc.h"
#include "graphics/grpict.h"
#include "graphics/grpline.h"
#include "graphics/grshape.h"
#include "richtext/txobj.h"
#include "richtext/txresize.h"
#include "tables/tbobj.h"
#include "formlogic/fldobj.h"
#include "store/uobobj.h"

namespace {
struct Snapshot {
    int16_t type = 0;
    uint8_t fillKind = 0;
    PagePoint centre = {0, 0};
};

bool snapshot(GmHandle h, Snapshot* s)
{
    GmLock<ObjRec> r(h);
    if (!r) return false;
    s->type = r->type;
    s->fillKind = r->fillKind;
    s->centre = PagePoint{r->cx, r->cy};
    return true;
}

template <class Op>
void withGradient(GmHandle h, Op op)
{
    GmLock<ObjRec> r(h);
    if (!r || r->fillKind != kFillGradient) return;
    FillGradient* g = shpGetGradFill(r.get());
    if (g) op(g, r.get());
}

enum class OtherScale { NotHandled, Handled, Untouched };

OtherScale scaleOther(GmHandle h, const PageRect* rect)
{
    switch (obGetType(h)) {
    case kObtBrushLine: brlScale(h, rect); return OtherScale::Handled;
    case kObtDimensionSpan: dimScale(h, rect); return OtherScale::Handled;
    case kObtGrid: case kObtGridPart1: case kObtGridPart2: grdSetRect(h, rect); return OtherScale::Handled;
    case kObt3DText: tx3dScale(h, rect); return OtherScale::Handled;
    case kObtCalendar: calScale(h, rect); return OtherScale::Handled;
    case kObtMarkRect: mrkScale(h, rect); return OtherScale::Handled;
    case kObtMetaPict: wmfScale(h, rect); return OtherScale::Handled;
    case kObtRating: rtgScale(h, rect); return OtherScale::Handled;
    case kObtImage: imgObjScale(h, rect); return OtherScale::Handled;
    case kObtEntryReference: erfSetRect(h, rect); return OtherScale::Handled;
    case kObtCounter: cntSetRect(h, rect); return OtherScale::Handled;
    case kObtXYPlot: case kObtBarChart: case kObtTSPlot: case kObtPieChart:
        grfSetRect(h, rect);
        return OtherScale::Handled;
    case kObtUserObject: uobScale(h, rect); return OtherScale::Handled;
    case kObtEnhancedMF: emfScale(h, rect); return OtherScale::Handled;
    case kObtRulerLine1: case kObtRulerLine2: rulScale(h, rect); return OtherScale::Handled;
    case kObtPlaceable802: obStoreRect(h, rect); return OtherScale::Handled;
    case kObtAnchor: case kObtHorzRule: case kObtPlaceable803: return OtherScale::Untouched;
    default: return OtherScale::NotHandled;
    }
}
}  // namespace

void obRotateByType(GmHandle h, PagePoint pivot, int16_t angle)
{
    Snapshot s;
    if (!snapshot(h, &s)) return;
    bool gradient = true;
    switch (s.type) {
    case kObtLine: case kObtPolyline: case kObtPolyHV: case kObtHLine: case kObtVLine:
    case kObtPolygon: case kObtCube:
        plnRotate(h, pivot, angle);
        break;
    case kObtBezier: bzRotate(h, pivot, angle); gradient = false; break;
    case kObtClosedCurve: bzRotate(h, pivot, angle); break;
    case kObtSquare: case kObtRectangle: rctRotate(h, pivot, angle); break;
    case kObtRoundRect: rrRotate(h, pivot, angle); break;
    case kObtCircle: case kObtEllipse: ellRotate(h, pivot, angle); break;
    case kObtPie: arcRotate(h, pivot, angle); break;
    case kObtArc: arcRotate(h, pivot, angle); gradient = false; break;
    case kObtDiamond: dmdRotate(h, pivot, angle); break;
    case kObtArrow: arwRotate(h, pivot, angle); gradient = false; break;
    case kObtText: txRotate(h, &pivot, angle); break;
    case kObtGroup: case kObtChain: {
        // The members have been turned by the tree walk; the group only
        // unites their new rectangles.
        PageRect r;
        obRecalcRectTree(&r, h);
        gradient = false;
        break;
    }
    case kObtComposite: cmpRotate(h, pivot, angle); gradient = false; break;
    // Not rotated, or without a rotation: the dispatcher stops.
    case kObtInternalLine: case kObtEntry: case kObtListField: case kObtEquationField:
    case kObtButton: case kObtCheckbox: case kObtRadioButton: case kObtGroupBox:
    case kObtSimpleField: case kObtTable: case kObtReport: case kObtBitmap:
    case kObtOldComposite: case kObtLabel: case kObtReportRows: case kObtKnown146: case kObtPage:
        return;
    default:
        if (!obRotateOther(h, pivot, angle)) return;
        if (s.type == kObtPlaceable802 || s.type == kObtPlaceable803) gradient = false;
        break;
    }
    if (!gradient) return;
    withGradient(h, [&](FillGradient* g, ObjRec* r) {
        gradRotate(g, s.centre, PagePoint{r->cx, r->cy}, pivot, angle);
    });
}

bool obRotateOther(GmHandle h, PagePoint pivot, int16_t angle)
{
    switch (obGetType(h)) {
    case kObtBrushLine: brlRotate(h, pivot, angle); return true;
    case kObtDimensionSpan: dimRotate(h, pivot, angle); return true;
    case kObtGrid: case kObtGridPart1: case kObtGridPart2: grdRotate(h, pivot, angle); return true;
    case kObt3DText: tx3dRotate(h, pivot, angle); return true;
    case kObtImage: imgObjRotate(h, pivot, angle); return true;
    case kObtEnhancedMF: emfRotate(h, pivot, angle); return true;
    case kObtPlaceable802: case kObtPlaceable803: return true;
    default: return false;
    }
}

void obScaleByType(GmHandle h, double xf, double yf, int32_t ox, int32_t oy, int32_t nx,
                   int32_t ny)
{
    Snapshot s;
    PageRect rect;
    {
        GmLock<ObjRec> r(h);
        if (!r) return;
        s.type = r->type;
        s.fillKind = r->fillKind;
        obGetLocalRect(r.get(), &rect);
        rect.left = geoRound(rect.left * xf);
        rect.right = geoRound(rect.right * xf);
        rect.top = geoRound(rect.top * yf);
        rect.bottom = geoRound(rect.bottom * yf);
        int32_t cx = geoRound((static_cast<double>(r->cx) - ox) * xf + nx);
        int32_t cy = geoRound((static_cast<double>(r->cy) - oy) * yf + ny);
        rcOffset(&rect, cx, cy);
    }
    bool gradient = true;
    switch (s.type) {
    case kObtLine: case kObtPolyline: case kObtPolyHV: case kObtHLine: case kObtVLine:
    case kObtInternalLine:
        plnScaleToRect(h, &rect);
        gradient = false;
        break;
    case kObtPolygon: case kObtCube: plnScaleToRect(h, &rect); break;
    case kObtBezier: bzScale(h, &rect); gradient = false; break;
    case kObtClosedCurve: bzScale(h, &rect); break;
    case kObtSquare: case kObtRectangle: rctScale(h, &rect); break;
    case kObtRoundRect: rrScale(h, &rect); break;
    case kObtCircle: case kObtEllipse: ellScale(h, &rect); break;
    case kObtPie: pieScale(h, &rect); break;
    case kObtArc: arcScale(h, &rect); gradient = false; break;
    case kObtDiamond: dmdScale(h, &rect); break;
    case kObtArrow: arwScale(h, &rect); break;
    case kObtText: txResize(h, &rect); gradient = false; break;
    case kObtEntry: case kObtListField: case kObtEquationField: fldSetRect(h, &rect); gradient = false; break;
    case kObtButton: btnSetRect(h, &rect); gradient = false; break;
    case kObtCheckbox: ctlSetRectMin(h, &rect); gradient = false; break;
    case kObtRadioButton: ctlSetRectMin(h, &rect); gradient = false; break;
    case kObtGroupBox: ctlSetRectMin(h, &rect); gradient = false; break;
    case kObtSimpleField: fldSetRect(h, &rect); gradient = false; break;
    case kObtTable: case kObtReport: tbScale(h, &rect); gradient = false; break;
    case kObtComposite: cmpScale(h, &rect); gradient = false; break;
    case kObtLabel: txResizeSimpleObj(h, &rect); gradient = false; break;
    case kObtBitmap: case kObtGroup: case kObtChain: case kObtOldComposite:
    case kObtReportRows: case kObtKnown146: case kObtPage:
        obSetRect(h, &rect);
        break;
    default:
        switch (scaleOther(h, &rect)) {
        case OtherScale::NotHandled: obSetRect(h, &rect); break;
        case OtherScale::Handled: break;
        case OtherScale::Untouched: return;
        }
        break;
    }
    if (!gradient) return;
    withGradient(h, [&](FillGradient* g, ObjRec*) { gradScale(g, xf, yf); });
}

bool obScaleOther(GmHandle h, const PageRect* rect)
{
    return scaleOther(h, rect) != OtherScale::NotHandled;
}

PageRect* obRecalcRectByType(PageRect* out, GmHandle h)
{
    PageRect scratch;
    PageRect* dst = out ? out : &scratch;
    *dst = PageRect{0, 0, 0, 0};
    if (!h) return out;
    switch (obGetType(h)) {
    case kObtLine: case kObtPolyline: case kObtPolyHV: case kObtHLine: case kObtVLine:
    case kObtPolygon: case kObtCube:
        plnCalcRect(dst, h);
        break;
    case kObtBezier: bzCalcRect(dst, h); break;
    case kObtClosedCurve: bzCalcRect(dst, h); break;
    case kObtSquare: case kObtRectangle: rctCalcRect(dst, h); break;
    case kObtCircle: case kObtEllipse: ellCalcRect(dst, h); break;
    case kObtPie: arcFitRect(dst, h); break;
    case kObtArc: arcFitRect(dst, h); break;
    case kObtDiamond: dmdCalcRect(dst, h); break;
    case kObtArrow: arwCalcRect(dst, h); break;
    case kObtText: txRecalcRect(dst, h); break;
    case kObtGroup: case kObtChain: obGetGroupRect(dst, h); break;
    case kObtComposite: cmpCalcRect(dst, h); break;
    case kObtInternalLine: case kObtRoundRect: case kObtEntry: case kObtListField:
    case kObtEquationField: case kObtButton: case kObtCheckbox: case kObtRadioButton:
    case kObtGroupBox: case kObtSimpleField: case kObtTable: case kObtReport: case kObtBitmap:
    case kObtOldComposite: case kObtLabel: case kObtReportRows: case kObtKnown146: case kObtPage:
        obGetRect(h, dst);
        break;
    default:
        if (!obRecalcRectOther(h, dst)) obGetRect(h, dst);
        break;
    }
    return out;
}

bool obRecalcRectOther(GmHandle h, PageRect* out)
{
    PageRect own;
    switch (obGetType(h)) {
    case kObtBrushLine: brlCalcRect(&own, h); break;
    case kObtDimensionSpan:
        dimCalcRect(&own, h);
        if (out) *out = own;
        return true;
    case kObtGrid: grdSnapSize(&own, h); break;
    case kObtGridPart1: grdPartCalcRect(&own, h); break;
    case kObtGridPart2: grdPartCalcRect2(&own, h); break;
    case kObt3DText: tx3dCalcRect(&own, h); break;
    case kObtMetaPict: wmfRect(&own, h); break;
    case kObtImage: imgObjRect(&own, h); break;
    case kObtEnhancedMF: emfRect(&own, h); break;
    case kObtRulerLine1: case kObtRulerLine2: rulCalcRect(&own, h); break;
    default: return false;
    }
    // The operation has stored the rectangle; the stored one is answered.
    if (out) obGetRect(h, out);
    return true;
}

void obFlipHByType(GmHandle h, int32_t x)
{
    Snapshot s;
    if (!snapshot(h, &s)) return;
    obOffsetSelf(h, static_cast<int32_t>(2 * (static_cast<int64_t>(x) - s.centre.x)), 0);
    switch (s.type) {
    case kObtLine: case kObtInternalLine: case kObtHLine: case kObtVLine: case kObtPolyline:
    case kObtPolygon: case kObtPolyHV: case kObtBezier: case kObtClosedCurve: case kObtCube:
        plnMirrorH(h);
        break;
    case kObtSquare: case kObtRectangle: case kObtRoundRect: case kObtEllipse: case kObtDiamond: {
        GmLock<ObjRec> r(h);
        r->rotation = obFoldSymAngle(obMirrorAngleH(r->rotation));
        break;
    }
    case kObtPie: pieMirrorH(h); break;
    case kObtArc: arcMirrorH(h); break;
    case kObtArrow: arwMirrorH(h); break;
    case kObtBrushLine: brlMirrorH(h); break;
    case kObtComposite: cmpFlipH(h); break;
    case kObtBitmap: imgApplyEffect(h, 7, 0, 0, nullptr); break;
    default: break;
    }
    withGradient(h, [](FillGradient* g, ObjRec*) { gradMirrorH(g); });
}

void obFlipVByType(GmHandle h, int32_t y)
{
    Snapshot s;
    if (!snapshot(h, &s)) return;
    obOffsetSelf(h, 0, static_cast<int32_t>(2 * (static_cast<int64_t>(y) - s.centre.y)));
    switch (s.type) {
    case kObtLine: case kObtInternalLine: case kObtHLine: case kObtVLine: case kObtPolyline:
    case kObtPolygon: case kObtPolyHV: case kObtBezier: case kObtClosedCurve: case kObtCube:
        plnMirrorV(h);
        break;
    case kObtSquare: case kObtRectangle: case kObtRoundRect: case kObtEllipse: case kObtDiamond: {
        GmLock<ObjRec> r(h);
        r->rotation = obMirrorAngleV(r->rotation);
        break;
    }
    case kObtPie: pieMirrorV(h); break;
    case kObtArc: arcMirrorV(h); break;
    case kObtArrow: arwMirrorV(h); break;
    case kObtBrushLine: brlMirrorV(h); break;
    case kObtComposite: cmpFlipV(h); break;
    case kObtBitmap: imgApplyEffect(h, 6, 0, 0, nullptr); break;
    default: break;
    }
    withGradient(h, [](FillGradient* g, ObjRec*) { gradMirrorV(g); });
}
