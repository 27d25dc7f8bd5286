// Polygon records from a template object and counted points.
#include "editing/arrpoly.h"
#include <cstring>
#include <vector>
#include "foundation/geo.h"
#include "model/obj.h"
#include "model/objgeom.h"
#include "model/objtypes.h"

namespace {
// Builds a Polygon record in one block: header, name, point count, points, then the fill record.
// The counted points and the template are checked and copied out first, and the template's lock is
// released before the new block is allocated. The points are then moved to page places, bounded,
// and stored again relative to the centre of the new rectangle.
const int16_t kMinPoints = 3, kMaxPoints = 4096;
}  // namespace

GmHandle arrPolygonFromPoints(GmHandle tmpl, const void* counted, int32_t bytes)
{
    if (!counted || bytes < 2) return nullptr;
    int16_t n;
    memcpy(&n, counted, 2);
    // The count is bounded before the bytes are compared: 4 points need 2 + 32 = 34 bytes.
    if (n < kMinPoints || n > kMaxPoints || 2 + 8 * static_cast<int32_t>(n) > bytes) return nullptr;
    std::vector<PagePoint> pts(static_cast<size_t>(n));
    memcpy(pts.data(), static_cast<const unsigned char*>(counted) + 2, 8 * static_cast<size_t>(n));

    ObjRec head;
    std::vector<unsigned char> name, fill;
    GmHandle extra = nullptr;
    {
        GmLock<ObjRec> r(tmpl);
        if (!r || gmSize(tmpl) < static_cast<uint32_t>(kObHeaderSize)) return nullptr;
        const int32_t nameEnd = kObHeaderSize + r->nameLen;
        if (r->length < nameEnd || static_cast<uint32_t>(r->length) > gmSize(tmpl)) return nullptr;
        const int32_t fillSize = obFillExtraSize(r->fillKind);
        const unsigned char* f = fillSize > 0 ? obGetFillRec(r.get()) : nullptr;
        if (fillSize > 0 && !f) return nullptr;
        head = *r.get();
        const unsigned char* p = reinterpret_cast<const unsigned char*>(r.get());
        name.assign(p + kObHeaderSize, p + nameEnd);
        if (f) fill.assign(f, f + fillSize);
        extra = r->extra;
    }
    const int32_t length =
        kObHeaderSize + static_cast<int32_t>(name.size()) + 2 + 8 * n + static_cast<int32_t>(fill.size());
    GmHandle h = gmReAlloc(nullptr, length);
    if (!h) return nullptr;
    GmHandle extraCopy = nullptr;
    if (extra) {
        // The new record gets its own copy of the extra data, so freeing one record does not take
        // it from the other.
        extraCopy = gmPrefixDup(extra);
        if (!extraCopy) {
            gmFree(h);
            return nullptr;
        }
    }
    // The page places of the points give the new rectangle and centre.
    for (PagePoint& p : pts) p = PagePoint{p.x + head.cx, p.y + head.cy};
    PageRect bounds;
    rcBoundPts(pts.data(), n, &bounds);
    GmLock<ObjRec> r(h);
    unsigned char* p = reinterpret_cast<unsigned char*>(r.get());
    memset(p, 0, static_cast<size_t>(length));
    *r.get() = head;
    r->length = length;
    r->type = kObtPolygon;
    r->rotation = 0;
    r->extra = extraCopy;
    r->prev = r->next = r->parent = r->firstChild = r->nextSibling = r->attached = nullptr;
    if (!name.empty()) memcpy(p + kObHeaderSize, name.data(), name.size());
    // This has to come before the loop, which reads the new cx and cy. With a template centre of
    // (100, 100), the points (0, 0), (40, 0) and (0, 20) span 100 to 140 by 100 to 120, so the
    // centre is (120, 110) and the first point is stored as (-20, -10).
    obSetRectLocked(r.get(), &bounds);
    unsigned char* data = p + kObHeaderSize + name.size();
    memcpy(data, &n, 2);
    for (int16_t i = 0; i < n; ++i) {
        const PagePoint rel = {pts[i].x - r->cx, pts[i].y - r->cy};
        memcpy(data + 2 + 8 * i, &rel, 8);
    }
    if (!fill.empty()) memcpy(data + 2 + 8 * n, fill.data(), fill.size());
    return h;
}
