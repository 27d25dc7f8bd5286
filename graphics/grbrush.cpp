// Brush line records: access, the per-type handlers and the segment
// operations of the brush tool.
#include "graphics/grbrush.h"
#include <cmath>
#include <cstdlib>
#include <cstring>
#include "foundation/geo.h"
#include "foundation/map.h"
#include "foundation/outline.h"
#include "graphics/grlnend.h"
#include "graphics/grprofile.h"
#include "model/obdata.h"
#include "model/obdraw.h"
#include "model/obxform.h"

namespace {

// The bytes a segment of this head needs; -1 for impossible counts.
int64_t segNeed(const BrushLineSegment* s)
{
    if (s->profileBytes < 0 || s->pointCount < 0) return -1;
    return int64_t(kBlnSegHead) + s->profileBytes + 8 * int64_t(s->pointCount);
}

// The end of the type data that lies inside the record, or null.
unsigned char* dataEnd(ObjRec* r)
{
    // The size field must at least cover the 12-byte header. The second obDataAt call then tests
    // the whole claimed size, which blnData does not.
    BrushLineData* d = blnData(r);
    if (!d || d->size < 12) return nullptr;
    unsigned char* end = obDataAt(r, 0, d->size);
    return end ? end + d->size : nullptr;
}

// Segment i and the end of the type data; null when the walk meets a
// segment that does not fit (a damaged record stops the walk here).
BrushLineSegment* walkTo(ObjRec* r, int32_t i)
{
    BrushLineData* d = blnData(r);
    unsigned char* end = dataEnd(r);
    if (!d || !end || i < 0 || i >= d->count) return nullptr;
    unsigned char* p = reinterpret_cast<unsigned char*>(d) + 12;
    for (int32_t k = 0;; ++k) {
        // The head must fit before its fields are read. A size no smaller than need also
        // guarantees that the walk moves forward.
        if (end - p < kBlnSegHead) return nullptr;
        BrushLineSegment* s = reinterpret_cast<BrushLineSegment*>(p);
        int64_t need = segNeed(s);
        if (need < 0 || s->size < need || s->size > end - p) return nullptr;
        if (k == i) return s;
        p += s->size;
    }
}

// The drawing and geometry calls take 16-bit counts, so a longer chain is cut at 32767 points.
int16_t drawCount(int32_t n) { return static_cast<int16_t>(n > 32767 ? 32767 : n); }

int32_t onePixel()
{
    int32_t step = dcDevToPageCX(1);
    return step < 1 ? 1 : step;
}

// Flattened points of a control chain at the step; null when none.
GmHandle flatten(const PagePoint* pts, int32_t count, int32_t step, int16_t* n)
{
    *n = 0;
    if (count <= 0) return nullptr;
    if (step <= 1) return geoFlattenBezierLen(pts, drawCount(count), n);
    return geoFlattenBezier(pts, drawCount(count), n, step);
}

// The segment's profile: inline records or a generated block (*own, freed
// by the caller). Null without a profile.
const WidthProfilePt* segProfile(const BrushLineSegment* s, GmHandle* own, int32_t* samples)
{
    *own = nullptr;
    *samples = 0;
    if (s->profileKind == kBlnInlineProfile) {
        // An inline profile takes 20 bytes per sample. The returned pointer leads into the segment
        // itself and is valid only while the record stays locked.
        if (s->samples <= 0 || s->profileBytes < 20 * int64_t(s->samples)) return nullptr;
        *samples = s->samples;
        return reinterpret_cast<const WidthProfilePt*>(reinterpret_cast<const unsigned char*>(s) + kBlnSegHead);
    }
    int32_t c = s->samples < 2 ? kPrfDefaultSamples : s->samples;
    *own = prfBuild(static_cast<int16_t>(s->profileKind), c);
    if (!*own) return nullptr;
    *samples = prfSampleCount(c);
    // The generated block stays locked while its samples are in use. The caller passes own to
    // freeProfile, which unlocks before freeing.
    return static_cast<const WidthProfilePt*>(gmLock(*own));
}

void freeProfile(GmHandle own)
{
    if (!own) return;
    gmUnlock(own);
    gmFree(own);
}

void shiftPts(PagePoint* p, int32_t n, int32_t dx, int32_t dy)
{
    for (int32_t i = 0; i < n; ++i) {
        p[i].x += dx;
        p[i].y += dy;
    }
}

// Shifts the window origin so that centre-relative points land on the page.
struct OriginShift {
    HDC dc;
    POINT old;
    OriginShift(HDC d, const ObjRec* r) : dc(d)
    {
        GetWindowOrgEx(dc, &old);
        // With the origin at 0 and cx at 500 the new origin is -500, so a local x of 10 lands
        // where page x 510 would.
        SetWindowOrgEx(dc, old.x - r->cx, old.y - r->cy, nullptr);
    }
    ~OriginShift() { SetWindowOrgEx(dc, old.x, old.y, nullptr); }
};

// Strokes this far from the page's origin or this wide come only from a
// damaged record; they are not drawn, so that such a record cannot stall
// the drawing in the system's wide-line code.
const int64_t kDrawReach = int64_t(1) << 27;
const int32_t kDrawMaxWidth = 1 << 20;

bool drawable(const ObjRec* r, BrushLineSegment* s)
{
    if (s->width > kDrawMaxWidth || s->width < -kDrawMaxWidth) return false;
    const PagePoint* p = blnSegPoints(s);
    // Control points are tested as well as end points. A Bezier curve stays within the hull of its
    // control points, so the curve is covered too.
    for (int32_t i = 0; i < s->pointCount; ++i) {
        int64_t x = int64_t(p[i].x) + r->cx, y = int64_t(p[i].y) + r->cy;
        if (x > kDrawReach || x < -kDrawReach || y > kDrawReach || y < -kDrawReach) return false;
    }
    return true;
}

void unionRect(PageRect* acc, bool* any, const PageRect& r)
{
    // The first rectangle replaces the accumulator. Merging it with the initial zeros would pull
    // the page origin into the result.
    if (!*any) {
        *acc = r;
        *any = true;
        return;
    }
    if (r.left < acc->left) acc->left = r.left;
    if (r.top < acc->top) acc->top = r.top;
    if (r.right > acc->right) acc->right = r.right;
    if (r.bottom > acc->bottom) acc->bottom = r.bottom;
}

// Scales points about the centre of their box so the box grows by dx, dy
// on each side; false (nothing changed) when the box would become empty.
bool growPts(PagePoint* p, int32_t n, int32_t dx, int32_t dy)
{
    if (n <= 0) return false;
    PageRect b = {p[0].x, p[0].y, p[0].x, p[0].y};
    for (int32_t i = 1; i < n; ++i) {
        b.left = p[i].x < b.left ? p[i].x : b.left;
        b.right = p[i].x > b.right ? p[i].x : b.right;
        b.top = p[i].y < b.top ? p[i].y : b.top;
        b.bottom = p[i].y > b.bottom ? p[i].y : b.bottom;
    }
    int64_t w = int64_t(b.right) - b.left, h = int64_t(b.bottom) - b.top;
    // Both sides grow, so a 100 wide box with dx 10 becomes 120 and the points scale by 1.2 about
    // the middle. A negative dx shrinks the box.
    int64_t nw = w + 2 * int64_t(dx), nh = h + 2 * int64_t(dy);
    if (nw <= 0 || nh <= 0) return false;
    double cx = (double(b.left) + b.right) / 2, cy = (double(b.top) + b.bottom) / 2;
    double fx = w ? double(nw) / double(w) : 1.0, fy = h ? double(nh) / double(h) : 1.0;
    for (int32_t i = 0; i < n; ++i) {
        p[i].x = geoRound(cx + (p[i].x - cx) * fx);
        p[i].y = geoRound(cy + (p[i].y - cy) * fy);
    }
    return true;
}

}  // namespace

namespace {
// Samples that the generators could have made: positions 0 to 1 going
// forward, finite factors no wider than a generous multiple of the nominal
// width. A factor of 1e129 would ask GDI for a pen billions of units wide,
// which takes it minutes to draw.
const double kMaxProfileFactor = 64.0;

bool inlineProfileFits(const unsigned char* p, int32_t samples)
{
    double lastT = 0;
    for (int32_t i = 0; i < samples; ++i) {
        WidthProfilePt s;
        // Copied out because the raw bytes need not be aligned for the struct's fields.
        memcpy(&s, p + 20 * int64_t(i), sizeof s);
        if (!std::isfinite(s.t) || s.t < 0 || s.t > 1 || s.t < lastT) return false;
        if (!std::isfinite(s.factor) || s.factor < 0 || s.factor > kMaxProfileFactor) return false;
        lastT = s.t;
    }
    return true;
}
}  // namespace

// Checks raw type data more strictly than walkTo does: the size field must equal the byte count,
// the segments must fill it exactly, and inline samples must have plausible values. Zero segments
// are accepted when the data is just the 12-byte header.
bool blnDataFits(const unsigned char* d, int64_t data)
{
    if (!d || data < 12) return false;
    BrushLineData h;
    memcpy(&h, d, 12);
    if (h.size != data || h.count < 0) return false;
    int64_t at = 12;
    for (int32_t i = 0; i < h.count; ++i) {
        if (data - at < kBlnSegHead) return false;
        BrushLineSegment s;
        memcpy(&s, d + at, kBlnSegHead);
        int64_t need = segNeed(&s);
        if (need < 0 || s.size < need || s.size > data - at) return false;
        if (s.profileKind == kBlnInlineProfile) {
            if (s.samples < 0 || s.profileBytes != 20 * int64_t(s.samples)) return false;
            if (!inlineProfileFits(d + at + kBlnSegHead, s.samples)) return false;
        } else if (s.profileBytes != 0 && s.profileBytes != 20 * int64_t(s.samples)) {
            return false;
        }
        at += s.size;
    }
    return at == data;
}

// Covers the 12-byte header alone. Use walkTo for segments, because the count and sizes in the
// header are still unchecked.
BrushLineData* blnData(ObjRec* r) { return reinterpret_cast<BrushLineData*>(obDataAt(r, 0, 12)); }

BrushLineSegment* blnFirstSeg(ObjRec* r) { return walkTo(r, 0); }

BrushLineSegment* blnSegAt(ObjRec* r, int32_t i) { return walkTo(r, i); }

int32_t blnSegCount(GmHandle h)
{
    GmLock<ObjRec> r(h);
    BrushLineData* d = blnData(r.get());
    // This is the stored count. In a damaged record walkTo may stop earlier, so loops over
    // segments must still test for null.
    return d && d->count > 0 ? d->count : 0;
}

BrushLineSegment* blnSkipSegments(BrushLineSegment* s, int32_t k)
{
    unsigned char* p = reinterpret_cast<unsigned char*>(s);
    for (int32_t i = 0; p && i < k; ++i) {
        int32_t size = reinterpret_cast<BrushLineSegment*>(p)->size;
        // A size smaller than the head would stall the walk or send it backwards. The end of the
        // data is not known here, so the caller must make sure that k segments follow.
        if (size < kBlnSegHead) return nullptr;
        p += size;
    }
    return reinterpret_cast<BrushLineSegment*>(p);
}

PagePoint* blnSegPoints(BrushLineSegment* s)
{
    if (!s || s->profileBytes < 0) return nullptr;
    return reinterpret_cast<PagePoint*>(reinterpret_cast<unsigned char*>(s) + kBlnSegHead + s->profileBytes);
}

BrushLineSegment* blnLockSegment(GmHandle h, int32_t i)
{
    ObjRec* r = static_cast<ObjRec*>(gmLock(h));
    BrushLineSegment* s = walkTo(r, i);
    // On success the record stays locked, and the caller has to unlock h when done with the
    // segment. A null result leaves no lock behind.
    if (!s && r) gmUnlock(h);
    return s;
}

void blnDrawPolyline(HDC dc, const PagePoint* pts, int16_t count, int32_t width, COLORREF colour)
{
    if (count <= 0) return;
    HPEN pen = CreatePen(PS_SOLID, width, colour);
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, pts[0].x, pts[0].y, nullptr);
    for (int16_t i = 1; i < count; ++i) LineTo(dc, pts[i].x, pts[i].y);
    // A lone point gets a line one unit long, so that a single click still leaves a mark.
    if (count == 1) LineTo(dc, pts[0].x + 1, pts[0].y);
    // The old pen goes back first, because a pen must not be deleted while it is selected.
    SelectObject(dc, old);
    DeleteObject(pen);
}

// The points come separately from the segment, which supplies just the profile and the centre
// line. A caller can thus draw points that are not stored in the segment.
void blnDrawSegment(HDC dc, const PagePoint* pts, int32_t count, int32_t width, COLORREF colour,
                    const BrushLineSegment* seg, int32_t step)
{
    if (count <= 0 || !seg) return;
    GmHandle own;
    int32_t samples;
    const WidthProfilePt* prof = segProfile(seg, &own, &samples);
    int16_t n;
    GmHandle flat = flatten(pts, count, step, &n);
    if (flat) {
        GmLock<PagePoint> f(flat);
        if (f && n > 0) {
            if (prof) lneDrawVarWidth(dc, f.get(), n, width, colour, prof, samples);
            else blnDrawPolyline(dc, f.get(), n, width, colour);
            // Drawn after the stroke so that it lies on top, along the same flattened points.
            if (seg->flags & kBlnFlagCentreLine) blnDrawPolyline(dc, f.get(), n, 1, seg->centreColour);
        }
    }
    gmFree(flat);
    freeProfile(own);
}

void blnDraw(HDC dc, ObjRec* r)
{
    BrushLineData* d = blnData(r);
    if (!dc || !d) return;
    ObDrawState saved;
    obBeginDraw(dc, r, &saved);
    {
        OriginShift shift(dc, r);
        int32_t step = onePixel();
        for (int32_t i = 0; i < d->count; ++i) {
            BrushLineSegment* s = walkTo(r, i);
            // A segment that fails the walk ends the loop, since the position of the next one is
            // unknown. One that is merely out of range is skipped.
            if (!s) break;
            if (!drawable(r, s)) continue;
            blnDrawSegment(dc, blnSegPoints(s), s->pointCount, s->width, s->colour, s, step);
        }
    }
    obEndDraw(dc, &saved);
}

void blnDrawH(HDC dc, GmHandle h)
{
    GmLock<ObjRec> r(h);
    if (r) blnDraw(dc, r.get());
}

void blnDrawSkeleton(HDC dc, ObjRec* r)
{
    BrushLineData* d = blnData(r);
    if (!dc || !d) return;
    // No pen is created here, so the curves use whatever the caller has selected.
    OriginShift shift(dc, r);
    for (int32_t i = 0; i < d->count; ++i) {
        BrushLineSegment* s = walkTo(r, i);
        if (!s) break;
        if (s->pointCount > 0 && drawable(r, s)) geoDrawCurve(dc, blnSegPoints(s), drawCount(s->pointCount));
    }
}

int32_t blnCalcSize(ObjRec* r)
{
    if (!r) return 0;
    BrushLineData* d = blnData(r);
    // Missing or undersized data counts as the bare 12-byte header.
    int32_t size = d && d->size >= 12 ? d->size : 12;
    // A size field beyond the record is not trusted: the record keeps its
    // own length so that nothing is read past its bytes.
    int64_t total = int64_t(kObHeaderSize) + r->nameLen + size;
    if (total > r->length) return r->length;
    r->length = static_cast<int32_t>(total);
    return r->length;
}

// Flattens the curve and surrounds the points with the stroke's width, taking the profile into
// account if there is one. The rectangle is relative to the object's centre; blnSegmentPageRect
// gives it on the page.
bool blnSegmentRect(const BrushLineSegment* seg, PageRect* out)
{
    if (!seg || !out || seg->pointCount <= 0) return false;
    const PagePoint* pts = reinterpret_cast<const PagePoint*>(reinterpret_cast<const unsigned char*>(seg) +
                                                               kBlnSegHead + seg->profileBytes);
    int16_t n;
    GmHandle flat = flatten(pts, seg->pointCount, onePixel(), &n);
    GmLock<PagePoint> f(flat);
    bool ok = false;
    if (f && n > 0) {
        GmHandle own;
        int32_t samples;
        const WidthProfilePt* prof = segProfile(seg, &own, &samples);
        if (prof) {
            lneVarWidthBounds(f.get(), n, seg->width, prof, samples, out);
        } else {
            int32_t half = seg->width / 2;
            *out = {f.get()[0].x - half, f.get()[0].y - half, f.get()[0].x + half, f.get()[0].y + half};
            bool any = true;
            for (int16_t i = 1; i < n; ++i) {
                PagePoint p = f.get()[i];
                unionRect(out, &any, {p.x - half, p.y - half, p.x + half, p.y + half});
            }
        }
        freeProfile(own);
        ok = true;
    }
    gmFree(flat);
    return ok;
}

bool blnSegmentPageRect(GmHandle h, int32_t i, PageRect* out)
{
    GmLock<ObjRec> r(h);
    BrushLineSegment* s = walkTo(r.get(), i);
    if (!s || !blnSegmentRect(s, out)) return false;
    out->left += r->cx;
    out->right += r->cx;
    out->top += r->cy;
    out->bottom += r->cy;
    return true;
}

PageRect* blnCalcRect(PageRect* out, GmHandle h)
{
    // Stands in for a null out and is shared between calls, so a pointer returned that way lasts
    // until the next such call.
    static PageRect scratch;
    if (!out) out = &scratch;
    *out = {0, 0, 0, 0};
    GmLock<ObjRec> r(h);
    BrushLineData* d = blnData(r.get());
    if (!d) return out;
    // The old centre is needed twice: to bring the bounds to the page and to work out how far the
    // centre moves.
    int32_t oldX = r->cx, oldY = r->cy;
    PageRect acc = {0, 0, 0, 0};
    bool any = false;
    for (int32_t i = 0; i < d->count; ++i) {
        BrushLineSegment* s = walkTo(r.get(), i);
        if (!s) break;
        PageRect sr;
        if (blnSegmentRect(s, &sr)) unionRect(&acc, &any, sr);
    }
    // With no measurable segment the object collapses to an empty rectangle at the origin.
    if (!any) {
        r->cx = r->cy = r->width = r->height = 0;
        return out;
    }
    *out = {acc.left + oldX, acc.top + oldY, acc.right + oldX, acc.bottom + oldY};
    obSetRectLocked(r.get(), out);
    // The points move against the centre, so the strokes keep their place on the page. If the
    // centre goes from 100 to 130, dx is -30 and a local x of 40 becomes 10, which is page x 140
    // both times.
    int32_t dx = oldX - r->cx, dy = oldY - r->cy;
    if (dx || dy) {
        for (int32_t i = 0; i < d->count; ++i) {
            BrushLineSegment* s = walkTo(r.get(), i);
            if (!s) break;
            shiftPts(blnSegPoints(s), s->pointCount, dx, dy);
        }
    }
    return out;
}

void blnRotate(GmHandle h, PagePoint pivot, int16_t angle)
{
    {
        GmLock<ObjRec> r(h);
        BrushLineData* d = blnData(r.get());
        if (!d) return;
        int16_t a = obNormAngle(int32_t(angle) + r->rotation);
        if (a == 0) {
            r->rotation = 0;
            return;
        }
        double rad = -(a / 10.0) * kGeoPi / 180.0;
        for (int32_t i = 0; i < d->count; ++i) {
            BrushLineSegment* s = walkTo(r.get(), i);
            if (!s) break;
            PagePoint* p = blnSegPoints(s);
            // The pivot is a page position, so the points are moved to the page for the turn and
            // back afterwards.
            shiftPts(p, s->pointCount, r->cx, r->cy);
            // The rotation call takes a 16-bit count, so long chains go in pieces: 40000 points
            // are turned as 32767 and then 7233.
            for (int32_t at = 0; at < s->pointCount; at += 32767)
                geoRotatePtsAbout(p + at, drawCount(s->pointCount - at), pivot, rad);
            shiftPts(p, s->pointCount, -r->cx, -r->cy);
        }
    }
    blnCalcRect(nullptr, h);
}

void blnScale(GmHandle h, const PageRect* rect)
{
    if (!rect) return;
    {
        GmLock<ObjRec> r(h);
        BrushLineData* d = blnData(r.get());
        if (!d) return;
        double sx = r->width ? double(int64_t(rect->right) - rect->left) / r->width : 1.0;
        double sy = r->height ? double(int64_t(rect->bottom) - rect->top) / r->height : 1.0;
        for (int32_t i = 0; i < d->count; ++i) {
            BrushLineSegment* s = walkTo(r.get(), i);
            if (!s) break;
            // Uses the mean of the absolute factors, so mirroring does not make the width
            // negative: factors -2 and 1 scale it by 1.5. The result is kept at 1 or more.
            int32_t w = geoRound(s->width * (std::fabs(sx) + std::fabs(sy)) / 2);
            s->width = w < 1 ? 1 : w;
            PagePoint* p = blnSegPoints(s);
            for (int32_t k = 0; k < s->pointCount; ++k) {
                p[k].x = geoRound(p[k].x * sx);
                p[k].y = geoRound(p[k].y * sy);
            }
        }
        // Puts the centre in the middle of the target rectangle. The call to blnCalcRect below
        // then fits the real bounds, because stroke widths do not stretch in the same way as the
        // points.
        obSetRectLocked(r.get(), rect);
    }
    blnCalcRect(nullptr, h);
}

// Every segment is mirrored, also while the tool has a current segment, so
// that a mirror never leaves the strokes after the current one behind.
static void mirror(GmHandle h, bool xAxis)
{
    GmLock<ObjRec> r(h);
    BrushLineData* d = blnData(r.get());
    if (!d) return;
    for (int32_t i = 0; i < d->count; ++i) {
        BrushLineSegment* s = walkTo(r.get(), i);
        if (!s) break;
        PagePoint* p = blnSegPoints(s);
        for (int32_t k = 0; k < s->pointCount; ++k) {
            // Points are relative to the object's centre, so changing the sign mirrors them about
            // it without moving the object.
            if (xAxis) p[k].x = -p[k].x;
            else p[k].y = -p[k].y;
        }
    }
}

void blnMirrorX(GmHandle h) { mirror(h, true); }
void blnMirrorY(GmHandle h) { mirror(h, false); }

// Makes a bare segment head without points or profile bytes. blnSetSegPoints adds the points, and
// blnAppendSegment copies the result into a record.
GmHandle blnNewSegment(COLORREF colour, int32_t width, int32_t profileKind, int32_t samples)
{
    GmHandle h = gmReAlloc(nullptr, kBlnSegHead);
    GmLock<BrushLineSegment> s(h);
    if (!s) return h;
    memset(s.get(), 0, kBlnSegHead);
    s->size = kBlnSegHead;
    s->colour = static_cast<int32_t>(colour);
    s->width = width;
    s->profileKind = profileKind;
    s->samples = samples;
    return h;
}

GmHandle blnSetSegPoints(GmHandle seg, const PagePoint* pts, int32_t n)
{
    // Zero points are allowed and leave just the head and profile. Do not pass points that lie in
    // seg itself, since the block is resized before they are copied.
    if (!seg || n < 0 || (n && !pts)) return nullptr;
    int32_t old, bytes;
    {
        GmLock<BrushLineSegment> s(seg);
        if (!s || s->pointCount < 0 || s->profileBytes < 0) return nullptr;
        old = s->pointCount;
        bytes = s->profileBytes;
    }
    // The profile bytes sit between head and points and are kept. The size is computed in 64 bits
    // so that the limit below is tested on the true value.
    int64_t size = int64_t(kBlnSegHead) + bytes + 8 * int64_t(n);
    if (size > 0x7FFFFFF0) return nullptr;
    if (!gmReAlloc(seg, static_cast<int32_t>(size))) return nullptr;
    GmLock<BrushLineSegment> s(seg);
    s->size = static_cast<int32_t>(size);
    s->pointCount = n;
    (void)old;
    if (n) memcpy(blnSegPoints(s.get()), pts, 8 * size_t(n));
    return seg;
}

GmHandle blnAppendSegment(GmHandle h, GmHandle seg)
{
    GmLock<BrushLineSegment> s(seg);
    // The size must lie within the block and cover the counts in the head; otherwise the copy
    // below would read or store bytes that do not belong to the segment. A rejected segment leaves
    // the record unchanged and still returns h.
    if (!s || s->size < kBlnSegHead || int64_t(s->size) > int64_t(gmSize(seg)) || segNeed(s.get()) < 0 ||
        s->size < segNeed(s.get()))
        return h;
    int32_t add = s->size;
    int32_t at, len;
    {
        GmLock<ObjRec> r(h);
        BrushLineData* d = blnData(r.get());
        if (!d || !dataEnd(r.get())) return h;
        at = kObHeaderSize + r->nameLen + d->size;
        len = r->length;
        if (int64_t(len) + add > 0x7FFFFFF0) return h;
    }
    if (!gmReAlloc(h, len + add)) return h;
    {
        GmLock<ObjRec> r(h);
        unsigned char* base = reinterpret_cast<unsigned char*>(r.get());
        // Whatever follows the type data moves up to open a gap of the segment's size at its end.
        memmove(base + at + add, base + at, size_t(len - at));
        memcpy(base + at, s.get(), size_t(add));
        r->length = len + add;
        // Fetched again, because a pointer from before the reallocation may no longer be valid.
        BrushLineData* d = blnData(r.get());
        d->size += add;
        ++d->count;
        BrushLineSegment* n = reinterpret_cast<BrushLineSegment*>(base + at);
        // New points arrive in page coordinates. For the first segment the centre is set to 0, so
        // page and local values agree; later ones are shifted to the existing centre. The final
        // blnCalcRect recentres them together.
        if (d->count == 1) {
            r->cx = 0;
            r->cy = 0;
        } else {
            shiftPts(blnSegPoints(n), n->pointCount, -r->cx, -r->cy);
        }
    }
    blnCalcRect(nullptr, h);
    return h;
}

GmHandle blnDeleteSegment(GmHandle h, int32_t i)
{
    {
        GmLock<ObjRec> r(h);
        BrushLineSegment* s = walkTo(r.get(), i);
        if (!s) return h;
        BrushLineData* d = blnData(r.get());
        unsigned char* base = reinterpret_cast<unsigned char*>(r.get());
        unsigned char* p = reinterpret_cast<unsigned char*>(s);
        int32_t size = s->size;
        // Closes the gap, carrying along later segments and whatever follows the type data. The
        // block itself is not shrunk, just the lengths stored in it.
        memmove(p, p + size, size_t(base + r->length - (p + size)));
        r->length -= size;
        d->size -= size;
        --d->count;
        // An index past the new end would name no segment, so the selection is dropped.
        if (d->current >= d->count) d->current = -1;
    }
    blnCalcRect(nullptr, h);
    return h;
}

void blnSetColour(GmHandle h, COLORREF colour)
{
    GmLock<ObjRec> r(h);
    BrushLineData* d = blnData(r.get());
    if (!d) return;
    // With a current segment the colour goes to that one alone. Otherwise, or when its index
    // cannot be reached, the record's fill colour and the segments all change.
    BrushLineSegment* cur = d->current >= 0 ? walkTo(r.get(), d->current) : nullptr;
    if (cur) {
        cur->colour = static_cast<int32_t>(colour);
        return;
    }
    r->fillColor = static_cast<int32_t>(colour);
    for (int32_t i = 0; i < d->count; ++i) {
        BrushLineSegment* s = walkTo(r.get(), i);
        if (!s) break;
        s->colour = static_cast<int32_t>(colour);
    }
}

// Returns true only when the colour really changed, so setting the same colour again gives false.
bool blnSetSegColour(GmHandle h, int32_t i, COLORREF colour)
{
    GmLock<ObjRec> r(h);
    BrushLineSegment* s = walkTo(r.get(), i);
    if (!s || s->colour == static_cast<int32_t>(colour)) return false;
    s->colour = static_cast<int32_t>(colour);
    return true;
}

int32_t blnGetCurSeg(GmHandle h)
{
    GmLock<ObjRec> r(h);
    BrushLineData* d = blnData(r.get());
    return d ? d->current : -1;
}

void blnSetCurSeg(GmHandle h, int32_t i)
{
    GmLock<ObjRec> r(h);
    BrushLineData* d = blnData(r.get());
    // An index out of range clears the selection, which is stored as -1.
    if (d) d->current = (i >= 0 && i < d->count) ? i : -1;
}

GmHandle blnCopySegment(GmHandle h, int32_t i)
{
    GmLock<ObjRec> r(h);
    BrushLineSegment* s = walkTo(r.get(), i);
    // The copy is a complete segment block of its own. Its points stay relative to this object's
    // centre, whereas blnAppendSegment expects page coordinates when it adds to existing segments.
    return s ? gmFromBytes(s, s->size) : nullptr;
}

// Without a current segment the index is -1, which the walk refuses, so the result is null.
GmHandle blnCopyCurSeg(GmHandle h) { return blnCopySegment(h, blnGetCurSeg(h)); }

void blnMoveCurSeg(GmHandle h, int32_t dx, int32_t dy)
{
    {
        GmLock<ObjRec> r(h);
        BrushLineData* d = blnData(r.get());
        BrushLineSegment* s = d ? walkTo(r.get(), d->current) : nullptr;
        if (!s) return;
        shiftPts(blnSegPoints(s), s->pointCount, dx, dy);
    }
    // Moving one stroke can change the bounds and so the centre. The other strokes then get new
    // local values but stay in place on the page.
    blnCalcRect(nullptr, h);
}

void blnGrowCurSeg(GmHandle h, int32_t dx, int32_t dy)
{
    {
        GmLock<ObjRec> r(h);
        BrushLineData* d = blnData(r.get());
        BrushLineSegment* s = d ? walkTo(r.get(), d->current) : nullptr;
        // When growPts refuses, the points are untouched and the bounds need no new calculation.
        if (!s || !growPts(blnSegPoints(s), s->pointCount, dx, dy)) return;
    }
    blnCalcRect(nullptr, h);
}
