// Page transitions of the slide show: the page's bitmap painted into a
// rectangle of a device context with the effect its transition record names.
#pragma once
#include <windows.h>
#include <cstdint>

enum { kImgTransParams = 10, kImgTransSteps = 8 };

// Paints the bitmap (the rectangle's size) at the rectangle's corner. Any
// non-zero effect code (params[0]) paints a left-to-right wipe in
// kImgTransSteps strips; code 0 paints at once. The ten parameters are
// passed on unchanged to the hook. False when the bitmap could not be
// selected: then nothing was painted.
bool imgPaintTransition(HDC dc, HBITMAP bitmap, const RECT* rect, const int32_t params[kImgTransParams]);

// A test seam: called with the parameters and the strips painted (1 for a
// plain paint, 0 after a failure) once per transition; none: nothing.
typedef void (*ImgTransHook)(const int32_t params[kImgTransParams], int strips);
ImgTransHook imgSetTransHook(ImgTransHook hook);

// The right edge of wipe strip i (0-based) of n over width w: strips end at
// w * (i + 1) / n, so they cover the width exactly once.
int imgWipeStripRight(int w, int i, int n);
