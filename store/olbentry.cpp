// Directory entries in memory: validity, lookups by name and position,
// deleted marks, order and generated names. Walkers see no slots in a
// directory block that breaks the size rule.
#include <cstdio>
#include <cstring>
#include "foundation/str.h"
#include "store/olbint.h"

// Decides which directory slots count as entries and translates between names, slots and ordinals.
// A slot is a raw position that deleted and empty entries also take up; an ordinal counts valid
// entries only, from 0. Marking an entry deleted therefore shifts the ordinals behind it but moves
// no slot. The lookups share the validity test here and answer -1 when nothing fits. Changes are
// made in the memory block alone, and the caller has to write it back to the file.
bool olbEntryIsValid(const LibEntry* e)
{
    return e && e->name[0] != 0 && e->deleted == 0 && e->offset > 0;
}

// The count drops only on valid entries, because && skips n-- for the others. With slots 0 and 2
// valid and 1 deleted, n = 1 falls to 0 at slot 0 and slot 2 is returned.
int32_t olbNthValid(const LibEntry* entries, int32_t slots, int32_t n)
{
    if (!entries || n < 0) return -1;
    for (int32_t i = 0; i < slots; ++i)
        if (olbEntryIsValid(&entries[i]) && n-- == 0) return i;
    return -1;
}

// Searches after `slot`, so -1 starts at the first slot and a returned slot can be passed back in
// to continue.
int32_t olbNextValid(const LibEntry* entries, int32_t slots, int32_t slot)
{
    if (!entries) return -1;
    for (int32_t i = slot < -1 ? 0 : slot + 1; i < slots; ++i)
        if (olbEntryIsValid(&entries[i])) return i;
    return -1;
}

int32_t olbCountValid(const LibEntry* entries, int32_t slots)
{
    int32_t n = 0;
    for (int32_t i = 0; entries && i < slots; ++i)
        if (olbEntryIsValid(&entries[i])) ++n;
    return n;
}

// The lowest valid slot with the name wins; deleted entries of that name are passed over.
int32_t olbFindEntry(GmHandle hdr, const char* name)
{
    if (!name || !name[0]) return -1;
    int32_t slots = olbHdrSlots(hdr);
    if (slots <= 0) return -1;
    GmLock<unsigned char> p(hdr);
    const LibEntry* e = olbEntries(p.get());
    for (int32_t i = 0; i < slots; ++i)
        if (olbEntryIsValid(&e[i]) && olbNameIs(&e[i], name)) return i;
    return -1;
}

// Counting the valid entries below the found slot gives its ordinal, the reverse of olbNthValid.
// With slots 0 and 2 valid and 1 deleted, the name in slot 2 has ordinal 1.
int32_t olbFindOrdinal(GmHandle hdr, const char* name)
{
    int32_t slot = olbFindEntry(hdr, name);
    if (slot < 0) return -1;
    GmLock<unsigned char> p(hdr);
    return olbCountValid(olbEntries(p.get()), slot);
}

int32_t olbGetOrdinalByName(HWND owner, GmHandle lib, const char* name)
{
    if (!lib || !name || !name[0]) return -1;
    OlbBlock hdr(olbReadLibHdr(owner, lib));
    return hdr.get() ? olbFindOrdinal(hdr.get(), name) : -1;
}

// Works for deleted and empty slots as well, since only the range is checked. `out` needs 32
// bytes, and a null `out` just tests the slot number.
bool olbGetEntryName(GmHandle hdr, int32_t slot, char* out)
{
    if (out) out[0] = 0;
    if (slot < 0 || slot >= olbHdrSlots(hdr)) return false;
    GmLock<unsigned char> p(hdr);
    if (out) {
        memcpy(out, olbEntries(p.get())[slot].name, 31);
        out[31] = 0;
    }
    return true;
}

namespace {
bool setDeleted(GmHandle hdr, int32_t slot, bool deleted)
{
    if (slot < 0 || slot >= olbHdrSlots(hdr)) return false;
    GmLock<unsigned char> p(hdr);
    LibHdr* head = olbHead(p.get());
    LibEntry& e = olbEntries(p.get())[slot];
    // A repeated mark succeeds without touching the count; otherwise marking one entry twice would
    // lower `used` by two.
    if ((e.deleted != 0) == deleted) return true;
    e.deleted = deleted ? 1 : 0;
    head->used += deleted ? -1 : 1;
    return true;
}
}  // namespace

bool olbMarkDeleted(GmHandle hdr, int32_t slot) { return setDeleted(hdr, slot, true); }

bool olbUnmarkDeleted(GmHandle hdr, int32_t slot)
{
    // An undelete that would give two valid entries one name is refused.
    char name[32];
    if (!olbGetEntryName(hdr, slot, name) || !name[0]) return false;
    // The search sees valid entries only, so a deleted slot does not find itself and any other
    // slot found is a real clash.
    int32_t other = olbFindEntry(hdr, name);
    if (other >= 0 && other != slot) return false;
    return setDeleted(hdr, slot, false);
}

// True when at least one slot was in range, even if it was already marked; slots out of range are
// skipped.
bool olbMarkDeletedList(GmHandle hdr, const int32_t* slots, int32_t n)
{
    bool any = false;
    for (int32_t i = 0; slots && i < n; ++i)
        if (olbMarkDeleted(hdr, slots[i])) any = true;
    return any;
}

int32_t olbCountDeleted(GmHandle hdr)
{
    int32_t slots = olbHdrSlots(hdr), n = 0;
    GmLock<unsigned char> p(hdr);
    for (int32_t i = 0; i < slots; ++i)
        if (olbEntries(p.get())[i].deleted) ++n;
    return n;
}

// Leaves out slots that olbClearName emptied, which stay marked deleted but have no name left.
int32_t olbCountDeletedNamed(GmHandle hdr)
{
    int32_t slots = olbHdrSlots(hdr), n = 0;
    GmLock<unsigned char> p(hdr);
    for (int32_t i = 0; i < slots; ++i) {
        const LibEntry& e = olbEntries(p.get())[i];
        if (e.deleted && e.name[0]) ++n;
    }
    return n;
}

int olbMoveEntry(GmHandle hdr, int32_t from, int32_t to)
{
    int32_t slots = olbHdrSlots(hdr);
    if (from < 0 || to < 0 || from >= slots || to >= slots) return 1;
    GmLock<unsigned char> p(hdr);
    arrMoveElem(olbEntries(p.get()), slots, from, to, kOlbEntrySize);
    return 1;
}

// Returns the lowest slot cleared, or -1 when no slot had the name. Offsets are left in place.
int32_t olbClearName(GmHandle hdr, const char* name)
{
    if (!name || !name[0]) return -1;
    int32_t slots = olbHdrSlots(hdr), first = -1;
    GmLock<unsigned char> p(hdr);
    // Every slot of the name is cleared, deleted ones too: a deleted entry
    // keeping the name could be undeleted beside the new one.
    for (int32_t i = 0; i < slots; ++i) {
        LibEntry& e = olbEntries(p.get())[i];
        if (!olbNameIs(&e, name)) continue;
        if (!e.deleted) {
            e.deleted = 1;
            // Only a valid entry was counted as used.
            if (e.offset > 0) olbHead(p.get())->used -= 1;
        }
        memset(e.name, 0, sizeof e.name);
        if (first < 0) first = i;
    }
    return first;
}

// Tries the numbers after the stored counter and wraps to 1 past the maximum. A counter of 7 gives
// NM000008 first, or NM000009 if a valid entry already has that name. The block's counter moves
// only on success.
bool olbNextName(GmHandle hdr, char* out)
{
    if (out) out[0] = 0;
    if (!olbHdrIsSound(hdr)) return false;
    int32_t start, counter;
    {
        GmLock<LibHdr> h(hdr);
        start = counter = h->nameCounter;
    }
    // A damaged counter outside the range would never come round.
    if (start < 0 || start > kOlbNameCounterMax) start = counter = 0;
    char name[32];
    // From a start of 0 the counter never returns to its start, since it wraps to 1, so this limit
    // ends the search.
    for (int32_t tries = 0; tries < kOlbNameCounterMax; ++tries) {
        counter = counter >= kOlbNameCounterMax ? 1 : counter + 1;
        if (counter == start) break;
        snprintf(name, sizeof name, "NM%06ld", static_cast<long>(counter));
        if (olbFindEntry(hdr, name) < 0) {
            // Locked only now, after olbFindEntry has finished with its own lock on the block.
            GmLock<LibHdr> h(hdr);
            h->nameCounter = counter;
            if (out) strcpy(out, name);
            return true;
        }
    }
    // Every name is taken: the counter stays where it was.
    return false;
}

// `out` must hold kOlbNameMax + 1 bytes. Blanks and line breaks go from both ends before the cut,
// so leading ones use up none of the allowed length; inner ones stay.
void olbCleanName(const char* name, char* out)
{
    out[0] = 0;
    if (!name) return;
    const char* s = name;
    while (*s == ' ' || *s == '\r' || *s == '\n') ++s;
    size_t n = strlen(s);
    while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\r' || s[n - 1] == '\n')) --n;
    if (n > kOlbNameMax) n = kOlbNameMax;
    memcpy(out, s, n);
    out[n] = 0;
    // Cutting may leave blanks at the new end.
    while (n > 0 && (out[n - 1] == ' ' || out[n - 1] == '\r' || out[n - 1] == '\n')) out[--n] = 0;
}
