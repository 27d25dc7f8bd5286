// The fill-pattern library: its file name, kept from start-up to shutdown,
// the file "qzptn.evl" (common header of type "PTNLIB", an int16 count, then
// the 24-byte pattern records whole) and the library in memory, which lives
// only while the pattern dialog is open.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/gm.h"

// Null (or an empty text) names "qzptn.evl"; false when the path does not fit
// MAX_PATH, and the name in force stays.
bool ptnSetLibPath(const char* path);
// Copies the name into out (MAX_PATH bytes); its length, 0 when none is set.
size_t ptnGetLibPath(char* out);
void ptnFreeLibPath();

#pragma pack(push, 1)
// One entry of the library in memory: 34 zero bytes, then the handle of its
// own 24-byte pattern record.
struct PtnLibEntry {
    uint8_t zero[34];
    GmHandle pattern;
};
#pragma pack(pop)
static_assert(sizeof(PtnLibEntry) == 38, "library entry is 38 bytes");
static_assert(offsetof(PtnLibEntry, pattern) == 34, "pattern handle at 34");

enum { kPtnRecordSize = 24, kPtnLibHeader = 40, kPtnLibMax = 0x7FFF };

// True for bytes that are a whole pattern record: 24 bytes, its length word
// 24, 8 columns and 8 rows.
bool ptnIsSound(const void* record, int32_t n);

// Frees a loaded library (unsaved), makes an empty one and reads the file;
// one empty owner-drawn item per pattern goes into the list box (may be
// null). Answers the number of patterns.
int ptnLibLoad(HWND list, const char* path);
// Writes the library when save is set (false when that fails; the library
// is freed either way) and frees every pattern.
bool ptnLibFree(const char* path, bool save);
int ptnLibCount();
// Handle of pattern i (the library's own); none for an index out of range.
GmHandle ptnLibGet(int index);
// Appends the pattern (the library takes the handle): its index, or -1 when
// memory fails or the library is full (the library unchanged, the handle
// still the caller's).
int ptnLibAdd(GmHandle pattern);
// Frees the old pattern and stores the new one; false (handle still the
// caller's) for an index out of range.
bool ptnLibReplace(int index, GmHandle pattern);
void ptnLibDelete(int index);

// Reads the file into the library: the patterns added. A missing or empty
// file adds none; records that are not whole 8 × 8 patterns are skipped;
// reading stops at the end of the file or at a record that cannot be read.
int ptnLibRead(const char* path);
// A copy of the file's first record when it is a whole 8 × 8 pattern; none
// otherwise. Quiet.
GmHandle ptnLibReadFirst(const char* path);
// Writes the library beside the file and renames it into place; on failure
// the old file stays, the failure is reported and false answered.
bool ptnLibWrite(HWND owner, const char* path);

// The library's first pattern as the page default (24 bytes); false leaves
// out untouched. Installed as the model's pattern source.
bool ptnLibDefault(unsigned char* out);
