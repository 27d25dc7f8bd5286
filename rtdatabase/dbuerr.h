// The database utilities' error word: one program-wide 16-bit code, 0 when
// the last call went well. Each utility clears it once it has found its
// field and sets it on the first failure; the caller reads it, turns it into
// a message and clears it. Codes with a string-table text (resources/
// strings/dbutil.rc) are shown by dbuShowErr; 6067 and -1 have no text.
#pragma once
#include <windows.h>
#include <cstdint>

enum : int16_t {
    kDbuErrLibHdr = 6054,      // "Error reading LIBHDR in DBUTL"
    kDbuErrNotText = 6060,     // "The given key is not ASCII type"
    kDbuErrNoField = 6061,     // "The give name is not one of the field name"
    kDbuErrNotInteger = 6064,  // "The key field is not an integer nor a long data type"
    kDbuErrNotDate = 6065,     // "The key field is not a date type"
    kDbuErrKind = 6067,        // the value's kind does not fit the field
    kDbuErrNoFilter = -1,      // the filter field is not a field of the database
};

int16_t dbuGetErr();
void dbuClearErr();
void dbuSetErr(int16_t code);
// The error box of a code's string-table text; nothing for a code without
// one. True when a box was shown.
bool dbuShowErr(HWND owner, int16_t code);
// The text data types (the "ASCII" key types): 3, 12, 13, 20, 21, 31, 50.
bool dbuIsTextType(int16_t dataType);
