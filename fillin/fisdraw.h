// What the fill-in engine adds to page drawing and printing.
#pragma once
#include <windows.h>
#include "foundation/geo.h"
#include "foundation/gm.h"

// Whether printing the page window includes the form's own drawing (1 when
// the window has no fill-in state).
int fisPrintsForm(HWND window);
// Draws the entered values over the page.
void fisDrawValues(HWND window, HDC dc, GmHandle page, int index, const PageRect* update);
