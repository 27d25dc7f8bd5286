// The point generator of Repeat Line: copies of a line's points offset,
// scaled and turned and appended, or the line mirrored and appended; and the
// sample drawing of the result.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"
#include "graphics/grgroup.h"

// Placement types (CmpData::kind of a repeat record).
enum {
    kRptOffsetAppend = 100, kRptRepeatAppend = 101, kRptFlipHoriz = 102, kRptFlipVert = 103,
    kRptNone = 110,
};
// Line classes the generator knows.
enum { kRptPolyline = 14, kRptPolygon = 15, kRptBezier = 18 };

// Room the generator needs for n source points: type 100 n × copies (2 more
// per copy for a Bezier chain), 101 n × copies, 102 and 103 2n − 1, any
// other type n. Copies under 1 count as 1; -1 when the points would not fit
// a block (or n is negative).
int32_t rptCount(int32_t n, int16_t lineClass, const CmpData* rec);

// Grows *block to rptCount points and writes the result into it; 0 with the
// number written in *count. 1 when memory fails or the count cannot be
// held: *block is then freed and none, *count 0.
int rptGenerate(GmHandle* block, const PagePoint* src, int32_t n, int16_t lineClass,
                const CmpData* rec, int32_t* count);

// Draws the points fitted into the rectangle (top-left aligned, one scale
// for both directions): a polyline, a polygon or the flattened Bezier chain.
void rptDrawSample(HDC dc, const RECT* rect, const PagePoint* pts, int32_t count, int16_t lineClass);
// The scale rptDrawSample uses for points of the given extent (1 for a
// single point).
double rptSampleScale(int32_t width, int32_t height, const RECT* rect);
