// Thin version: Delete of the edit commands, until the edit commands land.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// 205: in selection mode the selected object, when not locked, goes (undo
// kind 4) and nothing is selected; otherwise a beep.
bool edDelete(HWND ws, GmHandle sel);
