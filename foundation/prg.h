// The modeless progress window ("progress", the design program's) that long
// loops such as page export and link scans keep up to date.
#pragma once
#include <windows.h>
#include <cstdint>

// Creates the window with the bar's range set; a caption replaces
// "Working..." when given. With withCancel the window shows a Cancel button
// that the loop asks about through prgCancelled. None when the window cannot
// be made.
HWND prgOpen(HWND owner, const char* caption, int32_t low, int32_t high, bool withCancel = false);
void prgSetPos(HWND window, int32_t position);
// Handles what waits for the window (a click on Cancel, Esc) and answers
// whether the user has asked to stop. A window without Cancel, or none,
// never has.
bool prgCancelled(HWND window);
void prgClose(HWND window);
