// Logical palettes made from DIBs, from colour lists and from page palettes.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

static_assert(sizeof(LOGPALETTE) == 8, "LOGPALETTE head and one entry");
static_assert(sizeof(PALETTEENTRY) == 4, "palette entries are 4 bytes");

// New block holding a LOGPALETTE of the DIB's colour table, or of a colour
// cube for a 24-bit DIB without one; none otherwise.
GmHandle palLogFromDib(const void* dib);
HPALETTE palFromDib(const void* dib);        // the caller deletes it
HPALETTE palFromDibBlock(GmHandle dib);
HPALETTE palCopy(HPALETTE palette);          // a new palette with the same entries
// A platform palette of n COLORREF values (red in the low byte), every entry
// marked PC_NOCOLLAPSE; none for no colours or when memory runs out. The
// caller deletes it.
HPALETTE palCreateFromColors(const COLORREF* colours, int n);
HPALETTE palCreateFromColorBlock(GmHandle colours, int n);
// A page palette block: int32 length 4n + 10, int32 64, int16 n, n COLORREF.
enum { kPagePalHead = 10, kPagePalTag = 64 };
// A platform palette of the colours of a page palette block; none for no
// block or one whose count does not fit its length. The caller deletes it.
HPALETTE palCreateGdiPalette(GmHandle block);
// The count of a page palette block when its head and length agree with the
// block's size, else -1.
int palPageBlockCount(GmHandle block);
