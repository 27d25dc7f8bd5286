// Fills of closed shapes: the fill kind byte of the header (0 none, 1 solid,
// 2 pattern, 3 gradient, 4 hatch), the pattern and gradient records that
// follow the type data, the pattern brush and the gradient and hatch
// paintings. The shapes select the brush of solid and pattern fills and
// stroke their own outline; gradient and hatch fills paint the whole shape,
// outline included.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/gm.h"
#include "model/obfill.h"

struct ObjRec;


// Where an arrow's and a grid's fill record sits; null when the record is
// too short or the fill kind has no record.
unsigned char* arwGetFillRec(ObjRec* r);
unsigned char* grdGetFillRec(ObjRec* r);

// Patterns.
void ptnInitFill(void* pattern);                 // 8 x 8, all background
bool ptnIsEmpty(const void* pattern);
int32_t ptnRowBytesW(int32_t w, int32_t bpp);
int32_t ptnBitsSizeW(int32_t w, int32_t bpp, int32_t h);
int32_t ptnRowBytesD(int32_t w, int32_t bpp);
// New block: a packed 1-bit DIB of the pattern (40-byte header, 2 colours,
// bits at 48, rows bottom first); none when memory runs out. A record whose
// size words are damaged is taken as the 8 x 8 pattern every record holds.
GmHandle ptnMakeDib(HDC dc, const void* pattern);
// Colour 0 shows as fill, colour 1 as back; the DIB's own colour table is
// left as it was.
HBRUSH ptnBrushFromDib(HDC dc, GmHandle dib, COLORREF fill, COLORREF back);
// A pattern brush the caller selects and deletes; none on failure.
HBRUSH ptnCreateBrush(HDC dc, const void* pattern, COLORREF fill, COLORREF back);

// The brush of a solid or pattern fill (pattern: the brush origin aligned
// to the object); none for other kinds. The caller deletes it.
HBRUSH shpMakeFillBrush(HDC dc, ObjRec* r);

// Gradients.
FillGradient* shpGetGradFill(ObjRec* r);
void shpInitGradFill(FillGradient* g);
int16_t shpGradAngle(const FillGradient* g);
void shpDrawGradFill(HDC dc, ObjRec* r);

// Hatches: low nibble the kind 0-5, high nibble the spacing in points (a
// byte below 16 means 6 points).
int16_t shpHatchStyle(uint8_t hatch);
int16_t shpHatchSpacingPt(uint8_t hatch);
uint8_t shpMakeHatchByte(int16_t kind, int16_t spacingPt);
int32_t shpHatchSpacing(uint8_t hatch);
void shpDrawHatchFill(HDC dc, ObjRec* r);

// Paints fill kinds 3 and 4 (outline included) and answers true; false for
// the kinds the shape paints itself.
bool shpPaintsOwnFill(HDC dc, ObjRec* r);
