// Field mappers: lines "Target=Source" or "Target=expression" telling how
// the fields of another form's records go into the current form's fields.
// A page window holds at most one loaded mapper in its fill-in state
// (fisGetMapper/fisSetMapper), an array of MapperEntry.
//
// A line is trimmed of blanks and line ends (empty: ignored). It holds "="
// and does not begin with it; the target before the first "=" (trimmed) is
// 1 to 30 characters; the right-hand side (trimmed) is not empty; holding
// "+" it is an expression kept whole, else a source name of at most 30
// characters. Other non-empty lines are incomplete. Lines longer than 1023
// characters are incomplete as a whole.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/gm.h"

struct MapperEntry {
    char target[33];
    char source[33];   // empty when an expression is used
    GmHandle expression;
};
static_assert(sizeof(MapperEntry) == 72, "mapper entry is 72 bytes");
static_assert(offsetof(MapperEntry, expression) == 68, "expression handle at 68");

enum { kMapNameMax = 30, kMapLineMax = 1023, kMapNoMatchText = 6030 };

// True for a mapping; *out then holds it (its expression a new block).
bool mapParseLine(const char* line, char separator, MapperEntry* out);
// Parses a whole text: a new array of the mappings (none for none), their
// count and the number of incomplete (non-empty, not mapping) lines.
GmHandle mapParseText(const char* text, size_t length, int32_t* count, int32_t* incomplete);
// Frees every expression and the array (the fill-in state's hook).
void mapFreeList(GmHandle entries, int32_t count);
// Reads a mapper file: a new array or none. With report, a file that does
// not open is file error 2 and a file without mapping "No mappers read.
// Please check your mapper file.".
GmHandle mapReadFile(HWND page, const char* path, int32_t* count, bool report, bool* hasExpression);
// "%s=%s\r\n" per entry; a new text block (an empty text for none).
GmHandle mapToText(GmHandle entries, int32_t count);
// Replaces name (33 bytes) by the target of the first mapping whose source
// equals it ignoring case; expressions never match.
bool mapTargetOf(char* name, GmHandle entries, int32_t count);
// "%s=\r\n" for every named field of the page window's form.
GmHandle mapTemplate(HWND page);
bool mapWriteTemplate(HWND page, const char* path);

// Page-window commands: 9261 (a path or the open dialog "Select a Field
// Mapper File"), 9262, 9422 (save dialog "Create and Save Template to",
// then "Mapper template created.  Edit it now?"), 9264 the dialog.
bool mapLoadFile(HWND page, const char* path);
void mapUnload(HWND page);
bool mapCreateTemplate(HWND page);
bool mapDialog(HWND page);

// Puts the values of the source record into a new record of the form by
// the mappings and shows it; answers the number of values set. When none
// is set the form stays as it was and 6030 is shown.
int32_t mapApply(HWND page, GmHandle image, GmHandle formId, GmHandle entries, int32_t count, bool freeImage,
                 bool focus);
// The text an expression builds from the source record: a new text value
// block (kind 300), none for an empty result.
GmHandle mapExpression(GmHandle image, GmHandle formId, const char* expression);
