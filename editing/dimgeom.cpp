// The handles of a Dimension Span and what a drag of each changes.
#include <cmath>
#include "editing/dimmode.h"
#include "editing/shphandle.h"
#include "graphics/grratspan.h"

namespace {
// Turns a Dimension Span's two ends and two extension reaches into six handle positions, and a
// dragged handle back into one of those four values. dimHandlesFor sets the numbering that
// dimPartner and dimApply rely on, so the three must change together.
int32_t distance(PagePoint a, PagePoint b)
{
    return shpNearest(std::hypot(static_cast<double>(a.x) - b.x, static_cast<double>(a.y) - b.y));
}
}  // namespace

void dimHandlesFor(const DimSpanData& d, PagePoint out[kDimHandles])
{
    const PagePoint pts[2] = {d.p0, d.p1};
    PagePoint end[2], start[2];
    dimExtLine(pts, d.extA, d.extB, end);
    dimExtLineStart(pts, d.extA, d.extB, start);
    out[0] = d.p0;
    out[1] = start[0];
    out[2] = end[0];
    out[3] = d.p1;
    out[4] = end[1];
    out[5] = start[1];
}

int dimPartner(int handle)
{
    // The pairing is mutual: entry 1 is 5 and entry 5 is 1, so both handles of a pair lie on the
    // same line.
    static const int partner[kDimHandles] = {3, 5, 4, 0, 2, 1};
    return handle >= 0 && handle < kDimHandles ? partner[handle] : -1;
}

void dimApply(DimSpanData* d, int handle, PagePoint p)
{
    if (!d) return;
    switch (handle) {
    case 0: d->p0 = p; break;
    case 3: d->p1 = p; break;
    case 1: d->extA = distance(p, d->p0); break;
    case 2: d->extA = distance(p, d->p1); break;
    case 4: d->extB = distance(p, d->p1); break;
    case 5: d->extB = distance(p, d->p0); break;
    default: break;
    }
}
