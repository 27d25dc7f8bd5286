// Thin version: names resolve against the current folder until the page view can name its form's folder.
#include "model/frmpath.h"
#include "foundation/flpath.h"
#include "foundation/str.h"
#include <cstring>

// Turns names into absolute paths and absolute paths back into relative ones, both against the
// process's current directory, which is read afresh on each call.
GmHandle frmResolvePath(HWND, const char* name)
{
    if (!name) return nullptr;
    char trimmed[kFlPathMax];
    strCopyN(trimmed, name, kFlPathMax - 1);
    strTrimBlanks(trimmed);
    if (!trimmed[0]) return nullptr;
    if (flIsAbsolutePath(trimmed)) return gmFromStr(trimmed);
    char folder[kFlPathMax];
    DWORD n = GetCurrentDirectoryA(sizeof folder, folder);
    if (n == 0 || n >= sizeof folder) folder[0] = '\0';
    return flResolvePath(trimmed, folder);
}

GmHandle frmRelPathIn(HWND, const char* path)
{
    if (!path || !path[0] || !flIsAbsolutePath(path)) return nullptr;
    char folder[kFlPathMax];
    DWORD n = GetCurrentDirectoryA(sizeof folder, folder);
    // GetCurrentDirectoryA answers 0 on failure and the needed size when the buffer is too small;
    // either way no relative path can be formed.
    if (n == 0 || n >= sizeof folder) return nullptr;
    return flRelativePath(path, folder);
}
