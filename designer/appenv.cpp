// Program title and user home folder.
#include "designer/appenv.h"
#include "designer/cfg.h"
#include "foundation/msg.h"
#include <windows.h>
#include <cstdio>
#include <cstring>

// A title longer than the buffer is cut to size - 1 characters and still answers true; only an
// empty one answers false.
bool mwGetAppTitle(char* out, size_t size)
{
    if (!out || size == 0) return false;
    snprintf(out, size, "%s", msgTitle());
    return out[0] != 0;
}

namespace {
void dropTrailingSlash(char* path)
{
    size_t n = strlen(path);
    // "C:\" keeps its backslash: without it the path names the drive's
    // current folder instead of its root.
    while (n > 0 && (path[n - 1] == '\\' || path[n - 1] == '/') && !(n == 3 && path[1] == ':'))
        path[--n] = 0;
}
}  // namespace

int appGetHomeDir(char* out)
{
    char buf[kCfgMaxText];
    // Only a text shorter than MAX_PATH is taken, since strcpy checks nothing and out holds
    // MAX_PATH bytes.
    if (cfgGetStr("UserHomeDir", buf) > 1 && strlen(buf) < MAX_PATH) {
        strcpy(out, buf);
    } else {
        out[0] = 0;
        DWORD n = GetModuleFileNameA(nullptr, out, MAX_PATH);
        // A path that does not fit is cut and answers the buffer size, so n >= MAX_PATH counts as
        // a failure too.
        if (n == 0 || n >= MAX_PATH) {
            out[0] = 0;
            return 0;
        }
        char* slash = strrchr(out, '\\');
        // The backslash stays for now, so that a program in "C:\" yields the root and not "C:".
        if (slash) slash[1] = 0;
    }
    dropTrailingSlash(out);
    return static_cast<int>(strlen(out));
}

bool appHomePath(char* out, const char* fileName)
{
    char dir[MAX_PATH];
    out[0] = 0;
    int n = appGetHomeDir(dir);
    // Only a drive root still ends in a backslash here; an empty folder leaves the bare file name.
    const char* sep = (n == 0 || dir[n - 1] == '\\') ? "" : "\\";
    int written = snprintf(out, MAX_PATH, "%s%s%s", dir, sep, fileName ? fileName : "");
    if (written < 0 || written >= MAX_PATH) {
        out[0] = 0;
        return false;
    }
    return true;
}
