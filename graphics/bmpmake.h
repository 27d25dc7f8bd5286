// Bitmap objects made from DIBs, and their DIB copied out.
#pragma once
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"

// A new unlinked bitmap object (type 60) holding a copy of the packed DIB,
// its top-left corner at the point and its size the picture's pixel size in
// page units by the size mode (2 image resolution, else screen); none when
// out of memory or the DIB is not one. The caller owns it.
GmHandle bmpNewFromDib(const void* dib, uint32_t room, PagePoint topLeft, int16_t sizeMode);
GmHandle bmpNewFromDibH(GmHandle dib, PagePoint topLeft, int16_t sizeMode);
// The same on a record that holds the DIB already, 102 bytes in (room for
// the object header and the 16-byte bitmap block): writes the bitmap block,
// sizes and makes the object in the record's own block. Answers it, or none
// (the record then freed) when the DIB is not one or the object cannot be
// made.
GmHandle bmpCompleteDibRecord(GmHandle rec, PagePoint topLeft, int16_t sizeMode);
// A new block holding a copy of the object's DIB (storage mode 1 only).
GmHandle bmpGetDibCopy(GmHandle h);
