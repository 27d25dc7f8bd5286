// The cube's front point moved along an edge, and its points re-centred.
#include <cstring>
#include "editing/cubemode.h"
#include "editing/edtrack.h"
#include "model/obdata.h"
#include "model/obj.h"
#include "model/objgeom.h"

// Moves a Cube's front point along one of two edges and writes the resulting points back into the
// object record. Points are offsets from the object's centre: cubeGetPoints hands them out,
// cubeMoveFront works on plain arrays alone, and cubeSetPoints rebases them when the new rectangle
// shifts the centre.
void cubeMoveFront(const PagePoint start[kCubeHandlePoints], PagePoint p, bool right,
                   PagePoint out[kCubeHandlePoints])
{
    for (int i = 0; i < kCubeHandlePoints; ++i) out[i] = start[i];
    const PagePoint foot = edProjectOnLine(start[0], right ? start[1] : start[5], p);
    const int32_t dx = foot.x - start[0].x, dy = foot.y - start[0].y;
    out[0] = foot;
    out[3] = PagePoint{start[3].x - dx, start[3].y - dy};
}

bool cubeGetPoints(GmHandle obj, PagePoint out[kCubeHandlePoints])
{
    GmLock<ObjRec> r(obj);
    if (!r || r->type != kObtCube) return false;
    int16_t n = 0;
    PagePoint* p = obPointList(r.get(), &n);
    if (!p || n != kCubeHandlePoints) return false;
    memcpy(out, p, sizeof(PagePoint) * kCubeHandlePoints);
    return true;
}

bool cubeSetPoints(GmHandle obj, const PagePoint pts[kCubeHandlePoints])
{
    GmLock<ObjRec> r(obj);
    if (!r || r->type != kObtCube) return false;
    int16_t n = 0;
    PagePoint* p = obPointList(r.get(), &n);
    if (!p || n != kCubeHandlePoints) return false;
    PageRect box;
    rcBoundPts(pts, kCubeHandlePoints, &box);
    rcOffset(&box, r->cx, r->cy);
    // Kept because the loop needs the centre from before and after obSetRectLocked. If the
    // centre's x goes from 100 to 110, an offset of 30 becomes 20 and the point stays at 130 on
    // the page.
    const PagePoint old = {r->cx, r->cy};
    obSetRectLocked(r.get(), &box);
    for (int i = 0; i < kCubeHandlePoints; ++i)
        p[i] = PagePoint{pts[i].x + old.x - r->cx, pts[i].y + old.y - r->cy};
    return true;
}
