// Thin version: the design frame's arrangement strip and its two floating
// tool grids, until the design frame lands. The arrangement strip (area 32)
// comes and goes with command 750, the "Text Tool" grid with 749 (always
// the floating form) and "More Objects" opens with 331.
#pragma once
#include <windows.h>

void mwToggleRightStrip(HWND frame);
void mwToggleTextTool(HWND frame);
// Focuses an open grid; else creates it at rect (screen), or without one at
// the top right of the MDI client, inside the desktop's work area.
HWND mwShowTextTool(HWND frame, const RECT* rect);
HWND mwShowMoreObjects(HWND frame, const RECT* rect);
bool mwIsTextToolShown();
HWND mwGetMoreObjectsWnd();
HWND mwGetRightStrip();
// Places the strip along the right edge from top down; answers its width
// (0 without it).
int mwToolPopLayout(HWND frame, int top);
// 749, 750 and 331, the grids' and the strip's buttons (handed to the active
// page view) and forgetting them on 970/914 (then false: the frame goes on).
bool mwToolPopCommand(HWND frame, WPARAM wp, LPARAM lp);
