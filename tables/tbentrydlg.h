// The cell properties dialogs of entry cells: the Entry Cell dialog of
// tables (equation, focus, data type, multi-line, alignment, display
// format, font) and the Data Cell Attributes dialog of report tables
// (alignment, display format, font). Each edits only the description and
// equation text handed in, and only on OK.
#pragma once
#include <windows.h>
#include <cstdint>
#include "tables/tbblock.h"

enum { kTbEquationChars = 512 };

// "entrycell" (kind 0) or, for a non-zero kind, "rptbdatacell" through
// tbDataCellDlg. equation holds kTbEquationChars characters with its NUL
// (null: none). Without a selected object the dialog is captioned "Default
// Field" and hands back no equation. Non-zero on OK, 0 on Cancel (both
// untouched).
int tbEntryCellDlg(HWND owner, TbEntryDesc* desc, char* equation, int kind, bool noSelection = false);
// "rptbdatacell": on OK the alignment and focus flag 2.
int tbDataCellDlg(HWND owner, TbEntryDesc* desc);

// The text flags OK stores for the data type: type 14 keeps bit 0 from
// the multi-line box and clears bits 0x10 and 0x20; every other type clears
// bit 0 and sets them, and type 3 then takes bit 0 from the box; bit 3
// follows bit 0.
int32_t tbEntryOkFlags(int32_t flags, int16_t type, bool multiline);
