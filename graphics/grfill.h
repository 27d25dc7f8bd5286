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

struct ObjRec;

#pragma pack(push, 1)
// A monochrome pattern: a 0 bit shows the fill colour, a 1 bit the
// background colour. Rows top first, each padded to a whole 16-bit word.
struct FillPattern {
    int32_t size;          // 24
    int16_t width;         // pixels, 8
    int16_t height;        // pixels, 8
    uint8_t rows[16];
};

struct FillGradient {
    int16_t kind;          // 1 to 9
    int16_t reserved2;     // written as 0, kept as read
    int16_t angle;         // tenths: rotation (kinds 3-5), start angle (8, 9)
    int16_t steps;         // 0 or less means 16
    int32_t centreX;       // relative to the object's centre
    int32_t centreY;
    int16_t reserved16;    // written as 0, kept as read
    int16_t innerPercent;  // kind 7 only
    int32_t flags;         // bit 0: alternating bands
    int32_t vectorX;       // kind 1 direction vector; kinds 2-5 half-width
    int32_t vectorY;       // kind 1 direction vector; kinds 2-5 half-height
    int32_t reserved32[2]; // written as 0, kept as read
};
#pragma pack(pop)

static_assert(sizeof(FillPattern) == 24, "pattern record is 24 bytes");
static_assert(offsetof(FillPattern, width) == 4, "pattern width");
static_assert(offsetof(FillPattern, height) == 6, "pattern height");
static_assert(offsetof(FillPattern, rows) == 8, "pattern rows");
static_assert(sizeof(FillGradient) == 40, "gradient record is 40 bytes");
static_assert(offsetof(FillGradient, reserved2) == 2, "gradient reserved word");
static_assert(offsetof(FillGradient, angle) == 4, "gradient angle");
static_assert(offsetof(FillGradient, steps) == 6, "gradient steps");
static_assert(offsetof(FillGradient, centreX) == 8, "gradient centre x");
static_assert(offsetof(FillGradient, centreY) == 12, "gradient centre y");
static_assert(offsetof(FillGradient, reserved16) == 16, "gradient reserved 16");
static_assert(offsetof(FillGradient, innerPercent) == 18, "gradient inner percent");
static_assert(offsetof(FillGradient, flags) == 20, "gradient flags");
static_assert(offsetof(FillGradient, vectorX) == 24, "gradient vector x");
static_assert(offsetof(FillGradient, vectorY) == 28, "gradient vector y");
static_assert(offsetof(FillGradient, reserved32) == 32, "gradient reserved tail");

const int16_t kGradDefaultSteps = 16;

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
