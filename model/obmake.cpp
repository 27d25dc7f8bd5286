// The factory seam and the plain maker with its built-in header defaults.
#include "model/obmake.h"
#include "model/obj.h"
#include "model/obdata.h"
#include "model/objgeom.h"
#include <cstring>

namespace {
ObFactory g_factory = nullptr;

bool isClosed(int16_t type) { return type == kObtPolygon || type == kObtClosedCurve || type == kObtCube; }

bool isPicture(int16_t type)
{
    return type == kObtBitmap || type == kObtMetaPict || type == kObtImageFile || type == kObtImage ||
           type == kObtEnhancedMF;
}

// Picture records arrive with their type data laid out by their maker: the
// maker gives them the header of new objects and the rectangle, and keeps
// their length and bytes.
GmHandle makePicture(GmHandle h, int16_t type, const PagePoint* pts, int16_t count)
{
    GmHandle rec = h ? h : gmReAlloc(nullptr, kObHeaderSize);
    if (!rec) return nullptr;
    int32_t length = h ? gmSize(h) : kObHeaderSize;
    {
        GmLock<ObjRec> r(rec);
        if (!h) memset(r.get(), 0, kObHeaderSize);
        length = r->length > 0 && r->length <= length ? r->length : length;
    }
    obInitPlainHdr(rec, type);
    PageRect b;
    rcBoundPts(pts, count, &b);
    GmLock<ObjRec> r(rec);
    r->length = length;
    r->fillKind = kFillNone;
    r->lineWidth = 0;
    obSetRectLocked(r.get(), &b);
    return rec;
}
}  // namespace

ObFactory obSetFactory(ObFactory factory)
{
    ObFactory old = g_factory;
    g_factory = factory;
    return old;
}

GmHandle obMakeObj(GmHandle h, int16_t type, const PagePoint* pts, int16_t count)
{
    return g_factory ? g_factory(h, type, pts, count) : obMakePlain(h, type, pts, count);
}

void obInitPlainHdr(GmHandle h, int16_t type)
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

GmHandle obMakePlain(GmHandle h, int16_t type, const PagePoint* pts, int16_t count)
{
    if (!pts || count <= 0 || count > 4000) return nullptr;
    if (isPicture(type)) return makePicture(h, type, pts, count);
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
    if (fresh) obInitPlainHdr(rec, type);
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
