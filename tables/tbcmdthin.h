// Thin version: the table commands of the design page view, until the table
// commands land.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// 0 (nothing done).
LRESULT tbCommand(HWND view, GmHandle sel, int id, LPARAM lp);
void tbMenuInit(HWND view, HMENU popup);
