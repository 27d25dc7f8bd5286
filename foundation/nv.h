// Name/value tables built line by line from text: entries of a name (with
// an optional "(i,j)" index suffix) and a value text; a name met on several
// lines collects all its values, one per line.
#pragma once
#include <cstddef>
#include <cstdint>
#include "foundation/gm.h"

#pragma pack(push, 1)
struct NameValueRec {
    char name[32];       // at most 31 characters and the NUL
    int16_t first;       // -1 without an index
    int16_t second;
    GmHandle value;      // none for no value
};
#pragma pack(pop)
static_assert(sizeof(NameValueRec) == 40, "name/value entry is 40 bytes");
static_assert(offsetof(NameValueRec, first) == 32, "indexes after the name");
static_assert(offsetof(NameValueRec, value) == 36, "value after the indexes");

void nvInitRec(NameValueRec* rec);
// Each answers the (possibly new) table handle; the count grows with it.
GmHandle nvParseLine(GmHandle table, int32_t* count, char* line, char sep, bool continuation,
                     int16_t* status);
bool nvSplitLine(char* line, char** name, char** value, char sep, int16_t* status);
// Reads "name(i,j)" or "name(j)"; the name is cut before "(" when a ")"
// follows. False for a malformed index.
bool nvParseIndex(char* name, int16_t* first, int16_t* second);
GmHandle nvAddEntry(GmHandle table, int32_t* count, const char* name, const char* value);
bool nvAppendLine(GmHandle table, int32_t index, const char* text);
GmHandle nvFind(const char* name, GmHandle table, int32_t count, int32_t* index, int16_t* status);
GmHandle nvGetValue(const char* name, GmHandle table, int32_t count, int16_t* status);
bool nvHasIndexes(GmHandle table, int32_t count);
void nvSort(GmHandle table, int32_t count, bool caseSensitive, bool ascending);
GmHandle nvFromList(GmHandle list, char delim, int32_t* count);
void nvFreeTable(GmHandle table, int32_t count);
// A new block with the description of a "name::a::b::c" line of the file
// (a, then CR LF b and CR LF c when present); none when absent.
GmHandle nvFindInFile(const char* path, const char* name);
