// Lines, polylines, Poly-HV, internal, horizontal and vertical lines and
// polygons: point lists relative to the centre.
#include "graphics/grpline.h"
#include "graphics/grplace.h"
#include "model/obdata.h"
#include "model/obdraw.h"
#include "model/obxform.h"
#include "foundation/drw.h"
#include <vector>

namespace {
bool isLineKind(int16_t type)
{
    switch (type) {
    case kObtLine: case kObtInternalLine: case kObtHLine: case kObtVLine: case kObtPolyline:
    case kObtPolyHV:
        return true;
    default:
        return false;
    }
}

// header, name, count, points, then line-end records or the fill record.
int32_t pointListSize(ObjRec* r)
{
    if (!r) return 0;
    int16_t n = 0;
    if (!obPointList(r, &n)) return grKeepLength(r);
    int32_t len = kObHeaderSize + r->nameLen + 2 + 8 * n;
    if (isLineKind(r->type)) {
        if (r->flags & kObfLineEndAtStart) len += kLineEndRecSize;
        if (r->flags & kObfLineEndAtEnd) len += kLineEndRecSize;
    } else {
        len += obFillExtraSize(r->fillKind);
    }
    // A record never claims bytes it does not hold.
    if (len > r->length) return grKeepLength(r);
    r->length = len;
    return len;
}

// The points in page coordinates.
std::vector<PagePoint> pagePoints(ObjRec* r)
{
    int16_t n = 0;
    PagePoint* pts = obPointList(r, &n);
    std::vector<PagePoint> out(pts ? pts : nullptr, pts ? pts + n : nullptr);
    ptOffsetList(out.data(), n, r->cx, r->cy);
    return out;
}

// Stores page points back: the centre becomes that of their bounds and the
// points are kept relative to it.
void storePagePoints(ObjRec* r, std::vector<PagePoint>& pts)
{
    int16_t n = 0;
    PagePoint* stored = obPointList(r, &n);
    if (!stored || n != static_cast<int16_t>(pts.size()) || n == 0) return;
    PageRect bounds;
    rcBoundPts(pts.data(), n, &bounds);
    obSetRectLocked(r, &bounds);
    for (int16_t i = 0; i < n; ++i) stored[i] = PagePoint{pts[i].x - r->cx, pts[i].y - r->cy};
}

// Maps the relative points from the stored local rectangle onto the new
// page rectangle, edges taken in their given order (a reversed rectangle
// mirrors), then stores the rectangle.
void scalePoints(GmHandle h, const PageRect* rect)
{
    if (!rect) return;
    GmLock<ObjRec> r(h);
    if (!r) return;
    PageRect from;
    obGetLocalRect(r.get(), &from);
    PagePoint nc = {static_cast<int32_t>((static_cast<int64_t>(rect->left) + rect->right) / 2),
                    static_cast<int32_t>((static_cast<int64_t>(rect->top) + rect->bottom) / 2)};
    double nl = static_cast<double>(rect->left) - nc.x, nt = static_cast<double>(rect->top) - nc.y;
    double fw = static_cast<double>(from.right) - from.left;
    double fh = static_cast<double>(from.bottom) - from.top;
    double sx = fw ? (static_cast<double>(rect->right) - rect->left) / fw : 1.0;
    double sy = fh ? (static_cast<double>(rect->bottom) - rect->top) / fh : 1.0;
    int16_t n = 0;
    PagePoint* pts = obPointList(r.get(), &n);
    for (int16_t i = 0; pts && i < n; ++i) {
        pts[i].x = fw ? geoRound(nl + (pts[i].x - from.left) * sx) : pts[i].x;
        pts[i].y = fh ? geoRound(nt + (pts[i].y - from.top) * sy) : pts[i].y;
    }
    obSetRectLocked(r.get(), rect);
}

void drawPoints(HDC dc, ObjRec* r, bool closed)
{
    if (!dc || !r) return;
    std::vector<PagePoint> pts = pagePoints(r);
    if (pts.size() < 2) return;
    ObDrawState saved;
    obBeginDraw(dc, r, &saved);
    {
        ObGdiOwn pen(obMakePen(r));
        ObGdiOwn brush(closed ? obMakeBrush(r) : nullptr);
        ObGdiSelect p(dc, pen.get() ? pen.get() : GetStockObject(NULL_PEN));
        ObGdiSelect b(dc, brush.get() ? brush.get() : GetStockObject(HOLLOW_BRUSH));
        int16_t n = static_cast<int16_t>(pts.size());
        if (closed)
            drwPolygon(dc, pts.data(), n);
        else
            drwPolyline(dc, pts.data(), n);
    }
    obEndDraw(dc, &saved);
}

// A line-end mark's square (half side: its size) around the end point.
void addEndMark(ObjRec* r, int32_t at, PagePoint p, PageRect* out, bool* any)
{
    int16_t kind = obDataI16(r, at);
    int32_t size = obDataI32(r, at + 2);
    if (kind == 0 || size <= 0) return;
    PageRect mark = {p.x - size, p.y - size, p.x + size, p.y + size};
    if (*any)
        rcUnion(out, out, &mark);
    else
        *out = mark;
    *any = true;
}
}  // namespace

void plnDraw(HDC dc, ObjRec* r) { drawPoints(dc, r, false); }
int32_t plnCalcSize(ObjRec* r) { return pointListSize(r); }

void plnRotate(GmHandle h, PagePoint pivot, int16_t angle)
{
    GmLock<ObjRec> r(h);
    if (!r) return;
    std::vector<PagePoint> pts = pagePoints(r.get());
    if (pts.empty()) {
        grTurnCentre(h, pivot, angle);
        return;
    }
    obTurnPoints(pts.data(), static_cast<int16_t>(pts.size()), pivot, angle);
    storePagePoints(r.get(), pts);
    // Turned, a horizontal or vertical line is a plain line and a Poly-HV
    // a polyline; point lists keep rotation 0.
    if (r->type == kObtHLine || r->type == kObtVLine) r->type = kObtLine;
    if (r->type == kObtPolyHV) r->type = kObtPolyline;
    r->rotation = 0;
}

void plnScaleToRect(GmHandle h, const PageRect* rect) { scalePoints(h, rect); }

PageRect* plnCalcRect(PageRect* out, GmHandle h)
{
    PageRect scratch;
    PageRect* dst = out ? out : &scratch;
    *dst = PageRect{0, 0, 0, 0};
    GmLock<ObjRec> r(h);
    if (!r) return out;
    std::vector<PagePoint> pts = pagePoints(r.get());
    storePagePoints(r.get(), pts);
    obGetRectLocked(r.get(), dst);
    return out;
}

GmHandle plnGetOutline(ObjRec* r, int16_t* count)
{
    int16_t scratch = 0;
    if (!count) count = &scratch;
    *count = 0;
    int16_t n = 0;
    PagePoint* pts = r ? obPointList(r, &n) : nullptr;
    if (!pts || n == 0) return nullptr;
    GmHandle block = gmReAlloc(nullptr, n * static_cast<int32_t>(sizeof(PagePoint)));
    if (!block) return nullptr;
    GmLock<PagePoint> p(block);
    for (int16_t i = 0; i < n; ++i) p.get()[i] = pts[i];
    *count = n;
    return block;
}

bool plnGetLineEndRect(ObjRec* r, PageRect* out)
{
    if (!r || !out || !isLineKind(r->type)) return false;
    if (!(r->flags & (kObfLineEndAtStart | kObfLineEndAtEnd))) return false;
    int16_t n = 0;
    PagePoint* pts = obPointList(r, &n);
    if (!pts || n < 1) return false;
    PagePoint first = {pts[0].x + r->cx, pts[0].y + r->cy};
    PagePoint last = {pts[n - 1].x + r->cx, pts[n - 1].y + r->cy};
    int32_t at = 2 + 8 * n;
    bool any = false;
    if (r->flags & kObfLineEndAtStart) {
        addEndMark(r, at, first, out, &any);
        at += kLineEndRecSize;
    }
    if (r->flags & kObfLineEndAtEnd) addEndMark(r, at, last, out, &any);
    return any;
}

void hvlDraw(HDC dc, ObjRec* r) { drawPoints(dc, r, false); }
int32_t hvlCalcSize(ObjRec* r) { return pointListSize(r); }

void pgnDraw(HDC dc, ObjRec* r) { drawPoints(dc, r, true); }
int32_t pgnCalcSize(ObjRec* r) { return pointListSize(r); }
void pgnScale(GmHandle h, const PageRect* rect) { scalePoints(h, rect); }
