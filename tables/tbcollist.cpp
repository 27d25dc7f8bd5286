// Column lists of a table.
#include "tables/tbcollist.h"
#include <cstring>
#include "formlogic/tagrec.h"
#include "foundation/plist.h"
#include "tables/tbblock.h"
#include "tables/tbops.h"

namespace {
// Finds, adds, replaces and removes list-file records keyed by column in a packed list, and stores
// that list in the table's database interface. Searches go through walk, which checks a record
// before the callback sees it. clSetOnTable takes the set out of the interface, lets clPut change
// it, writes it back and then puts the interface on the table. clPut and clRemove return the set
// to use from then on, while clAppend answers null on failure and leaves the old set with the
// caller.
const uint32_t kListHead = sizeof(PackedList);

// Records follow one another without padding, so one may start at an odd address; memcpy reads the
// field whatever the alignment.
int32_t lengthOf(const void* record)
{
    int32_t n = 0;
    memcpy(&n, record, sizeof n);
    return n;
}

int16_t columnOf(const void* record)
{
    int16_t c = 0;
    memcpy(&c, static_cast<const unsigned char*>(record) + offsetof(ClRecord, column), sizeof c);
    return c;
}

bool namesFile(const void* record) { return static_cast<const unsigned char*>(record)[offsetof(ClRecord, file)] != 0; }

// Walks the set's records within its block; the callback answers true to
// stop. The walk ends at the total length, the count, or a record that is
// not sound within what is left.
template <class Fn>
void walk(const void* set, uint32_t held, Fn fn)
{
    if (!set || held < kListHead) return;
    PackedList head;
    memcpy(&head, set, sizeof head);
    uint32_t end = held;
    // The list's own length can only shorten the walk: with 200 bytes held, a length of 150 ends
    // it at 150, while 500 or a negative length leaves the end at 200.
    if (head.length >= static_cast<int32_t>(kListHead) && static_cast<uint32_t>(head.length) < end)
        end = static_cast<uint32_t>(head.length);
    const unsigned char* p = static_cast<const unsigned char*>(set);
    uint32_t at = kListHead;
    for (int16_t i = 0; i < head.count && at < end; ++i) {
        // A sound record is at least 45 bytes long, so the position moves on with each turn and
        // never passes the end.
        if (!clRecordSound(p + at, end - at)) return;
        if (fn(reinterpret_cast<const ClRecord*>(p + at), i)) return;
        at += static_cast<uint32_t>(lengthOf(p + at));
    }
}
}  // namespace

GmHandle clMakeRecord(int16_t column, const char* file)
{
    const size_t n = file ? strlen(file) : 0;
    if (n >= static_cast<size_t>(kClFileMax)) return nullptr;
    // The minimum of 45 already counts the NUL: "list.txt" has 8 characters, giving length 53 with
    // the NUL at offset 52, the last byte.
    const int32_t length = kClRecordMin + static_cast<int32_t>(n);
    GmHandle h = gmReAlloc(nullptr, length);
    if (!h) return nullptr;
    GmLock<ClRecord> r(h);
    r->length = length;
    r->column = column;
    if (n) memcpy(r->file, file, n);
    r->file[n] = 0;
    return h;
}

bool clRecordSound(const void* record, uint32_t held)
{
    if (!record || held < static_cast<uint32_t>(kClRecordMin)) return false;
    const int32_t n = lengthOf(record);
    // The lower bound is tested before the cast, since a negative length would turn into a huge
    // unsigned number.
    if (n < kClRecordMin || static_cast<uint32_t>(n) > held) return false;
    const char* text = static_cast<const char*>(record) + offsetof(ClRecord, file);
    // The search stays inside the record: length 53 leaves 9 bytes from offset 44 on.
    return memchr(text, 0, static_cast<size_t>(n) - offsetof(ClRecord, file)) != nullptr;
}

const ClRecord* clFind(const void* set, uint32_t held, int16_t column, int16_t* index)
{
    if (index) *index = -1;
    const ClRecord* found = nullptr;
    walk(set, held, [&](const ClRecord* r, int16_t i) {
        // False carries the walk on and true stops it, so the first record of the column wins.
        if (columnOf(r) != column) return false;
        found = r;
        if (index) *index = i;
        return true;
    });
    return found;
}

const ClRecord* clLockFind(GmHandle set, int16_t column, int16_t* index)
{
    if (index) *index = -1;
    if (!set) return nullptr;
    void* p = gmLock(set);
    const ClRecord* r = p ? clFind(p, gmSize(set), column, index) : nullptr;
    if (!r && p) gmUnlock(set);
    return r;
}

GmHandle clRemove(GmHandle set, int16_t column)
{
    int16_t index = -1;
    // Only the index is needed, so the lock is given back before plDeleteItem works on the set.
    if (clLockFind(set, column, &index)) gmUnlock(set);
    return index >= 0 ? plDeleteItem(set, index) : set;
}

GmHandle clAppend(GmHandle set, const void* record)
{
    if (!record) return nullptr;
    const int32_t n = lengthOf(record);
    // The record's own length serves as the held size, so this tests just the minimum and the NUL;
    // the caller must pass a record with that many readable bytes.
    if (!clRecordSound(record, static_cast<uint32_t>(n))) return nullptr;
    GmHandle out = plAppend(set, record, n);
    if (out && !set) plSetKind(out, static_cast<int16_t>(kClKind));
    return out;
}

GmHandle clPut(GmHandle set, const void* record)
{
    if (!record || !clRecordSound(record, static_cast<uint32_t>(lengthOf(record)))) return set;
    const int16_t column = columnOf(record);
    int16_t index = -1;
    if (clLockFind(set, column, &index)) gmUnlock(set);
    if (index < 0) {
        GmHandle out = clAppend(set, record);
        return out ? out : set;
    }
    if (!namesFile(record)) return plDeleteItem(set, index);
    GmHandle out = plReplaceItem(set, index, record, lengthOf(record));
    // A failed replacement answers the handle passed in, so the caller still has a set to go on
    // with.
    return out ? out : set;
}

GmHandle clSetOnTable(GmHandle table, const void* record)
{
    if (!table || !record || !clRecordSound(record, static_cast<uint32_t>(lengthOf(record)))) return table;
    const int16_t column = columnOf(record);
    if (column < 0 || column >= tbGetColCount(table)) return table;
    GmHandle iface = tbGetDbLink(table);
    // A table without an interface gets a new one; either way the handle belongs to this function
    // and is freed at the end.
    if (!iface) iface = tagRecNew();
    if (!iface) return table;
    GmHandle set = tagRecGetDup(iface, kClDbTag);
    // A set that does not hold together is started afresh.
    if (set && !plValidate(set)) {
        gmFree(set);
        set = nullptr;
    }
    set = clPut(set, record);
    if (set && plGetCount(set) > 0) {
        int32_t length = 0;
        {
            GmLock<PackedList> p(set);
            length = p ? p->length : 0;
        }
        // tagRecSet takes a 16-bit length, and 40000 would arrive as -25536. A set above 0x7FFF is
        // not written, and the interface keeps the entry it had.
        if (length > 0 && length <= 0x7FFF) {
            GmLock<unsigned char> p(set);
            iface = tagRecSet(iface, p.get(), static_cast<int16_t>(length), kClDbTag);
        }
    } else {
        // An empty set is stored as null with length 0, which drops the entry.
        iface = tagRecSet(iface, nullptr, 0, kClDbTag);
    }
    gmFree(set);
    table = tbSetDbLink(table, iface);
    gmFree(iface);
    return table;
}

bool clGetFile(GmHandle table, int16_t column, char* out, size_t size)
{
    if (out && size) out[0] = 0;
    GmHandle iface = tbGetDbLink(table);
    GmHandle set = iface ? tagRecGetDup(iface, kClDbTag) : nullptr;
    // The set is a duplicate, so the interface can go before the search.
    gmFree(iface);
    bool found = false;
    if (const ClRecord* r = clLockFind(set, column, nullptr)) {
        const char* text = r->file;
        found = text[0] != 0;
        if (out && size) {
            // A long name is cut to fit and still counts as found: with size 8, "regions.txt"
            // comes out as "regions".
            const size_t n = strnlen(text, size - 1);
            memcpy(out, text, n);
            out[n] = 0;
        }
        gmUnlock(set);
    }
    gmFree(set);
    return found;
}
