// The Field menu's dialog commands on the selected field, or on the page's
// defaults for new entry fields when nothing is selected: Align (522),
// Data Type (526), Edit Option (529) and Set Line Count (827).
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// Each answers 1 when something was changed (undo step kept, repainted,
// form modified); 0 on Cancel. A selection the command does not take
// edits the page's defaults, as no selection does. Align is captioned
// "Label Align" on labels, kind-51 blocks and groups or chains holding a
// field; a note's own command takes notes (here they beep).
int edFieldAlign(HWND ws, GmHandle sel);
// An equation field's type is refused with a message.
int edFieldDataType(HWND ws, GmHandle sel);
int edFieldEditOption(HWND ws, GmHandle sel);
// Multi-line entry fields only; anything else gets a message.
int edFieldLineCount(HWND ws, GmHandle sel);
// The equation of a selected equation field (124) under an undo step;
// anything else, a plain entry field included, is left alone (0).
int edFieldEquation(HWND ws, GmHandle sel);
// "Default Entry Properties" on the page's defaults for new entry fields:
// what All Properties (527) opens when nothing is selected.
int edFieldDefaults(HWND ws);
