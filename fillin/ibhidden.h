// Thin version: hiding and showing a box sets its hidden flag and repaints it.
#pragma once
#include <windows.h>
#include <cstdint>

// Hides (on) or shows box n of the current page and repaints its place;
// false for no such box.
bool ibSetHidden(HWND w, int16_t n, bool on);
