// The image effects' working picture and the pixel operations on it. An
// effect takes the object's DIB out through the descriptor, turns it into an
// FxPic (any DIB depth in, 32-bit pixels 0x00RRGGBB, rows top first), runs
// one or two operations and hands a 24-bit DIB back to the object.
//
// Every operation answers false and leaves the picture as it was when it
// cannot get the scratch memory it needs; levels run -1000..1000 and give
// the unchanged picture at 0.
#pragma once
#include <cstdint>
#include "foundation/gm.h"

struct FxPic {
    int32_t width;
    int32_t height;
    GmHandle block;   // width x height uint32_t; the picture owns it
};

// A new picture of the size, every pixel the colour; false (nothing made)
// for a refused size or no memory.
bool fxPicNew(FxPic* pic, int32_t width, int32_t height, uint32_t colour);
void fxPicFree(FxPic* pic);
// Takes the pixels of a packed BI_RGB DIB of 1, 4, 8, 16, 24 or 32 bits;
// false for anything else or a block too small for what its header says.
bool fxPicFromDib(FxPic* pic, GmHandle dib);
// A new 24-bit bottom-up DIB of the picture (the caller frees it), or none.
GmHandle fxPicToDib(const FxPic* pic);
// Swaps two pictures (a geometric operation builds its result beside the
// source and then takes its place).
void fxPicSwap(FxPic* a, FxPic* b);

// Rounds n / d half away from zero (d > 0).
int32_t fxDivRound(int64_t n, int64_t d);
inline uint8_t fxClamp(int32_t v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }
inline uint32_t fxRgb(int32_t r, int32_t g, int32_t b)
{
    return (static_cast<uint32_t>(fxClamp(r)) << 16) | (static_cast<uint32_t>(fxClamp(g)) << 8) | fxClamp(b);
}
inline int32_t fxR(uint32_t c) { return static_cast<int32_t>((c >> 16) & 0xFF); }
inline int32_t fxG(uint32_t c) { return static_cast<int32_t>((c >> 8) & 0xFF); }
inline int32_t fxB(uint32_t c) { return static_cast<int32_t>(c & 0xFF); }
// Luminance 0..255 (weights 30, 59, 11 percent).
inline int32_t fxLuma(uint32_t c) { return (fxR(c) * 30 + fxG(c) * 59 + fxB(c) * 11 + 50) / 100; }

// --- colours (graphics/imgfxcolor.cpp) ----------------------------------------
bool fxBrightness(FxPic* pic, int32_t level);   // + toward white, - toward black
bool fxContrast(FxPic* pic, int32_t level);     // + away from 128, - toward it
bool fxHue(FxPic* pic, int32_t degrees);        // hue turned: red +120 is green
bool fxSaturation(FxPic* pic, int32_t level);   // -1000 leaves the gray
bool fxGray(FxPic* pic);
bool fxInvert(FxPic* pic);
bool fxSolarize(FxPic* pic, int32_t threshold); // channels above it inverted
bool fxPosterize(FxPic* pic, int32_t levels);   // 2..64 levels per channel
bool fxHalftone(FxPic* pic, int mode);          // 0 ordered dither, 1 error diffusion
// amount 0..1000 of the full channel range; channel 0 all, 1 red, 2 green, 3 blue.
bool fxNoise(FxPic* pic, int32_t amount, int channel);
// The noise generator's seed: the same seed gives the same noise.
void fxNoiseSeed(uint32_t seed);

// --- neighbourhoods (graphics/imgfxfilter.cpp) ----------------------------------
// Filter codes 2..100 of the table in docs/DEVELOPING.md.
bool fxFilter(FxPic* pic, int32_t code);
bool fxSharpen(FxPic* pic, int32_t level);      // - blurs, + sharpens
bool fxMosaic(FxPic* pic, int32_t tile);
bool fxOilPaint(FxPic* pic, int32_t size);

// --- geometry (graphics/imgfxgeom.cpp) ------------------------------------------
bool fxFlip(FxPic* pic);      // top to bottom
bool fxReverse(FxPic* pic);   // left to right
// Tenths of a degree, positive clockwise; the canvas grows to hold the
// turned picture and the corners it gains are white. Quarter turns move
// every pixel exactly.
bool fxRotate(FxPic* pic, int32_t tenths);
