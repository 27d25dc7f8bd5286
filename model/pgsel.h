// Choosing pages: the "selpages" dialog over a page list, and combo boxes
// filled with the pages of another form file.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

// Page list texts hold one "%d. title" line per page, each followed by this byte.
const char kPgListDelim = 27;

// Shows "selpages" (the title replaces "Select Pages"; a title holding
// "Delete" makes OK read "Delete"). The selection block holds int32 page
// indexes and *count how many: both are the initial selection and, on OK,
// the new one (block resized to 4 x count; with nothing chosen the count is
// 0 and the block left as it was); Cancel leaves both. Indexes outside the
// list are ignored. Answers the selection block; none without a page list.
GmHandle frmSelPagesDlg(HWND owner, const char* title, const char* pageList, GmHandle* selection,
                        int16_t* count);

// Empty the combo box and fill it from the named form file: its page titles
// (password checked, or not with the flag clear) or its page numbers "1"..."n".
bool qzfFillPageCombo(HWND dialog, int item, const char* file);
bool qzfFillPageComboEx(HWND dialog, int item, const char* file, bool checkPassword);
bool qzfFillPageNumCombo(HWND dialog, int item, const char* file);
