// Thin version: only the two remembered values.
#include "graphics/jpgopt.h"

namespace {
int16_t g_format = kJpgFormatDefault;
int16_t g_level = 50;
}  // namespace

void jpgSetOptions(int16_t format, int16_t level)
{
    g_format = format == 0 ? static_cast<int16_t>(kJpgFormatDefault) : format;
    g_level = level < kJpgLevelMin || level > kJpgLevelMax ? static_cast<int16_t>(kJpgLevelMin) : level;
}

void jpgGetOptions(int16_t* format, int16_t* level)
{
    if (format) *format = g_format;
    if (level) *level = g_level;
}
