// The editor's popup menus, and table edit mode's right-click menu, run
// through one seam, so a test can read the menu and answer for the user.
#pragma once
#include <windows.h>

// The chosen command (0 none). The menu stays the caller's.
typedef int (*TxMenuRunFn)(HMENU menu, HWND owner, POINT screen);
// Null restores TrackPopupMenu; answers the runner it replaced.
TxMenuRunFn txSetMenuRunner(TxMenuRunFn run);
// Tracks the popup with the left button at the screen point; the chosen
// command reaches the owner as WM_COMMAND.
void txRunPopup(HMENU menu, HWND owner, POINT screen);
