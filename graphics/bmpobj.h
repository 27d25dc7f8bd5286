// Bitmap objects (type 60): a picture stored in the page.
//
// Type data (BmpData), offsets from the start of the type data:
//    0  int16  storage mode: 1 packed DIB, 0 device-dependent BITMAP + bits
//    2  int16  header size: bytes before the pixel bits (header + colours)
//    4  int32  image byte count
//    8  int16  reserved, 0
//   10  int16  picture flags: bit 0 a transparent colour is in force
//   12  int32  transparent colour 0x00BBGGRR, 0 when bit 0 is clear
//   16         header (BITMAPINFOHEADER and colours, or BITMAP record)
//   16 + header size: the pixel bits
// Record size: 102 + name length + header size + image byte count.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "model/obj.h"
#include "model/objgeom.h"
#include "foundation/img.h"

#pragma pack(push, 1)
struct BmpData {
    int16_t mode;
    int16_t headerSize;
    int32_t imageBytes;
    int16_t reserved;
    int16_t picFlags;
    int32_t transparent;
};
#pragma pack(pop)
static_assert(sizeof(BmpData) == 16, "bitmap type data header is 16 bytes");
static_assert(offsetof(BmpData, headerSize) == 2, "header size at 2");
static_assert(offsetof(BmpData, imageBytes) == 4, "image byte count at 4");
static_assert(offsetof(BmpData, picFlags) == 10, "picture flags at 10");
static_assert(offsetof(BmpData, transparent) == 12, "transparent colour at 12");

enum { kBmpModeBitmap = 0, kBmpModeDib = 1, kBmpFlagTransparent = 1, kBmpNewFlags = 0x10000 };

// The stored picture of a record, checked against the record's bytes: the
// header size, byte count and header fields all fit, sizes are sane. Only
// a checked view is ever handed to GDI.
struct BmpView {
    int16_t mode;
    unsigned char* header;   // BITMAPINFOHEADER (mode 1) or BITMAP (mode 0)
    unsigned char* bits;
    int32_t width, height;   // pixels
};
bool bmpCheck(ObjRec* r, BmpView* out);

int32_t bmpCalcSize(ObjRec* r);
int32_t bmpCalcSizeH(GmHandle h);
int bmpDraw(HDC dc, ObjRec* r);
int bmpDrawH(HDC dc, GmHandle h);
int bmpDrawTiled(HDC dc, GmHandle h, const PageRect* area);
int bmpDrawTiledRow(HDC dc, GmHandle h, const PageRect* area);
int bmpDrawTiledColumn(HDC dc, GmHandle h, const PageRect* area);
bool bmpGetSrcSize(GmHandle h, int32_t* width, int32_t* height);
int bmpSetNaturalSize(GmHandle h, int16_t sizeMode);
int bmpIsScreenSize(GmHandle h);
int bmpGetSizeMode(GmHandle h);
bool bmpSetTransparent(GmHandle h, COLORREF colour, bool on);
int bmpGetTransparent(const ObjRec* r, COLORREF* colour);
GmHandle bmpReplaceDib(GmHandle h, GmHandle dib);
int imgBmpToDesc(ImgBitmapDesc* desc, GmHandle h);
GmHandle imgDescToBmp(GmHandle h, ImgBitmapDesc* desc, int* status);
