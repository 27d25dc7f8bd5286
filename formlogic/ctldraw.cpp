// Drawing check boxes, radio buttons and group boxes: flat or 3-D boxes and
// circles, their marks, and the labels beside them.
#include "formlogic/ctlobj.h"
#include "graphics/fldbevel.h"
#include "model/obdata.h"
#include "model/obdraw.h"
#include "model/objgeom.h"
#include "foundation/drw.h"
#include "foundation/map.h"
#include "foundation/mrk.h"
#include "foundation/outline.h"
#include "foundation/rgb.h"
#include "richtext/txdraw.h"
#include "richtext/txmeasure.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {
const int32_t kPenPoint = 20;

// Boxes, circles and marks are drawn in the fill colour; the group box border uses the line colour
// instead.
COLORREF fore(const ObjRec* r) { return static_cast<COLORREF>(r->fillColor); }

// The object's line style and width in the colour.
HPEN objectPen(const ObjRec* r, COLORREF colour)
{
    const int16_t style = geoLineStyleToPenStyle(r->lineStyle);
    if (style == PS_NULL) return nullptr;
    // GDI draws dashed and dotted pens only at width 1 and turns wider ones solid, so just the
    // solid style takes the object's width.
    const int32_t w = style == PS_SOLID ? std::max<int32_t>(obGetPenWidth(r), 1) : 1;
    return CreatePen(style, w, colour);
}

// A given rectangle is taken as the mark area itself and is not narrowed again; without one the
// area is worked out from the object's rectangle. Callers that already hold the box pass it on for
// this reason.
PageRect markOf(const ObjRec* r, const CtlFieldData* d, const PageRect* given)
{
    PageRect box;
    if (given) return *given;
    obGetRectLocked(r, &box);
    ctlMarkRect(d, &box, kPenPoint);
    return box;
}

// Both diagonals of the area moved one pixel left, each one pixel longer.
void ckbDrawCross3D(HDC dc, const PageRect& a)
{
    const int32_t px = dcPixelWidth(), py = dcPixelHeight();
    // For an area from 0 to 100 and a pixel of 10 units, the first line runs in x from -10 to 100
    // and the second from 90 to -20.
    drwLine(dc, a.left - px, a.top, a.right, a.bottom + py);
    drwLine(dc, a.right - px, a.top, a.left - 2 * px, a.bottom + py);
}

// Builds the raised look in layers: a filled disc, a dark arc and a light arc of double width,
// then a thin outline over both arcs. The box must already be the mark area.
void radDrawCircle3D(HDC dc, const ObjRec* r, const PageRect& box)
{
    const COLORREF fg = fore(r);
    // At least 1, so that the doubled arc pens below have a width above 0 too.
    const int32_t px = std::max(dcPixelWidth(), 1);
    {
        ObGdiOwn pen(CreatePen(PS_SOLID, px, fg));
        ObGdiOwn brush(CreateSolidBrush(static_cast<COLORREF>(r->backColor)));
        ObGdiSelect p(dc, pen.get());
        ObGdiSelect b(dc, brush.get());
        drwEllipse(dc, box.left, box.top, box.right, box.bottom);
    }
    const double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
    const double rx = (box.right - box.left) / 2.0, ry = (box.bottom - box.top) / 2.0;
    // Turns an angle into a point on the ellipse, counted counter-clockwise from the right. The
    // sine is subtracted because y grows downwards: 90 degrees gives the middle of the top edge.
    auto at = [&](double deg) {
        const double a = deg * 3.141592654 / 180.0;
        return PagePoint{static_cast<int32_t>(std::lround(cx + rx * std::cos(a))),
                         static_cast<int32_t>(std::lround(cy - ry * std::sin(a)))};
    };
    {
        ObGdiOwn dark(CreatePen(PS_SOLID, 2 * px, fg));
        ObGdiSelect p(dc, dark.get());
        // The dark arc's end points lie at the upper right and just below the left end; the light
        // arc's lie at the lower left and the upper right.
        drwArcPlain(dc, &box, at(50), at(190));
    }
    {
        ObGdiOwn light(CreatePen(PS_SOLID, 2 * px, rgbLighter(fg)));
        ObGdiSelect p(dc, light.get());
        drwArcPlain(dc, &box, at(-115), at(40));
    }
    ObGdiOwn pen(CreatePen(PS_SOLID, px, fg));
    ObGdiSelect p(dc, pen.get());
    // An empty brush, or this last ellipse would paint over the disc and the inner half of the
    // arcs.
    ObGdiSelect b(dc, GetStockObject(NULL_BRUSH));
    drwEllipse(dc, box.left, box.top, box.right, box.bottom);
}

void drawLabelOf(HDC dc, const ObjRec* r, const CtlFieldData* d, const PageRect& rect)
{
    if (d->labelLen == 0) return;
    const int32_t colours[3] = {r->lineColor, r->fillColor, r->backColor};
    ctlDrawLabel(dc, &rect, d, colours);
}

// Check boxes and radio buttons share everything but the box.
void drawChoice(HDC dc, ObjRec* r, bool radio)
{
    if (!dc || !r) return;
    CtlFieldData* d = ctlDataOf(r);
    if (!d) return;
    // Drawing changes the record itself: the width stays stored after the call. It is set before
    // the box functions ask for the pen width.
    r->lineWidth = kPenPoint;
    ObDrawState saved;
    obBeginDraw(dc, r, &saved);
    PageRect rect;
    obGetRectLocked(r, &rect);
    // ctlMarkRect and ctlLabelRect change the rectangle they are given, so each works on its own
    // copy of the object's rectangle.
    PageRect box = rect;
    ctlMarkRect(d, &box, kPenPoint);
    const bool checked = (d->flags & kCtlChecked) != 0;
    if (radio) radDrawCircle(dc, r, &box, checked);
    else ckbDrawBox(dc, r, &box, checked);
    PageRect label = rect;
    ctlLabelRect(d, &label, kPenPoint);
    drawLabelOf(dc, r, d, label);
    obEndDraw(dc, &saved);
}
}  // namespace

void ctlDrawLabel(HDC dc, const PageRect* rect, const CtlFieldData* d, const int32_t colours[3])
{
    // labelLen counts the closing NUL, so a length of 1 is an empty label.
    if (!dc || !rect || !d || d->labelLen <= 1) return;
    const char* label = reinterpret_cast<const char*>(d) + kCtlFixedSize;
    // The text is passed on as a plain string, so a NUL must be found within the label's own bytes
    // first.
    if (!memchr(label, 0, d->labelLen) || !label[0]) return;
    const int saved = SaveDC(dc);
    SetBkMode(dc, TRANSPARENT);
    RECT box = {rect->left, rect->top, rect->right, rect->bottom};
    // lfHeight may be negative, which in a LOGFONT means character height rather than cell height;
    // only its size is wanted here.
    txDrawString(dc, &box, label, &d->font, 0, 0, 0, colours, std::abs(d->font.lfHeight));
    RestoreDC(dc, saved);
}

void ckbDrawMark(HDC dc, ObjRec* r, const CtlFieldData* d, const PageRect* rect)
{
    if (!dc || !r || !d || !rect) return;
    const bool threeD = (d->flags & kCtl3D) != 0;
    PageRect box = *rect;
    PageRect area = box;
    // A 3-D mark has a pen of fixed width, and solid replaces the empty line style so that the
    // mark still shows. A flat mark follows the object's own line style and width.
    ObGdiOwn pen(threeD ? CreatePen(geoLineStyleToPenStyle(r->lineStyle) == PS_NULL ? PS_SOLID
                                                                                       : geoLineStyleToPenStyle(r->lineStyle),
                                    kPenPoint, fore(r))
                        : objectPen(r, fore(r)));
    ObGdiSelect p(dc, pen.get());
    const int32_t width = box.right - box.left;
    // The inset takes 60 from each side, so it applies only where more than 120 is there to take
    // from: a width of 200 leaves 80, before the extra pixel at the right and bottom.
    if (threeD && width > 120) {
        rcInflate(&area, -60, -60);
        area.right += dcPixelWidth();
        area.bottom += dcPixelHeight();
    }
    // A stored style of 0 is drawn as 1, the cross, which is also what the last two branches give
    // for other unknown values.
    const int16_t style = d->checkStyle == 0 ? 1 : d->checkStyle;
    if (style == 2) {
        int32_t radius = (area.right - area.left) / 2;
        // The flat check mark gives up one pen width to stay clear of the box outline: a width of
        // 200 gives a radius of 100, then 80.
        if (!threeD && radius > kPenPoint) radius -= kPenPoint;
        const PagePoint c = {(area.left + area.right) / 2, (area.top + area.bottom) / 2};
        mrkCheck(dc, c, radius, radius, 0.0);
    } else if (style == 3) {
        PageRect e = box;
        // Same rule as the inset above: 40 from each side, only when the width exceeds 80. It
        // starts from the full box, not from the narrowed area.
        if (width > 80) rcInflate(&e, -40, -40);
        ObGdiSelect b(dc, GetStockObject(WHITE_BRUSH));
        drwEllipse(dc, e.left, e.top, e.right, e.bottom);
    } else if (threeD) {
        ckbDrawCross3D(dc, area);
    } else {
        drwLine(dc, box.left, box.top, box.right, box.bottom);
        drwLine(dc, box.right, box.top, box.left, box.bottom);
    }
}

void ckbDrawBox(HDC dc, ObjRec* r, const PageRect* rect, bool withMark)
{
    if (!dc || !r) return;
    const CtlFieldData* d = ctlDataOf(r);
    if (!d) return;
    const PageRect box = markOf(r, d, rect);
    if (d->flags & kCtl3D) {
        const int32_t colours[3] = {r->lineColor, r->fillColor, r->backColor};
        bvlDrawRect(dc, &box, bvlBevelWidth(), bvlBevelWidth(), colours, 6);
    } else {
        ObGdiOwn pen(objectPen(r, fore(r)));
        // With the empty line style there is no pen object; the stock null pen takes its place, or
        // the outline would come out in whatever pen the device context holds.
        ObGdiSelect p(dc, pen.get() ? pen.get() : GetStockObject(NULL_PEN));
        ObGdiSelect b(dc, GetStockObject(WHITE_BRUSH));
        drwRect(dc, box.left, box.top, box.right, box.bottom);
    }
    // The mark has to follow the box, whose filled inside would cover it.
    if (withMark) ckbDrawMark(dc, r, d, &box);
}

void radDrawDot(HDC dc, const PageRect* rect, COLORREF colour, bool threeD)
{
    if (!dc || !rect) return;
    const int32_t width = rect->right - rect->left;
    if (width <= 0) return;
    // The inset is halved until something of the dot is left. A 3-D box 60 wide starts at 40,
    // which is too much, and goes to 20, leaving a dot of 20. A flat box 100 wide takes 20 and
    // leaves 60.
    int32_t a = threeD ? 40 : width / 5;
    while (a > 0 && 2 * a >= width) a /= 2;
    PageRect e = *rect;
    rcInflate(&e, -a, -a);
    rcOffset(&e, dcPixelWidth(), dcPixelHeight());
    ObGdiOwn brush(CreateSolidBrush(colour));
    ObGdiSelect b(dc, brush.get());
    // Without an outline the dot consists of the brush colour alone.
    ObGdiSelect p(dc, GetStockObject(NULL_PEN));
    drwEllipse(dc, e.left, e.top, e.right, e.bottom);
}

void radDrawCircle(HDC dc, ObjRec* r, const PageRect* rect, bool withDot)
{
    if (!dc || !r) return;
    const CtlFieldData* d = ctlDataOf(r);
    if (!d) return;
    // ckbDrawBox and this function share markOf, so a null rectangle means the mark area of the
    // object itself.
    const PageRect box = markOf(r, d, rect);
    const bool threeD = (d->flags & kCtl3D) != 0;
    if (threeD) {
        radDrawCircle3D(dc, r, box);
    } else {
        ObGdiOwn pen(objectPen(r, fore(r)));
        ObGdiSelect p(dc, pen.get() ? pen.get() : GetStockObject(NULL_PEN));
        ObGdiSelect b(dc, GetStockObject(WHITE_BRUSH));
        drwEllipse(dc, box.left, box.top, box.right, box.bottom);
    }
    if (withDot) radDrawDot(dc, &box, fore(r), threeD);
}

void ckbDraw(HDC dc, ObjRec* r) { drawChoice(dc, r, false); }
void radDraw(HDC dc, ObjRec* r) { drawChoice(dc, r, true); }

int32_t gbxFrameTop(const CtlFieldData* d, const PageRect* rect)
{
    // The frame starts two fifths of the font height below the object's top, so that its top line
    // runs beside the label text: a font height of -200 lowers it by 80.
    return rect->top + std::abs(d->font.lfHeight) * 2 / 5;
}

void gbxDraw(HDC dc, ObjRec* r)
{
    if (!dc || !r) return;
    CtlFieldData* d = ctlDataOf(r);
    if (!d) return;
    r->lineWidth = kPenPoint;
    const bool hasLabel = d->labelLen > 1 && reinterpret_cast<const char*>(d)[kCtlFixedSize] != 0;
    // A width of 0 stands for "not measured yet". Code that changes the label or its font must set
    // it back to 0, or the gap in the frame keeps the old width.
    if (hasLabel && d->labelWidth == 0) {
        // Measured once; the width is kept in the record.
        SIZE s = {0, 0};
        HWND desk = GetDesktopWindow();
        HDC m = txGetMeasureDC(desk, txUseRefDC());
        if (m) {
            HFONT font = fntCreate(&d->font);
            HGDIOBJ old = SelectObject(m, font);
            const char* label = reinterpret_cast<const char*>(d) + kCtlFixedSize;
            // The count leaves out the closing NUL and stops at an earlier one.
            GetTextExtentPoint32A(m, label, static_cast<int>(strnlen(label, d->labelLen - 1)), &s);
            // The old font goes back in before the delete, because GDI does not free a font
            // properly while it is selected.
            SelectObject(m, old);
            DeleteObject(font);
            txReleaseMeasureDC(desk, m, txUseRefDC());
        }
        // The field has 16 bits, so a wider label is kept as 32767.
        d->labelWidth = static_cast<int16_t>(std::min<LONG>(std::abs(s.cx), 0x7FFF));
    }
    ObDrawState saved;
    obBeginDraw(dc, r, &saved);
    PageRect rect;
    obGetRectLocked(r, &rect);
    PageRect frame = rect;
    frame.top = gbxFrameTop(d, &rect);
    if (r->fillKind == kFillSolid) {
        ObGdiOwn brush(CreateSolidBrush(static_cast<COLORREF>(r->backColor)));
        // The fill starts at the lowered frame top, so the strip above it, where the label rises
        // over the frame, is left unpainted.
        drwFillRect(dc, &frame, static_cast<HBRUSH>(brush.get()));
    }
    if (!(d->flags & kCtlNoBorder)) {
        ObGdiOwn pen(objectPen(r, static_cast<COLORREF>(r->lineColor)));
        // An object with the empty line style has no pen and so gets no border.
        if (pen.get()) {
            ObGdiSelect p(dc, pen.get());
            ObGdiSelect b(dc, GetStockObject(NULL_BRUSH));
            const int32_t a = std::abs(d->font.lfHeight);
            if (hasLabel) {
                // The border is one open line that starts left of the label, runs round the box
                // and stops right of it. The label begins one font height a from the left, with a
                // fifth of a free on both sides: for left 0, a = 200 and a label width of 500 the
                // gap goes from 160 to 740 and the text from 200 to 700.
                MoveToEx(dc, frame.left + a - a / 5, frame.top, nullptr);
                LineTo(dc, frame.left, frame.top);
                LineTo(dc, frame.left, frame.bottom);
                LineTo(dc, frame.right, frame.bottom);
                LineTo(dc, frame.right, frame.top);
                const int32_t x = frame.left + a + a / 5 + d->labelWidth;
                // When the label reaches the right edge, the piece of top line behind it is left
                // out; drawing it would run back through the text.
                if (x < frame.right) LineTo(dc, x, frame.top);
            } else {
                drwRect(dc, frame.left, frame.top, frame.right, frame.bottom);
            }
        }
    }
    if (hasLabel) {
        PageRect label = rect;
        // The same offset as in the gap calculation above; the two must change together.
        label.left += std::abs(d->font.lfHeight);
        drawLabelOf(dc, r, d, label);
    }
    obEndDraw(dc, &saved);
}

void ckbDrawHandle(HDC dc, GmHandle h)
{
    GmLock<ObjRec> r(h);
    if (r) ckbDraw(dc, r.get());
}

void radDrawHandle(HDC dc, GmHandle h)
{
    GmLock<ObjRec> r(h);
    if (r) radDraw(dc, r.get());
}

void gbxDrawHandle(HDC dc, GmHandle h)
{
    GmLock<ObjRec> r(h);
    if (r) gbxDraw(dc, r.get());
}

void ckbDrawState(HDC dc, GmHandle h, const PageRect* rect, bool state)
{
    GmLock<ObjRec> r(h);
    // The type is tested here because ctlDataOf also serves radio buttons and group boxes.
    if (!dc || !r || r->type != kObtCheckbox) return;
    const CtlFieldData* d = ctlDataOf(r.get());
    if (!d) return;
    const PageRect box = markOf(r.get(), d, rect);
    // Only the difference between the stored flag and the wanted state is drawn, and the flag
    // itself stays unchanged. Equal states draw nothing, so the control must already be on screen
    // in its stored state.
    if (d->flags & kCtlChecked) {
        // A mark is removed by drawing the empty box over it; adding one needs the mark alone.
        if (!state) ckbDrawBox(dc, r.get(), &box, false);
    } else if (state) {
        ckbDrawMark(dc, r.get(), d, &box);
    }
}

void radDrawState(HDC dc, GmHandle h, const PageRect* rect, bool state)
{
    GmLock<ObjRec> r(h);
    if (!dc || !r || r->type != kObtRadioButton) return;
    const CtlFieldData* d = ctlDataOf(r.get());
    if (!d) return;
    const PageRect box = markOf(r.get(), d, rect);
    // Same scheme as ckbDrawState: the circle without its dot covers an old dot, and a new dot
    // goes on top of the circle already there.
    if (d->flags & kCtlChecked) {
        if (!state) radDrawCircle(dc, r.get(), &box, false);
    } else if (state) {
        radDrawDot(dc, &box, fore(r.get()), (d->flags & kCtl3D) != 0);
    }
}
