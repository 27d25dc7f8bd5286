// The popup of a right click on a tool window: the tool windows' menu.
#pragma once
#include <windows.h>

// Opens the tool windows' popup at a screen point for the window.
void edUtilityMenu(HWND window, POINT screen);
