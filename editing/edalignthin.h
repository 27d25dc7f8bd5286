// Thin version: the alignment commands reach only the multiple selection's alignment until the alignment commands land.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

// 420 to 426: in multiple-selection mode the listed objects are aligned
// (msAlign); anywhere else nothing happens and the answer is 0.
LRESULT edAlignCmd(HWND ws, GmHandle sel, int cmd, LPARAM lp);
// The alignment word after an Align Objects command: 420 left, 421 right
// and 424 horizontal centre keep the vertical bits (justification dropped),
// 422 top, 423 bottom and 425 vertical centre keep the horizontal bits, 426
// centres both ways; any other command leaves the word.
uint16_t edAlignFlagsForCmd(uint16_t align, int cmd);
