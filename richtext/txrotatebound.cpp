/*
 * Turns the four corners about the integer midpoint and stores their bounds in place of the
 * rectangle; a null rectangle or whole turns change nothing.
 */
#include "richtext/txrotatebound.h"

void txRotateBound(PageRect* rect, int32_t angle)
{
    if (!rect || angle % 3600 == 0) return;
    PagePoint pts[4] = {{rect->left, rect->top}, {rect->right, rect->top}, {rect->right, rect->bottom}, {rect->left, rect->bottom}};
    PagePoint c = {rect->left + (rect->right - rect->left) / 2, rect->top + (rect->bottom - rect->top) / 2};
    geoRotatePtsAbout(pts, 4, c, -angle * 0.1 * 3.141592653589793 / 180.0);
    rcBoundPts(pts, 4, rect);
}
