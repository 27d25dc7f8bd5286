// The design frame's floating tool grids: "Text Tool" (749, always the
// floating form) and "More Objects" (331).
#pragma once
#include <windows.h>

void mwToggleTextTool(HWND frame);
// Focuses an open grid; else creates it at rect (screen), or without one at
// the top right of the MDI client, inside the desktop's work area.
HWND mwShowTextTool(HWND frame, const RECT* rect);
HWND mwShowMoreObjects(HWND frame, const RECT* rect);
bool mwIsTextToolShown();
HWND mwGetMoreObjectsWnd();
HWND mwGetTextToolWnd();
// A grid being destroyed: its handle is forgotten.
void mwToolPopForget(HWND window);
