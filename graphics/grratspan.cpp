/*
 * Draws, sizes, turns and scales three kinds of page object: star ratings, field placeholders and
 * dimension spans. Their type data sits in the record after the header and name; ratings and spans
 * are copied into a local struct, changed there and copied back. A rating or placeholder is drawn
 * from its header rectangle, so scaling one just stores a new rectangle. A span is drawn from its
 * own two points, so dimRotate and dimScale change those first and then call dimCalcRect, which
 * derives the header rectangle from them. Every path that reads a span's points checks their range
 * before computing with them.
 */
#include "graphics/grratspan.h"
#include "graphics/grratspandata.h"
#include "graphics/grlnend.h"
#include "graphics/grplace.h"
#include "graphics/grstar.h"
#include "foundation/app.h"
#include "foundation/drw.h"
#include "model/obdata.h"
#include "model/obdraw.h"
#include "model/obmake.h"
#include "model/shadow.h"
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
const int32_t kDimSize = static_cast<int32_t>(sizeof(DimSpanData));
const int32_t kRatSize = static_cast<int32_t>(sizeof(RatingData));

// Selects a newly made GDI object and owns it. The old object goes back into the dc before the new
// one is deleted, because GDI cannot properly delete a pen or brush that is still selected. A null
// object is neither selected nor deleted.
struct SpanGdiGuard {
    HDC dc;
    HGDIOBJ made, old;
    SpanGdiGuard(HDC d, HGDIOBJ o) : dc(d), made(o), old(o ? SelectObject(d, o) : nullptr) {}
    ~SpanGdiGuard()
    {
        if (old) SelectObject(dc, old);
        if (made) DeleteObject(made);
    }
};

// Stock objects are selected without being deleted afterwards.
struct StockGuard {
    HDC dc;
    HGDIOBJ old;
    StockGuard(HDC d, int stock) : dc(d), old(SelectObject(d, GetStockObject(stock))) {}
    ~StockGuard() { if (old) SelectObject(dc, old); }
};

// Pairs obBeginDraw with obEndDraw on every way out, including the early return in fstDraw.
// Declare it before the pen and brush guards: destructors run in reverse order, so the guards undo
// their selections first.
struct SpanDrawScope {
    HDC dc;
    ObDrawState saved;
    SpanDrawScope(HDC d, const ObjRec* r) : dc(d) { obBeginDraw(d, r, &saved); }
    ~SpanDrawScope() { obEndDraw(dc, &saved); }
};

// Copies the span out because the packed points start at offset 2 and are not aligned in the
// record. On false, out is left unset.
bool readSpan(const ObjRec* r, DimSpanData* out)
{
    const unsigned char* p = obDataAt(r, 0, kDimSize);
    if (!p) return false;
    memcpy(out, p, sizeof *out);
    return true;
}

// Changes to a local DimSpanData reach the record only through this call.
void writeSpan(ObjRec* r, const DimSpanData& d)
{
    unsigned char* p = obDataAt(r, 0, kDimSize);
    if (p) memcpy(p, &d, sizeof d);
}

// Spans from a damaged file may hold points far outside any page; those are
// neither drawn nor transformed, so that no coordinate overflows.
bool spanInRange(const ObjRec* r, const DimSpanData& d)
{
    // The two reaches are checked along with the points because dimExtLine adds them to page
    // coordinates.
    const int64_t v[] = {d.p0.x, d.p0.y, d.p1.x, d.p1.y, d.extA, d.extB};
    for (int64_t x : v)
        if (!grInRange(x)) return false;
    return grDrawable(r);
}

// The rectangle must already hold a real point; growing one that starts as zeros would pull the
// page origin into the bounds.
void unionPts(PageRect* r, const PagePoint* p, int n)
{
    for (int i = 0; i < n; ++i) {
        r->left = std::min(r->left, p[i].x);
        r->right = std::max(r->right, p[i].x);
        r->top = std::min(r->top, p[i].y);
        r->bottom = std::max(r->bottom, p[i].y);
    }
}

void rotatePair(PagePoint* pts, double radians)
{
    geoRotatePts(pts, 2, radians);
}

// The span's rectangle from its points and extension lines, stored.
void spanRect(GmHandle h, PageRect* out)
{
    GmLock<ObjRec> r(h);
    *out = PageRect{0, 0, 0, 0};
    if (!r) return;
    DimSpanData d;
    // An unreadable or out-of-range span reports the rectangle in its header and stores nothing.
    if (!readSpan(r.get(), &d) || !spanInRange(r.get(), d)) {
        obGetRectLocked(r.get(), out);
        return;
    }
    PagePoint pts[2] = {{d.p0.x + r->cx, d.p0.y + r->cy}, {d.p1.x + r->cx, d.p1.y + r->cy}};
    PageRect box{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
    unionPts(&box, pts, 2);
    PagePoint ext[2];
    dimExtLineStart(pts, d.extA, d.extB, ext);
    unionPts(&box, ext, 2);
    dimExtLine(pts, d.extA, d.extB, ext);
    unionPts(&box, ext, 2);
    // The points are taken relative to the centre again after this call, using the centre it
    // leaves behind. With a point at page x 100 and the centre going from 50 to 60, the stored
    // offset goes from 50 to 40 and the point stays put.
    obSetRectLocked(r.get(), &box);
    d.p0 = PagePoint{pts[0].x - r->cx, pts[0].y - r->cy};
    d.p1 = PagePoint{pts[1].x - r->cx, pts[1].y - r->cy};
    writeSpan(r.get(), d);
    *out = box;
}
}  // namespace

// ---- ratings

void ratDraw(HDC dc, ObjRec* r)
{
    const unsigned char* p = obDataAt(r, 0, kRatSize);
    if (!dc || !p || !grDrawable(r)) return;
    RatingData d;
    memcpy(&d, p, sizeof d);
    // A value beyond the row (30000 from a damaged file) is held to the
    // slots, so that drawing one rating never takes thousands of polygons.
    int slots = starSlotCount(d.style);
    // A negative value draws as 0 stars. Just the local number is limited; the record keeps its
    // own value.
    int16_t value = static_cast<int16_t>(std::max(0, std::min<int>(d.value, slots)));
    SpanDrawScope scope(dc, r);
    PageRect rect;
    obGetRectLocked(r, &rect);
    const int32_t colours[3] = {r->lineColor, r->fillColor, r->backColor};
    starDrawRatingRow(dc, &rect, d.style, value, colours);
}

int32_t ratCalcSize(ObjRec* r)
{
    if (!r) return 0;
    // The stored size is trusted only when it is the rating's and fits the
    // record; otherwise the length stays as it is.
    int32_t stored = obDataI32(r, 0, -1);
    if (stored != kRatSize) return grKeepLength(r);
    r->length = kObHeaderSize + r->nameLen + stored;
    return r->length;
}

void ratScale(GmHandle h, const PageRect* rect)
{
    GmLock<ObjRec> r(h);
    if (r && rect) obSetRectLocked(r.get(), rect);
}

GmHandle ratNewObj(const PageRect* rect, int16_t value, int16_t style, const int32_t colours[3])
{
    GmHandle h = gmReAlloc(nullptr, kRatingRecSize);
    if (!h) return nullptr;
    {
        GmLock<ObjRec> r(h);
        // The length is written before obInitPlainHdr and again after it, so that the record has
        // its full length when obDataAt is asked for the type data below.
        if (r) r->length = kRatingRecSize;
    }
    obInitPlainHdr(h, kObtRating);
    GmLock<ObjRec> r(h);
    if (!r) return h;
    r->length = kRatingRecSize;
    if (rect) obSetRectLocked(r.get(), rect);
    if (colours) {
        r->lineColor = colours[0];
        r->fillColor = colours[1];
        r->backColor = colours[2];
    }
    // Zeroed first so that the reserved bytes, which page files copy as they are, hold no stray
    // memory. The size must be kRatSize, or ratCalcSize will not accept it.
    RatingData d{};
    d.size = kRatSize;
    d.style = style;
    d.value = value;
    unsigned char* p = obDataAt(r.get(), 0, kRatSize);
    if (p) memcpy(p, &d, sizeof d);
    return h;
}

// ---- field placeholders

void fstDraw(HDC dc, ObjRec* r)
{
    if (!dc || !r || !grDrawable(r)) return;
    SpanDrawScope scope(dc, r);
    PageRect rc;
    obGetRectLocked(r, &rc);
    // The shadow comes before the runtime test, so the runtime still shows it although the box
    // itself is left out there.
    if (r->flags & kObfShadow) {
        int32_t dx = 0, dy = 0;
        shdGetOffset(&dx, &dy);
        SpanGdiGuard brush(dc, shdCreateBrush());
        StockGuard pen(dc, NULL_PEN);
        drwRect(dc, rc.left + dx, rc.top + dy, rc.right, rc.bottom);
    }
    // The runtime puts its input box where the placeholder is.
    if (appIsRuntime()) return;
    SpanGdiGuard brush(dc, CreateSolidBrush(static_cast<COLORREF>(r->fillColor)));
    SpanGdiGuard pen(dc, CreatePen(geoLineStyleToPenStyle(r->lineStyle), obGetPenWidth(r),
                               static_cast<COLORREF>(r->lineColor)));
    drwRect(dc, rc.left, rc.top, rc.right, rc.bottom);
}

int32_t fstCalcSize(ObjRec* r)
{
    if (!r) return 0;
    int32_t base = obDataI32(r, kFstSizeAt, -1);
    int16_t extra = obDataI16(r, kFstExtraAt, -1);
    // Summed in 64 bits, since a damaged size near the int32 limit would overflow. Sizes 62 and 2
    // just reach the minimum of 64; 40 and 10 give 50 and keep the old length. As the total may
    // not exceed the length, this can shorten a record but never lengthen it.
    int64_t total = static_cast<int64_t>(kObHeaderSize) + r->nameLen + base + extra;
    // Sizes that do not describe the record's own bytes (negative, short of
    // the two size fields themselves, or past its length) leave the length as
    // it is rather than trusting them.
    if (base < 0 || extra < 0 || static_cast<int64_t>(base) + extra < kFstMinData || total > r->length)
        return grKeepLength(r);
    r->length = static_cast<int32_t>(total);
    return r->length;
}

void fstScale(GmHandle h, const PageRect* rect)
{
    GmLock<ObjRec> r(h);
    if (r && rect) obSetRectLocked(r.get(), rect);
}

// ---- dimension spans

void dimExtLine(const PagePoint pts[2], int32_t a, int32_t b, PagePoint out[2])
{
    double dx = static_cast<double>(pts[1].x) - pts[0].x;
    double dy = static_cast<double>(pts[1].y) - pts[0].y;
    double len = std::sqrt(dx * dx + dy * dy);
    // Points that coincide have no direction; c and s become 0 instead of dividing by zero, and
    // both ends fall on pts[1].
    double c = len > 0 ? dx / len : 0, s = len > 0 ? dy / len : 0;
    double nx = -s, ny = c;
    // Each reach is shortened by half a unit. For a span from (0,0) to (100,0) the normal is
    // (0,1); a = 10 and b = 20 give ends at y 9.5 and -19.5 before rounding, both at x 100.
    double ra = (2.0 * a - 1) / 2, rb = (2.0 * b - 1) / 2;
    out[0] = PagePoint{geoRound(pts[1].x + ra * nx), geoRound(pts[1].y + ra * ny)};
    out[1] = PagePoint{geoRound(pts[1].x - rb * nx), geoRound(pts[1].y - rb * ny)};
}

void dimExtLineStart(const PagePoint pts[2], int32_t a, int32_t b, PagePoint out[2])
{
    // Moves the finished line from pts[1] to pts[0] instead of computing it anew, so both
    // extension lines have the same rounded length and slope.
    dimExtLine(pts, a, b, out);
    int32_t mx = pts[0].x - pts[1].x, my = pts[0].y - pts[1].y;
    for (int i = 0; i < 2; ++i) {
        out[i].x += mx;
        out[i].y += my;
    }
}

void dimDraw(HDC dc, ObjRec* r)
{
    DimSpanData d;
    if (!dc || !readSpan(r, &d) || !spanInRange(r, d)) return;
    int32_t w = obGetPenWidth(r);
    if (r->rotation != 0) {
        // Spans keep their turn in the points; one stored in the header is
        // folded in once.
        PagePoint pts[2] = {d.p0, d.p1};
        // Rotation is in tenths of a degree: 900 turns the points by -pi/2. They are relative to
        // the centre, so no pivot is needed.
        rotatePair(pts, -(r->rotation / 10.0) * kGeoPi / 180.0);
        d.p0 = pts[0];
        d.p1 = pts[1];
        // Must be cleared together with writing the points, or each further draw would turn them
        // again.
        r->rotation = 0;
        writeSpan(r, d);
    }
    SpanDrawScope scope(dc, r);
    PagePoint pts[2] = {{d.p0.x + r->cx, d.p0.y + r->cy}, {d.p1.x + r->cx, d.p1.y + r->cy}};
    LineEndRec end;
    end.kind = d.endKind;
    end.size = d.endSize;
    COLORREF colour = static_cast<COLORREF>(r->lineColor);
    lneStrokeSegment(dc, pts[0], pts[1], r->lineStyle, w, &end, &end, colour);
    SpanGdiGuard pen(dc, CreatePen(geoLineStyleToPenStyle(r->lineStyle), w, colour));
    PagePoint ext[2];
    dimExtLineStart(pts, d.extA, d.extB, ext);
    drwLine(dc, ext[0].x, ext[0].y, ext[1].x, ext[1].y);
    dimExtLine(pts, d.extA, d.extB, ext);
    drwLine(dc, ext[0].x, ext[0].y, ext[1].x, ext[1].y);
}

int32_t dimCalcSize(ObjRec* r)
{
    if (!r) return 0;
    // Only a record long enough for its span gets the span's length.
    if (!obDataAt(r, 0, kDimSize)) return grKeepLength(r);
    r->length = kObHeaderSize + r->nameLen + kDimSize;
    return r->length;
}

PageRect* dimCalcRect(PageRect* out, GmHandle h)
{
    PageRect own;
    // A null out still updates the record; dimRotate and dimScale call it that way.
    spanRect(h, out ? out : &own);
    return out;
}

void dimRotate(GmHandle h, PagePoint pivot, int16_t angle)
{
    if (angle != 0) {
        // The lock ends with this block, before dimCalcRect locks the same handle. The turn goes
        // into the points and the header's rotation stays untouched.
        GmLock<ObjRec> r(h);
        DimSpanData d;
        if (!r || !readSpan(r.get(), &d) || !spanInRange(r.get(), d)) return;
        PagePoint pts[2] = {{d.p0.x + r->cx, d.p0.y + r->cy}, {d.p1.x + r->cx, d.p1.y + r->cy}};
        geoRotatePtsAbout(pts, 2, pivot, -(angle / 10.0) * kGeoPi / 180.0);
        // Still relative to the old centre; dimCalcRect moves the centre afterwards.
        d.p0 = PagePoint{pts[0].x - r->cx, pts[0].y - r->cy};
        d.p1 = PagePoint{pts[1].x - r->cx, pts[1].y - r->cy};
        writeSpan(r.get(), d);
    }
    dimCalcRect(nullptr, h);
}

void dimScale(GmHandle h, const PageRect* rect)
{
    if (!rect) return;
    {
        GmLock<ObjRec> r(h);
        DimSpanData d;
        if (!r || !readSpan(r.get(), &d) || !spanInRange(r.get(), d)) return;
        // Factors compare the new rectangle with the header's old size: 200 to 300 gives 1.5,
        // taking an offset of -100 to -150. A side of 0 gives no ratio and counts as 1.
        double sx = r->width != 0 ? static_cast<double>(rect->right - rect->left) / r->width : 1.0;
        double sy = r->height != 0 ? static_cast<double>(rect->bottom - rect->top) / r->height : 1.0;
        if (sx != 1.0) {
            d.p0.x = geoRound(d.p0.x * sx);
            d.p1.x = geoRound(d.p1.x * sx);
        }
        if (sy != 1.0) {
            d.p0.y = geoRound(d.p0.y * sy);
            d.p1.y = geoRound(d.p1.y * sy);
        }
        r->cx = static_cast<int32_t>((static_cast<int64_t>(rect->left) + rect->right) / 2);
        r->cy = static_cast<int32_t>((static_cast<int64_t>(rect->top) + rect->bottom) / 2);
        // Only a span that runs across the stretch keeps its extension lines
        // along it; an oblique span keeps their reach.
        if (sx != 1.0 && d.p0.x == d.p1.x) {
            d.extA = geoRound(d.extA * sx);
            d.extB = geoRound(d.extB * sx);
        }
        if (sy != 1.0 && d.p0.y == d.p1.y) {
            d.extA = geoRound(d.extA * sy);
            d.extB = geoRound(d.extB * sy);
        }
        writeSpan(r.get(), d);
    }
    // The final rectangle comes from the points and extension lines, so it can differ from the one
    // asked for when a reach was not scaled.
    dimCalcRect(nullptr, h);
}
