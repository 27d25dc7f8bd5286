// Blocks made from strings and bytes, byte-range writes and raw buffer moves.
#include "foundation/gm.h"
#include <cstring>

// Creates, copies and edits blocks by sizing them through gmReAlloc and then copying under a lock,
// while the buf functions work on bare memory and leave the room to the caller. Growth may move a
// block's bytes, so sizing comes before the pointer is taken. A null answer from a failed growth
// leaves the old block alive, so the caller must not overwrite its only handle with it. Empty
// input, such as an empty string here, makes no block.
GmHandle gmFromStr(const char* s)
{
    if (!s || !*s) return nullptr;
    return gmFromBytes(s, static_cast<int32_t>(strlen(s)) + 1);
}

GmHandle gmStrCat(GmHandle h, const char* s)
{
    if (!s || !*s) return h;
    if (!h) return gmFromStr(s);
    int32_t have = 0;
    {
        // This lock ends before the growth below, which could move the bytes and leave the pointer
        // stale. For the same reason s must not point into h.
        GmLock<char> p(h);
        if (!p) return nullptr;
        // Bounded by the block's size, in case its bytes hold no terminator.
        have = static_cast<int32_t>(strnlen(p.get(), gmSize(h)));
    }
    int32_t add = static_cast<int32_t>(strlen(s));
    if (!gmReAlloc(h, have + add + 1)) return nullptr;
    GmLock<char> p(h);
    memcpy(p.get() + have, s, add + 1);
    return h;
}

// With p null the new block stays zero-filled. Its size is rounded up, so 5 bytes give a gmSize of
// 8, and gmDup copies all 8.
GmHandle gmFromBytes(const void* p, int32_t n)
{
    if (n <= 0) return nullptr;
    GmHandle h = gmReAlloc(nullptr, n);
    if (!h) return nullptr;
    GmLock<> d(h);
    if (p) memcpy(d.get(), p, n);
    return h;
}

GmHandle gmDup(GmHandle h)
{
    if (!h) return nullptr;
    GmLock<> s(h);
    if (!s) return nullptr;
    return gmFromBytes(s.get(), static_cast<int32_t>(gmSize(h)));
}

// An empty source answers null and leaves target alone. A larger target does not shrink: copying 8
// bytes into 16 keeps the last 8 as they were.
GmHandle gmCopy(GmHandle target, GmHandle source)
{
    uint32_t n = gmSize(source);
    if (n == 0) return nullptr;
    GmHandle t = gmReAlloc(target, static_cast<int32_t>(n));
    if (!t) return nullptr;
    GmLock<> d(t);
    GmLock<> s(source);
    memcpy(d.get(), s.get(), n);
    return t;
}

// Null has two meanings here: with an empty source target has been freed, after a failed copy it
// still exists.
GmHandle gmCopyOrFree(GmHandle target, GmHandle source)
{
    if (gmSize(source) == 0) {
        gmFree(target);
        return nullptr;
    }
    return gmCopy(target, source);
}

void gmZero(GmHandle h)
{
    GmLock<> p(h);
    if (p) memset(p.get(), 0, gmSize(h));
}

GmHandle gmWriteBytes(GmHandle h, int32_t offset, const void* p, int32_t n)
{
    if (n <= 0) return h;
    if (offset < 0) return nullptr;
    // Summed in 64 bits so that an end past the int32 range is refused instead of wrapping. If
    // offset lies beyond the old end, the gap reads as zeros, because growth is zero-filled.
    int64_t end = static_cast<int64_t>(offset) + n;
    if (end > 0x7FFFFFFF) return nullptr;
    GmHandle t = gmReAlloc(h, static_cast<int32_t>(end));
    if (!t) return nullptr;
    GmLock<unsigned char> d(t);
    memcpy(d.get() + offset, p, n);
    return t;
}

// Here length is the content in use, which may be less than the block's size. Replacing 3 bytes at
// offset 2 of 10 by 5 needs 12 bytes and moves the tail from 5 to 7. The caller must update its
// own length.
GmHandle gmReplaceBytes(GmHandle h, int32_t length, int32_t offset, int32_t oldCount,
                        const void* p, int32_t newCount)
{
    if (!h || length < 0 || offset < 0 || oldCount < 0 || newCount < 0) return nullptr;
    if (offset > length || static_cast<int64_t>(offset) + oldCount > length) return nullptr;
    // The content must lie within the block, or the tail move would run past it.
    if (static_cast<uint32_t>(length) > gmSize(h)) return nullptr;
    int64_t newLength = static_cast<int64_t>(length) + newCount - oldCount;
    if (newLength > 0x7FFFFFFF) return nullptr;
    if (newLength > length && !gmReAlloc(h, static_cast<int32_t>(newLength))) return nullptr;
    GmLock<unsigned char> d(h);
    if (!d) return nullptr;
    bufReplaceBytes(d.get(), length, d.get() + offset, oldCount, p, newCount);
    return h;
}

void bufMove(void* dst, const void* src, int32_t n)
{
    if (n > 0) memmove(dst, src, n);
}

void bufShift(void* dst, const void* src, int32_t n)
{
    if (n > 0) memmove(dst, src, n);
}

void bufFill(void* p, int value, int32_t n)
{
    if (n > 0) memset(p, value, n);
}

// Bytes compare as signed, so 0x80 sorts before 0x7F.
int16_t bufCompare(const void* a, const void* b, int32_t n)
{
    const signed char* x = static_cast<const signed char*>(a);
    const signed char* y = static_cast<const signed char*>(b);
    for (int32_t i = 0; i < n; ++i)
        if (x[i] != y[i]) return static_cast<int16_t>(x[i] - y[i]);
    return 0;
}

int bufIsZero(const void* p, int32_t n)
{
    const unsigned char* b = static_cast<const unsigned char*>(p);
    for (int32_t i = 0; i < n; ++i)
        if (b[i]) return 0;
    return 1;
}

int32_t bufDeleteRange(void* p, uint32_t length, uint32_t offset, uint32_t n)
{
    if (offset >= length || n == 0) return 0;
    unsigned char* b = static_cast<unsigned char*>(p);
    if (static_cast<uint64_t>(offset) + n < length) {
        // Closes the gap and clears what it frees: deleting 3 bytes at 2 of 10 moves bytes 5 to 9
        // down to 2 and zeroes 7 to 9.
        memmove(b + offset, b + offset + n, length - offset - n);
        memset(b + length - n, 0, n);
    } else {
        memset(b + offset, 0, length - offset);
    }
    return static_cast<int32_t>(n);
}

// The buffer must have room for length + n bytes; an offset equal to length appends.
void bufInsertBytes(void* p, int32_t length, int32_t offset, const void* src, int32_t n)
{
    if (n <= 0) return;
    unsigned char* b = static_cast<unsigned char*>(p);
    if (length > offset) memmove(b + offset + n, b + offset, length - offset);
    memcpy(b + offset, src, n);
}

int32_t bufReplaceBytes(void* base, int32_t length, void* at, int32_t oldCount,
                        const void* src, int32_t newCount)
{
    unsigned char* b = static_cast<unsigned char*>(base);
    unsigned char* a = static_cast<unsigned char*>(at);
    int32_t end = static_cast<int32_t>(a - b) + oldCount;
    // The tail moves before the new bytes go in, since a longer replacement would overwrite its
    // start.
    if (end < length) memmove(a + newCount, b + end, length - end);
    if (newCount > 0) memcpy(a, src, newCount);
    return length + newCount - oldCount;
}
