// Writing a file beside its target and renaming it into place.
#include "foundation/flsafe.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"

bool flWritePacketsSafe(HWND owner, const char* path, const GmHandle* blocks, int count)
{
    char temp[kFlPathMax];
    if (!path || !*path || !flTempNameBeside(temp, path)) {
        flReportError(owner, path, kFlErrCannotSave);
        return false;
    }
    HANDLE h = flCreate(temp, false);
    if (h == INVALID_HANDLE_VALUE) return false;
    bool whole = true;
    for (int i = 0; whole && i < count; ++i)
        whole = blocks[i] && flWriteBlock(h, blocks[i]) == gmSize(blocks[i]);
    flClose(h);
    if (!whole) {
        DeleteFileA(temp);
        flReportError(owner, path, kFlErrWrite);
        return false;
    }
    if (!MoveFileExA(temp, path, MOVEFILE_REPLACE_EXISTING)) {
        DeleteFileA(temp);
        flReportError(owner, path, kFlErrCannotSave);
        return false;
    }
    return true;
}
