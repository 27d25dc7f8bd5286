// Keyed record lists inside movable blocks.
#include "foundation/kl.h"
#include <cstring>

namespace {
// The entry of the key inside a run of known size; its offset from the run
// start in *at. Null when absent or the run is damaged before it.
const KlHead* findBounded(const unsigned char* run, int32_t count, int32_t length, int32_t key, int32_t* at)
{
    // pos never passes length, because an entry is accepted only when it fits into the bytes left;
    // the subtractions below therefore stay at 0 or above.
    int32_t pos = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (length - pos < static_cast<int32_t>(sizeof(KlHead))) return nullptr;
        KlHead h;
        // The head is copied out because entries follow each other without padding, so one may
        // start at an unaligned address.
        memcpy(&h, run + pos, sizeof h);
        if (h.length < static_cast<int32_t>(sizeof(KlHead)) || h.length > length - pos) return nullptr;
        if (h.key == key) {
            *at = pos;
            return reinterpret_cast<const KlHead*>(run + pos);
        }
        pos += h.length;
    }
    return nullptr;
}
}  // namespace

// Knows no byte size, unlike findBounded, so count must match the entries really present. The
// pointer answered leads into the caller's block and holds only while that block stays in place.
const KlHead* klFind(const void* first, int32_t count, int32_t key)
{
    const unsigned char* p = static_cast<const unsigned char*>(first);
    if (!p) return nullptr;
    for (int32_t i = 0; i < count; ++i) {
        KlHead h;
        memcpy(&h, p, sizeof h);
        if (h.key == key) return reinterpret_cast<const KlHead*>(p);
        // Without this stop, a length of 0 would keep the walk on the same entry and a negative
        // one would send it backwards.
        if (h.length < static_cast<int32_t>(sizeof(KlHead))) return nullptr;
        p += h.length;
    }
    return nullptr;
}

const void* klFindData(const void* first, int32_t count, int32_t key)
{
    const KlHead* h = klFind(first, count, key);
    return h ? reinterpret_cast<const unsigned char*>(h) + sizeof(KlHead) : nullptr;
}

GmHandle klCopyData(const void* first, int32_t count, int32_t key)
{
    const KlHead* h = klFind(first, count, key);
    if (!h) return nullptr;
    KlHead head;
    memcpy(&head, h, sizeof head);
    // The stored length includes the head: 20 means 12 bytes of data, and 8 means an entry without
    // any.
    int32_t n = head.length - static_cast<int32_t>(sizeof(KlHead));
    if (n <= 0) return nullptr;
    return gmFromBytes(reinterpret_cast<const unsigned char*>(h) + sizeof(KlHead), n);
}

// Finds the old entry first, resizes the block if something is to be appended, and only then edits
// the run. The caller's count and length change in that last stage, so every early return leaves
// them alone.
GmHandle klPut(GmHandle block, int32_t runOffset, int32_t* count, int32_t* length, const void* data,
               int32_t dataLength, int32_t key)
{
    if (!block || !count || !length || runOffset < 0 || *count < 0 || *length < 0 || dataLength < 0) return nullptr;
    uint32_t size = gmSize(block);
    if (static_cast<uint64_t>(runOffset) + static_cast<uint64_t>(*length) > size) return nullptr;
    // The old entry is kept as offset and length, not as a pointer, since gmReAlloc may move the
    // block. The inner scope ends the lock before that call.
    int32_t at = 0, old = 0;
    {
        GmLock<unsigned char> b(block);
        if (!b) return nullptr;
        const KlHead* h = findBounded(b.get() + runOffset, *count, *length, key, &at);
        if (h) memcpy(&old, &h->length, sizeof old);
    }
    // Null data or a length of 0 makes this a plain removal, and the block then keeps its size.
    bool append = data && dataLength > 0;
    if (append) {
        int64_t needed = static_cast<int64_t>(runOffset) + *length - old + dataLength + sizeof(KlHead);
        if (needed > 0x7FFFFFFF || !gmReAlloc(block, static_cast<int32_t>(needed))) return nullptr;
    }
    GmLock<unsigned char> b(block);
    unsigned char* run = b.get() + runOffset;
    // old is nonzero only when the key was found, as findBounded accepts no entry under 8 bytes.
    // Removing 20 bytes at 20 from a run of 60 moves the last 20 down, sets the length to 40 and
    // zeroes bytes 40 to 59.
    if (old) {
        memmove(run + at, run + at + old, static_cast<size_t>(*length - at - old));
        *length -= old;
        memset(run + *length, 0, static_cast<size_t>(old));
        --*count;
    }
    // The new entry goes to the end of the run, so replacing a key's data also changes its place
    // in the order.
    if (append) {
        KlHead h = {dataLength + static_cast<int32_t>(sizeof(KlHead)), key};
        memcpy(run + *length, &h, sizeof h);
        memcpy(run + *length + sizeof h, data, static_cast<size_t>(dataLength));
        *length += h.length;
        ++*count;
    }
    return block;
}

GmHandle klPutInOwner(GmHandle block, bool keepTotal, int32_t headerOffset, int32_t runOffset,
                      const void* data, int32_t dataLength, int32_t key)
{
    if (!block || headerOffset < 0) return nullptr;
    if (static_cast<uint64_t>(headerOffset) + sizeof(KlOwnerHeader) > gmSize(block)) return nullptr;
    if (keepTotal && gmSize(block) < sizeof(int32_t)) return nullptr;
    // A copy, because klPut may move the block and would leave a pointer to the header stale. It
    // is written back only after klPut succeeds, so a failure leaves the stored header as it was.
    KlOwnerHeader head;
    {
        GmLock<unsigned char> b(block);
        if (!b) return nullptr;
        memcpy(&head, b.get() + headerOffset, sizeof head);
    }
    int32_t before = head.length;
    if (!klPut(block, runOffset, &head.count, &head.length, data, dataLength, key)) return nullptr;
    // Keys are single bits and each key has at most one entry when stored through klPut, so
    // clearing the bit touches no other key. Removing an absent key is harmless.
    if (data && dataLength > 0) head.mask |= key;
    else head.mask &= ~key;
    GmLock<unsigned char> b(block);
    memcpy(b.get() + headerOffset, &head, sizeof head);
    if (keepTotal) {
        int32_t total;
        memcpy(&total, b.get(), sizeof total);
        // Only the difference is added: a run going from 60 to 78 bytes raises the total by 18,
        // and a removal lowers it.
        total += head.length - before;
        memcpy(b.get(), &total, sizeof total);
    }
    return block;
}
