// The design page view's page commands: the Page menu, the page dialogs and
// the rulers' commands, each wrapped as the page view wants it (undo
// discarded first; after a change of the page list the continuous layout,
// the modified mark, the scroll ranges and the fit rebuilt).
#pragma once
#include <windows.h>

// 0 when the command is not one of them.
LRESULT wsPageCommand(HWND view, int id, LPARAM lp);
