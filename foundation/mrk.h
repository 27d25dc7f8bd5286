// Markers and handles: small symbols drawn at a point in page units with the
// pen and brush already selected (bullet glyphs, the symbol chooser, check
// marks, selection handles), and the hit test of a Bezier chain.
//
// A marker is its centre, half width and half height (one size for dots and
// triangles) and, for most shapes, an angle in radians turning its points
// clockwise about the centre. Strokes end one pixel further by the pixel
// size pair, because a line does not paint its last pixel. Sizes of 0 or
// less draw nothing. Coordinates are computed in 32 bits throughout.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"

// While set, the pixel size pair is (1, 1): the caller draws on a context
// whose units are device pixels.
void mrkSetDeviceRes(int flag);
// Page lengths of one device pixel: horizontal in the low 16 bits, vertical
// in the high 16 bits.
uint32_t mrkPixelSize(HDC dc);

void mrkDot(HDC dc, PagePoint centre, int32_t radius);
void mrkCross(HDC dc, PagePoint centre, int32_t hw, int32_t hh, double angle);
void mrkPlus(HDC dc, PagePoint centre, int32_t hw, int32_t hh, double angle);
void mrkDash(HDC dc, PagePoint centre, int32_t hw, double angle);
void mrkDivide(HDC dc, PagePoint centre, int32_t hw, double angle);
// Triangle kinds: 44 and 45 point left, 46 and 47 up, 48 and 49 down, any
// other right. The corners about the origin for an equilateral triangle of
// the size.
void mrkTrianglePts(PagePoint out[3], int32_t size, int16_t kind);
void mrkTriangle(HDC dc, PagePoint centre, int32_t size, double angle, int16_t kind);
// Diamond with centre and half sizes put on the pixel grid of the context.
void drwDiamond(HDC dc, int32_t x, int32_t y, int32_t hw, int32_t hh);
void mrkDiamond(HDC dc, PagePoint centre, int32_t hw, int32_t hh, double angle);
void drwDiamondRect(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom);
void mrkCheck(HDC dc, PagePoint centre, int32_t w, int32_t h, double angle);
// Chevron with a stroke under it: ">" when the flag is set, "<" when it is 0.
void mrkGreaterEqual(HDC dc, PagePoint centre, int32_t w, int32_t h, int flag);
// Selection handle of the mapping's handle size: kind 0 square, 1 round.
void drwHandle(HDC dc, PagePoint p, int kind);

// True when the cubic segment passes within the tolerance of the point,
// which is then moved onto the curve. A tolerance of 1 or less never hits.
bool geoHitBezierSeg(PagePoint* p, int32_t tolerance, PagePoint p0, PagePoint p1, PagePoint p2,
                     PagePoint p3);
// Start index (0, 3, 6, ...) of the first segment of the chain that hits;
// -1 when none does or the chain is shorter than one segment.
int16_t geoHitBezierChain(PagePoint* p, int32_t tolerance, const PagePoint* chain, int16_t count);
