// The user object's properties dialog "usrobj": what a click inserts, the
// display message, alignment, border, font, size option, frame, reuse and
// activation. The fields travel through UoFields, read from and written to
// the record without a window.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

enum {
    kUoIdAlignH = 101, kUoIdAlignV = 102, kUoIdBorder = 103, kUoIdFont = 104, kUoIdMessage = 110,
    kUoIdText = 111, kUoIdDrawing = 112, kUoIdImageLink = 113, kUoIdImageBuiltIn = 114,
    kUoIdRetainFrame = 120, kUoIdReusable = 121, kUoIdActivate = 130, kUoIdSizeOption = 140,
    kUoIdHelp = 200,
};

struct UoFields {
    int32_t kind;
    int16_t options;
    int16_t align;
    int32_t activated;
    int16_t borderStyle;
    int32_t borderValue;
    int16_t sizeOption;
    LOGFONTA font;
    char message[256];
};

// The record's fields; false for anything but a sound user object.
bool uoReadFields(GmHandle obj, UoFields* out);
// Stores every field and replaces the message (removed when empty). The
// possibly moved record; none when the record is not a sound user object
// or memory ran out (the record then as it was).
GmHandle uoWriteFields(GmHandle obj, const UoFields* in);

// The radio button of a kind and back (111 text, 113 image link, 114 image
// built in, 112 drawing); 0 for another value.
int uoKindButton(int32_t kind);
int32_t uoButtonKind(int id);
// The size-option list's index of an option and back: "Original",
// "Original/Fit", "Fit (Preserve aspect ratio)", "Stretch".
int uoSizeIndex(int16_t option);
int16_t uoIndexSize(int index);

// The "usrobj" dialog on the object in the slot; on OK the fields are
// stored and the slot takes the possibly moved record. Whether OK was
// pressed.
bool uoPropertiesDlg(HWND owner, GmHandle* slot);
