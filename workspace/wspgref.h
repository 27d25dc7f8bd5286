// The page drawing that page references (type 1006) use: another page of
// the view's form drawn into the DC.
#pragma once
#include <windows.h>
#include <cstdint>

// False when the view has no page n or n is its current page. A page loaded
// for the drawing is unloaded again.
bool wsDrawPageRef(HWND view, HDC dc, int16_t n);
