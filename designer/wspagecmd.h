// The design page view's page commands: the Page menu, the page dialogs,
// the design guides' commands and the rulers' commands, each wrapped as the
// page view wants it (undo discarded first; after a change of the page list
// the continuous layout, the modified mark, the scroll ranges and the fit
// rebuilt). Every handler answers 1 when it changed something, else 0.
#pragma once
#include <windows.h>

// Runs the command; 0 for commands that are not page commands too.
LRESULT wsPageCommand(HWND view, int id, LPARAM lp);
bool wsIsPageCommand(int id);

int pgCmdShadow(HWND view);
int pgCmdBackground(HWND view);
int pgCmdInit(HWND view);
int pgCmdName(HWND view);
int pgCmdShuffle(HWND view);
int pgCmdSlideShow(HWND view);
// New page after (true) or before the current one / at the end. With copy
// the page takes the current page's settings; without, the page layout
// sheet in its "Create New Page" form, whose Cancel inserts nothing.
int pgCmdInsert(HWND view, bool after, int copy);
int pgCmdAppend(HWND view, int copy);
int pgCmdSelect(HWND view);
int pgCmdDeleteSel(HWND view);
int pgCmdDeleteCur(HWND view);
int pgCmdRevert(HWND view);
