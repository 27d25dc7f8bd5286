// Option switches at the start of a command text: "-" + name + an optional
// parameter in "[...]", looked up in the caller's table of known options.
#pragma once
#include <cstddef>
#include <cstdint>
#include "foundation/gm.h"

#pragma pack(push, 1)
// One row of an option table. The caller clears the table before parsing
// and frees the parameters afterwards with optFreeParams.
struct OptEntry {
    char name[13];       // without the "-", NUL-terminated
    int32_t found;       // 1 when the option occurred
    GmHandle param;      // the bracketed text, none when there was none
};
#pragma pack(pop)
static_assert(sizeof(OptEntry) == 21, "option row is 21 bytes");
static_assert(offsetof(OptEntry, found) == 13, "found flag after the name");
static_assert(offsetof(OptEntry, param) == 17, "parameter after the flag");

enum { kOptErrUnknown = -12, kOptErrNoClose = -11 };

// Copies the switch word (up to the first blank, at most 128 characters,
// upper case) into word (129 bytes) when the text starts with "-"; answers
// the trimmed rest, null for none.
char* optSplitSwitch(char* text, char* word);
int16_t optSplitArgs(char* text, char* word, char** ptrs, int16_t n);
// Answers the text after the options, null when nothing follows.
char* optParse(char* text, OptEntry* table, int16_t rows, int16_t* found, int16_t* error);
void optFreeParams(OptEntry* table, int16_t rows);
// out holds 64 bytes.
void optErrorText(int16_t code, char* out);
bool optGetParam(const OptEntry* row, char* out, int32_t n);
