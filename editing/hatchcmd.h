// The Fill menu's Hatch commands: a hatch style (535-540) and the hatch
// spacing (541) for the selected closed shape, or for the page's defaults
// of new objects.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

enum { kHatchCmdSpacing = 541 };

// Hatch style of the command on a closed shape (fill kind 4, the fill
// record of a pattern or gradient dropped), else on the page's defaults.
bool edHatch(HWND ws, GmHandle sel, int id);
// The "hthspacing" dialog on the hatch of a hatch-filled closed shape,
// else on the page's default hatch byte.
bool edHatchSpacing(HWND ws, GmHandle sel);
