// "&Target..." (command 470): the mapping target of the selected picture, or
// of the current page's new pictures when none is selected.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// 1 when the object or the page changed.
int edCmdTarget(HWND ws, GmHandle sel);
