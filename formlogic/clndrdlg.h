// The calendar set-up dialog ("clndr_edit") with its highlight style
// ("clndr_hs"), and the number reading the calendar dialogs share.
#pragma once
#include <windows.h>
#include <cstdint>
#include "formlogic/calobj.h"

// Works on a copy of the type data; true on OK, when the copy and the
// paint-background flag are given back.
int clndrEditDlg(HWND owner, CalData* data, int* paintBackground);
// The highlight word (0x10 invert, 2 bold, 4 italic, 8 underline); true on
// OK, other bits kept.
int clndrHighlightDlg(HWND owner, int16_t* highlight);

// Reads the box as an unsigned number; otherwise shows "Must be an integer",
// focuses the box and answers false.
bool clndrReadUnsigned(HWND dlg, int id, int32_t* out);
// Reads the year box and the month box (1..12); the month comes back 0..11.
// A bad number or a month out of range focuses its box and answers false.
bool clndrReadYearMonth(HWND dlg, int yearId, int monthId, int16_t* year, int16_t* month);
