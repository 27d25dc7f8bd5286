// Thin version: picture import, export and scanning commands of the
// design page view, until the picture commands land.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// 0 (nothing done).
LRESULT imgCommand(HWND view, GmHandle sel, int id, LPARAM lp);
