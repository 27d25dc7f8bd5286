// Writing a file beside its target and renaming it into place.
#include "foundation/flsafe.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include <cstring>

bool flWritePacketsSafe(HWND owner, const char* path, const GmHandle* blocks, int count)
{
    char temp[kFlPathMax];
    if (!path || !*path || !flTempFileBeside(temp, path)) {
        flReportError(owner, path, kFlErrCannotSave);
        return false;
    }
    HANDLE h = flCreate(temp, false);
    if (h == INVALID_HANDLE_VALUE) {
        DeleteFileA(temp);
        return false;
    }
    bool whole = true;
    for (int i = 0; whole && i < count; ++i) {
        // A block may be allocated larger than its packet: its length word
        // says how many bytes belong to the file.
        uint32_t size = gmSize(blocks[i]), n = size;
        GmLock<unsigned char> p(blocks[i]);
        if (!p) {
            whole = false;
            break;
        }
        int32_t length;
        if (size >= 4) {
            memcpy(&length, p.get(), 4);
            if (length >= 4 && static_cast<uint32_t>(length) <= size) n = static_cast<uint32_t>(length);
        }
        whole = flWrite(h, p.get(), n) == n;
    }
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
