// Questions the object model asks about form controls.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

bool fldIsEntryType(int16_t type);   // entry, list and equation fields
// An equation field, or an entry or list field without the several-lines
// option (bit 0 of its option word).
bool fldIsSingleLine(GmHandle h);

// Where the tagged lists of fields and buttons lie in their type data.
enum {
    kFldPropCountAt = 84, kFldPropBytesAt = 86, kFldPropListAt = 100,
    kBtnFlagsAt = 78, kBtnPropCountAt = 82, kBtnPropListAt = 86,
    kFldTextTag = 2,
};
// The text under tag 2 of an entry field (41) or a type-51 object: a
// pointer into the object, which stays locked (the caller unlocks its
// handle); none, unlocked, when absent or when the entry does not end with
// its NUL inside the record.
const char* fldGetTag2Text(GmHandle obj);
// The same for a button (43) whose flag bit 2 is set.
const char* btnGetTag2Text(GmHandle obj);
// Bounded walk of a tagged list {int32 tag, int16 length, data}: the data
// of the first entry with the tag, with its length, or null when absent or
// when an entry would end past `end`.
const unsigned char* fldFindTagBounded(const unsigned char* list, int count, const unsigned char* end,
                                       uint32_t tag, int16_t* length);

// The name check for a new field (objNameCheckNew): 1 accepted, 0 refused.
int fldCheckName(HWND ws, HWND owner, const char* name);
