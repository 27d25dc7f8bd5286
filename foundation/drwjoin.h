// Drawing and measuring helpers of the shape code under the names the shape
// modules use: joins between points and anchors, the bounds of a Bezier
// chain, the platform's pie and the farthest corner of a rectangle. Each
// answers through the one routine that does the work.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/drw.h"
#include "foundation/outline.h"

// A line between every pair of points i < j, then first to last, with the
// selected pen.
inline void drwJoinAllPoints(HDC dc, const PagePoint* pts, int16_t count) { drwMesh(dc, pts, count); }

// A line between every pair of anchors (indices 0, 3, 6, ...) below count - 3:
// the last anchor, which closes a closed chain, is never joined.
inline void drwJoinAnchors(HDC dc, const PagePoint* chain, int16_t count)
{
    if (chain && count > 3) drwBezierAnchorLines(dc, chain, count);
}

// Bounds of the chain flattened within one screen pixel; 0 (out unchanged)
// when it cannot be flattened.
inline int geoCurveBounds(const PagePoint* chain, int16_t count, PageRect* out)
{
    if (!chain || count < 1 || !out) return 0;
    return geoBezierBound(chain, count, out);
}

// The platform's Pie with the selected pen and brush.
inline BOOL drwPieGdi(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t x1,
                      int32_t y1, int32_t x2, int32_t y2)
{
    PageRect box = {left, top, right, bottom};
    return drwPiePlain(dc, &box, PagePoint{x1, y1}, PagePoint{x2, y2});
}

// The largest distance from the point to a corner of the rectangle.
inline double geoMaxCornerDist(const PageRect* r, PagePoint p) { return r ? rcFarthestCorner(r, p) : 0; }
