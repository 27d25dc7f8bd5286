/*
 * Narrows a DC's clip to a polygon's region and holds the previous clip until release() selects it
 * back; a non-null dc_ marks a clip in force.
 */
#include "graphics/grclip.h"
#include "foundation/map.h"
#include <vector>

bool GrClipGuard::clipToPolygon(HDC dc, const PagePoint* pts, int16_t count)
{
    release();
    if (!dc || !pts || count < 3) return false;
    std::vector<PagePoint> dev(pts, pts + count);
    dcPageToDevPts(dev.data(), count);
    std::vector<POINT> p(static_cast<size_t>(count));
    for (int16_t i = 0; i < count; ++i) p[i] = POINT{dev[i].x, dev[i].y};
    HRGN region = CreatePolygonRgn(p.data(), count, ALTERNATE);
    if (!region) return false;
    HRGN saved = CreateRectRgn(0, 0, 0, 0);
    if (!saved) {
        DeleteObject(region);
        return false;
    }
    // Only an answer of 1 means the DC had a clip. Otherwise saved becomes null, so the region is
    // selected outright and release() later selects null, which removes clipping.
    int had = GetClipRgn(dc, saved);
    if (had != 1) {
        DeleteObject(saved);
        saved = nullptr;
    }
    // GetClipRgn and the region are in device units relative to the DC
    // origin, as ExtSelectClipRgn takes them.
    if (saved)
        ExtSelectClipRgn(dc, region, RGN_AND);
    else
        SelectClipRgn(dc, region);
    dc_ = dc;
    saved_ = saved;
    region_ = region;
    return true;
}

void GrClipGuard::release()
{
    if (!dc_) return;
    SelectClipRgn(dc_, saved_);
    if (saved_) DeleteObject(saved_);
    DeleteObject(region_);
    dc_ = nullptr;
    saved_ = nullptr;
    region_ = nullptr;
}
