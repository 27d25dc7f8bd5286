// Reading, writing and positioning by handle; counted reads and packets.
#include "foundation/flfile.h"
#include "foundation/flbuffer.h"
#include "foundation/msg.h"
#include <cstdio>
#include <cstring>

namespace {
// Outcome of the latest packet read on whatever handle or source. readPacket clears both values on
// entry and each failure path sets them through packetFails, so flGetPacketError must be asked
// before the next packet is read.
int32_t g_packetPos = 0;
int16_t g_packetStatus = 0;

bool usable(HANDLE h) { return h && h != INVALID_HANDLE_VALUE; }

GmHandle packetFails(int32_t position, int16_t status, int16_t* out)
{
    g_packetPos = position;
    g_packetStatus = status;
    if (out) *out = status;
    return nullptr;
}

// Bytes waiting in a write buffer reach the file before it is read or
// measured there.
bool flushed(HANDLE h)
{
    // A handle without a write buffer counts as flushed.
    FlBufferedWrites::State* st = flBufferOf(h);
    return !st || flBufferFlush(st);
}

// A file source made from a failed open has this same handle value, so it behaves as an empty
// memory source: no bytes, position 0.
bool memSource(const FlSource* s) { return s->file == INVALID_HANDLE_VALUE; }

uint32_t srcRead(FlSource* s, void* buffer, uint32_t n)
{
    if (!memSource(s)) return flRead(s->file, buffer, n);
    // Like a file at its end: what is there arrives, the rest does not.
    uint32_t got = s->size - s->pos < n ? s->size - s->pos : n;
    // pos stays at or below size, so the unsigned subtraction cannot wrap. With size 10, pos 8 and
    // n 4, two bytes arrive and pos becomes 10.
    memcpy(buffer, s->bytes + s->pos, got);
    s->pos += got;
    return got;
}
}  // namespace

uint32_t flRead(HANDLE h, void* buffer, uint32_t n)
{
    DWORD got = 0;
    if (!flushed(h)) return 0;
    // ReadFile moves the system's file pointer, so the position remembered for the buffer is
    // dropped and flTell has to ask the system again.
    if (FlBufferedWrites::State* st = flBufferOf(h)) flBufferSetPos(st, false, 0);
    if (!usable(h) || !ReadFile(h, buffer, n, &got, nullptr)) return 0;
    return got;
}

uint32_t flWrite(HANDLE h, const void* buffer, uint32_t n)
{
    DWORD put = 0;
    if (FlBufferedWrites::State* st = flBufferOf(h)) return flBufferWrite(st, buffer, n);
    // A refused write answers 0, a partial one its short count, so callers compare the answer with
    // n.
    if (!usable(h) || !flGetOsHooks().writeFile(h, buffer, n, &put, nullptr)) return 0;
    return put;
}

bool flSeek(HANDLE h, uint32_t position)
{
    if (!usable(h) || !flushed(h)) return false;
    // 0xFFFFFFFF can be a real position as well as the failure mark. The last error tells them
    // apart, and that works only if it was cleared before the call.
    SetLastError(NO_ERROR);
    DWORD r = SetFilePointer(h, static_cast<LONG>(position), nullptr, FILE_BEGIN);
    const bool ok = !(r == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR);
    if (FlBufferedWrites::State* st = flBufferOf(h)) flBufferSetPos(st, ok, position);
    return ok;
}

bool flSeekStart(HANDLE h) { return flSeek(h, 0); }

// flGetSize flushes first, so the end includes bytes that were still waiting in the buffer.
bool flSeekEnd(HANDLE h) { return flSeek(h, flGetSize(h)); }

uint32_t flTell(HANDLE h)
{
    if (!usable(h)) return 0;
    FlBufferedWrites::State* st = flBufferOf(h);
    uint32_t known;
    // The remembered position is where the waiting bytes will land: 1000 with 24 bytes pending
    // answers 1024.
    if (st && flBufferKnownPos(st, &known)) return known + flBufferPending(st);
    DWORD r = SetFilePointer(h, 0, nullptr, FILE_CURRENT);
    if (r == INVALID_SET_FILE_POINTER) return 0;
    if (!st) return r;
    flBufferSetPos(st, true, r);
    return r + flBufferPending(st);
}

uint32_t flGetSize(HANDLE h)
{
    if (!usable(h)) return 0;
    flushed(h);
    DWORD n = GetFileSize(h, nullptr);
    // 0 stands for a failure as well as for an empty file.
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

FlSource flFileSource(HANDLE h)
{
    FlSource s = {h, nullptr, 0, 0, 0};
    return s;
}

FlSource flMemSource(void* bytes, uint32_t n, uint32_t base)
{
    // Null bytes force the size to 0, so reads come up short instead of touching the pointer.
    FlSource s = {INVALID_HANDLE_VALUE, static_cast<uint8_t*>(bytes), bytes ? n : 0, 0, base};
    return s;
}

// A block taken from file position 512 and parsed up to pos 20 answers 532, the place in the file.
uint32_t flSrcTell(const FlSource* s) { return memSource(s) ? s->base + s->pos : flTell(s->file); }

bool flSrcReadCountedEx(FlSource* s, int32_t* left, void* buffer, int32_t n, bool report)
{
    // A negative n is refused before the cast could turn it into a huge count. A short read leaves
    // the counter alone, but the source has still moved past the bytes that arrived.
    if (n >= 0 && srcRead(s, buffer, static_cast<uint32_t>(n)) == static_cast<uint32_t>(n)) {
        if (left) *left -= n;
        return true;
    }
    if (report) msgErrorId(nullptr, kFlTextUnexpectedEnd);
    return false;
}

bool flSrcReadCounted(FlSource* s, int32_t* left, void* buffer, int32_t n)
{
    return flSrcReadCountedEx(s, left, buffer, n, true);
}

bool flReadCountedEx(HANDLE h, int32_t* left, void* buffer, int32_t n, bool report)
{
    FlSource s = flFileSource(h);
    return flSrcReadCountedEx(&s, left, buffer, n, report);
}

bool flReadCounted(HANDLE h, int32_t* left, void* buffer, int32_t n)
{
    return flReadCountedEx(h, left, buffer, n, true);
}

namespace {
// The one packet reader. The body goes into a new block (*block), or for a
// memory source with inPlace set stays where it is. Answers the packet's
// first byte, null on failure.
uint8_t* readPacket(FlSource* s, int32_t* left, bool report, int16_t* status, bool inPlace,
                    GmHandle* block, int32_t* outLength)
{
    g_packetPos = 0;
    g_packetStatus = 0;
    *block = nullptr;
    if (status) *status = kFlPacketOk;
    int32_t length = 0;
    if (!flSrcReadCountedEx(s, left, &length, 4, report)) {
        packetFails(static_cast<int32_t>(flSrcTell(s)), kFlPacketBad, status);
        return nullptr;
    }
    // The counter is already 4 lower here. If it began at 100, 96 remain: a length of 100 passes
    // and 101 is refused. Without a counter, just a bare length field of 4 passes.
    int32_t remaining = left ? *left : 0;
    // A length under 4 cannot even hold itself; it would make the body
    // length negative.
    if (length < 4 || static_cast<int64_t>(length) - 4 > remaining) {
        // Taken before the type is probed, because that read moves the source on. p - 4 is where
        // the packet starts.
        int32_t p = static_cast<int32_t>(flSrcTell(s));
        if (report) {
            // The type is read for the message only, against a copy of the
            // counter: the caller's counter keeps just the length field.
            int32_t probe = remaining;
            int16_t type = 0;
            if (!flSrcReadCounted(s, &probe, &type, 2)) type = 0;
            char text[200];
            // The 6 adds back the length field and the type: a counter of 100 is 96 after the
            // length and 94 after the type, and prints as 100.
            snprintf(text, sizeof text,
                     "Read packet error at position= %ld, lLeft= %ld, packet len read= %ld, "
                     "iType read= %d",
                     static_cast<long>(p - 4), static_cast<long>(probe + 6),
                     static_cast<long>(length), static_cast<int>(type));
            msgError(nullptr, text);
        }
        packetFails(p - 4, kFlPacketBad, status);
        return nullptr;
    }
    if (inPlace && memSource(s)) {
        // Steps back over the length field just read, so the caller sees the whole packet. The
        // pointer lies in the source's own bytes, and *block stays none.
        uint8_t* start = s->bytes + s->pos - 4;
        // The counter may promise more than the memory holds, so the bytes present are checked
        // separately.
        if (s->size - s->pos >= static_cast<uint32_t>(length - 4)) {
            s->pos += length - 4;
            if (left) *left -= length - 4;
            *outLength = length;
            return start;
        }
        // Leaves the source at its end, as a short file read would; the counter has lost just the
        // 4 bytes of the length field.
        s->pos = s->size;
    } else {
        // The length was checked against the counter first, so a damaged one cannot ask for an
        // arbitrarily large block.
        GmHandle h = gmReAlloc(nullptr, length);
        if (!h) {
            packetFails(static_cast<int32_t>(flSrcTell(s)), kFlPacketNoMemory, status);
            return nullptr;
        }
        bool ok;
        uint8_t* start;
        {
            // The inner scope releases the lock before gmFree can be reached.
            GmLock<unsigned char> p(h);
            start = p.get();
            // The length field has already been consumed from the source, so it is put back to
            // give the block the full packet layout that flWriteBlock expects.
            memcpy(start, &length, 4);
            // Read without a report, since a short body gets its own text below.
            ok = flSrcReadCountedEx(s, left, start + 4, length - 4, false);
        }
        if (ok) {
            *block = h;
            *outLength = length;
            return start;
        }
        gmFree(h);
    }
    if (report) msgErrorId(nullptr, kFlTextReadError);
    packetFails(static_cast<int32_t>(flSrcTell(s)), kFlPacketShort, status);
    return nullptr;
}
}  // namespace

GmHandle flSrcReadPacketErr(FlSource* s, int32_t* left, bool report, int16_t* status)
{
    GmHandle block;
    int32_t length;
    // readPacket sets block to none before anything can fail, so the uninitialised local is valid
    // to answer; length is not used here.
    readPacket(s, left, report, status, false, &block, &length);
    return block;
}

GmHandle flSrcReadPacket(FlSource* s, int32_t* left) { return flSrcReadPacketErr(s, left, true, nullptr); }

uint8_t* flSrcPacketBytes(FlSource* s, int32_t* left, GmHandle* block, int32_t* length)
{
    return readPacket(s, left, true, nullptr, true, block, length);
}

GmHandle flReadPacketErr(HANDLE h, int32_t* left, bool report, int16_t* status)
{
    FlSource s = flFileSource(h);
    return flSrcReadPacketErr(&s, left, report, status);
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

uint32_t flReadAt(HANDLE h, uint32_t position, uint32_t n, std::vector<uint8_t>* out)
{
    // out keeps n bytes even when fewer arrive, so callers must go by the answered count.
    out->resize(n);
    if (n == 0 || !flSeek(h, position)) return 0;
    return flRead(h, out->data(), n);
}

uint32_t flWriteBlock(HANDLE h, GmHandle block)
{
    if (!block) return 0;
    uint32_t size = gmSize(block);
    GmLock<unsigned char> p(block);
    if (!p || size < 4) return 0;
    // The packet's own length decides how much is written: a 64-byte block whose length says 40
    // writes 40 bytes.
    int32_t length = *reinterpret_cast<const int32_t*>(p.get());
    // A length the block cannot back would write bytes beyond it.
    if (length < 4 || static_cast<uint32_t>(length) > size) return 0;
    return flWrite(h, p.get(), static_cast<uint32_t>(length));
}

uint32_t flCopyBytes(HANDLE to, HANDLE from, uint32_t n)
{
    // Large pieces: a page copied from a form file is one read and one write.
    std::vector<unsigned char> piece(n < 64 * 1024 ? (n ? n : 1) : 64 * 1024);
    uint32_t total = 0;
    while (total < n) {
        // Copying 150000 bytes takes pieces of 65536, 65536 and 18928.
        uint32_t want = n - total < piece.size() ? n - total : static_cast<uint32_t>(piece.size());
        uint32_t got = flRead(from, piece.data(), want);
        if (got == 0) break;
        uint32_t put = flWrite(to, piece.data(), got);
        // Counts bytes written, not bytes read, so a failed write shows in the answer.
        total += put;
        if (put != got) break;  // the caller sees the short count
        if (got < want) break;
    }
    return total;
}
