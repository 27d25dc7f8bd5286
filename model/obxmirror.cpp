// Mirroring of the type data of point lists, arcs, pies and arrows. The
// dispatcher has already moved the centre; these turn what is stored
// relative to it.
#include "model/obxform.h"
#include "model/obdata.h"
#include "model/obfill.h"
#include <cstring>

namespace {
// Arc and pie type data: int32 offsets of the full ellipse at +8 and +12,
// int16 start and end angles at +16 and +18.
const int32_t kArcOffsetX = 8, kArcOffsetY = 12, kArcStart = 16, kArcEnd = 18;
// Arrow type data: 2 end points at +6, then 7 outline points at +38.
const int32_t kArwEnds = 6, kArwOutline = 38, kArwPoints = 9;

// Negates one coordinate (x when horizontal) of n points stored at off.
void negatePoints(ObjRec* r, int32_t off, int32_t n, bool horizontal)
{
    unsigned char* p = obDataAt(r, off, 8 * n);
    if (!p) return;
    PagePoint* pts = reinterpret_cast<PagePoint*>(p);
    for (int32_t i = 0; i < n; ++i) {
        if (horizontal)
            pts[i].x = -pts[i].x;
        else
            pts[i].y = -pts[i].y;
    }
}

GmHandle mirrorPoints(GmHandle h, bool horizontal)
{
    if (!obIsWellFormed(h)) return h;
    GmLock<ObjRec> r(h);
    int16_t count = 0;
    if (obPointList(r.get(), &count)) negatePoints(r.get(), 2, count, horizontal);
    if (r->fillKind == kFillGradient) {
        FillGradient* g = obGradFill(r.get());
        if (g) {
            g->centreX = -g->centreX;
            g->centreY = -g->centreY;
            g->angle = static_cast<int16_t>(3600 - g->angle);
        }
    }
    return h;
}

void mirrorArc(GmHandle h, bool horizontal)
{
    if (!obIsWellFormed(h)) return;
    GmLock<ObjRec> r(h);
    if (!obDataAt(r.get(), 0, kArcEnd + 2)) return;
    int16_t (*mirror)(int16_t) = horizontal ? obMirrorAngleH : obMirrorAngleV;
    int16_t start = obDataI16(r.get(), kArcStart), end = obDataI16(r.get(), kArcEnd);
    int16_t newStart, newEnd;
    if (r->rotation != 0) {
        r->rotation = mirror(r->rotation);
        newStart = obNormAngle(-static_cast<int32_t>(end));
        newEnd = obNormAngle(-static_cast<int32_t>(start));
    } else {
        newStart = mirror(end);
        newEnd = mirror(start);
    }
    obDataSetI16(r.get(), kArcStart, newStart);
    obDataSetI16(r.get(), kArcEnd, newEnd);
    int32_t off = horizontal ? kArcOffsetX : kArcOffsetY;
    obDataSetI32(r.get(), off, -obDataI32(r.get(), off));
}

void mirrorArrow(GmHandle h, bool horizontal)
{
    if (!obIsWellFormed(h)) return;
    GmLock<ObjRec> r(h);
    // Both point groups or neither: a record too short for the outline
    // points keeps its end points unmirrored too.
    if (!obDataAt(r.get(), 0, kArwOutline + 8 * (kArwPoints - 2))) return;
    negatePoints(r.get(), kArwEnds, 2, horizontal);
    negatePoints(r.get(), kArwOutline, 7, horizontal);
}
}  // namespace

GmHandle plnMirrorH(GmHandle h) { return mirrorPoints(h, true); }
GmHandle plnMirrorV(GmHandle h) { return mirrorPoints(h, false); }
void arcMirrorH(GmHandle h) { mirrorArc(h, true); }
void arcMirrorV(GmHandle h) { mirrorArc(h, false); }
void pieMirrorH(GmHandle h) { mirrorArc(h, true); }
void pieMirrorV(GmHandle h) { mirrorArc(h, false); }
void arwMirrorH(GmHandle h) { mirrorArrow(h, true); }
void arwMirrorV(GmHandle h) { mirrorArrow(h, false); }

void arwGetEndPoints(GmHandle h, PagePoint out[2])
{
    if (!out) return;
    out[0] = out[1] = PagePoint{0, 0};
    if (!obIsWellFormed(h)) return;
    GmLock<ObjRec> r(h);
    const unsigned char* p = obDataAt(r.get(), kArwEnds, 16);
    if (!p) return;
    memcpy(out, p, 16);
    ptOffsetList(out, 2, r->cx, r->cy);
}
