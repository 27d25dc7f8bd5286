// The backup log of auto save: one block, kept in memory from start-up to
// shutdown and written whole to "~qzats.log" in the user home folder (the
// file holds exactly the block, nothing before it):
//   offset 0  int32  total length, 8 + 532 x count
//   offset 4  int16  interval in minutes (20 in a new log)
//   offset 6  int16  count of entries
//   offset 8  532 x count entries:
//     0    int16      index of the page current at the backup (0 = first)
//     2    char[261]  backup file name, NUL-terminated
//     263  char[269]  document file name, NUL-terminated ("untitled" in the
//                     user home folder for a document never saved)
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/gm.h"

#pragma pack(push, 1)
struct AsLogHead {
    int32_t length;
    int16_t interval;
    int16_t count;
};
struct AsLogEntry {
    int16_t page;
    char backupName[261];
    char docName[269];
};
#pragma pack(pop)
static_assert(sizeof(AsLogHead) == 8, "log head is 8 bytes");
static_assert(offsetof(AsLogHead, interval) == 4, "interval at 4");
static_assert(offsetof(AsLogHead, count) == 6, "count at 6");
static_assert(sizeof(AsLogEntry) == 532, "log entry is 532 bytes");
static_assert(offsetof(AsLogEntry, backupName) == 2, "backup name at 2");
static_assert(offsetof(AsLogEntry, docName) == 263, "document name at 263");

enum { kAsHeadSize = 8, kAsEntrySize = 532, kAsDefaultInterval = 20, kAsMaxEntries = 0x7FFF };
extern const char kAsLogName[];   // "~qzats.log"

// A log read from those bytes: taken only when the length word equals n and
// 8 + 532 x count; both names of every entry are cut at their last byte.
// A new block the caller frees, or none.
GmHandle asParseLog(const void* bytes, uint32_t n);
// A new empty log block (8 bytes) with that interval.
GmHandle asNewLog(int16_t interval);

// The log of this run: none before start and after the stop.
GmHandle asGetLog();
// Takes the block as the log of this run (the one before is freed).
void asSetLog(GmHandle log);
void asFreeLog();

// "~qzats.log" in the user home folder, read with the packet reader: none
// when absent, 4 bytes or shorter, or not a log (a packet of impossible
// length shows the reader's message). A new block the caller frees.
GmHandle asReadLog();
// Writes the log whole under a name beside "~qzats.log", renamed over it
// once every byte arrived; the first failure of a run is reported, the
// later ones are not. False on failure.
bool asWriteLog();
// Count 0, length 8, the block cut to its head.
void asClearLog();

// Entries of the log. The page view is carried for the callers' sake; the
// log is the program's.
void asAddEntry(HWND view, int16_t page, const char* docName, const char* backupName);
// Removes the entry of that backup (later ones move up) and deletes its
// file when it is a backup by construction (asIsBackupName); nothing for an
// empty name, an unlisted one or no log.
void asRemoveEntry(HWND view, const char* backupName);
bool asHasEntry(HWND view, const char* name);
// The same without a page view (the save command's check).
bool asHasEntry(const char* name);
int asEntryCount();
// Copies entry i; false when there is none.
bool asGetEntry(int i, AsLogEntry* out);

// The interval in minutes kept in the log; 20 without one.
int16_t asGetInterval();
void asSetInterval(int16_t minutes);

// Whether a path is a backup by construction: a "~qz*.tmp" file in the
// temporary folder of page files.
bool asIsBackupName(const char* path);
