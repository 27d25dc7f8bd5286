// The name index a descriptor keeps of its library file between stores:
// the directory as it is on disk, the named slots chained by a hash of the
// name, and the file's identity, size and write time when the index was
// taken (the volume as it was when the index was built: a store asks the
// system only for the file's index, size and time). A store that finds the
// file as the index left it (same identity, size, time and head) looks the
// name up and writes only the entries that change and the head; any other
// change of the file (another descriptor, another program) has the
// directory read again.
#pragma once
#include <windows.h>
#include <cstdint>
#include <vector>
#include "store/olb.h"

struct OlbFileStamp {
    DWORD volume = 0, indexHigh = 0, indexLow = 0, sizeHigh = 0, sizeLow = 0;
    FILETIME written = {0, 0};
};
// The stamp of an open file; false when the system cannot tell.
bool olbIdxStamp(HANDLE file, OlbFileStamp* out);
// The stamp of an open file on a volume already known (`volume`, taken by
// olbIdxStamp when the index was built): the file's index, size and write
// time asked for alone. Asking the system for the volume costs about as
// much as a small write reaching the disk; these cost next to nothing.
bool olbIdxRestamp(HANDLE file, DWORD volume, OlbFileStamp* out);

struct OlbIndex {
    OlbFileStamp stamp;
    int32_t pos = 0;                    // file offset of the directory
    std::vector<unsigned char> dir;     // head and entries, as on disk
    std::vector<int32_t> buckets;       // first slot of each chain, -1 none
    std::vector<int32_t> next;          // next slot of the chain, -1 end
    std::vector<int32_t> odd;           // named slots with bytes past ASCII
    int32_t lastUsed = -1;              // highest slot with an offset > 0
    int32_t deleted = 0;                // entries with the deleted flag
    int32_t valid = 0;                  // valid entries (olbEntryIsValid)

    LibHdr* head() { return reinterpret_cast<LibHdr*>(dir.data()); }
    LibEntry* entries() { return reinterpret_cast<LibEntry*>(dir.data() + kOlbHeadSize); }
    int32_t slots() const { return static_cast<int32_t>((dir.size() - kOlbHeadSize) / kOlbEntrySize); }
    // Every slot (valid or deleted) whose name equals `name` case-blind,
    // in slot order.
    void namedSlots(const char* name, std::vector<int32_t>* out);
    // Replaces the entry of a slot, keeping the chains and counts.
    void setEntry(int32_t slot, const LibEntry& e);
};

// A new index of a sound directory block (`size` bytes at `dir`) found at
// `pos` in the file; null when the block breaks the size rule or memory
// fails. The caller frees it with olbIdxFree.
OlbIndex* olbIdxBuild(const unsigned char* dir, uint32_t size, int32_t pos, const OlbFileStamp& stamp);
void olbIdxFree(OlbIndex* index);
// True when the index still describes the file: same stamp, same place,
// and the head read from the file equal to the index's.
bool olbIdxMatches(const OlbIndex* index, const OlbFileStamp& stamp, int32_t pos, const LibHdr& onDisk);
// The descriptor's index (null for none) and its replacement (the old one
// is freed).
OlbIndex* olbIdxOf(GmHandle lib);
void olbIdxSet(GmHandle lib, OlbIndex* index);

// A record stored under a (clean, non-empty) name through the descriptor's
// index into the free slot after the last used one, written through `file`,
// the library opened by the caller for reading and writing (olbquick.cpp):
// kQuickDone; kQuickNo when that cannot be done (no free slot, a "1.0" file,
// a directory not taken in; nothing written, nothing shown); kQuickWriteFailed
// when a write failed (the file put back as it was, the failure reported).
enum { kQuickDone = 1, kQuickNo = 0, kQuickWriteFailed = -1 };
int olbQuickStore(HWND owner, GmHandle lib, HANDLE file, const char* path, GmHandle record, const char* name);
