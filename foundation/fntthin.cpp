// Thin version: the font-list choice and plain LOGFONTs until the full font module lands.
#include "foundation/fntthin.h"
#include <cstring>

namespace {
int16_t g_listOptions = 0;
}

void fntSetListOptions(int16_t flags) { g_listOptions = flags; }
int16_t fntGetListOptions() { return g_listOptions; }

void fntMakeLogFontPlain(LOGFONTA* out, const char* face, int32_t points)
{
    memset(out, 0, sizeof *out);
    HDC dc = GetDC(nullptr);
    int perInch = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
    if (dc) ReleaseDC(nullptr, dc);
    out->lfHeight = -MulDiv(points, perInch > 0 ? perInch : 96, 72);
    out->lfWeight = FW_NORMAL;
    out->lfCharSet = DEFAULT_CHARSET;
    if (face) strncpy(out->lfFaceName, face, LF_FACESIZE - 1);
}
