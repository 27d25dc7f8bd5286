// Conversions between the line kinds.
#include "editing/lnconv.h"
#include <cstring>
#include <vector>
#include "editing/epnodes.h"
#include "editing/eppoints.h"
#include "foundation/msg.h"
#include "graphics/grpline.h"
#include "model/obdata.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtypes.h"

const char kLnTooManyPoints[] =
    "The line would have more than 32,000 points, so it is left as it is.";

namespace {
// Both flags go when a line is closed or opened, as a flag without its record would make readers
// expect bytes that are not there.
const uint32_t kLineEnds = kObfLineEndAtStart | kObfLineEndAtEnd;


// The object's points in page units; empty for another kind or a damaged
// record.
std::vector<PagePoint> pagePoints(GmHandle obj, int16_t kind)
{
    std::vector<PagePoint> v;
    GmLock<ObjRec> r(obj);
    if (!r || r->type != kind || plnDataNeed(r.get()) < 0) return v;
    const int64_t need = plnDataNeed(r.get());
    // The count is checked against the record's length before any point is read. The sum is 64
    // bits wide so that it cannot overflow.
    if (static_cast<int64_t>(kObHeaderSize) + r->nameLen + need > r->length) return v;
    int16_t n = 0;
    const PagePoint* p = obPointList(r.get(), &n);
    // Stored points are relative to the centre. lnReplacePoints takes page coordinates and
    // subtracts the new centre again.
    for (int16_t i = 0; p && i < n; ++i) v.push_back(PagePoint{p[i].x + r->cx, p[i].y + r->cy});
    return v;
}

void tooMany() { msgError(nullptr, kLnTooManyPoints); }

bool set(bool* done, bool v)
{
    if (done) *done = v;
    return v;
}

// The Bezier form of an open list (fitted or straight) under type.
GmHandle lnConvToCurve(GmHandle obj, std::vector<PagePoint> pts, int16_t type, bool fit, int32_t tol, bool* done)
{
    if (pts.size() < 2) return obj;
    // A straight conversion puts two control points on each segment, so n points become 3n - 2: 4
    // points give 10. Fitting is limited by its input instead.
    if (fit ? pts.size() > static_cast<size_t>(kEpMaxPoints)
            : 3 * pts.size() - 2 > static_cast<size_t>(kEpMaxPoints)) {
        tooMany();
        return obj;
    }
    int16_t n = static_cast<int16_t>(pts.size());
    // Both calls update n to the number of points in the returned block, which is then copied out
    // and freed here.
    GmHandle h = fit ? epFitPoints(pts.data(), &n, tol) : epStraightBezier(pts.data(), &n);
    if (!h) return obj;
    std::vector<PagePoint> out;
    {
        GmLock<PagePoint> p(h);
        if (p) out.assign(p.get(), p.get() + n);
    }
    gmFree(h);
    if (out.empty()) return obj;
    // A fitted closed outline ends exactly where it starts.
    if (type == kObtClosedCurve) out.back() = out.front();
    set(done, lnReplacePoints(obj, type, out.data(), n, -1, 0));
    return obj;
}

// Points 0, 3, 6 and so on lie on the curve, the others are control points. A closed curve ends on
// its first point, so that repeat is dropped: 7 points give 3 anchors, or 2 when closed.
std::vector<PagePoint> anchors(const std::vector<PagePoint>& pts, bool closed)
{
    std::vector<PagePoint> a;
    for (size_t i = 0; i < pts.size(); i += 3) a.push_back(pts[i]);
    if (closed && a.size() > 1) a.pop_back();
    return a;
}
}  // namespace

// Builds the whole new record in a buffer and touches the object only once that is complete, so
// every refusal on the way leaves the old record intact. A fillKind of -1 keeps the present fill.
bool lnReplacePoints(GmHandle obj, int16_t type, const PagePoint* pts, int16_t count, int fillKind,
                     uint32_t clearFlags)
{
    if (!obj || !pts || count <= 0) return false;
    std::vector<unsigned char> rec;
    {
        GmLock<ObjRec> r(obj);
        if (!r) return false;
        const int64_t need = plnDataNeed(r.get());
        const int32_t dataStart = kObHeaderSize + r->nameLen;
        // The old list and what follows it must lie within the record, and the record within its
        // memory block, before anything is copied.
        if (need < 0 || dataStart + need > r->length || r->length > static_cast<int32_t>(gmSize(obj)))
            return false;
        int16_t oldCount = 0;
        if (!obPointList(r.get(), &oldCount)) return false;
        const unsigned char* base = reinterpret_cast<const unsigned char*>(r.get());
        // The list is a 2-byte count and 8 bytes for each point, so with 3 points the trailing
        // records start 26 bytes into the data.
        const unsigned char* trail = base + dataStart + 2 + 8 * static_cast<int32_t>(oldCount);
        const int32_t trailLen = static_cast<int32_t>(need) - 2 - 8 * oldCount;
        ObjRec head = *r.get();
        head.type = type;
        head.flags &= ~clearFlags;
        if (fillKind >= 0) head.fillKind = static_cast<uint8_t>(fillKind);
        // What follows the list under the new kind: line ends carried over
        // between open kinds, the fill record between closed ones (when the
        // fill kind stays), else nothing.
        std::vector<unsigned char> tail;
        if (plnHasLineEnds(type)) {
            const bool keep = plnHasLineEnds(r->type);
            // Taken from the old flags, not from head, whose flags may already be cleared. The end
            // record lies 6 bytes further on when a start record precedes it, even if that one is
            // being dropped.
            const int32_t startLen = (r->flags & kObfLineEndAtStart) ? 6 : 0;
            const int32_t endLen = (r->flags & kObfLineEndAtEnd) ? 6 : 0;
            if (!keep) head.flags &= ~kLineEnds;
            // A flag survives only if its record is copied too. The start record must come first
            // in the tail.
            if (keep && (head.flags & kObfLineEndAtStart) && startLen)
                tail.insert(tail.end(), trail, trail + startLen);
            else head.flags &= ~kObfLineEndAtStart;
            if (keep && (head.flags & kObfLineEndAtEnd) && endLen)
                tail.insert(tail.end(), trail + startLen, trail + startLen + endLen);
            else head.flags &= ~kObfLineEndAtEnd;
        } else if (plnIsClosed(type)) {
            const int32_t fill = obFillExtraSize(head.fillKind);
            if (fill > 0) {
                // A fill record is only carried between closed kinds with the same fill kind.
                // Otherwise there is nothing to fill it from, and the change is refused.
                if (!plnIsClosed(r->type) || head.fillKind != r->fillKind || trailLen < fill) return false;
                tail.assign(trail, trail + fill);
            }
        }
        PageRect box;
        rcBoundPts(pts, count, &box);
        // Must come before the loop below, which subtracts the centre that this sets in head.
        obSetRectLocked(&head, &box);
        head.rotation = 0;
        const int32_t length = dataStart + 2 + 8 * static_cast<int32_t>(count) + static_cast<int32_t>(tail.size());
        head.length = length;
        rec.resize(static_cast<size_t>(length));
        memcpy(rec.data(), &head, sizeof head);
        memcpy(rec.data() + kObHeaderSize, base + kObHeaderSize, r->nameLen);
        unsigned char* data = rec.data() + dataStart;
        memcpy(data, &count, 2);
        for (int16_t i = 0; i < count; ++i) {
            const PagePoint q = {pts[i].x - head.cx, pts[i].y - head.cy};
            memcpy(data + 2 + 8 * i, &q, 8);
        }
        if (!tail.empty()) memcpy(data + 2 + 8 * count, tail.data(), tail.size());
    }
    // A record never shrinks; a failed growth leaves it as it was.
    if (!obReAlloc(obj, static_cast<int32_t>(rec.size()))) return false;
    {
        GmLock<ObjRec> r(obj);
        if (!r) return false;
        // Locked again because growing may have moved the block. The buffer already holds the
        // header, name, points and tail, so one copy finishes the change.
        memcpy(r.get(), rec.data(), rec.size());
    }
    // The box set above encloses the control points too, which can lie outside the curve, so it is
    // worked out again from the curve.
    if (type == kObtBezier || type == kObtClosedCurve) bzCalcRect(nullptr, obj);
    return true;
}

// Keeps every point in place but drops the fill. An object of another kind gives an empty list and
// comes back unchanged.
GmHandle lnPolygonToPolyline(GmHandle obj, bool* done)
{
    set(done, false);
    const std::vector<PagePoint> v = pagePoints(obj, kObtPolygon);
    if (v.empty()) return obj;
    set(done, lnReplacePoints(obj, kObtPolyline, v.data(), static_cast<int16_t>(v.size()), kFillNone, kLineEnds));
    return obj;
}

// The points go over as they are. The first one is not repeated at the end, unlike in a closed
// curve.
GmHandle lnCloseLine(GmHandle obj, bool* done)
{
    set(done, false);
    const int16_t t = obGetType(obj);
    if (t != kObtPolyline && t != kObtPolyHV) return obj;
    const std::vector<PagePoint> v = pagePoints(obj, t);
    if (v.empty()) return obj;
    set(done, lnReplacePoints(obj, kObtPolygon, v.data(), static_cast<int16_t>(v.size()), kFillNone, kLineEnds));
    return obj;
}

GmHandle lnPolylineToCurve(GmHandle obj, bool fit, int32_t tol, bool* done)
{
    set(done, false);
    const int16_t t = obGetType(obj);
    if (t != kObtPolyline && t != kObtPolyHV) return obj;
    return lnConvToCurve(obj, pagePoints(obj, t), kObtBezier, fit, tol, done);
}

GmHandle lnPolygonToCurve(GmHandle obj, bool fit, int32_t tol, bool* done)
{
    set(done, false);
    std::vector<PagePoint> v = pagePoints(obj, kObtPolygon);
    // Needed before front() is called on the list. The first point is then repeated so that the
    // closing side becomes a segment too: 4 corners give 5 points, and 13 when converted straight.
    if (v.empty()) return obj;
    v.push_back(v.front());
    return lnConvToCurve(obj, v, kObtClosedCurve, fit, tol, done);
}

// Keeps only the anchors, so curved segments become straight sides. Fill kind and line ends are
// kept.
GmHandle lnCurveToPolyline(GmHandle obj, bool* done)
{
    set(done, false);
    const std::vector<PagePoint> a = anchors(pagePoints(obj, kObtBezier), false);
    if (a.size() < 2) return obj;
    set(done, lnReplacePoints(obj, kObtPolyline, a.data(), static_cast<int16_t>(a.size()), -1, 0));
    return obj;
}

GmHandle lnClosedCurveToPolygon(GmHandle obj, bool* done)
{
    set(done, false);
    const std::vector<PagePoint> a = anchors(pagePoints(obj, kObtClosedCurve), true);
    if (a.size() < 2) return obj;
    set(done, lnReplacePoints(obj, kObtPolygon, a.data(), static_cast<int16_t>(a.size()), -1, 0));
    return obj;
}

GmHandle lnCloseCurve(GmHandle obj, bool* done)
{
    set(done, false);
    std::vector<PagePoint> v = pagePoints(obj, kObtBezier);
    if (v.size() < 2) return obj;
    // Closing adds one segment, which is three points.
    if (v.size() + 3 > static_cast<size_t>(kEpMaxPoints)) {
        tooMany();
        return obj;
    }
    // Copied, not referenced, because push_back may move the vector's storage. The new control
    // points lie a third and two thirds of the way to the start: from x 300 back to 0 they get 200
    // and 100.
    const PagePoint p = v.back(), f = v.front();
    const int64_t dx = int64_t(f.x) - p.x, dy = int64_t(f.y) - p.y;
    v.push_back(PagePoint{static_cast<int32_t>(p.x + dx / 3), static_cast<int32_t>(p.y + dy / 3)});
    v.push_back(PagePoint{static_cast<int32_t>(p.x + 2 * dx / 3), static_cast<int32_t>(p.y + 2 * dy / 3)});
    v.push_back(f);
    set(done, lnReplacePoints(obj, kObtClosedCurve, v.data(), static_cast<int16_t>(v.size()), kFillNone, kLineEnds));
    return obj;
}

GmHandle lnOpenCurve(GmHandle obj, bool* done)
{
    set(done, false);
    std::vector<PagePoint> v = pagePoints(obj, kObtClosedCurve);
    // Seven points are two segments. Taking off the last three removes the final segment, the
    // reverse of lnCloseCurve, and leaves at least one.
    if (v.size() < 7) return obj;
    v.resize(v.size() - 3);
    set(done, lnReplacePoints(obj, kObtBezier, v.data(), static_cast<int16_t>(v.size()), kFillNone, kLineEnds));
    return obj;
}

GmHandle lnSimplify(GmHandle obj, int32_t tol, bool* done)
{
    set(done, false);
    const int16_t t = obGetType(obj);
    if (t != kObtPolyline && t != kObtPolygon && t != kObtPolyHV) return obj;
    std::vector<PagePoint> v = pagePoints(obj, t);
    if (v.empty()) return obj;
    const size_t before = v.size();
    // Duplicates go first, so the thinning by tolerance works on distinct neighbours. Both calls
    // shorten the list in place and return the new count.
    int16_t n = epDropDuplicates(v.data(), static_cast<int16_t>(v.size()));
    n = epThinByAverage(v.data(), n, tol);
    // Nothing was removed, so the record is not rewritten and done stays false.
    if (static_cast<size_t>(n) == before) return obj;
    // Two remaining points make a plain Line without fill, even from a Polygon. With more, the
    // kind and fill stay.
    const int16_t kind = n == 2 ? static_cast<int16_t>(kObtLine) : t;
    set(done, lnReplacePoints(obj, kind, v.data(), n, n == 2 ? static_cast<int>(kFillNone) : -1, 0));
    return obj;
}
