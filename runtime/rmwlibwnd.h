// The runtime's object library window: a protected library view "Library".
#pragma once
#include <windows.h>

int rmwLibraryWindow(HWND frame);
