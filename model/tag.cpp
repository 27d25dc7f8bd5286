// Tagged property lists: find, copy, replace and check entries.
#include "model/tag.h"
#include <cstring>

namespace {
// Entries follow each other without padding, so one with an odd data length leaves the next at an
// odd address. The words are copied out rather than read through a cast pointer.
uint32_t readTag(const unsigned char* e)
{
    uint32_t t;
    memcpy(&t, e, 4);
    return t;
}

int16_t readLen(const unsigned char* e)
{
    int16_t n;
    memcpy(&n, e + 4, 2);
    return n;
}

// Size of one entry; a negative stored length counts as none, so that a walk
// over a damaged list still moves forward.
int32_t entrySize(const unsigned char* e)
{
    int16_t n = readLen(e);
    return kTagEntryHead + (n > 0 ? n : 0);
}

// An offset is kept instead of a pointer because it stays valid when the block is reallocated. An
// offset of -1 means the tag was not found.
struct Found {
    int32_t offset = -1;   // from the first entry
    int16_t len = 0;
};

// Answers the first entry whose whole tag word matches. The walk has no byte limit of its own, so
// count must agree with the bytes really there; tagListValid establishes that for lists from
// outside.
Found locate(const unsigned char* first, int count, uint32_t tag)
{
    Found f;
    int32_t at = 0;
    for (int i = 0; i < count; ++i) {
        const unsigned char* e = first + at;
        if (readTag(e) == tag) {
            f.offset = at;
            f.len = readLen(e);
            return f;
        }
        at += entrySize(e);
    }
    return f;
}
}  // namespace

unsigned char* tagFind(const void* first, int count, uint32_t tag)
{
    if (!first || count <= 0) return nullptr;
    const unsigned char* p = static_cast<const unsigned char*>(first);
    Found f = locate(p, count, tag);
    return f.offset < 0 ? nullptr : const_cast<unsigned char*>(p + f.offset);
}

unsigned char* tagFindData(const void* first, int count, uint32_t tag)
{
    unsigned char* e = tagFind(first, count, tag);
    return e ? e + kTagEntryHead : nullptr;
}

// Answers 0 for a missing tag as well as for an entry stored with length 0; tagFind tells the two
// apart.
int16_t tagFindLen(const void* first, int count, uint32_t tag)
{
    unsigned char* e = tagFind(first, count, tag);
    return e ? readLen(e) : 0;
}

// The copy is independent of the list, so it may be used after the list's block is unlocked.
GmHandle tagFindDup(const void* first, int count, uint32_t tag)
{
    unsigned char* e = tagFind(first, count, tag);
    if (!e) return nullptr;
    return gmFromBytes(e + kTagEntryHead, readLen(e));
}

// Works in the order locate, check, grow, remove, append, so a replaced entry moves to the end of
// the list. The caller's count and bytes are written only after the last step that can fail. The
// list must be the last thing in the block, since growth and appending both go by the list's end.
GmHandle tagReplace(GmHandle h, int32_t listOffset, int16_t* count, int16_t* bytes,
                    const void* data, int16_t n, uint32_t tag)
{
    if (!h && n == 0) return nullptr;
    if (listOffset < 0 || n < 0 || n > kTagEntryMaxData || *count < 0 || *bytes < 0)
        return nullptr;
    const int32_t end = listOffset + *bytes;
    if (h && static_cast<uint32_t>(end) > gmSize(h)) return nullptr;

    Found old;
    // The lock ends with this block, because the reallocation below needs the handle unlocked.
    if (h) {
        GmLock<unsigned char> p(h);
        if (!p) return nullptr;
        old = locate(p.get() + listOffset, *count, tag);
    }
    const int32_t oldLen = old.offset >= 0 ? old.len : 0;
    const bool writes = n > 0 && data;
    // The size after the change, worked out before anything is touched. With 30 bytes, an old
    // entry of 4 data bytes and a new one of 10, it is 30 - 10 + 16 = 36.
    const int32_t newBytes = *bytes - (old.offset >= 0 ? oldLen + kTagEntryHead : 0) +
                             (writes ? n + kTagEntryHead : 0);
    if (newBytes > kTagListMaxBytes) return nullptr;

    // Grow before anything is removed, so that a failed growth loses nothing.
    if (n > oldLen) {
        // A replaced entry gives its six head bytes to the new one, so only the difference in data
        // is added: end 30, old 4 and new 10 need 36. A new tag needs its head as well: 30 + 10 +
        // 6 = 46. When n is not above oldLen the block keeps its size.
        int32_t need = (old.offset >= 0 && oldLen > 0) ? end + n - oldLen : end + n + kTagEntryHead;
        GmHandle g = gmReAlloc(h, need);
        if (!g) return nullptr;
        h = g;
    }

    int16_t c = *count;
    int32_t b = *bytes;
    {
        GmLock<unsigned char> p(h);
        unsigned char* list = p.get() + listOffset;
        if (old.offset >= 0) {
            int32_t size = oldLen + kTagEntryHead;
            // Closes the gap left by the old entry, so that list + b is again the first free byte
            // for the append.
            bufReplaceBytes(list, b, list + old.offset, size, nullptr, 0);
            b -= size;
            --c;
        }
        if (writes) {
            unsigned char* e = list + b;
            memcpy(e, &tag, 4);
            memcpy(e + 4, &n, 2);
            memcpy(e + kTagEntryHead, data, n);
            b += n + kTagEntryHead;
            ++c;
        }
    }
    *count = c;
    *bytes = static_cast<int16_t>(b);

    // Count and bytes have already been set to 0 here, whereas a failure leaves them as they were;
    // that tells this null answer from a failed call.
    if (n < oldLen && listOffset + b == 0) {
        // Only a stand-alone list can become empty this way.
        gmFree(h);
        return nullptr;
    }
    return h;
}

// The header is copied out and tagReplace works on local counts, so no lock is held while the
// block may be reallocated and a failure leaves the stored header alone.
GmHandle tagSetInRec(GmHandle h, bool adjustLength, int32_t headOffset, int32_t entriesOffset,
                     const void* data, int16_t n, uint32_t tag)
{
    if (!h || headOffset < 0 || entriesOffset < 0) return nullptr;
    TagListHead head;
    {
        GmLock<unsigned char> p(h);
        if (!p || gmSize(h) < static_cast<uint32_t>(headOffset) + sizeof head) return nullptr;
        memcpy(&head, p.get() + headOffset, sizeof head);
    }
    int16_t count = head.count;
    int16_t bytes = head.bytes;
    GmHandle r = tagReplace(h, entriesOffset, &count, &bytes, data, n, tag);
    if (!r) return nullptr;

    // The block may have moved, so everything from here on goes through r and not h.
    GmLock<unsigned char> p(r);
    if (adjustLength) {
        int32_t length;
        memcpy(&length, p.get(), 4);
        // Adds only the change in list size: a list going from 30 to 36 bytes lengthens the record
        // by 6. This must run before head.bytes takes the new value.
        length += bytes - head.bytes;
        memcpy(p.get(), &length, 4);
    }
    head.count = count;
    head.bytes = bytes;
    // A length without data writes no entry, so its bit must stay clear.
    if (n > 0 && data)
        head.mask |= tag;
    else
        head.mask &= ~tag;
    memcpy(p.get() + headOffset, &head, sizeof head);
    return r;
}

unsigned char* fldGetProp(const void* typeData, uint32_t tag)
{
    if (!typeData) return nullptr;
    const unsigned char* t = static_cast<const unsigned char*>(typeData);
    uint32_t mask;
    int16_t count;
    memcpy(&mask, t + 80, 4);
    memcpy(&count, t + 84, 2);
    // The mask answers for an absent property without walking the entries. If the bit is set but
    // no entry carries the tag, the walk still answers null.
    if (!(mask & tag)) return nullptr;
    return tagFindData(t + 100, count, tag);
}

int16_t fldGetPropLen(const void* typeData, uint32_t tag)
{
    unsigned char* d = fldGetProp(typeData, tag);
    // The data starts right behind its entry head, so stepping back six bytes reaches the length
    // word without a second search.
    return d ? readLen(d - kTagEntryHead) : 0;
}

// Like locate, this trusts count and has no byte limit.
int32_t tagListBytes(const void* first, int count)
{
    if (!first) return 0;
    const unsigned char* p = static_cast<const unsigned char*>(first);
    int32_t at = 0;
    for (int i = 0; i < count; ++i) at += entrySize(p + at);
    return at;
}

uint32_t tagListMask(const void* first, int count)
{
    if (!first) return 0;
    const unsigned char* p = static_cast<const unsigned char*>(first);
    uint32_t mask = 0;
    int32_t at = 0;
    for (int i = 0; i < count; ++i) {
        mask |= readTag(p + at);
        at += entrySize(p + at);
    }
    return mask;
}

bool tagListValid(const void* first, int32_t avail, int count, int32_t bytes, uint32_t mask)
{
    if (count < 0 || bytes < 0 || bytes > kTagListMaxBytes || bytes > avail) return false;
    // An empty list needs no pointer, but its header must then say 0 bytes and an empty mask.
    if (count == 0) return bytes == 0 && mask == 0;
    if (!first) return false;
    const unsigned char* p = static_cast<const unsigned char*>(first);
    uint32_t seen = 0;
    int32_t at = 0;
    for (int i = 0; i < count; ++i) {
        // The head must fit before it is read, and the data is tested after that. In a list of 16
        // bytes whose first entry takes 10, the second head just fits, but its data, at least one
        // byte, does not, so the list is refused.
        if (at + kTagEntryHead > bytes) return false;
        uint32_t tag = readTag(p + at);
        int16_t n = readLen(p + at);
        if (n < 1 || at + kTagEntryHead + n > bytes) return false;
        // A repeated tag, or one overlapping an earlier tag's bits, cannot be
        // told apart by the mask.
        if (tag == 0 || (seen & tag)) return false;
        seen |= tag;
        at += kTagEntryHead + n;
    }
    // Catches bytes left over behind the last entry and mask bits that no entry accounts for.
    return at == bytes && seen == mask;
}
