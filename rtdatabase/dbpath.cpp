// Database paths compared as full paths, and the views that show them.
#include "rtdatabase/dbpath.h"
#include "rtdatabase/dv.h"

namespace {
bool fullPath(const char* path, char* out)
{
    out[0] = 0;
    if (!path || !path[0]) return false;
    const DWORD n = GetFullPathNameA(path, MAX_PATH, out, nullptr);
    if (n == 0 || n >= MAX_PATH) return false;
    // One separator form, so "a/b" and "a\b" are the same file.
    for (char* p = out; *p; ++p)
        if (*p == '/') *p = '\\';
    return true;
}
}  // namespace

bool dbSamePath(const char* a, const char* b)
{
    char fa[MAX_PATH], fb[MAX_PATH];
    if (!fullPath(a, fa) || !fullPath(b, fb)) return false;
    return lstrcmpiA(fa, fb) == 0;
}

HWND dbViewShowing(const char* path, HWND except)
{
    for (int16_t i = 0; i < dvListCount(); ++i) {
        const HWND v = dvListAt(i);
        if (v == except) continue;
        char shown[MAX_PATH] = "";
        if (dvGetDbPath(v, shown) && dbSamePath(shown, path)) return v;
    }
    return nullptr;
}
