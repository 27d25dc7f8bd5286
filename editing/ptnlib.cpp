// The fill-pattern library's file name, kept from start-up to shutdown.
#include "editing/ptnlib.h"
#include <windows.h>
#include <cstring>

namespace {
char g_path[MAX_PATH] = "";
}  // namespace

bool ptnSetLibPath(const char* path)
{
    if (!path || !path[0]) path = "qzptn.evl";
    const size_t n = strlen(path);
    if (n >= sizeof g_path) return false;
    memcpy(g_path, path, n + 1);
    return true;
}

size_t ptnGetLibPath(char* out)
{
    const size_t n = strlen(g_path);
    if (out) memcpy(out, g_path, n + 1);
    return n;
}

void ptnFreeLibPath() { g_path[0] = 0; }
