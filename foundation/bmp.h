// BMP files, transparent blitting, bitmap resources and the raster
// operations of stored pictures.
//
// BMP file (little-endian):
//   0  2  "BM"
//   2  4  file size: DIB total size + 14
//   6  4  reserved, 0
//  10  4  offset of the pixels from the file start
//  14     the DIB header (40 or 12 bytes), colour table, pixels
// A file may also start directly with the DIB header.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"
#include "foundation/dib.h"

enum {
    kBmpFileHeaderSize = 14,
    kStrBmpUnrecognized = 5200,   // "Unrecognized file type "
    kStrPressOk = 5000,           // "Press OK button to continue"
};

// A new block of prefix + 40 + colour table holding the header and table
// at the prefix, the file positioned at the pixels; none when the file is
// not a BMP this program can read (reported) or out of memory.
GmHandle bmpReadHeader(HANDLE file, int32_t prefix);
// A new PackedDib block with the file's DIB at the prefix; none on failure.
GmHandle bmpReadFile(const char* path, int32_t prefix);
// Writes the PackedDib (prefix 0) as a BMP file; 1 on success, 0 for no
// block, a file that cannot be made or a failed write (reported).
int bmpWriteFile(const char* path, GmHandle dib);

// Transparent blitting.
void bmpInitTransparent(bool use);
void bmpExitTransparent();
bool bmpHasTransparentBlt();
int bmpTransparentBlt(HDC d, int x, int y, int w, int h, HDC s, int sx, int sy, int sw, int sh,
                      COLORREF transparent);
int bmpMaskedStretch(HDC d, HBITMAP bitmap, int x, int y, int w, int h, int sx, int sy, int sw,
                     int sh, COLORREF transparent);
HBITMAP bmpMakeMask(HDC dc, HBITMAP bitmap, COLORREF transparent);   // caller deletes
int bmpDrawMaskedAt(HDC dc, HBITMAP bitmap, COLORREF transparent);
void bmpSetIdentityMapping(HDC dc, bool on);
void bmpDestToDevice(HDC dc, int* x, int* y, int* w, int* h);

// Bitmaps and bitmap resources (the window gives the instance).
int bmpDrawAligned(HDC dc, HBITMAP bitmap, int x, int y, int bw, int bh, int16_t flags, DWORD rop);
int bmpDrawAlignedTransparent(HDC dc, HBITMAP bitmap, int x, int y, int bw, int bh,
                              int16_t flags, COLORREF transparent);
bool bmpDrawResource(HWND w, HDC dc, const char* name, int x, int y, int bw, int bh,
                     int16_t flags, DWORD rop);
bool bmpDrawSysResource(HWND w, HDC dc, const char* name, int x, int y, int bw, int bh,
                        int16_t flags, DWORD rop);
int bmpGetSize(HBITMAP bitmap, int32_t* width, int32_t* height);
int bmpGetPageSize(HBITMAP bitmap, int32_t* width, int32_t* height);
int bmpGetResourcePageSize(HINSTANCE inst, const char* name, int32_t* width, int32_t* height);
// A bitmap resource at its screen-resolution page size, aligned in the box.
int bmpDrawResourceAligned(HWND w, HDC dc, const char* name, const PageRect& box, int16_t flags);
void bmpDrawDisabled(HDC dc, int x, int y, int w, int h, HBITMAP bitmap, int sx, int sy);
bool bmpDrawResourceDisabled(HWND w, HDC dc, const char* name, int x, int y, int width,
                             int height);

// The raster operation of a stored picture: mode in bits 16..19 of the
// object flags, bit 4 for transparency.
DWORD bmpRopFromFlags(uint32_t flags);
