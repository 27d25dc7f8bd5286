// The rotate, scale, rectangle and mirror dispatchers. Around each type's
// operation they take the steps every type shares: the scale dispatcher
// computes the new rectangle, the mirror dispatchers move the centre, and
// after the operation a gradient fill follows the transform unless the
// type handles (or lacks) it.
#include "model/obdisp.h"
#include "model/obgeo.h"
#include "model/obxform.h"
#include "model/obgroup.h"
#include "model/obkind.h"

namespace {
// Values read before an operation changes the record; the centre from before the change is needed
// for the mirror shift and for turning a gradient.
struct Snapshot {
    int16_t type = 0;
    uint8_t fillKind = 0;
    PagePoint centre = {0, 0};
};

// The lock ends on return, so the operations that follow take the handle without a lock held from
// here.
bool snapshot(GmHandle h, Snapshot* s)
{
    GmLock<ObjRec> r(h);
    if (!r) return false;
    s->type = r->type;
    s->fillKind = r->fillKind;
    s->centre = PagePoint{r->cx, r->cy};
    return true;
}

// Runs after the type's operation, so the callback sees the record in its new state. Nothing
// happens for other fill kinds or when no gradient data is found.
template <class Op>
void withGradient(GmHandle h, Op op)
{
    GmLock<ObjRec> r(h);
    if (!r || r->fillKind != kFillGradient) return;
    FillGradient* g = obGradFill(r.get());
    if (g) op(g, r.get());
}

// NotMine stands both for a type without this operation and for an operation that declines, so the
// dispatcher goes on to its fallback in both cases.
ObkDone kindRotate(GmHandle h, int16_t type, PagePoint pivot, int16_t angle)
{
    auto rotate = obKindSlot(type, &ObKindOps::rotate);
    return rotate ? rotate(h, pivot, angle) : ObkDone::NotMine;
}

ObkDone kindScale(GmHandle h, int16_t type, const PageRect* rect)
{
    auto scale = obKindSlot(type, &ObKindOps::scale);
    return scale ? scale(h, rect) : ObkDone::NotMine;
}

// NotHandled makes the scale dispatcher set the rectangle itself, Handled leaves only the gradient
// to scale, and Untouched ends the work with rectangle and gradient as they were.
enum class OtherScale { NotHandled, Handled, Untouched };

OtherScale scaleOther(GmHandle h, const PageRect* rect)
{
    const int16_t type = obGetType(h);
    switch (type) {
    case kObtPlaceable802: obSetRect(h, rect); return OtherScale::Handled;
    case kObtAnchor: case kObtHorzRule: case kObtPlaceable803: return OtherScale::Untouched;
    default:
        if (!obIsOtherType(type)) return OtherScale::NotHandled;
        // Any answer other than NotMine counts as Handled.
        return kindScale(h, type, rect) == ObkDone::NotMine ? OtherScale::NotHandled : OtherScale::Handled;
    }
}
}  // namespace

void obRotateByType(GmHandle h, PagePoint pivot, int16_t angle)
{
    Snapshot s;
    if (!snapshot(h, &s)) return;
    bool gradient = true;
    switch (s.type) {
    case kObtGroup: case kObtChain: {
        // The members have been turned by the tree walk; the group only
        // unites their new rectangles.
        PageRect r;
        obRecalcRectTree(&r, h);
        gradient = false;
        break;
    }
    // Not rotated, or without a rotation: the dispatcher stops.
    case kObtInternalLine: case kObtEntry: case kObtListField: case kObtEquationField:
    case kObtButton: case kObtCheckbox: case kObtRadioButton: case kObtGroupBox:
    case kObtSimpleField: case kObtTable: case kObtReport: case kObtBitmap:
    case kObtOldComposite: case kObtLabel: case kObtReportRows: case kObtKnown146: case kObtPage:
        // Returning here also skips the gradient step, so the fill does not turn on an object that
        // stays upright.
        return;
    default:
        switch (kindRotate(h, s.type, pivot, angle)) {
        case ObkDone::Done: break;
        case ObkDone::DoneNoFill: gradient = false; break;
        case ObkDone::NotMine:
            // A refusal returns before the gradient step, so fill and shape stay in agreement.
            if (!obRotateOther(h, pivot, angle)) return;
            // obRotateOther accepts these two types without changing them, so their gradient must
            // not turn either.
            if (s.type == kObtPlaceable802 || s.type == kObtPlaceable803) gradient = false;
            break;
        }
        break;
    }
    if (!gradient) return;
    withGradient(h, [&](FillGradient* g, ObjRec* r) {
        // The gradient needs the centre on both sides of the turn: the snapshot holds the old one,
        // the record now holds the new one.
        gradRotate(g, s.centre, PagePoint{r->cx, r->cy}, pivot, angle);
    });
}

bool obRotateOther(GmHandle h, PagePoint pivot, int16_t angle)
{
    const int16_t type = obGetType(h);
    switch (type) {
    case kObtPlaceable802: case kObtPlaceable803: return true;
    default:
        return obIsOtherType(type) && kindRotate(h, type, pivot, angle) != ObkDone::NotMine;
    }
}

// Maps the page point (ox, oy) to (nx, ny) and scales distances from it. With ox = 100, xf = 2 and
// nx = 40, a centre at x = 150 goes to (150 - 100) * 2 + 40 = 140.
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
        // The local rectangle is relative to the centre, so its edges take only the factor; the
        // origin shift enters through the centre. A left edge of -30 at factor 2 becomes -60, and
        // with the new centre at 140 it lands at 80 on the page.
        obGetLocalRect(r.get(), &rect);
        rect.left = geoRound(rect.left * xf);
        rect.right = geoRound(rect.right * xf);
        rect.top = geoRound(rect.top * yf);
        rect.bottom = geoRound(rect.bottom * yf);
        // The conversion to double comes before the subtraction, so distant coordinates cannot
        // overflow 32 bits there.
        int32_t cx = geoRound((static_cast<double>(r->cx) - ox) * xf + nx);
        int32_t cy = geoRound((static_cast<double>(r->cy) - oy) * yf + ny);
        rcOffset(&rect, cx, cy);
    }
    bool gradient = true;
    switch (s.type) {
    case kObtBitmap: case kObtGroup: case kObtChain: case kObtOldComposite:
    case kObtReportRows: case kObtKnown146: case kObtPage:
        obSetRect(h, &rect);
        break;
    default:
        // The kind's own operation is asked first, then scaleOther, and the plain rectangle is set
        // only when both decline.
        switch (kindScale(h, s.type, &rect)) {
        case ObkDone::Done: break;
        case ObkDone::DoneNoFill: gradient = false; break;
        case ObkDone::NotMine:
            switch (scaleOther(h, &rect)) {
            case OtherScale::NotHandled: obSetRect(h, &rect); break;
            case OtherScale::Handled: break;
            // Leaves before the gradient step, since the object kept its size.
            case OtherScale::Untouched: return;
            }
            break;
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

// Returns the pointer it was given, so a null out yields null although the rectangle is still
// computed into the scratch. Without a handle the result is an empty rectangle at 0.
PageRect* obRecalcRectByType(PageRect* out, GmHandle h)
{
    PageRect scratch;
    PageRect* dst = out ? out : &scratch;
    *dst = PageRect{0, 0, 0, 0};
    if (!h) return out;
    const int16_t type = obGetType(h);
    switch (type) {
    case kObtGroup: case kObtChain: obGetGroupRect(dst, h); break;
    case kObtInternalLine: case kObtRoundRect: case kObtEntry: case kObtListField:
    case kObtEquationField: case kObtButton: case kObtCheckbox: case kObtRadioButton:
    case kObtGroupBox: case kObtSimpleField: case kObtTable: case kObtReport: case kObtBitmap:
    case kObtOldComposite: case kObtLabel: case kObtReportRows: case kObtKnown146: case kObtPage:
        obGetRect(h, dst);
        break;
    default: {
        auto rect = obKindSlot(type, &ObKindOps::rect);
        if (rect && rect(h, dst)) break;
        // Last resort when neither the kind nor the other types supply a rectangle.
        if (!obRecalcRectOther(h, dst)) obGetRect(h, dst);
        break;
    }
    }
    return out;
}

// On false the caller must supply the rectangle itself, as obRecalcRectByType does with obGetRect.
bool obRecalcRectOther(GmHandle h, PageRect* out)
{
    const int16_t type = obGetType(h);
    if (!obIsOtherType(type)) return false;
    auto rect = obKindSlot(type, &ObKindOps::rect);
    return rect && rect(h, out);
}

void obFlipHByType(GmHandle h, int32_t x)
{
    Snapshot s;
    if (!snapshot(h, &s)) return;
    // The mirrored centre is 2 * x - cx, so the shift is 2 * (x - cx): with the axis at 100 and
    // the centre at 70 the object moves by 60 to 130. The 64-bit step keeps the doubled distance
    // from overflowing before the final conversion.
    obOffsetSelf(h, static_cast<int32_t>(2 * (static_cast<int64_t>(x) - s.centre.x)), 0);
    switch (s.type) {
    case kObtLine: case kObtInternalLine: case kObtHLine: case kObtVLine: case kObtPolyline:
    case kObtPolygon: case kObtPolyHV: case kObtBezier: case kObtClosedCurve: case kObtCube:
        plnMirrorH(h);
        break;
    case kObtSquare: case kObtRectangle: case kObtRoundRect: case kObtEllipse: case kObtDiamond: {
        GmLock<ObjRec> r(h);
        // For these shapes the mirror image is reached through the angle alone; no points are
        // changed.
        r->rotation = obFoldSymAngle(obMirrorAngleH(r->rotation));
        break;
    }
    case kObtPie: pieMirrorH(h); break;
    case kObtArc: arcMirrorH(h); break;
    case kObtArrow: arwMirrorH(h); break;
    default: {
        auto mirror = obKindSlot(s.type, &ObKindOps::mirrorH);
        // A type without a mirror operation has only its centre moved.
        if (mirror) mirror(h);
        break;
    }
    }
    // The gradient is mirrored whichever branch ran, even for a type without a mirror operation.
    withGradient(h, [](FillGradient* g, ObjRec*) { gradMirrorH(g); });
}

void obFlipVByType(GmHandle h, int32_t y)
{
    Snapshot s;
    if (!snapshot(h, &s)) return;
    // The same rule on the vertical axis: with the axis at 200 and the centre at 260 the shift is
    // -120, which puts the centre at 140.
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
    default: {
        auto mirror = obKindSlot(s.type, &ObKindOps::mirrorV);
        // As in the horizontal case, only the centre moves when the type has no operation.
        if (mirror) mirror(h);
        break;
    }
    }
    withGradient(h, [](FillGradient* g, ObjRec*) { gradMirrorV(g); });
}
