// The export's remembered last path and current format code, and the
// export formats with their extensions.
#pragma once
#include <cstddef>
#include <cstdint>

// Export format codes: the 1-based entries of the save dialog's filter.
enum : int16_t { kXptNone = 0, kXptBmp = 1, kXptJpg = 2, kXptPcx = 3, kXptTif = 4 };

// Keeps a copy (null clears it); false when the path does not fit 260
// characters, and the path in force stays.
bool xptSetLastPath(const char* path);
// Copies the path into out (260 bytes); its length, 0 when none.
size_t xptGetLastPath(char* out);
void xptSetFormat(int16_t code);
int16_t xptGetFormat();

// "bmp", ".JPG" ... → the format code (one leading dot skipped, case
// ignored); 0 for any other extension or none.
int16_t xptFormatOfExt(const char* ext);
// The extension of a format code without its dot; null for other codes.
const char* xptExtOfFormat(int16_t code);
