// Reading, writing and positioning by handle; counted reads and packets.
#include "foundation/flfile.h"
#include "foundation/msg.h"
#include <cstdio>

namespace {
int32_t g_packetPos = 0;
int16_t g_packetStatus = 0;

bool usable(HANDLE h) { return h && h != INVALID_HANDLE_VALUE; }

GmHandle packetFails(HANDLE h, int32_t position, int16_t status, int16_t* out)
{
    g_packetPos = position;
    g_packetStatus = status;
    if (out) *out = status;
    return nullptr;
}
}  // namespace

uint32_t flRead(HANDLE h, void* buffer, uint32_t n)
{
    DWORD got = 0;
    if (!usable(h) || !ReadFile(h, buffer, n, &got, nullptr)) return 0;
    return got;
}

uint32_t flWrite(HANDLE h, const void* buffer, uint32_t n)
{
    DWORD put = 0;
    if (!usable(h) || !flGetOsHooks().writeFile(h, buffer, n, &put, nullptr)) return 0;
    return put;
}

bool flSeek(HANDLE h, uint32_t position)
{
    if (!usable(h)) return false;
    SetLastError(NO_ERROR);
    DWORD r = SetFilePointer(h, static_cast<LONG>(position), nullptr, FILE_BEGIN);
    return !(r == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR);
}

bool flSeekStart(HANDLE h) { return flSeek(h, 0); }

bool flSeekEnd(HANDLE h) { return flSeek(h, flGetSize(h)); }

uint32_t flTell(HANDLE h)
{
    if (!usable(h)) return 0;
    DWORD r = SetFilePointer(h, 0, nullptr, FILE_CURRENT);
    return r == INVALID_SET_FILE_POINTER ? 0 : r;
}

uint32_t flGetSize(HANDLE h)
{
    if (!usable(h)) return 0;
    DWORD n = GetFileSize(h, nullptr);
    return n == INVALID_FILE_SIZE ? 0 : n;
}

uint32_t flGetSizeByName(const char* path)
{
    uint32_t size = 0;
    HANDLE h = flOpenReadEx(path, &size, false);
    if (h == INVALID_HANDLE_VALUE) return 0;
    flClose(h);
    return size;
}

bool flReadCountedEx(HANDLE h, int32_t* left, void* buffer, int32_t n, bool report)
{
    if (n >= 0 && flRead(h, buffer, static_cast<uint32_t>(n)) == static_cast<uint32_t>(n)) {
        if (left) *left -= n;
        return true;
    }
    if (report) msgErrorId(nullptr, kFlTextUnexpectedEnd);
    return false;
}

bool flReadCounted(HANDLE h, int32_t* left, void* buffer, int32_t n)
{
    return flReadCountedEx(h, left, buffer, n, true);
}

GmHandle flReadPacketErr(HANDLE h, int32_t* left, bool report, int16_t* status)
{
    g_packetPos = 0;
    g_packetStatus = 0;
    if (status) *status = kFlPacketOk;
    int32_t length = 0;
    if (!flReadCountedEx(h, left, &length, 4, report))
        return packetFails(h, static_cast<int32_t>(flTell(h)), kFlPacketBad, status);
    int32_t remaining = left ? *left : 0;
    // A length under 4 cannot even hold itself; it would make the body
    // length negative.
    if (length < 4 || static_cast<int64_t>(length) - 4 > remaining) {
        int32_t p = static_cast<int32_t>(flTell(h));
        if (report) {
            // The type is read for the message only, against a copy of the
            // counter: the caller's counter keeps just the length field.
            int32_t probe = remaining;
            int16_t type = 0;
            if (!flReadCounted(h, &probe, &type, 2)) type = 0;
            char text[200];
            snprintf(text, sizeof text,
                     "Read packet error at position= %ld, lLeft= %ld, packet len read= %ld, "
                     "iType read= %d",
                     static_cast<long>(p - 4), static_cast<long>(probe + 6),
                     static_cast<long>(length), static_cast<int>(type));
            msgError(nullptr, text);
        }
        return packetFails(h, p - 4, kFlPacketBad, status);
    }
    GmHandle block = gmReAlloc(nullptr, length);
    if (!block) return packetFails(h, static_cast<int32_t>(flTell(h)), kFlPacketNoMemory, status);
    bool ok;
    {
        GmLock<unsigned char> p(block);
        *reinterpret_cast<int32_t*>(p.get()) = length;
        ok = flReadCountedEx(h, left, p.get() + 4, length - 4, false);
    }
    if (ok) return block;
    gmFree(block);
    if (report) msgErrorId(nullptr, kFlTextReadError);
    return packetFails(h, static_cast<int32_t>(flTell(h)), kFlPacketShort, status);
}

GmHandle flReadPacketEx(HANDLE h, int32_t* left, bool report)
{
    return flReadPacketErr(h, left, report, nullptr);
}

GmHandle flReadPacket(HANDLE h, int32_t* left) { return flReadPacketErr(h, left, true, nullptr); }

void flGetPacketError(int32_t* position, int16_t* status)
{
    if (position) *position = g_packetPos;
    if (status) *status = g_packetStatus;
}

uint32_t flWriteBlock(HANDLE h, GmHandle block)
{
    if (!block) return 0;
    uint32_t size = gmSize(block);
    GmLock<unsigned char> p(block);
    if (!p || size < 4) return 0;
    int32_t length = *reinterpret_cast<const int32_t*>(p.get());
    // A length the block cannot back would write bytes beyond it.
    if (length < 4 || static_cast<uint32_t>(length) > size) return 0;
    return flWrite(h, p.get(), static_cast<uint32_t>(length));
}

uint32_t flCopyBytes(HANDLE to, HANDLE from, uint32_t n)
{
    unsigned char piece[512];
    uint32_t total = 0;
    while (total < n) {
        uint32_t want = n - total < sizeof piece ? n - total : sizeof piece;
        uint32_t got = flRead(from, piece, want);
        if (got == 0) break;
        uint32_t put = flWrite(to, piece, got);
        total += put;
        if (put != got) break;  // the caller sees the short count
        if (got < want) break;
    }
    return total;
}
