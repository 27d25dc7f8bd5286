// The "Pattern" dialog ("ptnsel"): draws an 8 × 8 fill pattern in the
// pattern editor, previews it and keeps the author's pattern library.
#pragma once
#include <windows.h>

enum {
    kPtnIdPreview = 101, kPtnIdList = 102, kPtnIdReplace = 111, kPtnIdAdd = 112, kPtnIdDelete = 113,
    kPtnIdSelect = 114, kPtnIdClear = 115, kPtnIdHelp = 116, kPtnIdOk = 999, kPtnIdCancel = 998,
    kPtnIdArea = 1001, kPtnIdEdited = 20,
};

// Opens the dialog on the 24-byte pattern record; 1 on OK with the record
// updated (and the library file written), 0 on Cancel.
int ptnSelectDialog(HWND view, void* pattern);
// The pattern editor of the dialog that is open; none when no dialog is.
HWND ptnDialogEditor();
