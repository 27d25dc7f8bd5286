// The last imported file's path, kept for the life of the program.
#include "graphics/imppath.h"
#include <windows.h>
#include <cstring>

namespace {
char g_last[MAX_PATH] = "";
}  // namespace

bool impSetLastPath(const char* path)
{
    if (!path) path = "";
    const size_t n = strlen(path);
    if (n >= sizeof g_last) return false;
    memcpy(g_last, path, n + 1);
    return true;
}

size_t impGetLastPath(char* out)
{
    const size_t n = strlen(g_last);
    if (out) memcpy(out, g_last, n + 1);
    return n;
}
