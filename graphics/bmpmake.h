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
// A new block holding a copy of the object's DIB (storage mode 1 only).
GmHandle bmpGetDibCopy(GmHandle h);
