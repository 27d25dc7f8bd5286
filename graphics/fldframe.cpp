// Frame outlines, backgrounds, shadows and cell dividers of the frame style
// word, and the ruled lines of ruled fields.
#include "graphics/fldframe.h"
#include "model/obgeo.h"
#include "graphics/fldbevel.h"
#include "foundation/drw.h"
#include "foundation/outline.h"
#include "model/obdraw.h"
#include "model/shadow.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
// Coordinates past this are beyond what the platform draws.
const int64_t kFarCoord = int64_t(1) << 27;

// The low byte alone: style 0x0303 is kind 3 with line style 3.
int frameKindOf(int16_t style) { return style & 0xFF; }

// The span of x or y that can show on the context: lines outside it are
// skipped, so a damaged size cannot make thousands of invisible strokes.
void visibleSpan(HDC dc, bool horizontal, int64_t* lo, int64_t* hi)
{
    RECT clip;
    *lo = -kFarCoord;
    *hi = kFarCoord;
    // The wide limits are set first, so a failed query still leaves the caller a usable span.
    if (GetClipBox(dc, &clip) == ERROR) return;
    *lo = horizontal ? std::min(clip.left, clip.right) : std::min(clip.top, clip.bottom);
    *hi = horizontal ? std::max(clip.left, clip.right) : std::max(clip.top, clip.bottom);
}
// The mask also drops the sign bits that the shift copies down when the style word is negative.
int lineOf(int16_t style) { return (style >> 8) & 0xF; }
bool isDouble(int16_t style) { return lineOf(style) == 3; }

// The style's pen in the colour, or none for a style that draws no line.
// Dashed and dotted pens are one unit wide: wider ones draw solid.
HPEN framePen(int16_t style, COLORREF colour)
{
    int32_t width = 0;
    int16_t penStyle = PS_SOLID;
    geoLineStyleToPen(style, &width, &penStyle);
    // The null result tells fldDrawFrameRotated to draw nothing. Otherwise the caller owns the
    // pen.
    if (penStyle == PS_NULL) return nullptr;
    if (penStyle != PS_SOLID) width = 1;
    return CreatePen(penStyle, width > 0 ? width : 1, colour);
}

// Halves go away from zero, 2.5 to 3 and -2.5 to -3, where a bare cast would cut off the fraction.
int32_t roundHalfAway(double v) { return static_cast<int32_t>(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5)); }

PageRect inner(const PageRect* r, int16_t style)
{
    PageRect i = *r;
    fldFrameInset(&i, style);
    return i;
}

void drawCorners(HDC dc, const PageRect* r, int32_t angle)
{
    PagePoint p[4] = {{r->left, r->top}, {r->right, r->top}, {r->right, r->bottom}, {r->left, r->bottom}};
    PagePoint c = {r->left + (r->right - r->left) / 2, r->top + (r->bottom - r->top) / 2};
    // The angle is in tenths of a degree and is negated on its way to radians: 900 becomes -pi /
    // 2. Angle 0 leaves the corners in place.
    geoRotatePtsAbout(p, 4, c, -angle * 0.1 * 3.141592654 / 180.0);
    drwPolygon(dc, p, 4);
}

// Turns the line about the centre of box, not its own middle, so that separate lines of one frame
// keep their places relative to each other.
void turnedLine(HDC dc, const PageRect* box, PagePoint a, PagePoint b, int32_t angle)
{
    PagePoint p[2] = {a, b};
    if (angle) {
        PagePoint c = {box->left + (box->right - box->left) / 2, box->top + (box->bottom - box->top) / 2};
        geoRotatePtsAbout(p, 2, c, -angle * 0.1 * 3.141592654 / 180.0);
    }
    drwLinePts(dc, p[0], p[1]);
}

// One outline of kinds 1, 2, 3, 4, 12 and 13 (the double line calls it for
// the inner rectangle too). box is the outer rectangle (the turning centre);
// full is the span of a double underline.
void drawOutline(HDC dc, const PageRect* r, const PageRect* box, int kind, int32_t packed, int32_t angle)
{
    switch (kind) {
    case kFrmRect:
        // The four corners as a polygon, turned or not: its edges land on the
        // rectangle's own right and bottom, as a widened drwRect would.
        drawCorners(dc, r, angle);
        break;
    case kFrmUnderline:
        // The ends come from box and the height from r, so the second line of a double underline
        // keeps the full width. With box 0 to 1000, bottom 500 and an inset of 40, it runs from 0
        // to 1000 at 460.
        turnedLine(dc, box, {box->left, r->bottom}, {box->right, r->bottom}, angle);
        break;
    case kFrmRound: {
        int32_t cx, cy;
        // Measured on r, so an automatic corner shrinks with the inner rectangle: 600 by 300 gives
        // 50, and 520 by 220 inside it gives 36.
        fldFrameCorner(r, packed, &cx, &cy);
        if (angle) drwRoundRectRotated(dc, r->left, r->top, r->right, r->bottom, cx, cy, static_cast<int16_t>(angle));
        else drwRoundRect(dc, r->left, r->top, r->right, r->bottom, cx, cy);
        break;
    }
    case kFrmEllipse: case kFrmEllipse2:
        if (angle) drwEllipseRotated(dc, r->left, r->top, r->right, r->bottom, static_cast<int16_t>(angle));
        else drwEllipse(dc, r->left, r->top, r->right, r->bottom);
        break;
    case kFrmSides:
        turnedLine(dc, box, {r->left, r->top}, {r->left, r->bottom}, angle);
        turnedLine(dc, box, {r->right, r->top}, {r->right, r->bottom}, angle);
        break;
    default:
        break;
    }
}
}  // namespace

int32_t fldFrameWidth(int16_t style) { return obFrameStyleWidth(style); }

// There is no lower limit: a rectangle 60 wide with an inset of 40 ends with left 20 above right.
// Callers with small frames must allow for that.
void fldFrameInset(PageRect* rect, int16_t style)
{
    if (!rect) return;
    int32_t w = fldFrameWidth(style);
    rect->left += w;
    rect->top += w;
    rect->right -= w;
    rect->bottom -= w;
}

// The range is 0x0300 to 0x03FF, so bits 12-15 must be clear; isDouble ignores those bits.
int32_t fldDoubleGap(int16_t style) { return style >= 768 && style <= 1023 ? 40 : 0; }

// Relies on the four cell kinds having consecutive values.
bool fldIsCellKind(int kind) { return kind >= kFrmCells && kind <= kFrmCellsQuarter; }

bool fldArrowPts(const PageRect* r, int kind, PagePoint out[7])
{
    // Also guards the table index below, which needs a kind from 32 to 37.
    if (!r || kind < kFrmArrowRight || kind > kFrmArrowDown3) return false;
    static const double kInset[3] = {0.25, 0.35, 0.35};
    static const double kHead[3] = {0.6, 0.6, 0.75};
    // Kinds 32 to 34 give 0 to 2, and 35 to 37 give the same again, so arrows in both directions
    // share their proportions.
    const int i = (kind - kFrmArrowRight) % 3;
    // Widened before subtracting, so that far-apart edges cannot overflow int32.
    const double w = static_cast<double>(r->right) - r->left, h = static_cast<double>(r->bottom) - r->top;
    if (kind < 35) {
        // x is where the head begins and g the shaft's inset. Kind 32 in 1000 by 400 gives x =
        // 600, g = 100 and mid = 200: the tip is at (1000,200) and the shaft lies between 100 and
        // 300.
        int32_t x = r->left + roundHalfAway(w * kHead[i]), g = roundHalfAway(h * kInset[i]);
        int32_t mid = r->top + roundHalfAway(h / 2);
        out[0] = {r->right, mid};
        out[1] = {x, r->top};
        out[2] = {x, r->top + g};
        out[3] = {r->left, r->top + g};
        out[4] = {r->left, r->bottom - g};
        out[5] = {x, r->bottom - g};
        out[6] = {x, r->bottom};
    } else {
        // The same construction with the axes exchanged, so the tip lies on the bottom edge.
        int32_t y = r->top + roundHalfAway(h * kHead[i]), g = roundHalfAway(w * kInset[i]);
        int32_t mid = r->left + roundHalfAway(w / 2);
        out[0] = {mid, r->bottom};
        out[1] = {r->right, y};
        out[2] = {r->right - g, y};
        out[3] = {r->right - g, r->top};
        out[4] = {r->left + g, r->top};
        out[5] = {r->left + g, y};
        out[6] = {r->left, y};
    }
    return true;
}

void fldDrawFrameBk(HDC dc, const PageRect* rect, int16_t style, int32_t packed, COLORREF colour)
{
    if (!dc || !rect) return;
    const int kind = frameKindOf(style);
    if (kind == kFrmBlank || kind == kFrmCells || kind == kFrmSides || (kind > kFrmEllipse2 && kind < kFrmArrowRight) ||
        kind > kFrmArrowDown3)
        return;
    ObGdiOwn brush(CreateSolidBrush(colour));
    ObGdiSelect b(dc, brush.get());
    ObGdiSelect p(dc, GetStockObject(NULL_PEN));
    PagePoint pts[7];
    // Serves as the test for an arrow kind as well: pts is filled just when it answers true.
    if (fldArrowPts(rect, kind, pts)) {
        drwPolygon(dc, pts, 7);
    } else if (kind == kFrmRound) {
        int32_t cx, cy;
        fldFrameCorner(rect, packed, &cx, &cy);
        drwRoundRect(dc, rect->left, rect->top, rect->right, rect->bottom, cx, cy);
    } else if (kind == kFrmEllipse || kind == kFrmEllipse2) {
        drwEllipse(dc, rect->left, rect->top, rect->right, rect->bottom);
    } else {
        // Kinds without a shape of their own, such as underlines, bevels and the open cell kinds,
        // get the plain rectangle.
        drwFillRect(dc, rect, static_cast<HBRUSH>(brush.get()));
    }
}

void fldFillFrame(HDC dc, const PageRect* rect, int16_t style, int32_t packed)
{
    if (!dc || !rect) return;
    const int kind = frameKindOf(style);
    // Blank frames, closed cells, sides and arrows cast no shadow; kind 0 still gets a rectangular
    // one.
    if (kind == kFrmBlank || kind == kFrmCells || (kind >= kFrmSides && kind != kFrmEllipse2)) return;
    int32_t dx = 0, dy = 0;
    shdGetOffset(&dx, &dy);
    // The shift is made on a copy, so the caller's rectangle stays put.
    PageRect r = *rect;
    rcOffset(&r, dx, dy);
    ObGdiOwn brush(shdCreateBrush());
    ObGdiSelect b(dc, brush.get());
    ObGdiSelect p(dc, GetStockObject(NULL_PEN));
    if (kind == kFrmRound) {
        int32_t cx, cy;
        // Taken from the unshifted rectangle; moving it does not change its size, so the shadow's
        // corners match the frame's.
        fldFrameCorner(rect, packed, &cx, &cy);
        drwRoundRect(dc, r.left, r.top, r.right, r.bottom, cx, cy);
    } else if (kind == kFrmEllipse || kind == kFrmEllipse2) {
        drwEllipse(dc, r.left, r.top, r.right, r.bottom);
    } else {
        drwFillRect(dc, &r, static_cast<HBRUSH>(brush.get()));
    }
}

void fldDrawFrameRotated(HDC dc, const PageRect* rect, int32_t angle, int16_t style, int32_t packed,
                         const int32_t colours[3])
{
    if (!dc || !rect || !colours) return;
    const int kind = frameKindOf(style);
    if (kind == kFrmNone || kind == kFrmBlank || kind > kFrmEllipse2) return;
    // Handled before the pen is made, because bevels bring their own pens: the line style bits
    // have no effect on them.
    if (kind == kFrmRaised || kind == kFrmRecessed) {
        const int32_t w = bvlBevelWidth();
        if (kind == kFrmRaised) bvlDrawRaised(dc, rect, w, w, colours);
        else bvlDrawRecessed(dc, rect, w, w, colours);
        return;
    }
    ObGdiOwn pen(framePen(style, static_cast<COLORREF>(colours[0])));
    if (!pen.get()) return;
    ObGdiSelect ps(dc, pen.get());
    // The null brush keeps closed shapes from painting over what is already inside the frame.
    ObGdiSelect bs(dc, GetStockObject(NULL_BRUSH));
    if (fldIsCellKind(kind)) {
        fldDrawCells(dc, rect, kind, packed);
        return;
    }
    drawOutline(dc, rect, rect, kind, packed, angle);
    if (isDouble(style)) {
        PageRect in = inner(rect, style);
        // The outer rectangle is passed as box so that turned lines share one centre. A round
        // frame passes its packed corner on, so a given corner size is used for both outlines.
        drawOutline(dc, &in, rect, kind, kind == kFrmRound ? packed : 0, angle);
    }
}

void fldDrawFrame(HDC dc, const PageRect* rect, int16_t style, int32_t packed, const int32_t colours[3])
{
    fldDrawFrameRotated(dc, rect, 0, style, packed, colours);
}

void fldDrawCells(HDC dc, const PageRect* rect, int kind, int32_t packed)
{
    if (!dc || !rect || !fldIsCellKind(kind)) return;
    // 0x00050064 means 5 cells of width 100. The unsigned shift keeps counts above 32767 positive,
    // and 64 bits hold the largest product, 65535 x 65535.
    const int64_t w = packed & 0xFFFF, n = static_cast<uint32_t>(packed) >> 16;
    const PageRect& r = *rect;
    int64_t lo, hi;
    visibleSpan(dc, true, &lo, &hi);
    // Dividers left of the visible span are skipped, those right of it end
    // the walk; a zero width puts every divider on the first.
    const int64_t first = w > 0 && lo > r.left ? (lo - r.left) / w : 0;
    // The + 1 leaves a divider's margin past the visible edge. With left 0, width 100 and a span
    // of 1050 to 1999, first is 10 and last is 20, or n if that is smaller.
    const int64_t last = w > 0 ? std::min<int64_t>(n, (hi - r.left) / w + 1) : std::min<int64_t>(n, 1);
    if (kind == kFrmCells) {
        drwRect(dc, r.left, r.top, r.right, r.bottom);
        // The rectangle already draws both ends, so just the inner dividers remain: 5 cells of
        // width 100 give 100, 200, 300 and 400.
        for (int64_t i = std::max<int64_t>(1, first); i < n && i <= last; ++i) {
            const int64_t x = r.left + i * w;
            // Tested before the casts below, so that x is known to fit in int32.
            if (x > kFarCoord || x < -kFarCoord) break;
            drwLine(dc, static_cast<int32_t>(x), r.top, static_cast<int32_t>(x), r.bottom);
        }
        return;
    }
    drwLine(dc, r.left, r.bottom, r.right, r.bottom);
    const int32_t h = r.bottom - r.top;
    // With top 0 and bottom 200 the dividers start at 0, 100 or 150, and all of them reach down to
    // the base line.
    const int32_t y0 = kind == kFrmCellsBase ? r.top : kind == kFrmCellsHalf ? r.bottom - h / 2 : r.bottom - h / 4;
    // Here nothing has drawn the ends, so the walk runs from 0 to n inclusive: 5 cells have 6
    // dividers.
    for (int64_t i = first; i <= n && i <= last; ++i) {
        const int64_t x = r.left + i * w;
        if (x > kFarCoord || x < -kFarCoord) break;
        drwLine(dc, static_cast<int32_t>(x), y0, static_cast<int32_t>(x), r.bottom);
    }
}

void fldDrawRules(HDC dc, const PageRect* rect, int32_t pitch, int16_t penStyle, COLORREF colour)
{
    // A pitch of 0 would never move the loop on. PS_NULL needs its own test because its value lies
    // inside the accepted range.
    if (!dc || !rect || pitch <= 0 || penStyle == PS_NULL || penStyle < PS_SOLID || penStyle > PS_INSIDEFRAME)
        return;
    ObGdiOwn pen(CreatePen(penStyle, 1, colour));
    ObGdiSelect ps(dc, pen.get());
    int64_t lo, hi;
    visibleSpan(dc, false, &lo, &hi);
    // 64 bits keep top + pitch, and the later steps, from overflowing.
    int64_t y = int64_t(rect->top) + pitch;
    // Skips whole pitches so that the rules stay on their grid. With top 0, pitch 300 and lo 1000,
    // y goes from 300 to 900, and the next rule, 1200, is the first one past lo.
    if (lo > y) y += (lo - y) / pitch * pitch;
    for (; y < rect->bottom && y <= hi; y += pitch)
        drwLine(dc, rect->left, static_cast<int32_t>(y), rect->right, static_cast<int32_t>(y));
}

// lfHeight may be negative, so its size alone counts. A tenth of a point is 2 page units: height
// -240 with 10 tenths gives 240 + 80 + 20 = 340.
int32_t fldLineRule(const LOGFONTA* lf, int32_t extraTenths)
{
    if (!lf) return 0;
    const int32_t h = std::abs(lf->lfHeight);
    const int32_t extra = extraTenths > 0 ? roundHalfAway(extraTenths * 2.0) : 0;
    return h + h / 3 + extra;
}
