// Thin version: point-list records only, with built-in header defaults,
// until object editing (and its workspace defaults) lands.
#include "editing/edmake.h"
#include "model/obj.h"
#include "model/obdata.h"
#include "model/objgeom.h"
#include <cstring>

namespace {
bool isClosed(int16_t type) { return type == kObtPolygon || type == kObtClosedCurve || type == kObtCube; }
}  // namespace

void edInitObjHdr(GmHandle h, int16_t type)
{
    GmLock<ObjRec> r(h);
    if (!r) return;
    r->type = type;
    r->layer = 1;
    r->lineWidth = 10;
    r->lineColor = 0x000000;
    r->fillColor = 0xFFFFFF;
    r->backColor = 0xFFFFFF;
    r->fillKind = isClosed(type) ? kFillSolid : kFillNone;
    r->xScale = r->yScale = kObScaleOne;
}

GmHandle edMakeObj(GmHandle h, int16_t type, const PagePoint* pts, int16_t count)
{
    if (!pts || count <= 0 || count > 4000) return nullptr;
    const bool fresh = h == nullptr;
    int32_t nameLen = 0, fill = 0;
    if (!fresh) {
        GmLock<ObjRec> r(h);
        if (!r) return nullptr;
        nameLen = r->nameLen;
        fill = isClosed(type) ? obFillExtraSize(r->fillKind) : 0;
    }
    const int32_t size = kObHeaderSize + nameLen + 2 + 8 * count + fill;
    GmHandle rec = fresh ? gmReAlloc(nullptr, size) : obReAlloc(h, size);
    if (!rec) return nullptr;
    if (fresh) edInitObjHdr(rec, type);
    PageRect b;
    rcBoundPts(pts, count, &b);
    GmLock<ObjRec> r(rec);
    r->type = type;
    r->rotation = 0;
    if (!isClosed(type)) r->flags &= ~(kObfLineEndAtStart | kObfLineEndAtEnd);
    r->length = size;
    obSetRectLocked(r.get(), &b);
    unsigned char* data = reinterpret_cast<unsigned char*>(r.get()) + kObHeaderSize + nameLen;
    memcpy(data, &count, 2);
    PagePoint* out = reinterpret_cast<PagePoint*>(data + 2);
    for (int16_t i = 0; i < count; ++i) out[i] = PagePoint{pts[i].x - r->cx, pts[i].y - r->cy};
    // A fill record of a record given keeps its kind's bytes; a new one
    // has none (solid fill).
    if (fill > 0) memset(data + 2 + 8 * count, 0, static_cast<size_t>(fill));
    return rec;
}
