// The ruler dialog (606): divisions, rulers shown and the grid style of
// the page view; in the runtime the command switches the rulers.
#pragma once
#include <windows.h>

// 1 when something was changed or shown.
int cmdRuler(HWND view);
