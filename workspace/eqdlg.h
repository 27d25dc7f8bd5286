// The equation editor ("equation2") and the two ways an equation reaches
// it: the equation entry of a tagged property list (equation fields and
// table cells) and the equation command of an equation field.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

enum {
    kEqText = 100, kEqLimitLabel = 101, kEqLimit = 102, kEqOperators = 105,
    kEqInsertOperator = 106, kEqNames = 107, kEqInsertName = 108, kEqHelp = 110,
    kEqMaxChars = 512,
};

// The operator list file in the program folder and its section.
extern const char kEqOperatorFile[];
extern const char kEqOperatorSection[];

// Runs "equation2" captioned caption on *text (a text block, or none);
// limit -1 sets no limit. The names are those of the numeric fields and
// tables of the page view owner belongs to (the active one when owner is
// none). On OK *text is replaced by the normalised text (none when only
// blanks were typed); true on OK.
bool eqEditDlg(HWND owner, const char* caption, GmHandle* text, int limit);

// Edits the equation entry (tag 4) of the tagged list at listOffset in
// *block, whose header the caller keeps: entry count, list bytes and
// presence mask in and out. The block may move. True on OK with the list
// changed; false on Cancel or when memory ran out (nothing changed).
bool eqEditTaggedEquation(HWND owner, GmHandle* block, int32_t listOffset, int16_t* count,
                          int16_t* bytes, uint32_t* flags);

// The equation command of an equation field whose type data starts at
// typeDataOffset: edits its equation and then makes it computed (data type
// 7, fill mode 2) when it has one, else leaves it to take the focus (fill
// mode 1). True on OK; the caller records the undo step and marks the form
// modified.
bool eqEditFieldEquation(HWND owner, GmHandle field, int32_t typeDataOffset);
