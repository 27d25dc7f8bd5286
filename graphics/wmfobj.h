// Metafile objects: Windows metafiles (type 61) and enhanced metafiles
// (type 293) stored in the record and played at every paint.
//
// Type 61, offsets from the start of the type data:
//    0  int32  reserved             4  int32  8 + bytes of the stored metafile
//    8  int16  mapping mode of the clipboard picture it came from (0: a file)
//   10  int16  its x extent        12  int16  its y extent     14  reserved
//   16         the metafile: a 22-byte placeable header and the standard
//              metafile, or the standard metafile alone
// Record size: 94 + name length + the int32 at 4.
//
// Type 293: 0 int32 width, 4 int32 height (page units, when made or last
// scaled), 8 the enhanced metafile's bytes. Record size 94 + name + bytes.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "model/obj.h"
#include "model/objgeom.h"

#pragma pack(push, 1)
struct WmfPlaceable {
    uint32_t magic;    // 0x9AC6CDD7
    uint16_t handle;   // 0
    int16_t left, top, right, bottom;
    uint16_t unitsPerInch;
    uint32_t reserved;
    uint16_t checksum;
};
#pragma pack(pop)
static_assert(sizeof(WmfPlaceable) == 22, "placeable header is 22 bytes");
static_assert(offsetof(WmfPlaceable, unitsPerInch) == 14, "units per inch at 14");

const uint32_t kWmfPlaceableMagic = 0x9AC6CDD7u;

int32_t wmfCalcSize(ObjRec* r);
void wmfDraw(HDC dc, ObjRec* r);
void wmfScale(GmHandle h, const PageRect* rect);
PageRect* wmfRect(PageRect* out, GmHandle h);
HMETAFILE wmfFromRecord(const ObjRec* r);   // the caller deletes it
HMETAFILE wmfFromObj(GmHandle h);
int wmfPlaceableRect(const WmfPlaceable* header, PageRect* out);
// Bytes of a standard metafile (with or without placeable header): the
// number of bytes it really takes when its size and records fit the count
// given, else 0.
uint32_t wmfCheckBytes(const unsigned char* p, uint32_t count, bool* placeable);
GmHandle wmfNewObjFromBytes(const void* bytes, uint32_t count, int* status);
GmHandle wmfImportFile(HWND window, const char* path);
// The same without any message (used by painting and measuring).
GmHandle wmfLoadQuiet(const char* path);
int32_t wmfPictBytes(const METAFILEPICT* pict);
int32_t wmfPictSize(const METAFILEPICT* pict);
GmHandle wmfNewObjFromPict(const METAFILEPICT* pict);
void wmfObjHimetric(GmHandle h, int32_t* width, int32_t* height);
GmHandle wmfPictFromObj(GmHandle h);

int32_t emfCalcSize(ObjRec* r);
void emfDraw(HDC dc, ObjRec* r);
void emfScale(GmHandle h, const PageRect* rect);
PageRect* emfRect(PageRect* out, GmHandle h);
void emfRotate(GmHandle h, PagePoint pivot, int16_t angle);
HENHMETAFILE emfFromRecord(const ObjRec* r);   // the caller deletes it
HENHMETAFILE emfFromObj(GmHandle h);
GmHandle emfNewObj(HENHMETAFILE emf);
GmHandle emfImportFile(HWND window, const char* path);
GmHandle emfLoadQuiet(const char* path);
