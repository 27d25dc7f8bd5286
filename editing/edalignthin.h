// Thin version: the alignment commands reach only the multiple selection's alignment until the alignment commands land.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// 420 to 426: in multiple-selection mode the listed objects are aligned
// (msAlign); anywhere else nothing happens and the answer is 0.
LRESULT edAlignCmd(HWND ws, GmHandle sel, int cmd, LPARAM lp);
