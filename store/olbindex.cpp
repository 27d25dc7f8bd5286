// The descriptor's name index of its library file (see olbindex.h).
#include "store/olbindex.h"
#include <algorithm>
#include <cstring>
#include <new>
#include "store/olbint.h"

namespace {
// Holds a copy of a library's directory with its named slots in hash chains, so that a name is
// found without comparing every entry. olbIdxBuild makes the index from a directory block and a
// file stamp, olbIdxSet hands it to the descriptor, and olbIdxMatches tells whether the file still
// agrees with it. Names with bytes of 0x80 and above stay out of the chains and go into the `odd`
// list, which lookups go through separately. Entries must be changed through setEntry, which keeps
// chains, counts and last used slot in step with the copy.
bool isOdd(const char* name, size_t n)
{
    for (size_t i = 0; i < n && name[i]; ++i)
        if (static_cast<unsigned char>(name[i]) >= 0x80) return true;
    return false;
}

// Only letters (folded) and digits count: names that the case-blind
// comparison holds equal always hash alike, whatever it makes of the
// other characters.
uint32_t nameHash(const char* name, size_t n)
{
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < n && name[i]; ++i) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
        else if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) continue;
        // Skipped characters leave the hash as it was, so "ab_1" and "AB-1" share a chain;
        // olbNameIs tells them apart afterwards.
        h = (h ^ c) * 16777619u;
    }
    return h;
}

void link(OlbIndex& x, int32_t slot)
{
    const LibEntry& e = x.entries()[slot];
    // Clears any old link first, since a nameless or odd slot returns below without joining a
    // chain.
    x.next[static_cast<size_t>(slot)] = -1;
    if (!e.name[0]) return;
    if (isOdd(e.name, sizeof e.name)) {
        x.odd.push_back(slot);
        return;
    }
    // The mask picks a bucket only because the bucket count is a power of two. The slot becomes
    // the new head of its chain.
    int32_t& first = x.buckets[nameHash(e.name, sizeof e.name) & (x.buckets.size() - 1)];
    x.next[static_cast<size_t>(slot)] = first;
    first = slot;
}

// The chain is found from the name still in the entry, so this has to run before the entry is
// overwritten.
void unlink(OlbIndex& x, int32_t slot)
{
    const LibEntry& e = x.entries()[slot];
    if (!e.name[0]) return;
    if (isOdd(e.name, sizeof e.name)) {
        x.odd.erase(std::remove(x.odd.begin(), x.odd.end(), slot), x.odd.end());
        return;
    }
    // `at` points at the link that leads to the slot, be it the bucket or another slot's `next`,
    // so the head needs no special case. Taking 7 out of 3, 7, 9 stops at next[3] and sets it to
    // 9.
    int32_t* at = &x.buckets[nameHash(e.name, sizeof e.name) & (x.buckets.size() - 1)];
    while (*at >= 0 && *at != slot) at = &x.next[static_cast<size_t>(*at)];
    if (*at == slot) *at = x.next[static_cast<size_t>(slot)];
    x.next[static_cast<size_t>(slot)] = -1;
}
}  // namespace

bool olbIdxStamp(HANDLE file, OlbFileStamp* out)
{
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(file, &info)) return false;
    out->volume = info.dwVolumeSerialNumber;
    out->indexHigh = info.nFileIndexHigh;
    out->indexLow = info.nFileIndexLow;
    out->sizeHigh = info.nFileSizeHigh;
    out->sizeLow = info.nFileSizeLow;
    out->written = info.ftLastWriteTime;
    return true;
}

namespace {
// The file's index alone, without the volume; the system's query is looked
// up once (null where there is none).
struct IoStatus {
    // Laid out like the system's IO_STATUS_BLOCK, which the query fills in.
    union {
        LONG status;
        void* pointer;
    };
    ULONG_PTR information;
};
typedef LONG(WINAPI* QueryFileFn)(HANDLE, IoStatus*, void*, ULONG, int);
const int kFileInternalInformation = 6;

QueryFileFn queryFile()
{
    static QueryFileFn fn = [] {
        HMODULE nt = GetModuleHandleA("ntdll.dll");
        return nt ? reinterpret_cast<QueryFileFn>(reinterpret_cast<void*>(GetProcAddress(nt, "NtQueryInformationFile")))
                  : nullptr;
    }();
    return fn;
}
}  // namespace

bool olbIdxRestamp(HANDLE file, DWORD volume, OlbFileStamp* out)
{
    QueryFileFn query = queryFile();
    // Without the query the full stamp is taken, and its volume comes from the system instead of
    // `volume`.
    if (!query) return olbIdxStamp(file, out);
    IoStatus io;
    LARGE_INTEGER index, size;
    FILETIME written;
    // The query returns an NTSTATUS, where negative values are errors. `out` is filled only after
    // all three calls succeed.
    if (query(file, &io, &index, sizeof index, kFileInternalInformation) < 0 || !GetFileSizeEx(file, &size) ||
        !GetFileTime(file, nullptr, nullptr, &written))
        return false;
    out->volume = volume;
    out->indexHigh = static_cast<DWORD>(index.HighPart);
    out->indexLow = index.LowPart;
    out->sizeHigh = static_cast<DWORD>(size.HighPart);
    out->sizeLow = size.LowPart;
    out->written = written;
    return true;
}

OlbIndex* olbIdxBuild(const unsigned char* dir, uint32_t size, int32_t pos, const OlbFileStamp& stamp)
{
    if (!dir || size < kOlbHeadSize) return nullptr;
    LibHdr head;
    memcpy(&head, dir, sizeof head);
    // The head's own size must equal the bytes given, since the slot count is worked out from the
    // length of the copy.
    if (!olbHeadIsSound(&head) || head.size != size) return nullptr;
    OlbIndex* x = new (std::nothrow) OlbIndex;
    if (!x) return nullptr;
    try {
        x->stamp = stamp;
        x->pos = pos;
        x->dir.assign(dir, dir + size);
        const int32_t slots = x->slots();
        // Doubles from 64 until there is at least one bucket per slot: 100 slots get 128 buckets.
        // link and unlink need the power of two for their mask.
        size_t n = 64;
        while (n < static_cast<size_t>(slots)) n <<= 1;
        x->buckets.assign(n, -1);
        x->next.assign(static_cast<size_t>(slots), -1);
        // Chains are built from the last slot down so that each starts at
        // its lowest slot.
        for (int32_t i = slots - 1; i >= 0; --i) {
            const LibEntry& e = x->entries()[i];
            if (e.deleted) ++x->deleted;
            if (olbEntryIsValid(&e)) ++x->valid;
            // Going downwards, the first offset above 0 belongs to the highest used slot. Deleted
            // entries count here too, as their offsets remain.
            if (e.offset > 0 && x->lastUsed < 0) x->lastUsed = i;
            link(*x, i);
        }
    } catch (...) {
        delete x;
        return nullptr;
    }
    return x;
}

void olbIdxFree(OlbIndex* index) { delete index; }

// The head is compared byte for byte besides the stamp, so a changed head is noticed even where
// size and write time are the same.
bool olbIdxMatches(const OlbIndex* index, const OlbFileStamp& stamp, int32_t pos, const LibHdr& onDisk)
{
    if (!index || index->pos != pos) return false;
    const OlbFileStamp& a = index->stamp;
    return a.volume == stamp.volume && a.indexHigh == stamp.indexHigh && a.indexLow == stamp.indexLow &&
           a.sizeHigh == stamp.sizeHigh && a.sizeLow == stamp.sizeLow &&
           CompareFileTime(&a.written, &stamp.written) == 0 && memcmp(index->dir.data(), &onDisk, kOlbHeadSize) == 0;
}

void OlbIndex::namedSlots(const char* name, std::vector<int32_t>* out)
{
    out->clear();
    if (!name || !name[0]) return;
    const int32_t n = slots();
    LibEntry* e = entries();
    if (isOdd(name, strlen(name))) {
        // A name past ASCII may equal names of other letters: every slot.
        for (int32_t i = 0; i < n; ++i)
            if (e[i].name[0] && olbNameIs(&e[i], name)) out->push_back(i);
        return;
    }
    for (int32_t i = buckets[nameHash(name, strlen(name)) & (buckets.size() - 1)]; i >= 0;
         i = next[static_cast<size_t>(i)])
        if (olbNameIs(&e[i], name)) out->push_back(i);
    // Odd entries are in no chain, so they are compared one by one for a plain name as well.
    for (int32_t i : odd)
        if (olbNameIs(&e[i], name)) out->push_back(i);
    // setEntry puts a slot at the head of its chain whatever its number, and odd slots come last,
    // so slot order has to be restored.
    std::sort(out->begin(), out->end());
}

void OlbIndex::setEntry(int32_t slot, const LibEntry& e)
{
    if (slot < 0 || slot >= slots()) return;
    LibEntry& at = entries()[slot];
    // `at` refers into the copy itself, so the old entry must leave its chain and the counts
    // before the assignment replaces it.
    unlink(*this, slot);
    if (at.deleted) --deleted;
    if (olbEntryIsValid(&at)) --valid;
    at = e;
    if (at.deleted) ++deleted;
    if (olbEntryIsValid(&at)) ++valid;
    link(*this, slot);
    if (at.offset > 0 && slot > lastUsed) lastUsed = slot;
    // When the last used slot loses its offset, the mark moves down to the next one that has one:
    // with 9 cleared and 8 unused it goes to 7, or to -1 if none is left.
    if (at.offset <= 0 && slot == lastUsed)
        while (lastUsed >= 0 && entries()[lastUsed].offset <= 0) --lastUsed;
}

OlbIndex* olbIdxOf(GmHandle lib)
{
    GmLock<OlbLibRec> r(lib);
    return r ? static_cast<OlbIndex*>(r->index) : nullptr;
}

// Takes ownership of `index` in every case and frees it when the descriptor cannot be locked.
// Pointers got earlier from olbIdxOf are dead once another index or null is set.
void olbIdxSet(GmHandle lib, OlbIndex* index)
{
    GmLock<OlbLibRec> r(lib);
    if (!r) {
        olbIdxFree(index);
        return;
    }
    // Setting the index already held must not free it.
    if (r->index != index) olbIdxFree(static_cast<OlbIndex*>(r->index));
    r->index = index;
}
