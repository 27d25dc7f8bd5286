// Thin version: the runtime frame's layout, closing work, tool tips,
// dispatcher and menu state, until the runtime frame lands.
#pragma once
#include <windows.h>
#include <commctrl.h>

// The MDI client fills the frame.
void rmwLayout(HWND frame);
// Writes "~kzsetup" and drops the frame's record; 1.
int rmwShutdown(HWND frame);
void rmwToolTip(HWND frame, NMHDR* note);
// 109 closes, 2000 ... 2003 arrange the documents; the rest goes to the
// page window (its answer), 1 without one.
LRESULT rmwCommand(HWND frame, HWND client, HWND view, WPARAM wp, LPARAM lp);
void rmwInitMenu(HWND frame, HMENU popup);
