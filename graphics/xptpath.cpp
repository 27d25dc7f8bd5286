// The last export path and the format of the next export.
#include "graphics/xptpath.h"
#include <windows.h>
#include <cstring>

namespace {
// Keeps the last export path and the export format for the whole program, and converts between
// extensions and format codes. Path and format are set independently of each other.
char g_lastExport[MAX_PATH] = "";
int16_t g_exportFormat = kXptNone;
}  // namespace

bool xptSetLastPath(const char* path)
{
    if (!path) path = "";
    const size_t n = strlen(path);
    // 259 characters still fit with their null; 260 are refused.
    if (n >= sizeof g_lastExport) return false;
    memcpy(g_lastExport, path, n + 1);
    return true;
}

size_t xptGetLastPath(char* out)
{
    const size_t n = strlen(g_lastExport);
    if (out) memcpy(out, g_lastExport, n + 1);
    return n;
}

void xptSetFormat(int16_t code) { g_exportFormat = code; }
int16_t xptGetFormat() { return g_exportFormat; }

namespace {
// The order must follow the format codes, since code is index plus one: "jpg" at 1 is code 2.
const char* const kExts[] = {"bmp", "jpg", "pcx", "tif"};
}  // namespace

int16_t xptFormatOfExt(const char* ext)
{
    if (!ext) return kXptNone;
    if (*ext == '.') ++ext;
    for (int16_t i = 0; i < 4; ++i)
        if (lstrcmpiA(ext, kExts[i]) == 0) return static_cast<int16_t>(i + 1);
    return kXptNone;
}

const char* xptExtOfFormat(int16_t code) { return code >= kXptBmp && code <= kXptTif ? kExts[code - 1] : nullptr; }
