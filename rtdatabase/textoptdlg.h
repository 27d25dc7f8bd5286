// The "Export Option" dialog: whether field names make the first line, the
// text delimiter and the field separator of record text.
#pragma once
#include <windows.h>
#include <cstdint>

// The record the dialog edits.
struct TextOptions {
    int32_t includeNames;
    int16_t delimiter;   // 0 none
    int16_t separator;
};
static_assert(sizeof(TextOptions) == 8, "text options are 8 bytes");

// The character a typed or chosen delimiter text means: a table entry's
// character, else a single character other than "{None}", else 0.
int16_t textDelimiterOf(const char* text);
// The separator: a table entry's character or a single printable
// character; -1 for anything else (refused).
int16_t textSeparatorOf(const char* text);
// The help keyword by the two flags.
const char* textOptionsHelp(bool import, bool record);
// True on "OK" (the three values set); Cancel leaves them. A given title
// replaces the caption; with record the names box is hidden. A separator
// that is neither a table entry nor one printable character is refused with
// a message and the dialog stays.
bool textOptionsDialog(HWND owner, const char* title, int32_t* includeNames, int16_t* delimiter,
                       int16_t* separator, bool import, bool record);
// Fills a combo box with the delimiter or separator table and selects the
// current character (typed into the box when it is no table entry).
void textFillDelimiters(HWND combo, int16_t current);
void textFillSeparators(HWND combo, int16_t current);
