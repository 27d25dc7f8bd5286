// Packed lists: a count and a run of length-prefixed items in one block.
// Items may start at any byte, so their length words are read with memcpy.
// Every walk checks each length against the total length (and the block),
// so a damaged list is never stepped past its end.
#include "foundation/plist.h"
#include <cstring>

namespace {
// Signed, so that comparing it with an int32 length does not turn a negative length into a huge
// unsigned one.
const int32_t kHeader = static_cast<int32_t>(sizeof(PackedList));

int32_t readLength(const unsigned char* p)
{
    int32_t v;
    memcpy(&v, p, 4);
    return v;
}

PackedList header(const unsigned char* base)
{
    PackedList h;
    memcpy(&h, base, sizeof h);
    return h;
}

// Writes the two fields separately because kind lies between them, at offset 4, and must keep its
// value.
void storeHeader(unsigned char* base, int32_t length, int16_t count)
{
    memcpy(base + offsetof(PackedList, length), &length, 4);
    memcpy(base + offsetof(PackedList, count), &count, 2);
}

// Where item n lies in a list whose bytes are readable up to `limit`.
bool locate(const unsigned char* base, uint32_t limit, int16_t n, int32_t* offset, int32_t* length)
{
    if (limit < static_cast<uint32_t>(kHeader)) return false;
    PackedList h = header(base);
    // The signed test comes first: plItemAt passes UINT32_MAX as the limit, and a negative length
    // cast to unsigned would pass the second test.
    if (h.length < kHeader || static_cast<uint32_t>(h.length) > limit) return false;
    if (n < 0 || n >= h.count) return false;
    int32_t at = kHeader;
    // Needs no end test: n is below the count, and each pass either returns or moves on by at
    // least 4 bytes within the total length. With total length 20 and items of 5 and 7 bytes, the
    // items start at 8 and 13, so n = 1 gives offset 13 and length 7.
    for (int16_t i = 0;; ++i) {
        if (h.length - at < 4) return false;
        int32_t len = readLength(base + at);
        // Compared with the bytes left rather than by adding to at, which could overflow. At
        // offset 13 of 20, a length of 8 is refused because only 7 bytes remain.
        if (len < 4 || len > h.length - at) return false;
        if (i == n) {
            *offset = at;
            *length = len;
            return true;
        }
        at += len;
    }
}

// True when the list header lets an item be added at its total length.
bool headerFits(GmHandle list)
{
    uint32_t size = gmSize(list);
    if (size < static_cast<uint32_t>(kHeader)) return false;
    GmLock<unsigned char> p(list);
    PackedList h = header(p.get());
    // A count of INT16_MAX is refused because plAppend stores count + 1 in 16 bits. Only the
    // header is checked here; the items are not walked.
    return h.length >= kHeader && static_cast<uint32_t>(h.length) <= size && h.count >= 0 &&
           h.count < INT16_MAX;
}

bool wellFormedItem(const void* item, int32_t size)
{
    // The size test must come before readLength, which reads 4 bytes whatever the size.
    return item && size >= 4 && readLength(static_cast<const unsigned char*>(item)) == size;
}

// An item taken from the list's own block would move when the list grows:
// such an item is first copied to a locked block of its own (stored in
// *staged for freeStaged). False when that copy could not be made.
bool stageIfInside(GmHandle list, const void** item, int32_t size, GmHandle* staged)
{
    *staged = nullptr;
    GmLock<unsigned char> p(list);
    const unsigned char* i = static_cast<const unsigned char*>(*item);
    if (!p || i < p.get() || i >= p.get() + gmSize(list)) return true;
    *staged = gmFromBytes(i, size);
    if (!*staged) return false;
    *item = gmLock(*staged);
    // The lock on the list ends with p, but the copy stays locked until freeStaged, so *item can
    // still be read while the list is being changed.
    return true;
}

// Also called with none, when the item lay outside the list and no copy was made.
void freeStaged(GmHandle staged)
{
    gmUnlock(staged);
    gmFree(staged);
}
}  // namespace

bool plValidate(GmHandle list)
{
    uint32_t size = gmSize(list);
    if (size < static_cast<uint32_t>(kHeader)) return false;
    GmLock<unsigned char> p(list);
    PackedList h = header(p.get());
    if (h.length < kHeader || static_cast<uint32_t>(h.length) > size || h.count < 0) return false;
    int32_t at = kHeader;
    for (int16_t i = 0; i < h.count; ++i) {
        if (h.length - at < 4) return false;
        int32_t len = readLength(p.get() + at);
        if (len < 4 || len > h.length - at) return false;
        at += len;
    }
    // The items must end exactly at the total length. Bytes left over inside it would put the next
    // appended item where no walk could reach it.
    return at == h.length;
}

GmHandle plAppend(GmHandle list, const void* item, int32_t size)
{
    // Keeps kHeader + size within an int32 for a new list; a list that exists gets the same test
    // against its own length below.
    if (!wellFormedItem(item, size) || size > INT32_MAX - kHeader) return nullptr;
    if (!list) {
        GmHandle h = gmReAlloc(nullptr, kHeader + size);
        if (!h) return nullptr;
        GmLock<unsigned char> p(h);
        storeHeader(p.get(), kHeader + size, 1);  // kind stays 0
        memcpy(p.get() + kHeader, item, size);
        return h;
    }
    if (!headerFits(list)) return nullptr;
    PackedList h;
    {
        // The inner block ends this lock before the list grows; only the header copy h is used
        // until the list is locked again.
        GmLock<unsigned char> p(list);
        h = header(p.get());
    }
    if (size > INT32_MAX - h.length) return nullptr;
    GmHandle staged;
    if (!stageIfInside(list, &item, size, &staged)) return nullptr;
    // Writes at the total length, not at the block's end, so spare room after the items is used
    // first. The header is stored only after this succeeds, so on failure the old length and count
    // still describe the old items.
    GmHandle grown = gmWriteBytes(list, h.length, item, size);
    freeStaged(staged);
    if (!grown) return nullptr;
    GmLock<unsigned char> p(list);
    storeHeader(p.get(), h.length + size, static_cast<int16_t>(h.count + 1));
    return list;
}

GmHandle plReplaceItem(GmHandle list, int16_t n, const void* item, int32_t size)
{
    if (size == 0) return plDeleteItem(list, n);
    if (!list) return nullptr;
    int32_t offset = 0, oldLength = 0;
    PackedList h;
    {
        GmLock<unsigned char> p(list);
        // A missing item n answers the list before the new item is looked at, so even a malformed
        // item then gives the list and not none.
        if (!locate(p.get(), gmSize(list), n, &offset, &oldLength)) return list;
        h = header(p.get());
    }
    if (!wellFormedItem(item, size)) return nullptr;
    // Summed in 64 bits, as length + size may pass INT32_MAX before oldLength is taken off.
    // Replacing 7 bytes by 12 in a list of 20 gives 25.
    int64_t total = static_cast<int64_t>(h.length) + size - oldLength;
    if (total > INT32_MAX) return nullptr;
    GmHandle staged;
    if (!stageIfInside(list, &item, size, &staged)) return nullptr;
    GmHandle done = gmReplaceBytes(list, h.length, offset, oldLength, item, size);
    freeStaged(staged);
    if (!done) return nullptr;
    GmLock<unsigned char> p(list);
    // When the list shrinks, the bytes between the new and the old end are cleared, so no remains
    // of old items stay behind the list. Going from 20 to 16 clears bytes 16 to 19.
    if (total < h.length) memset(p.get() + total, 0, static_cast<size_t>(h.length - total));
    storeHeader(p.get(), static_cast<int32_t>(total), h.count);
    return list;
}

GmHandle plReplaceItemBlock(GmHandle list, int16_t n, GmHandle item)
{
    if (!item) return plDeleteItem(list, n);
    int32_t size = gmPrefixSize(item);
    // The length word must not claim more than the block holds, since plReplaceItem copies size
    // bytes from it.
    if (size < 4 || static_cast<uint32_t>(size) > gmSize(item)) return nullptr;
    GmLock<unsigned char> i(item);
    return plReplaceItem(list, n, i.get(), size);
}

GmHandle plDeleteItem(GmHandle list, int16_t n)
{
    GmLock<unsigned char> p(list);
    int32_t offset = 0, length = 0;
    if (!p || !locate(p.get(), gmSize(list), n, &offset, &length)) return list;
    PackedList h = header(p.get());
    // Closes the gap in place, so the block keeps its size and needs no memory. It works on the
    // old total length, so the header is lowered afterwards: removing 7 bytes from 20 leaves 13.
    bufDeleteRange(p.get(), static_cast<uint32_t>(h.length), static_cast<uint32_t>(offset),
                   static_cast<uint32_t>(length));
    storeHeader(p.get(), h.length - length, static_cast<int16_t>(h.count - 1));
    return list;
}

int16_t plGetCount(GmHandle list)
{
    if (gmSize(list) < static_cast<uint32_t>(kHeader)) return 0;
    GmLock<unsigned char> p(list);
    int16_t count = header(p.get()).count;
    // A negative count, which plValidate would refuse, reads as an empty list, so loops up to the
    // count do not run.
    return count > 0 ? count : 0;
}

void plSetKind(GmHandle list, int16_t kind)
{
    if (gmSize(list) < static_cast<uint32_t>(kHeader)) return;
    GmLock<unsigned char> p(list);
    memcpy(p.get() + offsetof(PackedList, kind), &kind, 2);
}

unsigned char* plItemAt(void* list, int16_t n)
{
    unsigned char* base = static_cast<unsigned char*>(list);
    int32_t offset = 0, length = 0;
    // Without the block at hand, the list's own total length is the limit.
    if (!base || !locate(base, UINT32_MAX, n, &offset, &length)) return nullptr;
    return base + offset;
}

unsigned char* plLockItem(GmHandle list, int16_t n)
{
    unsigned char* base = static_cast<unsigned char*>(gmLock(list));
    if (!base) return nullptr;
    int32_t offset = 0, length = 0;
    if (!locate(base, gmSize(list), n, &offset, &length)) {
        gmUnlock(list);
        return nullptr;
    }
    // The answer points inside the block, so the caller unlocks through the list's handle and not
    // through this pointer.
    return base + offset;
}

GmHandle plCopyItem(GmHandle list, int16_t n)
{
    GmLock<unsigned char> p(list);
    int32_t offset = 0, length = 0;
    if (!p || !locate(p.get(), gmSize(list), n, &offset, &length)) return nullptr;
    // The copy includes the item's own length word, so it has the form plReplaceItemBlock takes.
    return gmFromBytes(p.get() + offset, length);
}

// Knows nothing of the list's end: after the last item it answers the address just past the list,
// which must not be read. The caller has to stop by the count.
unsigned char* plNextItem(void* item)
{
    unsigned char* p = static_cast<unsigned char*>(item);
    if (!p) return nullptr;
    int32_t len = readLength(p);
    return len >= 4 ? p + len : nullptr;
}
