// The calendar's (type 52) edit command and its one font: the set-up dialog
// on a copy of the type data, and the label font that Font... and Size...
// edit.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// "clndr_edit" on a copy of the type data, "Paint Background" from fill
// kind 1. OK stores both, sets the height (top kept) to the day-name band
// plus the day grid plus the title band when it is included, and lays the
// calendar out again: 1. Cancel or no calendar: 0, nothing changed. The
// caller keeps the undo step.
int clndrEdit(HWND ws, GmHandle cal);
// The title font (type data +24); false, out untouched, for no calendar.
bool clndrGetFont(GmHandle cal, LOGFONTA* out);
// One font into the title, day-name and day slots (+24, +92, +156).
void clndrSetFonts(GmHandle cal, const LOGFONTA* lf);
// Font... (size false) or Size... (size true) on a selected calendar under
// an undo step: the three fonts set, laid out again, the old area and the
// calendar repainted, the form modified. 1 when changed; Cancel 0 with no
// step kept.
int clndrFontCmd(HWND ws, GmHandle cal, bool size);
