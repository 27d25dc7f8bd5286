// Thin version: node write-back for lists of the same length only, until node editing lands.
#include "editing/epnodesthin.h"
#include "model/obdata.h"
#include "model/obj.h"
#include "model/objgeom.h"

// Compares first and stores only on a difference. The rectangle is set before the points because
// that moves cx and cy, to which they are relative: page x 110 about a new centre 100 is stored as
// 10. The record must not move meanwhile, as stored points into it.
GmHandle epWriteNodes(GmHandle obj, const PagePoint* pts, int16_t count, bool* changed)
{
    bool wrote = false;
    GmLock<ObjRec> r(obj);
    int16_t n = 0;
    PagePoint* stored = r && pts ? obPointList(r.get(), &n) : nullptr;
    if (stored && n == count && count > 0) {
        bool same = true;
        for (int16_t i = 0; i < n && same; ++i)
            same = pts[i].x - r->cx == stored[i].x && pts[i].y - r->cy == stored[i].y;
        if (!same) {
            PageRect box;
            rcBoundPts(pts, count, &box);
            obSetRectLocked(r.get(), &box);
            for (int16_t i = 0; i < n; ++i) stored[i] = PagePoint{pts[i].x - r->cx, pts[i].y - r->cy};
            wrote = true;
        }
    }
    if (changed) *changed = wrote;
    return obj;
}
