// The right-click menu of table edit mode.
#pragma once
#include <windows.h>

// The resource name for the menu language (2: Traditional Chinese).
const char* tbTableMenuName(int language);
// Loads the menu, tracks its sub-menu at the client point with the left
// button; its commands go to the frame window.
void tbTableMenuPopup(HWND view, LPARAM packed, int subMenu);
