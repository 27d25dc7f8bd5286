// The modeless progress window ("progress", the design program's) that long
// loops such as page export and link scans keep up to date.
#pragma once
#include <windows.h>
#include <cstdint>

// Creates the window with the bar's range set; a caption replaces
// "Working..." when given. None when the window cannot be made.
HWND prgOpen(HWND owner, const char* caption, int32_t low, int32_t high);
void prgSetPos(HWND window, int32_t position);
void prgClose(HWND window);
