// Logical palettes made from DIBs.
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
// A platform palette of the LOGPALETTE held in the block, every entry marked
// PC_NOCOLLAPSE; none for no block or one too short for its entry count.
// The caller deletes it.
HPALETTE palCreateGdiPalette(GmHandle block);
