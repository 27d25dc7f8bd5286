/*
 * Minimal answers for records whose type has no geometry code to call, plus the coordinate range
 * test that drawing code runs before it touches the DC.
 */
#include "graphics/grplace.h"
#include "model/obxform.h"

int32_t grKeepLength(ObjRec* r)
{
    if (!r) return 0;
    int32_t header = kObHeaderSize + r->nameLen;
    if (r->length < header) r->length = header;
    return r->length;
}

void grTurnCentre(GmHandle h, PagePoint pivot, int16_t angle)
{
    GmLock<ObjRec> r(h);
    if (!r) return;
    PagePoint c = {r->cx, r->cy};
    obTurnPoints(&c, 1, pivot, angle);
    r->cx = c.x;
    r->cy = c.y;
}

PageRect* grStoredRect(PageRect* out, GmHandle h)
{
    if (!out) return out;
    *out = PageRect{0, 0, 0, 0};
    obGetRect(h, out);
    return out;
}

// The extent is tested before the 64-bit sums are formed, so they cannot overflow; both signs
// count because local points lie on either side of the centre.
bool grDrawable(const ObjRec* r, int64_t localExtent)
{
    if (!r) return false;
    return grInRange(r->cx) && grInRange(r->cy) && grInRange(r->width) && grInRange(r->height) &&
           grInRange(localExtent) && grInRange(static_cast<int64_t>(r->cx) + localExtent) &&
           grInRange(static_cast<int64_t>(r->cy) + localExtent) && grInRange(static_cast<int64_t>(r->cx) - localExtent) &&
           grInRange(static_cast<int64_t>(r->cy) - localExtent);
}
