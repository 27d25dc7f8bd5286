// Whole files: loading into a block, reading lines, writing and appending
// texts. Every write is checked; a write that falls short is reported once
// and leaves no partial file behind.
#include "foundation/flfile.h"
#include <cstring>

namespace {
// Room left for a loaded file plus its terminator or prefix in one block.
const uint32_t kMaxLoad = 0x7FFFFFF0u;

// Loads an open file of the given size into a new block at the offset,
// with extra bytes of room; none on a short read.
GmHandle loadInto(HANDLE h, uint32_t size, uint32_t offset, uint32_t extra)
{
    if (size > kMaxLoad - offset - extra) return nullptr;
    GmHandle block = gmReAlloc(nullptr, static_cast<int32_t>(offset + size + extra));
    if (!block) return nullptr;
    bool ok;
    {
        GmLock<unsigned char> p(block);
        ok = flRead(h, p.get() + offset, size) == size;
    }
    if (ok) return block;
    gmFree(block);
    return nullptr;
}

// Writes all bytes to a file this call made; on a short write reports it,
// closes and removes the file.
bool writeNewFile(HANDLE h, const char* path, const void* bytes, uint32_t n)
{
    bool ok = flWrite(h, bytes, n) == n;
    flClose(h);
    if (ok) return true;
    flReportError(nullptr, path, kFlErrWrite);
    flDelete(path);
    return false;
}
}  // namespace

GmHandle flLoadFile(const char* path, bool report)
{
    uint32_t size = 0;
    HANDLE h = flOpenReadEx(path, &size, report);
    if (h == INVALID_HANDLE_VALUE) return nullptr;
    GmHandle block = size ? loadInto(h, size, 0, 1) : nullptr;  // the growth is zero-filled
    flClose(h);
    return block;
}

GmHandle flLoadFileReport(const char* path) { return flLoadFile(path, true); }

GmHandle flLoadPrefixed(const char* path)
{
    uint32_t size = 0;
    HANDLE h = flOpenReadEx(path, &size, true);
    if (h == INVALID_HANDLE_VALUE) return nullptr;
    GmHandle block = size ? loadInto(h, size, 4, 0) : nullptr;
    flClose(h);
    if (block) gmPrefixSetSize(block, static_cast<int32_t>(size + 4));
    return block;
}

int32_t flLineLength(HANDLE h, int* atEnd)
{
    if (atEnd) *atEnd = 0;
    int32_t n = 0;
    char c;
    for (;;) {
        if (flRead(h, &c, 1) != 1) {
            if (atEnd) *atEnd = 1;
            return n;
        }
        if (c == '\n') return n;
        ++n;
    }
}

GmHandle flReadLine(HANDLE h, GmHandle block, int* atEnd)
{
    int end = 0;
    uint32_t start = flTell(h);
    int32_t length = flLineLength(h, &end);
    if (atEnd) *atEnd = end;
    GmHandle line = length > 0 && length < INT32_MAX ? gmReAlloc(block, length + 1) : nullptr;
    if (!line) {
        gmFree(block);
        return nullptr;
    }
    flSeek(h, start);
    GmLock<char> p(line);
    uint32_t want = static_cast<uint32_t>(length) + (end ? 0 : 1);
    uint32_t got = flRead(h, p.get(), want);
    p.get()[got < static_cast<uint32_t>(length) ? got : length] = 0;
    return line;
}

bool flWriteStringFile(const char* path, const char* text, bool confirm)
{
    size_t n = text ? strlen(text) : 0;
    if (n == 0) return false;
    int cancelled = 0;
    HANDLE h = flCreateEx(path, confirm, &cancelled);
    if (h == INVALID_HANDLE_VALUE) return false;
    return writeNewFile(h, path, text, static_cast<uint32_t>(n));
}

bool flWriteTextFile(const char* path, const char* text, bool confirm)
{
    // This form serves short texts only; a longer one is refused, not cut.
    if (text && strlen(text) >= 32768) return false;
    return flWriteStringFile(path, text, confirm);
}

bool flAppendBytes(const char* path, const void* bytes, uint32_t n)
{
    if (n == 0 || !bytes) return false;
    if (!flExists(path)) {
        HANDLE h = flCreate(path, true);
        if (h == INVALID_HANDLE_VALUE) return false;
        return writeNewFile(h, path, bytes, n);
    }
    HANDLE h = flOpenReadWrite(path);
    if (h == INVALID_HANDLE_VALUE) return false;
    uint32_t oldSize = flGetSize(h);
    bool ok = flSeekEnd(h) && flWrite(h, bytes, n) == n;
    if (!ok) {
        // Cut back what a short write added, so the file stays as it was.
        if (flSeek(h, oldSize)) SetEndOfFile(h);
        flClose(h);
        flReportError(nullptr, path, kFlErrWrite);
        return false;
    }
    flClose(h);
    return true;
}

bool flAppendString(const char* path, const char* text)
{
    return flAppendBytes(path, text, text ? static_cast<uint32_t>(strlen(text)) : 0);
}
