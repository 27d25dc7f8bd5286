// Writing a file beside its target and renaming it into place.
#include "foundation/flsafe.h"
#include "foundation/flfile.h"
#include "foundation/flpath.h"
#include <cstring>

bool flReplaceWith(const char* temp, const char* path, DWORD flags)
{
    return flWhileHeld([&] { return MoveFileExA(temp, path, MOVEFILE_REPLACE_EXISTING | flags) != FALSE; }, true);
}

namespace {
// The bytes write puts into the open file go to a file beside path, renamed
// over it only when write answers that every byte arrived.
template <class Write>
bool writeBeside(HWND owner, const char* path, Write write)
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
    const bool whole = write(h);
    flClose(h);
    if (!whole) {
        DeleteFileA(temp);
        flReportError(owner, path, kFlErrWrite);
        return false;
    }
    if (!flReplaceWith(temp, path)) {
        DeleteFileA(temp);
        flReportError(owner, path, kFlErrCannotSave);
        return false;
    }
    return true;
}
}  // namespace

bool flWritePacketsSafe(HWND owner, const char* path, const GmHandle* blocks, int count)
{
    return writeBeside(owner, path, [&](HANDLE h) {
        for (int i = 0; i < count; ++i) {
            // A block may be allocated larger than its packet: its length
            // word says how many bytes belong to the file.
            uint32_t size = gmSize(blocks[i]), n = size;
            GmLock<unsigned char> p(blocks[i]);
            if (!p) return false;
            int32_t length;
            if (size >= 4) {
                memcpy(&length, p.get(), 4);
                if (length >= 4 && static_cast<uint32_t>(length) <= size) n = static_cast<uint32_t>(length);
            }
            if (flWrite(h, p.get(), n) != n) return false;
        }
        return true;
    });
}

bool flWriteBytesSafe(HWND owner, const char* path, const void* bytes, uint32_t n)
{
    return writeBeside(owner, path, [&](HANDLE h) { return flWrite(h, bytes, n) == n; });
}
