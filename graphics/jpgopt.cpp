// Thin version: the JPEG options answer the remembered choice until the
// JPEG save dialogs land.
#include "graphics/jpgopt.h"

namespace {
int16_t g_format = 10;
int16_t g_quality = 50;
JpgOptionsRunner g_runner = nullptr;
}  // namespace

int jpgOptionsDlg(HWND owner, int16_t* format, int16_t* quality)
{
    int16_t f = g_format, q = g_quality;
    if (g_runner && !g_runner(owner, &f, &q)) return 0;
    if (f != 10 && f != 21 && f != 23) f = 10;
    if (q < 1) q = 1;
    if (q > 100) q = 100;
    g_format = f;
    g_quality = q;
    if (format) *format = f;
    if (quality) *quality = q;
    return 1;
}

void jpgGetRemembered(int16_t* format, int16_t* quality)
{
    if (format) *format = g_format;
    if (quality) *quality = g_quality;
}

void jpgSetRemembered(int16_t format, int16_t quality)
{
    g_format = format;
    g_quality = quality;
}

JpgOptionsRunner jpgSetOptionsRunner(JpgOptionsRunner runner)
{
    JpgOptionsRunner old = g_runner;
    g_runner = runner;
    return old;
}

void jpgSetOptions(int16_t format, int16_t level)
{
    g_format = format == 0 ? static_cast<int16_t>(kJpgFormatDefault) : format;
    g_quality = level < kJpgLevelMin || level > kJpgLevelMax ? static_cast<int16_t>(kJpgLevelMin) : level;
}

void jpgGetOptions(int16_t* format, int16_t* level) { jpgGetRemembered(format, level); }
