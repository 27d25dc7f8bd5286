// The Field menu's dialog commands on the selected field, or on the page's
// defaults for new entry fields when nothing is selected: Align (522),
// Data Type (526), Edit Option (529) and Set Line Count (827).
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// Each answers 1 when something was changed (undo step kept, repainted,
// form modified); 0 on Cancel or for an object the command does not take
// (which beeps).
int edFieldAlignCmd(HWND ws, GmHandle sel);
int edFieldDataTypeCmd(HWND ws, GmHandle sel);
int edFieldEditOptCmd(HWND ws, GmHandle sel);
int edFieldLineCountCmd(HWND ws, GmHandle sel);
