// Pies and arcs: pieces of a full ellipse that need not be centred on the
// object. The object rectangle bounds the drawn curve; the full ellipse
// keeps its page position through rotations and fits.
#include "graphics/grshape.h"
#include "graphics/grbox.h"
#include "graphics/grpline.h"
#include "graphics/grplace.h"
#include "model/obdata.h"
#include "model/obdraw.h"
#include "model/obxform.h"
#include "model/shadow.h"
#include "foundation/drwjoin.h"
#include <cmath>
#include <cstring>

namespace {
// The bytes follow a name of variable length and may start at an odd address. Copying them into a
// local ArcData avoids access through a misaligned pointer.
bool readArc(const ObjRec* r, ArcData* out)
{
    const unsigned char* p = obDataAt(r, 0, static_cast<int32_t>(sizeof(ArcData)));
    if (!p) return false;
    memcpy(out, p, sizeof *out);
    return true;
}

void writeArc(ObjRec* r, const ArcData& a)
{
    // A record without room for the data is left as it is, and the caller gets no sign of it.
    unsigned char* p = obDataAt(r, 0, static_cast<int32_t>(sizeof(ArcData)));
    if (p) memcpy(p, &a, sizeof a);
}

bool pageEllipse(const ObjRec* r, ArcData* a, PageRect* full)
{
    if (!readArc(r, a)) return false;
    // The ellipse is built relative to the object's centre and then moved by it. On success full
    // is in page coordinates, while the values in a stay relative.
    arcGetFullRect(a, full);
    rcOffset(full, r->cx, r->cy);
    return true;
}

void paintPie(HDC dc, ObjRec* r)
{
    ArcData a;
    PageRect full;
    if (!pageEllipse(r, &a, &full)) return;
    drwPie(dc, &full, a.start, a.end, r->rotation);
}

void paintArc(HDC dc, ObjRec* r)
{
    ArcData a;
    PageRect full;
    if (!pageEllipse(r, &a, &full)) return;
    drwArc(dc, &full, a.start, a.end, r->rotation);
}

// A filled pie with a shadow paints the shadow itself: the pie in the
// shadow colour at the shadow offset, without a pen.
void pieShadow(HDC dc, ObjRec* r)
{
    // The extent given here is 100000 larger than the one boxPaint uses for the pie itself, so the
    // shadow is checked against a wider reach.
    if (!(r->flags & kObfShadow) || r->fillKind == kFillNone || !grDrawable(r, boxExtent(r) + 100000)) return;
    ArcData a;
    PageRect full;
    if (!pageEllipse(r, &a, &full)) return;
    // Shifting two opposite corners moves the whole ellipse. The angles and the rotation can then
    // be reused unchanged.
    PagePoint c[2] = {{full.left, full.top}, {full.right, full.bottom}};
    shdOffsetPoints(c, 2);
    PageRect moved = {c[0].x, c[0].y, c[1].x, c[1].y};
    // Declared before the selectors, so it is destroyed after them. A GDI brush must not be
    // deleted while a device context still holds it.
    ObGdiOwn brush(shdCreateBrush());
    ObGdiSelect b(dc, brush.get());
    ObGdiSelect p(dc, GetStockObject(NULL_PEN));
    drwPie(dc, &moved, a.start, a.end, r->rotation);
}

// Rounds toward zero, so v and -v give results of equal size: 7 * 0.5 gives 3 and -7 * 0.5 gives
// -3. The product must fit an int32.
int32_t truncMul(int32_t v, double f) { return static_cast<int32_t>(std::trunc(v * f)); }

// Takes one of three paths: an unchanged size is a plain move, a rotated shape becomes a curve
// that is scaled instead, and an upright one has its ellipse data rescaled. A handle of the other
// type is ignored.
void scaleArc(GmHandle h, const PageRect* rect, bool pie)
{
    if (!rect || obGetType(h) != (pie ? kObtPie : kObtArc)) return;
    bool rotated, same;
    {
        GmLock<ObjRec> r(h);
        rotated = r->rotation != 0;
        // The subtraction is done in 64 bits because the difference of two distant int32 edges can
        // overflow 32 bits.
        same = static_cast<int64_t>(rect->right) - rect->left == r->width &&
               static_cast<int64_t>(rect->bottom) - rect->top == r->height;
    }
    if (same) {
        obSetRect(h, rect);
        return;
    }
    // Stretching a turned ellipse along the page axes also changes its tilt, which new width and
    // height values alone cannot express. If the conversion fails, the object keeps its size.
    if (rotated) {
        if (pie ? pieToCurve(h) : arcToBezier(h)) bzScale(h, rect);
        return;
    }
    {
        GmLock<ObjRec> r(h);
        ArcData a;
        if (!readArc(r.get(), &a)) {
            obSetRectLocked(r.get(), rect);
            return;
        }
        // An old size of 0 scales by 1 and keeps the shape.
        double sx = r->width ? (static_cast<double>(rect->right) - rect->left) / r->width : 1.0;
        double sy = r->height ? (static_cast<double>(rect->bottom) - rect->top) / r->height : 1.0;
        PageRect full;
        arcGetFullRect(&a, &full);
        PageRect scaled = {truncMul(full.left, sx), truncMul(full.top, sy), truncMul(full.right, sx),
                           truncMul(full.bottom, sy)};
        // A stretch changes the angles too, so each end is found as a point on the old ellipse,
        // scaled, and measured again on the new one. On a centred circle, 450 (45 degrees) with sx
        // 2 and sy 1 becomes atan(1/2), about 26.5 degrees, stored as 265.
        int16_t* ends[2] = {&a.start, &a.end};
        for (int16_t* e : ends) {
            PagePoint p;
            if (!geoEllipsePtAtAngle(&full, *e, &p)) continue;
            p = PagePoint{truncMul(p.x, sx), truncMul(p.y, sy)};
            *e = static_cast<int16_t>(std::trunc(geoAngleFromCentre(&scaled, p.x, p.y) * 10));
        }
        a.width = truncMul(a.width, sx);
        a.height = truncMul(a.height, sy);
        // The offset of the ellipse's centre is relative to the object's centre, so it has to
        // scale with the size.
        a.dx = truncMul(a.dx, sx);
        a.dy = truncMul(a.dy, sy);
        writeArc(r.get(), a);
        obSetRectLocked(r.get(), rect);
    }
    // The changed angles may alter which part of the ellipse bounds the curve, so the rectangle is
    // fitted again after the data is written and the lock released.
    arcFitRect(nullptr, h);
}

GmHandle arcOutline(ObjRec* r, int16_t* count, bool pie)
{
    int16_t scratch = 0;
    if (!count) count = &scratch;
    *count = 0;
    ArcData a;
    if (!r || !readArc(r, &a)) return nullptr;
    PageRect full;
    // No page offset is added here, unlike in pageEllipse, so the outline is relative to the
    // object's centre.
    arcGetFullRect(&a, &full);
    return pie ? geoPieBezier(&full, a.start, a.end, r->rotation, count)
               : geoArcBezier(&full, a.start, a.end, r->rotation, count);
}
}  // namespace

void arcGetFullRect(const ArcData* a, PageRect* out)
{
    if (!out) return;
    if (!a) {
        *out = PageRect{0, 0, 0, 0};
        return;
    }
    // Right and bottom are derived from left and top, so an odd size is kept exactly: width 5 at
    // dx 0 gives -2 to 3.
    int32_t l = a->dx - a->width / 2, t = a->dy - a->height / 2;
    *out = PageRect{l, t, l + a->width, t + a->height};
}

// Either output may be null. On false, neither is written.
bool arcGetEllipseRect(const ObjRec* r, PageRect* out, PagePoint* centre)
{
    ArcData a;
    PageRect full;
    if (!r || !pageEllipse(r, &a, &full)) return false;
    if (out) *out = full;
    if (centre) *centre = PagePoint{r->cx + a.dx, r->cy + a.dy};
    return true;
}

GmHandle arcInitData(GmHandle h)
{
    int32_t need;
    {
        GmLock<ObjRec> r(h);
        if (!r) return nullptr;
        need = kObHeaderSize + r->nameLen + static_cast<int32_t>(sizeof(ArcData));
        if (r->type == kObtPie) need += obFillExtraSize(r->fillKind);
    }
    if (!obReAlloc(h, need)) return nullptr;
    GmLock<ObjRec> r(h);
    // The length is raised before writeArc, which writes nothing when obDataAt finds no room.
    if (r->length < need) r->length = need;
    // Starts as the full ellipse that fills the object: no centre offset, and angles from 0 to
    // 3600 tenths of a degree.
    ArcData a = {r->width, r->height, 0, 0, 0, 3600};
    writeArc(r.get(), a);
    return h;
}

// Half turns are not folded to 0 here: a quarter pie turned by 1800 points the opposite way, so
// its rotation has to be kept.
int32_t pieCalcSize(ObjRec* r) { return boxCalcSize(r, false); }
int32_t arcCalcSize(ObjRec* r) { return boxCalcSize(r, false); }

void pieDraw(HDC dc, ObjRec* r)
{
    if (!dc || !r) return;
    // The shadow goes first so that the pie covers it where the two overlap.
    pieShadow(dc, r);
    boxPaint(dc, r, paintPie, true);
}

void arcDraw(HDC dc, ObjRec* r) { boxPaint(dc, r, paintArc, false); }
void pieDrawFeedback(HDC dc, ObjRec* r) { boxFeedback(dc, r, paintPie); }
void arcDrawFeedback(HDC dc, ObjRec* r) { boxFeedback(dc, r, paintArc); }

void arcRotate(GmHandle h, PagePoint pivot, int16_t angle)
{
    if (angle == 0) return;
    {
        GmLock<ObjRec> r(h);
        if (!r) return;
        ArcData a;
        bool has = readArc(r.get(), &a);
        // Both the object's centre and the ellipse's centre turn about the pivot, and their
        // difference becomes the new offset. An offset of (50, 0) turned by 900 ends up vertical
        // with length 50. Without arc data both points coincide and only the position turns.
        PagePoint pts[2] = {{r->cx, r->cy}, {r->cx + (has ? a.dx : 0), r->cy + (has ? a.dy : 0)}};
        obTurnPoints(pts, 2, pivot, angle);
        r->cx = pts[0].x;
        r->cy = pts[0].y;
        if (has) {
            a.dx = pts[1].x - pts[0].x;
            a.dy = pts[1].y - pts[0].y;
            writeArc(r.get(), a);
        }
        r->rotation = obNormAngle(static_cast<int32_t>(r->rotation) + angle);
    }
    arcFitRect(nullptr, h);
}

void pieScale(GmHandle h, const PageRect* rect) { scaleArc(h, rect, true); }
void arcScale(GmHandle h, const PageRect* rect) { scaleArc(h, rect, false); }

PageRect* arcFitRect(PageRect* out, GmHandle h)
{
    PageRect scratch;
    PageRect* dst = out ? out : &scratch;
    *dst = PageRect{0, 0, 0, 0};
    GmLock<ObjRec> r(h);
    if (!r) return out;
    ArcData a;
    if (!readArc(r.get(), &a)) {
        obGetRectLocked(r.get(), dst);
        return out;
    }
    // Kept in page coordinates because storing the new rectangle moves cx and cy. If the visible
    // half of a 100 wide ellipse centred at 100 spans 100 to 150, the object's centre becomes 125
    // and dx becomes -25, leaving the ellipse in place.
    PagePoint ellipseCentre = {r->cx + a.dx, r->cy + a.dy};
    PageRect full;
    arcGetFullRect(&a, &full);
    int16_t n = 0;
    GmHandle pts = r->type == kObtPie ? geoPiePts(&full, a.start, a.end, r->rotation, &n)
                                      : geoArcPts(&full, a.start, a.end, r->rotation, &n);
    // Without points there is nothing to fit, so the stored rectangle is returned and the record
    // stays unchanged.
    if (!pts) {
        obGetRectLocked(r.get(), dst);
        return out;
    }
    PageRect b;
    {
        GmLock<PagePoint> p(pts);
        rcBoundPts(p.get(), n, &b);
    }
    gmFree(pts);
    // The scale applies about the object's centre, so it must come before the bounds are moved to
    // the page.
    boxApplyScale(r.get(), &b);
    rcOffset(&b, r->cx, r->cy);
    obSetRectLocked(r.get(), &b);
    a.dx = ellipseCentre.x - r->cx;
    a.dy = ellipseCentre.y - r->cy;
    writeArc(r.get(), a);
    *dst = b;
    return out;
}

GmHandle pieGetOutline(ObjRec* r, int16_t* count) { return arcOutline(r, count, true); }
GmHandle arcGetOutline(ObjRec* r, int16_t* count) { return arcOutline(r, count, false); }
