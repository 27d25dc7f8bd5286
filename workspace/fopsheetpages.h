// What the pages of the "File Option" sheet share while it is open.
#pragma once
#include <windows.h>
#include "workspace/fopsheet.h"

struct FopSheetState {
    FileOptionRec rec = {};
    HFONT font = nullptr;
    int first = 1;
};

// The Runtime page: fills its controls from the record; shows the scale
// edit and its label only while the preset-scale box is checked; stores
// the page into the record, false (with the message, the scale edit
// focused and selected) when the preset scale is out of range.
void fopRuntimeInit(HWND page, const FileOptionRec& rec);
void fopRuntimeShowScale(HWND page);
bool fopRuntimeApply(HWND page, FileOptionRec* rec);
