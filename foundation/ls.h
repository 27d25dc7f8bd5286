// List-source files: plain text files of named lists, one section per list.
//
//   [Name]        a header: the name runs to the first "]"; text after it is
//                 ignored; names compare ignoring case
//   item          one item per line up to the next header
//   ; comment     skipped wherever items are read; empty lines are no items
//
// Lines are read up to 1023 characters at a time (a longer line reads as two).
// The writer puts CR LF after every line and an empty line after each
// section. Lines before the first header are a preamble: kept apart from the
// sections and written back unchanged.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include "foundation/gm.h"

class FlTextLines;

#pragma pack(push, 2)
struct LsSection {
    GmHandle name;       // none for an empty name
    GmHandle items;      // DelimList of the items, or none
    int32_t count;       // number of items
    int16_t delimiter;   // the items' delimiter character
};
#pragma pack(pop)
static_assert(sizeof(LsSection) == 14, "section entry is 14 bytes");
static_assert(offsetof(LsSection, count) == 8, "count after the two handles");

// Error word of the last fill: section not found, file cannot be opened.
enum { kLsErrNoSection = 6403, kLsErrNoFile = 6404 };
int lsGetError();

int lsNormHeader(char* line);
bool lsSeekSection(FlTextLines& file, const char* name);
int32_t lsFillFromSection(HWND control, FlTextLines& file, const char* name, bool listBox);
int32_t lsFillFromFile(HWND control, const char* path, const char* name, bool listBox);
// line holds 1024 bytes and keeps the header that ended the section.
GmHandle lsReadItems(FlTextLines& file, char* line, char delim, int32_t* count, bool* atEnd);
GmHandle lsReadSection(HWND owner, const char* path, const char* name, char delim);
GmHandle lsListSections(HWND owner, const char* path, char delim, bool strip);
// The sections as an array of LsSection; the lines before the first header
// go to *preamble (a new block, CR LF after each line) when asked for.
GmHandle lsReadAll(HWND owner, const char* path, int32_t* count, char delim,
                   GmHandle* preamble = nullptr);
// Writes beside the file and renames into place: a failed write leaves the
// old file whole. 1 when written.
int lsWriteAll(HWND owner, const char* path, GmHandle sections, int32_t count,
               GmHandle preamble = nullptr);
int32_t lsFindSection(GmHandle sections, int32_t count, const char* name, LsSection* out);
void lsFreeAll(GmHandle* sections, int32_t* count);
// Appends a section (the name and items are copied); the array's handle.
GmHandle lsAddSection(GmHandle sections, int32_t* count, const char* name, GmHandle items,
                      int32_t itemCount, char delim);
