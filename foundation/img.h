// Pictures and their page size, and the gray-scale effect of the imaging
// layer.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"

// Bitmap descriptor of the imaging layer (graphics/imglayer.h): zeroed
// before every load or conversion into it. Callers outside the layer read
// only the pixel width and height and write only the two half-tone fields;
// the picture itself is one packed DIB block that the descriptor owns.
struct ImgBitmapDesc {
    int32_t size;            // 104
    int32_t bitCount;
    int32_t width;           // pixels
    int32_t height;          // rows, positive
    int32_t bytesPerLine;
    int32_t colorCount;      // entries of the colour table
    GmHandle dib;            // the packed DIB the picture lives in
    int32_t reserved[11];
    int32_t halftoneX;       // 100 before a half tone of mode 1
    int32_t halftoneY;
    int32_t reserved2[6];
};
static_assert(sizeof(ImgBitmapDesc) == 104, "bitmap descriptor is 104 bytes");
static_assert(offsetof(ImgBitmapDesc, width) == 8, "width at 8");
static_assert(offsetof(ImgBitmapDesc, height) == 12, "height at 12");
static_assert(offsetof(ImgBitmapDesc, halftoneX) == 72, "half-tone fields at 72");
static_assert(offsetof(ImgBitmapDesc, halftoneY) == 76, "half-tone fields at 76");

// Mode 2: pixels as printer or image dots at the stored dot resolution; any
// other mode: pixels at screen resolution.
void imgPixToPage(int16_t mode, int32_t pixWidth, int32_t pixHeight, int32_t* pageWidth,
                  int32_t* pageHeight);
// 2 when the page size matches the dot-resolution size within 1 page unit on
// both axes, else 1 when it matches the screen-resolution size, else 0.
int imgResolutionKind(int32_t pageWidth, int32_t pageHeight, int32_t pixWidth, int32_t pixHeight);
// Fills a descriptor from a packed DIB block; false when the block holds no
// usable DIB.
bool imgDescFromDib(ImgBitmapDesc* desc, GmHandle dib);
// Turns the picture to gray scale; 1 on success, 0 when the descriptor holds
// nothing the effect can work on.
int imgGrayScale(ImgBitmapDesc* desc);
