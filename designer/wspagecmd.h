// The design page view's page commands: the Page menu, the page dialogs and
// the rulers' commands, each wrapped as the page view wants it (undo
// discarded first; after a change of the page list the continuous layout,
// the modified mark, the scroll ranges and the fit rebuilt).
#pragma once
#include <windows.h>

// 0 when the command is not one of them.
LRESULT wsPageCommand(HWND view, int id, LPARAM lp);
// The frame's ruler dialog (606) on the active page view, and the tip of the day (981).
bool mwPageCommand(HWND frame, int id);
// Registers the ruler and button classes and keeps the rulers' font in frame long 0.
void mwPageStartup(HINSTANCE inst);
void mwPageFrameCreated(HWND frame);
void mwPageFrameDestroyed(HWND frame);
