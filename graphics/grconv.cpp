// Conversions of box shapes into point lists, in their own block: the
// type data is replaced by a count and points, the fill record moves
// behind them, header and name stay.
#include "graphics/grshape.h"
#include "graphics/grbox.h"
#include "graphics/grpline.h"
#include "model/obdata.h"
#include "model/obdisp.h"
#include "model/obxform.h"
#include "foundation/outline.h"
#include <cstring>
#include <vector>

namespace {
// Replaces the old type data (oldData bytes) by count n and the points,
// moving the fill record (fill bytes) behind them. The block must already
// hold the new size.
void replaceData(ObjRec* r, int32_t oldData, int32_t fill, const PagePoint* pts, int16_t n, int32_t size)
{
    unsigned char* data = reinterpret_cast<unsigned char*>(r) + kObHeaderSize + r->nameLen;
    memmove(data + 2 + 8 * n, data + oldData, static_cast<size_t>(fill));
    memcpy(data, &n, 2);
    memcpy(data + 2, pts, 8 * static_cast<size_t>(n));
    r->length = size;
}

// Converts to a point list of the given type; pts relative to the centre,
// rotation applied. Keeps the header rectangle unless asked to bound it.
GmHandle convert(GmHandle h, int16_t newType, const std::vector<PagePoint>& pts, bool bound)
{
    if (pts.empty() || pts.size() > 0x7FFF) return nullptr;
    const int16_t n = static_cast<int16_t>(pts.size());
    int32_t old, oldData, fill;
    {
        GmLock<ObjRec> r(h);
        if (!r) return nullptr;
        oldData = shpBoxDataSize(r->type);
        old = obSizeByType(r.get(), 0);
        fill = old - kObHeaderSize - r->nameLen - oldData;
        if (oldData == 0 || fill < 0 || old > r->length) return nullptr;
    }
    const int32_t size = old + 2 + 8 * n - oldData;
    // With stable handles a grown record keeps its handle; a failed resize
    // leaves the record as it was.
    if (size > old && !obReAlloc(h, size)) return nullptr;
    GmLock<ObjRec> r(h);
    replaceData(r.get(), oldData, fill, pts.data(), n, size);
    r->type = newType;
    r->rotation = 0;
    if (bound) {
        PagePoint* stored = reinterpret_cast<PagePoint*>(obDataAt(r.get(), 2, 8 * n));
        std::vector<PagePoint> page(pts);
        ptOffsetList(page.data(), n, r->cx, r->cy);
        PageRect b;
        rcBoundPts(page.data(), n, &b);
        obSetRectLocked(r.get(), &b);
        for (int16_t i = 0; i < n; ++i) stored[i] = PagePoint{page[i].x - r->cx, page[i].y - r->cy};
    }
    return h;
}

std::vector<PagePoint> fromBlock(GmHandle block, int16_t n)
{
    std::vector<PagePoint> out;
    if (!block) return out;
    {
        GmLock<PagePoint> p(block);
        out.assign(p.get(), p.get() + n);
    }
    gmFree(block);
    return out;
}

template <class Outline>
std::vector<PagePoint> outlineOf(GmHandle h, Outline outline)
{
    GmLock<ObjRec> r(h);
    if (!r) return {};
    int16_t n = 0;
    GmHandle b = outline(r.get(), &n);
    return fromBlock(b, n);
}
}  // namespace

GmHandle rctToPolygon(GmHandle h)
{
    std::vector<PagePoint> pts = outlineOf(h, rctGetOutline);
    return convert(h, kObtPolygon, pts, true);
}

GmHandle dmdToPolygon(GmHandle h)
{
    std::vector<PagePoint> pts = outlineOf(h, dmdGetPoints);
    return convert(h, kObtPolygon, pts, true);
}

GmHandle ellToCurve(GmHandle h)
{
    std::vector<PagePoint> pts = outlineOf(h, ellGetOutline);
    return convert(h, kObtClosedCurve, pts, false);
}

GmHandle rrToCurve(GmHandle h)
{
    std::vector<PagePoint> pts = outlineOf(h, [](ObjRec* r, int16_t* n) -> GmHandle {
        PageRect b;
        rrGetLocalRect(r, &b);
        GmHandle block = geoRoundRectBezier(&b, boxWord(r, 2), boxWord(r, 3), n);
        if (block && r->rotation != 0) {
            GmLock<PagePoint> p(block);
            geoRotatePts(p.get(), *n, -(r->rotation * 0.1 * kGeoPi / 180.0));
        }
        return block;
    });
    return convert(h, kObtClosedCurve, pts, false);
}

GmHandle pieToCurve(GmHandle h)
{
    std::vector<PagePoint> pts = outlineOf(h, pieGetOutline);
    return convert(h, kObtClosedCurve, pts, false);
}

GmHandle arcToBezier(GmHandle h)
{
    std::vector<PagePoint> pts = outlineOf(h, arcGetOutline);
    return convert(h, kObtBezier, pts, false);
}
