// Thin version: the font-list choice and plain LOGFONTs until the full font module lands.
#pragma once
#include <windows.h>
#include <cstdint>

// Font-list flags: 0x1 screen fonts hidden, 0x2 printer fonts hidden, 0x8 TrueType only.
void fntSetListOptions(int16_t flags);
int16_t fntGetListOptions();
// A plain LOGFONT of the face at the point size (screen pixels, 96 per inch
// when there is no screen).
void fntMakeLogFontPlain(LOGFONTA* out, const char* face, int32_t points);
