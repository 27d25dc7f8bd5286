/*
 * Turns a template kind and a rectangle into outline points. shpTemplatePoints holds all the
 * geometry, with blockRight, blockDown, cross and callout computing the shapes that have variants
 * or need more steps. shpTemplateMakeObj and shpTemplateDraw both fill a local array through it,
 * then make a record or paint, so a drawn template and the object made from it share the same
 * points. No state is kept.
 */
#include "graphics/grtmpl.h"
#include "model/obmake.h"
#include "model/objtypes.h"
#include "foundation/drw.h"
#include "foundation/outline.h"
#include <cstring>

namespace {
int32_t scaledBy(int32_t v, double f) { return geoRound(v * f); }

// The share s of the width is shaft and the rest is head; i is the inset of the shaft from top and
// bottom as a share of the height. For 100 by 80 with 0.6 and 0.25, the head starts at x = 60 and
// the shaft runs from y = 20 to 60.
void blockRight(const PageRect& r, double s, double i, PagePoint* p)
{
    const int32_t L = r.left, T = r.top, R = r.right, B = r.bottom, W = R - L, H = B - T, my = (T + B) / 2;
    const int32_t u = L + scaledBy(W, s), v = scaledBy(H, i);
    const PagePoint pts[7] = {{R, my}, {u, T}, {u, T + v}, {L, T + v}, {L, B - v}, {u, B - v}, {u, B}};
    memcpy(p, pts, sizeof pts);
}

// The same arrow turned downwards: s now measures along the height and i across the width.
void blockDown(const PageRect& r, double s, double i, PagePoint* p)
{
    const int32_t L = r.left, T = r.top, R = r.right, B = r.bottom, W = R - L, H = B - T, mx = (L + R) / 2;
    const int32_t u = T + scaledBy(H, s), v = scaledBy(W, i);
    const PagePoint pts[7] = {{mx, B}, {R, u}, {R - v, u}, {R - v, T}, {L + v, T}, {L + v, u}, {L, u}};
    memcpy(p, pts, sizeof pts);
}

// f is cut off at both ends of each side, so a bar is 1 - 2f thick: 0.25 leaves half, 0.35 leaves
// 30 percent and 0.45 leaves 10 percent. It has to stay below 0.5 or the bars turn inside out.
void cross(const PageRect& r, double f, PagePoint* p)
{
    const int32_t L = r.left, T = r.top, R = r.right, B = r.bottom, W = R - L, H = B - T;
    const int32_t t1 = T + scaledBy(H, f), t2 = B - scaledBy(H, f), s1 = L + scaledBy(W, f), s2 = R - scaledBy(W, f);
    const PagePoint pts[12] = {{L, t1}, {L, t2},  {s1, t2}, {s1, B},  {s2, B},  {s2, t2},
                               {R, t2}, {R, t1},  {s2, t1}, {s2, T},  {s1, T},  {s1, t1}};
    memcpy(p, pts, sizeof pts);
}

bool callout(const PageRect& r, PagePoint* out)
{
    const int32_t L = r.left, T = r.top, R = r.right, B = r.bottom, W = R - L;
    // The lowest fifth is kept for the tail. A rectangle of 200 by 100 gives a bubble 80 high and
    // c = 80 / 8 = 10.
    const int32_t Bp = B - (B - T) / 5;
    const int32_t c = (W < Bp - T ? W : Bp - T) / 8;
    PageRect bubble = {L, T, R, Bp};
    int16_t n = 0;
    GmHandle chain = geoRoundRectBezier(&bubble, c, c, &n);
    // The splice below uses fixed positions, so it works only on a chain of 25 points: a start and
    // eight curves of three points each.
    if (!chain || n != 25) {
        gmFree(chain);
        return false;
    }
    PagePoint pts[25];
    {
        GmLock<PagePoint> p(chain);
        memcpy(pts, p.get(), sizeof pts);
    }
    gmFree(chain);
    // The tail: nine points after the 17th, out to the tip and back, as
    // straight pieces of the chain.
    const PagePoint a = {R - W / 3, Bp}, tip = {R - W / 8, B}, b = {R - W / 4, Bp};
    int16_t k = 0;
    // The cut falls between the two control points of the sixth curve, which has to be the bottom
    // edge. Each tripled point then serves as incoming control, corner and outgoing control, and
    // the chain stays valid with 25 + 9 = 34 points, a start and eleven curves.
    for (int16_t i = 0; i < 17; ++i) out[k++] = pts[i];
    for (int j = 0; j < 3; ++j) out[k++] = a;
    for (int j = 0; j < 3; ++j) out[k++] = tip;
    for (int j = 0; j < 3; ++j) out[k++] = b;
    for (int16_t i = 17; i < 25; ++i) out[k++] = pts[i];
    return true;
}
}  // namespace

bool shpTemplatePoints(const PageRect* rect, int16_t kind, PagePoint* out, int16_t* count)
{
    if (!rect || !out || !count) return false;
    const PageRect& r = *rect;
    const int32_t L = r.left, T = r.top, R = r.right, B = r.bottom, W = R - L, H = B - T;
    const int32_t mx = (L + R) / 2, my = (T + B) / 2;
    switch (kind) {
    case 13: {
        const PagePoint p[4] = {{mx, B}, {L, my}, {mx, T}, {R, my}};
        memcpy(out, p, sizeof p);
        *count = 4;
        return true;
    }
    // Kinds 431 and 432 have a thinner shaft than 400, and 432 also a shorter head.
    case 400: blockRight(r, 0.6, 0.25, out); *count = 7; return true;
    case 431: blockRight(r, 0.6, 0.35, out); *count = 7; return true;
    case 432: blockRight(r, 0.75, 0.35, out); *count = 7; return true;
    case 401: blockDown(r, 0.6, 0.25, out); *count = 7; return true;
    case 441: blockDown(r, 0.6, 0.35, out); *count = 7; return true;
    case 442: blockDown(r, 0.75, 0.35, out); *count = 7; return true;
    case 405: {
        const PagePoint p[3] = {{L, T}, {L, B}, {R, B}};
        memcpy(out, p, sizeof p);
        *count = 3;
        return true;
    }
    case 406: cross(r, 0.25, out); *count = 12; return true;
    case 421: cross(r, 0.35, out); *count = 12; return true;
    case 422: cross(r, 0.45, out); *count = 12; return true;
    case 407: {
        // The top edge is the middle half of the width.
        const int32_t q = W / 4;
        const PagePoint p[4] = {{L, B}, {L + q, T}, {R - q, T}, {R, B}};
        memcpy(out, p, sizeof p);
        *count = 4;
        return true;
    }
    case 408:
        // A failed callout has written nothing yet, so out and count stay untouched here too.
        if (!callout(r, out)) return false;
        *count = 34;
        return true;
    case 409: {
        // Each head takes a quarter of the width, and the shaft between them is half the height.
        const int32_t q = W / 4, k = H / 4;
        const PagePoint p[10] = {{R, my},         {R - q, T},     {R - q, T + k}, {L + q, T + k}, {L + q, T},
                                 {L, my},         {L + q, B},     {L + q, B - k}, {R - q, B - k}, {R - q, B}};
        memcpy(out, p, sizeof p);
        *count = 10;
        return true;
    }
    case 410: {
        const int32_t q = W / 4, k = H / 4;
        const PagePoint p[10] = {{mx, T},         {L, T + k},     {L + q, T + k}, {L + q, B - k}, {L, B - k},
                                 {mx, B},         {R, B - k},     {R - q, B - k}, {R - q, T + k}, {R, T + k}};
        memcpy(out, p, sizeof p);
        *count = 10;
        return true;
    }
    case 480: {
        // Halving W rounds from the left edge, so it can differ from mx: L = -3 and R = 0 give -2
        // here, but mx is -1.
        const PagePoint p[3] = {{L, B}, {L + W / 2, T}, {R, B}};
        memcpy(out, p, sizeof p);
        *count = 3;
        return true;
    }
    case 481: {
        const PagePoint p[3] = {{L, T}, {R, T + H / 2}, {L, B}};
        memcpy(out, p, sizeof p);
        *count = 3;
        return true;
    }
    default:
        return false;
    }
}

bool shpTemplateIsPolygon(int16_t kind)
{
    // Kinds 13 and 408 answer false, although shpTemplatePoints knows both.
    switch (kind) {
    case 400: case 401: case 405: case 406: case 407: case 409: case 410: case 421: case 422:
    case 431: case 432: case 441: case 442: case 480: case 481:
        return true;
    default:
        return false;
    }
}

GmHandle shpTemplateMakeObj(GmHandle h, const PageRect* rect, int16_t kind)
{
    PagePoint pts[kShpTemplateMaxPts];
    int16_t n = 0;
    if (!shpTemplatePoints(rect, kind, pts, &n)) return nullptr;
    // Only the callout's points are a Bezier chain; as a polygon its control points would become
    // corners.
    return obMakeObj(h, kind == 408 ? kObtClosedCurve : kObtPolygon, pts, n);
}

void shpTemplateDraw(HDC dc, const PageRect* rect, int16_t kind)
{
    PagePoint pts[kShpTemplateMaxPts];
    int16_t n = 0;
    if (!dc || !shpTemplatePoints(rect, kind, pts, &n)) return;
    drwPolygon(dc, pts, n);
}
