// Thin version: the object-editing utility menu, until object editing lands.
#pragma once
#include <windows.h>

// Opens the utility menu at a screen point for the window's page view.
void edUtilityMenu(HWND window, POINT screen);
