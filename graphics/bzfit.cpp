// The curve fitting of freehand strokes: the brush line's fitting.
#include "graphics/grbrush.h"
#include "graphics/grpline.h"

GmHandle bzFitPoints(const PagePoint* pts, int32_t n, int32_t* outCount, double tolerance)
{
    if (outCount) *outCount = 0;
    return blnFitCurve(pts, n, outCount, tolerance);
}
