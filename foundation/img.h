// Pictures and their page size, and the gray-scale effect of the imaging
// layer.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"

// Bitmap descriptor handed to the imaging layer: the layer zeroes it, fills
// it from a packed DIB before an effect and turns it back into a DIB after an
// effect that answered 1. The effect works on the DIB block in place.
struct ImgBitmapDesc {
    int32_t size;            // 104
    int32_t width;
    int32_t height;          // rows, positive
    int32_t bitCount;
    int32_t bytesPerLine;
    int32_t colorCount;      // entries of the colour table
    GmHandle dib;            // the packed DIB the picture lives in
    int32_t reserved[19];
};
static_assert(sizeof(ImgBitmapDesc) == 104, "bitmap descriptor is 104 bytes");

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

// A new picture object (type 60) of the image file, or none after the
// "Import Error" message. The caller frees the object.
GmHandle imgImportFile(HWND window, const char* path, int flags, int reserved1, int reserved2);
// ---- picture files ----
// Pixel size of a picture file; 1, or 0 with both sizes 0 and "Image File
// Error" shown.
int imgGetFileSize(HWND window, const char* path, int32_t* width, int32_t* height);
// Paints a picture file stretched over the rectangle (page units) with the
// raster operation; 1 drawn, 0 not (reported when asked to).
int imgPaintFile(HDC dc, const char* path, const PageRect* rect, DWORD rop, int fit, int align, int transparent,
                 COLORREF transparentColour);
int imgPaintFileEx(HDC dc, const char* path, const PageRect* rect, DWORD rop, int fit, int align, int transparent,
                   COLORREF transparentColour, bool report);
bool imgIsDwgFile(const char* path);
int imgDrawDwgFile(HWND window, HDC dc, GmHandle record, const char* path, const PageRect* rect);
// Asks for a picture file to link; the name (260 bytes) is the start and
// receives the choice. Non-zero when one was chosen.
int imgFileLinkDlg(HWND workspace, const char* caption, char* name, const char* startFolder, int relative);
