// Line ends and stroke geometry: the 6-byte line-end record of the open
// point lists, the end symbols (arrowheads, bars, triangles, squares,
// circles), one segment stroked with its ends, both ends of a point list or
// Bezier chain, and strokes whose width follows a width profile.
//
// End kinds (low byte of the kind word; bit 0x100 adds a bar across the
// line): 1-5 arrowheads with a half-angle of 22.5 degrees (1 open, 2 closed,
// 3 filled, 4 notched, 5 notched filled), 7-9 the same of 15 degrees (open,
// closed, filled), 21/22 triangle, 31 cross, 40/45/46 square, 41 filled
// square, 42/47 square with diagonals, 50/51 circle; every other kind draws
// nothing.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"
#include "graphics/grprofile.h"

struct ObjRec;

#pragma pack(push, 1)
struct LineEndRec {
    int16_t kind;      // low byte the end kind, 0x100 the bar
    int32_t size;      // page units
};
#pragma pack(pop)
static_assert(sizeof(LineEndRec) == 6, "line-end record is 6 bytes");
static_assert(offsetof(LineEndRec, size) == 2, "line-end size at 2");

const int32_t kLineEndRecSize = 6;
const int16_t kLineEndBar = 0x100;

// The 26 kinds the line-end style list offers, in list order.
const int32_t kLneOfferedCount = 26;
int16_t lneOfferedKind(int32_t index);

int lneIsArrowhead(int16_t kind);
// Full width of an arrowhead of the kind and size: 2 size sin(half-angle).
int32_t lneHeadWidth(int16_t kind, int32_t size);
// The points of an end symbol at end, directed from -> end: arrowheads 3 to
// 5 points, triangles 4, squares 5; 0 for kinds with no such points.
int16_t lneBuildPoints(PagePoint from, PagePoint end, int16_t kind, int32_t size, PagePoint out[5]);

void lneDrawEnd(HDC dc, PagePoint from, PagePoint end, int16_t kind, int32_t size, COLORREF colour);
int lneEndExtents(PagePoint from, PagePoint end, int16_t kind, int32_t size, PageRect* out);
// The segment p -> q with a pen of the style, width and colour, then the
// start symbol at p and the end symbol at q (either record may be none).
void lneStrokeSegment(HDC dc, PagePoint p, PagePoint q, uint16_t style, int32_t width,
                      const LineEndRec* start, const LineEndRec* end, COLORREF colour);

// The records of a point list: the start one when flag 0x20000 is set
// (right after the points), the last-point one when 0x10000 is set (after
// the start one when both are). None when absent or beyond the record.
LineEndRec* plnGetStartLineEnd(ObjRec* r);
LineEndRec* plnGetLastLineEnd(ObjRec* r);
void plnStrokeWithEnds(HDC dc, const PagePoint* pts, int16_t count, ObjRec* r);
void plnDrawBezierEnds(HDC dc, ObjRec* r, const PagePoint* pts, int16_t count);
// The union of both ends' extents in page units; 1 when an end contributed.
int plnLineEndExtents(ObjRec* r, PageRect* out);

// Variable-width strokes.
double lnePathLength(const PagePoint* pts, int16_t count);
int lneProfileWidth(const WidthProfilePt* profile, int32_t samples, int32_t searchStart, double t,
                    int32_t base, int32_t* current);
void lneDrawVarWidth(HDC dc, const PagePoint* pts, int16_t count, int32_t base, COLORREF colour,
                     const WidthProfilePt* profile, int32_t samples);
void lneVarWidthBounds(const PagePoint* pts, int16_t count, int32_t base,
                       const WidthProfilePt* profile, int32_t samples, PageRect* out);
