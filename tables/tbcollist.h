// Column lists of a table: per column the name of a list file whose lines
// a cell of that column offers during data entry. The records are kept as
// one packed list (kind 179) under tag 512 of the table's database
// interface.
//
// Column list record, the list's items:
//   +0  int32  length: 45 + the list-file text's length (ends with its NUL)
//   +4  int16  set by the command that builds the record
//   +6  int16  column (0-based), the key of the set; one record a column
//   +8  36 bytes of options set by that command
//   +44 text   the list-file name and its NUL; empty means no list
// A set read from a file is walked within its block: a record shorter than
// 45 bytes, longer than what is left or without a NUL ends the walk.
#pragma once
#include <cstddef>
#include <cstdint>
#include "foundation/gm.h"

#pragma pack(push, 1)
struct ClRecord {
    int32_t length;
    int16_t built;
    int16_t column;
    uint8_t options[36];
    char file[1];
};
#pragma pack(pop)
static_assert(offsetof(ClRecord, column) == 6, "column at 6");
static_assert(offsetof(ClRecord, file) == 44, "list-file text at 44");

enum : int32_t { kClKind = 179, kClRecordMin = 45, kClFileMax = 520, kClDbTag = 512 };

// A new record for the column naming the file (none: no list); none
// without memory or for a name of kClFileMax characters or more.
GmHandle clMakeRecord(int16_t column, const char* file);
// True when the record lies within the held bytes: at least 45 long, not
// longer than held, its text ending with a NUL inside it.
bool clRecordSound(const void* record, uint32_t held);

// The record of the column in a locked set of held bytes, or none; index
// (may be null) gets its place, -1 when absent.
const ClRecord* clFind(const void* set, uint32_t held, int16_t column, int16_t* index);
// clFind on the locked set, left locked once when found (the caller
// unlocks it); none and unlocked otherwise.
const ClRecord* clLockFind(GmHandle set, int16_t column, int16_t* index);
// The set without the column's record (unchanged when absent).
GmHandle clRemove(GmHandle set, int16_t column);
// The set with a copy of the record appended; a new set gets kind 179.
// None, the set kept, for an unsound record or without memory.
GmHandle clAppend(GmHandle set, const void* record);
// Appends the record when its column has none, replaces the column's
// record when the new one names a file, removes it when the name is empty.
GmHandle clPut(GmHandle set, const void* record);
// clPut on the set of the table's database interface (tag 512), stored
// back there (no entry when no set remains). A column that is negative or
// not below the table's column count leaves the table as it is. Answers
// the table object, which may have moved.
GmHandle clSetOnTable(GmHandle table, const void* record);
// A copy of the list-file name of the table's column; empty when none.
bool clGetFile(GmHandle table, int16_t column, char* out, size_t size);
