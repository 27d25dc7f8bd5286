// Picture effects of bitmap objects (type 60): the picture changed in place
// by an effect code and up to two parameters.
//
// Codes: 1 brightness, 2 sharpen, 3 contrast (a percent, levels below);
// 4 hue (a degrees); 5 saturation (a percent); 6 flip top to bottom;
// 7 reverse left to right; 9 posterize (a = 2..64 levels); 10 spatial
// filter (a = filter code 2..100, docs/DEVELOPING.md); 11 mosaic (a = tile
// side in pixels, 2 or more); 12 gray scale; 13 half tone by ordered dither;
// 14 half tone by error diffusion; 15 invert; 16 rotate (a tenths of a
// degree, positive clockwise); 17 brightness a and contrast b; 18 hue a and
// saturation b; 19 solarize (a percent 0..100 of 255 is the threshold);
// 20 add noise (a = 1..100 percent, b channel 0 all, 1 red, 2 green,
// 3 blue); 21 oil paint (a = neighbourhood side 2..64). Every other code,
// and parameters asking for nothing, leave the object as it is.
//
// Every effect answers the handle it was given, unchanged, when it cannot
// be done (no bitmap, a device-dependent picture, no memory).
#pragma once
#include <cstdint>
#include "foundation/gm.h"

enum : int16_t {
    kFxBrightness = 1, kFxSharpen = 2, kFxContrast = 3, kFxHue = 4, kFxSaturation = 5, kFxFlip = 6,
    kFxReverse = 7, kFxPosterize = 9, kFxFilter = 10, kFxMosaic = 11, kFxGray = 12, kFxHalftone = 13,
    kFxHalftoneDiffuse = 14, kFxInvert = 15, kFxRotate = 16, kFxBrightContrast = 17,
    kFxHueSaturation = 18, kFxSolarize = 19, kFxNoise = 20, kFxOilPaint = 21,
};

// The object after the effect: the same handle, or another when the record
// had to move. changed (may be null) is 1 when the picture was replaced.
GmHandle imgApplyEffect(GmHandle h, int16_t code, int16_t a, int16_t b, int16_t* changed);
// A percentage as an effect level: percent x 10 limited to -1000..1000.
int32_t imgEffectLevel(int32_t percent);

// One worker per effect, each answering as imgApplyEffect and showing the
// wait cursor while it works.
GmHandle imgFxBrightness(GmHandle h, int16_t percent, int16_t* changed);
GmHandle imgFxSharpen(GmHandle h, int16_t percent, int16_t* changed);
GmHandle imgFxContrast(GmHandle h, int16_t percent, int16_t* changed);
GmHandle imgFxHue(GmHandle h, int16_t degrees, int16_t* changed);
GmHandle imgFxSaturation(GmHandle h, int16_t percent, int16_t* changed);
GmHandle imgFxFlip(GmHandle h, int16_t* changed);
GmHandle imgFxReverse(GmHandle h, int16_t* changed);
GmHandle imgFxPosterize(GmHandle h, int16_t levels, int16_t* changed);
GmHandle imgFxFilter(GmHandle h, int16_t filterCode, int16_t* changed);
GmHandle imgFxMosaic(GmHandle h, int16_t tile, int16_t* changed);
// Codes 12 to 15.
GmHandle imgFxTone(GmHandle h, int16_t code, int16_t* changed);
GmHandle imgFxRotate(GmHandle h, int16_t tenths, int16_t* changed);
GmHandle imgFxBrightContrast(GmHandle h, int16_t brightness, int16_t contrast, int16_t* changed);
GmHandle imgFxHueSaturation(GmHandle h, int16_t hue, int16_t saturation, int16_t* changed);
GmHandle imgFxSolarize(GmHandle h, int16_t percent, int16_t* changed);
GmHandle imgFxNoise(GmHandle h, int16_t percent, int16_t channel, int16_t* changed);
GmHandle imgFxOilPaint(GmHandle h, int16_t size, int16_t* changed);
// The sharpen worker without the wait cursor.
GmHandle imgSharpen(GmHandle h, int16_t percent, int16_t* changed);

// The noise generator's seed (at start it is taken from the clock): the
// same seed gives the same noise.
void imgFxSetNoiseSeed(uint32_t seed);
