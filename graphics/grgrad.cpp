// Gradient fills: background, then bands, shpGradRings or slices from the
// background colour B towards the fill colour F, clipped to the outline,
// then the outline stroked.
#include "graphics/grfill.h"
#include "graphics/grclip.h"
#include "graphics/grplace.h"
#include "model/obj.h"
#include "model/obdisp.h"
#include "model/obdraw.h"
#include "model/obgeo.h"
#include "model/obxform.h"
#include "foundation/drwjoin.h"
#include "foundation/map.h"
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {
// Bands finer than 256 steps cannot differ in colour; more steps (a file
// may hold up to 32767) would only repeat the same painting.
const int32_t kMaxSteps = 256;

// Worked out once per fill by shpGradSetup and then only read by the painters. dR, dG and dB are
// signed steps leading from F to B, so backAt subtracts them and fillAt adds them. g is a borrowed
// pointer: the FillGradient must outlive this struct.
struct Grad {
    const FillGradient* g;
    ObjRec* r;
    int32_t n;
    double dR, dG, dB;
    COLORREF F, B;
    PagePoint C;
};

// Truncates towards zero. Colours between B and F already lie in 0 to 255, so the mask leaves them
// alone and only keeps a stray value from spilling into the next channel.
int channel(double v) { return static_cast<int>(static_cast<int64_t>(v) & 0xFF); }

// With B red 255, F red 0 and n = 4 the step is 51, so i = 1 gives 204 and i = 4 gives 51. Even
// the last step stops short of F, which is why callers put in the exact F there.
COLORREF backAt(const Grad& s, int32_t i)
{
    return RGB(channel(GetRValue(s.B) - i * s.dR), channel(GetGValue(s.B) - i * s.dG),
               channel(GetBValue(s.B) - i * s.dB));
}

// The same walk from the other end: i = 0 is F itself and i = n is still one step short of B.
COLORREF fillAt(const Grad& s, int32_t i)
{
    return RGB(channel(GetRValue(s.F) + i * s.dR), channel(GetGValue(s.F) + i * s.dG),
               channel(GetBValue(s.F) + i * s.dB));
}

Grad shpGradSetup(const FillGradient* g, ObjRec* r)
{
    Grad s;
    s.g = g;
    s.r = r;
    // A count of zero or less means the default. The count is settled before the colour steps
    // below, which divide by n + 1.
    s.n = g->steps <= 0 ? kGradDefaultSteps : g->steps;
    if (s.n > kMaxSteps) s.n = kMaxSteps;
    // Only the three colour bytes are kept; the top byte of a COLORREF is not part of an RGB
    // value.
    s.F = static_cast<COLORREF>(r->fillColor) & 0xFFFFFF;
    s.B = static_cast<COLORREF>(r->backColor) & 0xFFFFFF;
    s.dR = (static_cast<double>(GetRValue(s.B)) - GetRValue(s.F)) / (s.n + 1);
    s.dG = (static_cast<double>(GetGValue(s.B)) - GetGValue(s.F)) / (s.n + 1);
    s.dB = (static_cast<double>(GetBValue(s.B)) - GetBValue(s.F)) / (s.n + 1);
    // Added in 64 bits because a signed 32-bit overflow would be undefined. shpDrawGradFill checks
    // the narrowed centre before any painter runs.
    s.C = PagePoint{static_cast<int32_t>(static_cast<int64_t>(r->cx) + g->centreX),
                    static_cast<int32_t>(static_cast<int64_t>(r->cy) + g->centreY)};
    return s;
}

// The null pen keeps a border of another colour off the band. The brush is declared before its
// selection, so C++ destroys it last; a GDI brush must not be deleted while a device context still
// holds it.
void fillBandPoly(HDC dc, const PagePoint* pts, int16_t n, COLORREF colour)
{
    ObGdiOwn brush(CreateSolidBrush(colour));
    ObGdiSelect b(dc, brush.get());
    ObGdiSelect p(dc, GetStockObject(NULL_PEN));
    drwPolygon(dc, pts, n);
}

void fillRectIn(HDC dc, const PageRect& rc, COLORREF colour)
{
    ObGdiOwn brush(CreateSolidBrush(colour));
    // When no brush could be made the band is left out, and what lies beneath stays visible.
    if (brush.get()) drwFillRect(dc, &rc, static_cast<HBRUSH>(brush.get()));
}

// Rings of q shrinking towards C: t = 1 - i * span / (n + 1).
void shpGradRings(HDC dc, const Grad& s, const PagePoint* q, int16_t count, double span, bool alt)
{
    if (!q || count < 3) return;
    std::vector<PagePoint> ring(static_cast<size_t>(count));
    // Each ring is painted over the larger one before it, so only a rim of the earlier colour
    // remains; the order must run from large to small. With n = 4 and span 1, t goes 0.8, 0.6,
    // 0.4, 0.2.
    for (int32_t i = 1; i <= s.n; ++i) {
        double t = 1.0 - i * span / (s.n + 1);
        for (int16_t k = 0; k < count; ++k)
            ring[k] = PagePoint{s.C.x + geoRound(t * (static_cast<double>(q[k].x) - s.C.x)),
                                s.C.y + geoRound(t * (static_cast<double>(q[k].y) - s.C.y))};
        // Alternating rings take F on odd and B on even steps. Otherwise the innermost ring gets F
        // exactly, not the last blend.
        COLORREF c = alt ? (i % 2 ? s.F : s.B) : (i == s.n ? s.F : backAt(s, i));
        fillBandPoly(dc, ring.data(), count, c);
    }
}

void shpGradShape(HDC dc, const Grad& s, bool alt)
{
    const FillGradient* g = s.g;
    // vectorX and vectorY serve as half sizes of a box around C. Kinds 2 and 3 turn it into an
    // ellipse, 4 and 5 into a turned rectangle, and shpGradRings then shrinks that shape.
    PageRect q = {s.C.x - g->vectorX, s.C.y - g->vectorY, s.C.x + g->vectorX, s.C.y + g->vectorY};
    int16_t count = 0;
    GmHandle pts = g->kind <= 3 ? geoEllipsePtsRotated(q.left, q.top, q.right, q.bottom, g->angle, &count)
                                : geoRotatedRectPts(&q, g->angle, &count);
    if (!pts) return;
    {
        GmLock<PagePoint> p(pts);
        shpGradRings(dc, s, p.get(), count, 1.0, alt);
    }
    gmFree(pts);
}

void shpGradLinear(HDC dc, const Grad& s, bool alt)
{
    PageRect e;
    obGetExtentsLocked(s.r, &e);
    const int16_t A = shpGradAngle(s.g);
    // Squared as doubles, since the product of two large 32-bit values would overflow.
    const double L = std::sqrt(static_cast<double>(s.g->vectorX) * s.g->vectorX +
                               static_cast<double>(s.g->vectorY) * s.g->vectorY);
    const double step = L / (s.n + 1);
    // Nested bands run from the outside in and so start at B; oblique strips run from the centre
    // line outwards and start at F. In both, the last step takes the exact end colour.
    auto colour = [&](int32_t h, bool oblique) {
        if (alt) return h % 2 ? s.F : s.B;
        if (oblique) return h == s.n ? s.B : fillAt(s, h);
        return h == s.n ? s.F : backAt(s, h);
    };
    if (A == 900 || A == 2700 || A == 0 || A == 1800 || A == 3600) {
        const bool vertical = A == 900 || A == 2700;
        // Rectangles centred on C, widest first. With L = 1000 and n = 4 the half widths are 1000,
        // 800, 600, 400 and 200. The horizontal case skips h = 0.
        for (int32_t h = vertical ? 0 : 1; h <= s.n; ++h) {
            int32_t w = geoRound(L - h * step);
            // A short vector can round a half width down to nothing.
            if (w <= 0) continue;
            PageRect rc = vertical ? PageRect{s.C.x - w, e.top, s.C.x + w, e.bottom}
                                   : PageRect{e.left, s.C.y - w, e.right, s.C.y + w};
            fillRectIn(dc, rc, colour(h, false));
        }
        return;
    }
    const int g = std::abs((A / 10) % 360);
    const double theta = A / 10.0 * kGeoPi / 180.0;
    PagePoint lo[4], hi[4];
    int32_t gs;
    // Up to about 45 degrees from the horizontal the strips are stacked in y, otherwise in x. This
    // keeps the tangent or cotangent near 1 at most and its divisor well away from zero.
    bool nearHorizontal = g < 46 || (g > 134 && g < 226) || g > 314;
    if (nearHorizontal) {
        // sp is the band step measured straight up instead of across the band: a step of 100 at 30
        // degrees becomes 115.47.
        double k = std::tan(theta), sp = std::fabs(step / std::cos(theta));
        // One unit more than the shift gs, so neighbouring strips overlap and rounding leaves no
        // gap: for 115.47, u is 116 and gs is 115.
        int32_t u = geoRound(sp + 1);
        // Heights at which the centre line through C meets the right and left edges of the
        // extents. With C at 0, edges at 100 and -100 and 45 degrees, yR is -100 and yL is 100.
        int32_t yR = s.C.y - geoRound((static_cast<double>(e.right) - s.C.x) * k);
        int32_t yL = s.C.y + geoRound((static_cast<double>(s.C.x) - e.left) * k);
        hi[0] = {e.right, yR}; hi[1] = {e.right, yR - u}; hi[2] = {e.left, yL - u}; hi[3] = {e.left, yL};
        lo[0] = {e.right, yR}; lo[1] = {e.right, yR + u}; lo[2] = {e.left, yL + u}; lo[3] = {e.left, yL};
        gs = geoRound(sp);
    } else {
        double k = std::cos(theta) / std::sin(theta), sp = std::fabs(step / std::sin(theta));
        int32_t u = geoRound(sp + 1);
        int32_t xB = s.C.x - geoRound((static_cast<double>(e.bottom) - s.C.y) * k);
        int32_t xT = s.C.x + geoRound((static_cast<double>(s.C.y) - e.top) * k);
        hi[0] = {xB, e.bottom}; hi[1] = {xB - u, e.bottom}; hi[2] = {xT - u, e.top}; hi[3] = {xT, e.top};
        lo[0] = {xB, e.bottom}; lo[1] = {xB + u, e.bottom}; lo[2] = {xT + u, e.top}; lo[3] = {xT, e.top};
        gs = geoRound(sp);
    }
    for (int32_t h = 0; h <= s.n; ++h) {
        COLORREF c = colour(h, true);
        // One colour goes on both sides of the centre line, then both strips move away from it by
        // gs.
        fillBandPoly(dc, hi, 4, c);
        fillBandPoly(dc, lo, 4, c);
        for (int i = 0; i < 4; ++i) {
            if (nearHorizontal) {
                hi[i].y -= gs;
                lo[i].y += gs;
            } else {
                hi[i].x -= gs;
                lo[i].x += gs;
            }
        }
    }
}

PagePoint polar(PagePoint c, double radius, double degrees)
{
    double a = degrees * kGeoPi / 180.0;
    // The sine is negated so that 90 degrees lands at a smaller y: radius 100 gives c.y - 100.
    return PagePoint{c.x + geoRound(radius * std::cos(a)), c.y + geoRound(-radius * std::sin(a))};
}

void shpGradFan(HDC dc, const Grad& s, bool alternate)
{
    PageRect e;
    obGetExtentsLocked(s.r, &e);
    // Reaching to the farthest corner lets the slices cover the whole extents wherever C lies; the
    // clip set by the caller trims the rest.
    const double R = geoMaxCornerDist(&e, s.C);
    const int32_t r = geoRound(R) + 1;
    const PageRect S = {s.C.x - r, s.C.y - r, s.C.x + r, s.C.y + r};
    double a = s.g->angle / 10.0;
    const double sweep = 360.0 / s.n;
    if (alternate) {
        ObGdiOwn brush(CreateSolidBrush(s.F));
        ObGdiSelect b(dc, brush.get());
        ObGdiSelect p(dc, GetStockObject(NULL_PEN));
        for (int32_t i = 0; i < s.n; ++i) {
            PagePoint prev = polar(s.C, R, a);
            a += sweep;
            PagePoint next = polar(s.C, R, a);
            // Only odd slices are painted; the even ones show the background laid down earlier.
            if (i % 2) drwPieGdi(dc, S.left, S.top, S.right, S.bottom, prev.x, prev.y, next.x, next.y);
        }
        return;
    }
    const int32_t pixel = dcPixelSize() > 0 ? dcPixelSize() : 1;
    for (int32_t i = 0; i < s.n; ++i) {
        // The slices run from F towards B: with n = 4, F red 0 and B red 255 they are 0, 51, 102
        // and 153. The last slice keeps its own edge, since reaching further would cover the first
        // one.
        COLORREF c = fillAt(s, i);
        ObGdiOwn brush(CreateSolidBrush(c));
        ObGdiOwn pen(CreatePen(PS_SOLID, pixel, c));
        ObGdiSelect b(dc, brush.get());
        ObGdiSelect p(dc, pen.get());
        PagePoint prev = polar(s.C, R, a);
        a += sweep;
        // Each slice but the last reaches one degree into the next, so no
        // seam shows between them.
        PagePoint end = polar(s.C, R, i == s.n - 1 ? a : a + 1);
        drwPieGdi(dc, S.left, S.top, S.right, S.bottom, prev.x, prev.y, end.x, end.y);
    }
}
}  // namespace

FillGradient* shpGetGradFill(ObjRec* r) { return obGradFill(r); }
void shpInitGradFill(FillGradient* g) { obGradInit(g); }
int16_t shpGradAngle(const FillGradient* g) { return obGradAngle(g); }

void shpDrawGradFill(HDC dc, ObjRec* r)
{
    if (!dc || !r) return;
    FillGradient* rec = shpGetGradFill(r);
    int16_t n = 0;
    GmHandle outline = obGetFlatOutlineLocked(r, &n);
    {
        GmLock<PagePoint> p(outline);
        const PagePoint* P = outline ? p.get() : nullptr;
        GrClipGuard clip;
        if (P && (GetDeviceCaps(dc, CLIPCAPS) || dcIsMetafileOutput())) clip.clipToPolygon(dc, P, n);
        if (rec) {
            // A local copy, so that kind can be set to 0 below without changing the object's
            // record. s.g points at it, so it must stay in scope until the painters return.
            FillGradient g = *rec;
            Grad s = shpGradSetup(&g, r);
            const bool alt = (g.flags & 1) != 0;
            // Offsets and sizes beyond what can be drawn leave only the
            // background.
            if (!grInRange(g.centreX) || !grInRange(g.centreY) || !grInRange(g.vectorX) ||
                !grInRange(g.vectorY) || !grInRange(s.C.x) || !grInRange(s.C.y))
                g.kind = 0;
            // Tests the stored kind, not the copy's, so a gradient dropped for its range still
            // gets its background. Kind 8 needs none because its slices go all the way round.
            if (rec->kind >= 1 && rec->kind <= 9 && rec->kind != 8 && P) obFillOutline(dc, r, P, n);
            switch (g.kind) {
            case 1: shpGradLinear(dc, s, alt); break;
            case 2: case 3: case 4: case 5: shpGradShape(dc, s, alt); break;
            case 6: shpGradRings(dc, s, P, n, 1.0, alt); break;
            // The innermost ring stays above innerPercent of the outline: 25 gives a span of 0.75,
            // and with n = 4 the last t is 0.4.
            case 7: shpGradRings(dc, s, P, n, (100.0 - g.innerPercent) / 100.0, alt); break;
            case 8: shpGradFan(dc, s, false); break;
            case 9: shpGradFan(dc, s, true); break;
            default: break;
            }
        }
        // The clip ends before the stroke, otherwise the half of a wide line that lies outside the
        // outline would be cut off.
        clip.release();
        if (P && !(r->lineColor == r->fillColor && r->lineColor == r->backColor)) obStrokeOutline(dc, r, P, n);
    }
    gmFree(outline);
}
