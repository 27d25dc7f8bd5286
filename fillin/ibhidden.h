// Hiding and showing an input box at run time: its field object with all
// its members, its hidden flag, and its tab stop by the rule for the new
// state; a table's cells go with the table.
#pragma once
#include <windows.h>
#include <cstdint>

// Hides (on) or shows box n of the current page and repaints its place;
// false for no such box.
bool ibSetHidden(HWND w, int16_t n, bool on);
