// Image objects (type 79): a picture file's bytes kept in the record and
// painted from memory.
//
// Type data, offsets from the start of the type data:
//    0  int32  display width (page units)    4  int32  display height
//    8  int32  reserved                      12  int32  picture kind (32 bmp,
//                                                33 pcx, 35 jpg, 36 png, 0 other)
//   16  int32  byte count of the stored file
//   20  int32  pixel width                   24  int32  pixel height
//   28  int16  flags: 2 transparent colour   30  int16  reserved
//   32  int32  transparent colour            36  the file's bytes
// Record size: 122 + name length + byte count.
#pragma once
#include <windows.h>
#include <cstdint>
#include "model/obj.h"
#include "model/objgeom.h"

enum { kImoFixedSize = 36, kImoFlagTransparent = 2 };

int32_t imgObjCalcSize(ObjRec* r);
void imgObjDraw(HDC dc, ObjRec* r);
void imgObjDrawH(HDC dc, GmHandle h);
void imgObjScale(GmHandle h, const PageRect* rect);
PageRect* imgObjRect(PageRect* out, GmHandle h);
void imgObjRotate(GmHandle h, PagePoint pivot, int16_t angle);
// The stored bytes when the byte count fits the record; null otherwise.
const unsigned char* imgObjBytes(const ObjRec* r, uint32_t* count);
int32_t imgObjDataLen(GmHandle h);
// The stored bytes; the record stays locked until the caller unlocks it.
const unsigned char* imgObjData(GmHandle h);
int imgObjGetPixelSize(GmHandle h, int32_t* width, int32_t* height);
int imgObjGetSizeMode(GmHandle h);
void imgObjSetNaturalSize(GmHandle h, int16_t sizeMode);
bool imgObjSetTransparent(GmHandle h, COLORREF colour, bool on);
// A new unlinked image object holding a copy of the file bytes, on the
// rectangle; none when out of memory.
GmHandle imgObjNew(const void* bytes, uint32_t count, const PageRect* rect);
