// Field maps: building, writing and comparing.
#include "fillin/fmap.h"
#include <cstring>
#include "fillin/blkbytes.h"
#include "fillin/ibaccess.h"
#include "fillin/ibrec.h"

namespace {
// Packs the data type, number format and name of a page's boxes into one block, and checks,
// compares and searches such blocks. Sizing and building use the same box count and name length,
// so the size computed is the size filled. Readers must pass a map through fmapCheck first,
// because entryAt and sameMap step through entries without bounds checks.
const int32_t kEntryFixed = 6;   // data type and number format before the name

using blkbytes::get16;
using blkbytes::get32;

// A name that fills its array without a NUL is cut one character short, leaving room for the
// terminator.
int32_t nameLen(const InputBoxRec& b) { return static_cast<int32_t>(strnlen(b.name, sizeof b.name - 1)); }

// One entry of a checked map.
struct Entry {
    int16_t type;
    const char* name;
    int32_t len;
};

// The name points into the map itself, so the entry is valid only while the map stays locked.
Entry entryAt(const unsigned char* p)
{
    Entry e;
    e.type = get16(p);
    e.name = reinterpret_cast<const char*>(p + kEntryFixed);
    e.len = static_cast<int32_t>(strlen(e.name));
    return e;
}

bool sameMap(const unsigned char* a, const unsigned char* b)
{
    const int16_t count = get16(a + 38);
    if (count != get16(b + 38)) return false;
    const unsigned char* x = a + kFmapHeadSize;
    const unsigned char* y = b + kFmapHeadSize;
    for (int16_t i = 0; i < count; ++i) {
        const Entry ea = entryAt(x), eb = entryAt(y);
        // Lengths are compared first, so "Name" and "Names" differ before the text comparison,
        // which then covers the whole name.
        if (ea.type != eb.type || ea.len != eb.len || _strnicmp(ea.name, eb.name, static_cast<size_t>(ea.len)) != 0)
            return false;
        x += kEntryFixed + ea.len + 1;
        y += kEntryFixed + eb.len + 1;
    }
    return true;
}
}  // namespace

// Boxes "Name" and "Zip" need 40 + (6+4+1) + (6+3+1) = 61 bytes.
int32_t fmapSizeOf(GmHandle boxes, int16_t count)
{
    const int16_t n = ibHeldCount(boxes, count);
    int32_t size = kFmapHeadSize;
    GmLock<InputBoxRec> b(boxes);
    for (int16_t i = 0; b && i < n; ++i) size += kEntryFixed + nameLen(b.get()[i]) + 1;
    return size;
}

GmHandle fmapBuild(GmHandle boxes, int16_t count)
{
    const int16_t n = ibHeldCount(boxes, count);
    const int32_t size = fmapSizeOf(boxes, n);
    GmHandle map = gmReAlloc(nullptr, size);
    if (!map) return nullptr;
    GmLock<unsigned char> out(map);
    GmLock<InputBoxRec> b(boxes);
    const int16_t kind = kFmapKind;
    memcpy(out.get(), &size, 4);
    memcpy(out.get() + 4, &kind, 2);
    memcpy(out.get() + 38, &n, 2);
    unsigned char* at = out.get() + kFmapHeadSize;
    for (int16_t i = 0; b && i < n; ++i) {
        const InputBoxRec& box = b.get()[i];
        const int32_t len = nameLen(box);
        // Fields are copied bytewise because names of odd and even length leave entries at
        // unaligned addresses.
        memcpy(at, &box.dataType, 2);
        memcpy(at + 2, &box.format, 4);
        memcpy(at + kEntryFixed, box.name, static_cast<size_t>(len));
        at[kEntryFixed + len] = 0;
        at += kEntryFixed + len + 1;
    }
    return map;
}

int32_t fmapSizeAll(GmHandle table, int16_t pages)
{
    // Summed in 64 bits and capped at 0x7FFFFFFF, so many large pages cannot wrap to a negative
    // size.
    int64_t size = 0;
    for (int16_t i = 0; i < pages; ++i) {
        int16_t count = 0;
        GmHandle boxes = fisGetBoxList(table, i, &count);
        size += fmapSizeOf(boxes, count);
    }
    return size > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int32_t>(size);
}

int32_t fmapWrite(void* buffer, int32_t room, GmHandle table, int16_t n)
{
    if (!buffer) return 0;
    int16_t count = 0;
    // A page without an entry gives no boxes, which still builds a 40-byte map with a count of 0.
    GmHandle boxes = fisGetBoxList(table, n, &count);
    return blkbytes::copyOut(fmapBuild(boxes, count), buffer, room);
}

int32_t fmapCheck(const void* map, int32_t avail)
{
    const unsigned char* p = static_cast<const unsigned char*>(map);
    if (!p || avail < kFmapHeadSize) return 0;
    const int32_t len = get32(p);
    const int16_t count = get16(p + 38);
    if (len < kFmapHeadSize || len > avail || count < 0) return 0;
    int32_t at = kFmapHeadSize;
    for (int16_t i = 0; i < count; ++i) {
        // An entry needs at least 7 bytes, 6 fixed and one for the NUL, even when its name is
        // empty.
        if (len - at <= kEntryFixed) return 0;
        // The search ends at the map's own length, so a name cannot run on into the next map.
        const void* nul = memchr(p + at + kEntryFixed, 0, static_cast<size_t>(len - at - kEntryFixed));
        if (!nul) return 0;
        at = static_cast<int32_t>(static_cast<const unsigned char*>(nul) - p) + 1;
    }
    return len;
}

bool fmapCompare(const void* a, const void* b, int32_t n)
{
    const unsigned char* x = static_cast<const unsigned char*>(a);
    const unsigned char* y = static_cast<const unsigned char*>(b);
    if (!x || !y || n < 0) return false;
    int32_t atA = 0, atB = 0;
    for (;;) {
        // A map that is not sound, and everything after it, is absent.
        const int32_t lenA = atA < n ? fmapCheck(x + atA, n - atA) : 0;
        const int32_t lenB = atB < n ? fmapCheck(y + atB, n - atB) : 0;
        // Equal only when both runs end together. If one has two empty 40-byte maps and the other
        // has one followed by zero bytes, the second round finds 40 against 0 and returns false.
        if (!lenA || !lenB) return !lenA && !lenB;
        if (!sameMap(x + atA, y + atB)) return false;
        // A sound map is at least 40 bytes long, so both positions move forward and the loop ends.
        atA += lenA;
        atB += lenB;
    }
}

int16_t fmapEntryCount(GmHandle map)
{
    GmLock<unsigned char> p(map);
    // The block size is capped before the cast, so a huge block does not become a negative length.
    if (!p || !fmapCheck(p.get(), static_cast<int32_t>(gmSize(map) > 0x7FFFFFFF ? 0x7FFFFFFF : gmSize(map)))) return 0;
    return get16(p.get() + 38);
}

int16_t fmapFindName(GmHandle map, const char* name, int16_t* dataType, int32_t* format)
{
    // The outputs are cleared before any test, so they read 0 whenever -1 is returned.
    if (dataType) *dataType = 0;
    if (format) *format = 0;
    if (!name || !*name) return -1;
    GmLock<unsigned char> p(map);
    const int32_t held = static_cast<int32_t>(gmSize(map) > 0x7FFFFFFF ? 0x7FFFFFFF : gmSize(map));
    if (!p || !fmapCheck(p.get(), held)) return -1;
    const int16_t count = get16(p.get() + 38);
    const unsigned char* at = p.get() + kFmapHeadSize;
    for (int16_t i = 0; i < count; ++i) {
        const Entry e = entryAt(at);
        // Entries without a name cannot match, but they still count towards the index returned.
        if (e.len > 0 && _stricmp(e.name, name) == 0) {
            if (dataType) *dataType = e.type;
            if (format) *format = get32(at + 2);
            return i;
        }
        at += kEntryFixed + e.len + 1;
    }
    return -1;
}
