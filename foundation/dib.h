// Packed device-independent bitmaps (PackedDib): a block holding, from a
// prefix offset, the 40-byte BITMAPINFOHEADER, its colour table of RGBQUAD
// entries and the pixel rows, bottom row first, each padded to 4 bytes.
// The older 12-byte BITMAPCOREHEADER is converted to the 40-byte one when a
// bitmap file is read; the size, dimension and drawing helpers below also
// take a block that still starts with it. A PackedDib kept in memory has the
// 40-byte header.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/gm.h"
#include "foundation/geo.h"

// Offsets in the 40-byte header.
enum {
    kDibHeaderSize = 40,
    kDibCoreHeaderSize = 12,
    kDibOffWidth = 4,
    kDibOffHeight = 8,
    kDibOffPlanes = 12,
    kDibOffBitCount = 14,
    kDibOffCompression = 16,
    kDibOffImageSize = 20,
    kDibOffColorsUsed = 32,
    kDibOffColorsImportant = 36,
};
static_assert(sizeof(BITMAPINFOHEADER) == kDibHeaderSize, "BITMAPINFOHEADER is 40 bytes");
static_assert(offsetof(BITMAPINFOHEADER, biSizeImage) == kDibOffImageSize, "image size at 20");
static_assert(offsetof(BITMAPINFOHEADER, biClrUsed) == kDibOffColorsUsed, "colours used at 32");
static_assert(sizeof(BITMAPCOREHEADER) == kDibCoreHeaderSize, "BITMAPCOREHEADER is 12 bytes");

// Size rules; dib is the address of the header.
int32_t dibColorCount(const void* dib);
int32_t dibColorTableBytes(const void* dib);
int32_t dibRowBytes(int32_t width, int32_t bitCount);
int32_t dibRowStride(int32_t width, int32_t bitCount);
// stride x |height|; 0 when that does not fit in 31 bits.
int32_t dibImageSize(int32_t width, int32_t height, int32_t bitCount);
// Header + colour table + image; an image size of 0 in the header is first
// replaced there by the computed one.
int32_t dibTotalSize(void* dib);
int32_t dibTotalSizeOf(GmHandle h);   // 0 for none or a block too small for its DIB
// dibTotalSize of a DIB with room bytes behind its start; 0 when the header
// is not one of the two sizes or describes more than the room holds.
int32_t dibTotalSizeIn(void* dib, int64_t room);
unsigned char* dibBits(void* dib);
void dibGetDims(GmHandle h, int32_t* width, int32_t* height);
void dibGetRect(GmHandle h, int32_t offset, PageRect* out);   // (0, 0, width, height)
// Copies the header at the offset, completing a 40-byte header's image
// size and colours used; 0 for no block.
int dibCopyHeader(GmHandle h, int32_t offset, BITMAPINFOHEADER* out);
GmHandle dibDuplicate(const void* dib);   // new block the caller frees

// Conversions with device-dependent bitmaps (each new block or bitmap
// belongs to the caller).
GmHandle dibFromBitmap(HBITMAP bitmap, HPALETTE palette);
GmHandle dibFromBitmapFree(HBITMAP bitmap);
GmHandle dibFromBitmapEx(HBITMAP bitmap, int32_t compression, int16_t bitCount,
                         HPALETTE palette, int32_t prefix);
HBITMAP dibToBitmap(HDC dc, GmHandle dib);

// Drawing on a context prepared for page units; rectangles in page units.
int dibDrawInRect(HDC dc, void* dib, const PageRect& r, bool transparent, COLORREF colour,
                  DWORD rop);
int dibDrawBlockInRect(HDC dc, GmHandle dib, const PageRect& r, DWORD rop);
// Draws the part of the picture rectangle that lies in the frame.
int dibDrawClipped(HDC dc, GmHandle dib, const PageRect& frame, const PageRect& picture,
                   bool transparent, COLORREF colour, DWORD rop);
int dibDrawClippedRop(HDC dc, GmHandle dib, const PageRect& frame, const PageRect& picture,
                      DWORD rop);
// The picture unscaled with its top-left corner at (x, y).
int dibDrawAt(HDC dc, GmHandle block, int32_t offset, int x, int y, DWORD rop);
int dibDrawFileAt(HDC dc, const char* path, int x, int y, DWORD rop);
// kind 0: a stored BITMAP record (bits after it); 1: a DIB; others draw nothing.
int bmpDrawStoredAt(HDC dc, GmHandle block, int32_t offset, int16_t kind, int x, int y, DWORD rop);
int bmpStretchTo(HDC dc, const PageRect& r, HBITMAP bitmap, DWORD rop);
