// The store through the descriptor's name index (olbindex.h).
// A record stored under a name into a free slot of the directory writes the
// record past the end, the slot, the slots of that name it clears and the
// head; nothing else of the directory is read or written. Each step leaves
// a file every reader takes whole, whatever part of a write reaches the
// disk before a kill:
//   1. the record past the old end and the new entry with the first byte of
//      its name 0 (an entry without a name is no entry), then a flush;
//   2. that first byte alone (one byte is written whole or not at all): the
//      record is stored;
//   3. the older slots of the name cleared, each entry written with its
//      first name byte first (so that the entry is gone at once), after a
//      flush: until then the name still reads the older record;
//   4. the head: a used count that grows is written low byte first, one
//      that shrinks a byte at a time from the top, so that a part written
//      never leaves it outside 0..slots; then a flush.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>
#include "foundation/flfile.h"
#include "store/olbindex.h"
#include "store/olbint.h"

namespace {
int32_t quickRecordLength(GmHandle record)
{
    int32_t n = gmPrefixSize(record);
    return n >= 4 && static_cast<uint32_t>(n) <= gmSize(record) ? n : 0;
}

bool putAt(HANDLE file, uint32_t at, const void* p, uint32_t n)
{
    return flSeek(file, at) && olbWriteAll(file, p, n);
}

uint32_t slotAt(int32_t dirPos, int32_t slot)
{
    return static_cast<uint32_t>(dirPos + kOlbHeadSize + kOlbEntrySize * slot);
}

bool putHead(HANDLE file, int32_t pos, const LibHdr& before, const LibHdr& after)
{
    const unsigned char* a = reinterpret_cast<const unsigned char*>(&after);
    const unsigned char* b = reinterpret_cast<const unsigned char*>(&before);
    const uint32_t at = static_cast<uint32_t>(pos) + offsetof(LibHdr, used);
    if (after.used >= before.used) return putAt(file, at, a + offsetof(LibHdr, used), kOlbHeadSize - offsetof(LibHdr, used));
    for (int i = 3; i >= 0; --i) {
        const size_t k = offsetof(LibHdr, used) + static_cast<size_t>(i);
        if (a[k] != b[k] && !putAt(file, at + static_cast<uint32_t>(i), a + k, 1)) return false;
    }
    return putAt(file, at + 4, a + offsetof(LibHdr, created), kOlbHeadSize - offsetof(LibHdr, created));
}

// The descriptor's index, read again unless it still describes the file;
// null when the directory cannot be taken in (the caller stores the slow way,
// which reports what is wrong).
OlbIndex* currentIndex(GmHandle lib, HANDLE file, int32_t pos, int32_t left)
{
    LibHdr onDisk;
    OlbFileStamp stamp;
    if (!flSeek(file, static_cast<uint32_t>(pos)) || left < kOlbHeadSize ||
        flRead(file, &onDisk, kOlbHeadSize) != kOlbHeadSize)
        return nullptr;
    OlbIndex* x = olbIdxOf(lib);
    if (x && olbIdxRestamp(file, x->stamp.volume, &stamp) && olbIdxMatches(x, stamp, pos, onDisk)) {
        // The entries the store relies on must be as the index has them.
        LibEntry last;
        const int32_t probe = x->lastUsed;
        if (probe < 0 || (flSeek(file, slotAt(pos, probe)) && flRead(file, &last, kOlbEntrySize) == kOlbEntrySize &&
                          memcmp(&last, &x->entries()[probe], kOlbEntrySize) == 0))
            return x;
    }
    olbIdxSet(lib, nullptr);
    if (!olbIdxStamp(file, &stamp)) return nullptr;
    if (!olbHeadIsSound(&onDisk) || onDisk.slots == 0 || onDisk.size > static_cast<uint32_t>(left)) return nullptr;
    std::vector<unsigned char> dir;
    try {
        dir.resize(onDisk.size);
    } catch (...) {
        return nullptr;
    }
    if (!flSeek(file, static_cast<uint32_t>(pos)) || flRead(file, dir.data(), onDisk.size) != onDisk.size) return nullptr;
    x = olbIdxBuild(dir.data(), onDisk.size, pos, stamp);
    olbIdxSet(lib, x);
    return x;
}

}  // namespace

int olbQuickStore(HWND owner, GmHandle lib, HANDLE file, const char* path, GmHandle record, const char* name)
{
    const int32_t length = quickRecordLength(record);
    if (!length || !name[0] || !file || file == INVALID_HANDLE_VALUE) return kQuickNo;
    char type[12], version[8];
    olbGetTypeVersion(lib, type, version);
    int32_t left = static_cast<int32_t>(flGetSize(file));
    FileHeader fh;
    if (qzfCheckHdr(file, &left, &fh, type, nullptr, false) != kQzfHdrOk || olbHdrIsOld(&fh)) return kQuickNo;
    int32_t idSize = 0;
    {
        OlbBlock id(flReadPacketErr(file, &left, false, nullptr));
        if (!id.get() || !olbCheckId(lib, id.get())) return kQuickNo;
        idSize = gmPrefixSize(id.get());
    }
    const int32_t pos = 40 + idSize;
    OlbIndex* x = currentIndex(lib, file, pos, left);
    if (!x) return kQuickNo;
    // What clearing the name does to the counts, then the free slot.
    std::vector<int32_t> same;
    try {
        x->namedSlots(name, &same);
    } catch (...) {
        return kQuickNo;
    }
    // The used count is what the entries say: a count left wrong by a store
    // that was stopped is put right by the next.
    const LibHdr before = *x->head();
    int32_t deleted = x->deleted, used = x->valid;
    for (int32_t k : same) {
        const LibEntry& e = x->entries()[k];
        if (e.deleted) continue;
        ++deleted;
        if (olbEntryIsValid(&e)) --used;
    }
    const int32_t slots = x->slots(), slot = x->lastUsed + 1;
    if (deleted >= olbDeletedLimit(slots) || slots <= used || x->lastUsed < 0 || slot >= slots) return kQuickNo;
    // A lost entry of the name in the free slot itself is simply replaced.
    same.erase(std::remove(same.begin(), same.end(), slot), same.end());

    const uint32_t end = flGetSize(file);
    const int32_t now = olbNow();
    LibEntry fresh;
    memset(&fresh, 0, sizeof fresh);
    olbPutText(fresh.name, sizeof fresh.name, name);
    fresh.offset = static_cast<int32_t>(end);
    fresh.stored = now;
    LibEntry hidden = fresh;
    hidden.name[0] = 0;
    LibHdr after = before;
    after.used = used + 1;
    after.updated = now;
    if (length > after.largest) after.largest = length;
    HANDLE f = file;
    bool ok = flSeek(f, end) && olbWriteBlockAll(f, record) && putAt(f, slotAt(pos, slot), &hidden, kOlbEntrySize) &&
              FlushFileBuffers(f) && putAt(f, slotAt(pos, slot), fresh.name, 1);
    if (ok && !same.empty()) ok = FlushFileBuffers(f) != 0;
    for (size_t i = 0; ok && i < same.size(); ++i) {
        LibEntry gone = x->entries()[same[i]];
        memset(gone.name, 0, sizeof gone.name);
        gone.deleted = 1;
        ok = putAt(f, slotAt(pos, same[i]), &gone, kOlbEntrySize);
    }
    ok = ok && putHead(f, pos, before, after) && FlushFileBuffers(f);
    if (!ok) {
        // Put the file back as it was: the entries, the head, the old end.
        putAt(f, slotAt(pos, slot), &x->entries()[slot], kOlbEntrySize);
        for (int32_t k : same) putAt(f, slotAt(pos, k), &x->entries()[k], kOlbEntrySize);
        putAt(f, static_cast<uint32_t>(pos), &before, kOlbHeadSize);
        if (flSeek(f, end)) SetEndOfFile(f);
        olbIdxSet(lib, nullptr);
        flReportError(owner, path, kFlErrWrite);
        return kQuickWriteFailed;
    }
    for (int32_t k : same) {
        LibEntry gone = x->entries()[k];
        memset(gone.name, 0, sizeof gone.name);
        gone.deleted = 1;
        x->setEntry(k, gone);
    }
    x->setEntry(slot, fresh);
    *x->head() = after;
    if (!olbIdxRestamp(f, x->stamp.volume, &x->stamp)) olbIdxSet(lib, nullptr);
    return kQuickDone;
}
