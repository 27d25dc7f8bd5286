// Thin version: the remembered JPEG output format and compression level of
// the picture export, until the JPEG save dialogs land.
#pragma once
#include <cstdint>

enum { kJpgFormatDefault = 10, kJpgLevelMin = 1, kJpgLevelMax = 100 };

// A format of 0 reads as 10; a level outside 1 ... 100 as 1.
void jpgSetOptions(int16_t format, int16_t level);
void jpgGetOptions(int16_t* format, int16_t* level);
