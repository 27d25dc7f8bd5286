// Thin version: the whole-table commands of the design page view (frame,
// widths, heights, tab sequence of a selected table), until the table
// commands land.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// 0 (nothing done).
LRESULT tbCommand(HWND view, GmHandle sel, int id, LPARAM lp);
void tbMenuInit(HWND view, HMENU popup);
