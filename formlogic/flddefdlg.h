// Small field dialogs: "Edit Option" ("editstyle"), the data type
// ("entdatatype") and the page's Default Entry Properties ("entws").
#pragma once
#include <windows.h>
#include <cstdint>
#include "formlogic/fldrec.h"

enum {
    kEoMultiline = 190, kEoSelectAll = 194,
    kDtTypeCombo = 104,
    kFdType = 104, kFdAlignH = 106, kFdAlignV = 107, kFdSetFocus = 108, kFdRequired = 112,
    kFdBorder = 121, kFdFont = 123, kFdNumber = 124, kFdHelp = 130, kFdMaxChars = 173, kFdMaxLabel = 175,
    kFdMultiline = 190,
};

// Bit 0x01 (multi-line, only when allowed: else its box is disabled and
// the bit kept) and bit 0x40 (select all when edited) of the word; the
// other bits stay. The third argument is not used. True on OK.
bool fldEditOptDlg(HWND owner, uint16_t* word, int unused, bool multilineAllowed);
// The data type chosen in the combo (0 when none) and the text flags
// adjusted for it; the caption comes from the caller. True on OK.
bool fldDataTypeDlg(HWND owner, const char* caption, int16_t* type, int32_t* textFlags);
// The defaults new entry fields take (the fixed part, without properties);
// on OK (true) the record comes back with the link options 0.
bool fldDefaultsDlg(HWND view, EntryFieldData* rec);

// The data-type rule of the defaults dialog on the record: a changed type
// resets the display format (8 for the object types, else the type's
// default) and type 14 turns multi-line on; the type is stored and the
// text flags adjusted for it.
void fldDefaultsTakeType(EntryFieldData* rec, int16_t type);
// Whether the maximum characters apply to the type.
bool fldTypeHasMaxChars(int16_t type);
