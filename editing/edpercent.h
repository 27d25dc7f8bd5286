// Size% (757): the selected object scaled about its centre by a percentage
// asked in the "Percent" dialog, its hatch spacing (and its members') with it.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

enum { kEdCmdResizePercent = 757 };

// The command: selection mode only, locked objects refused; the dialog
// opens on 100. True when the object changed.
bool edResizePercent(HWND ws, GmHandle obj);
// The change itself for a percentage: 0 and 100 change nothing; otherwise
// undo kind 1, the object scaled and its hatch spacing with it, the status
// refreshed and the form marked modified.
bool edResizePercentBy(HWND ws, GmHandle obj, int percent);
