// What the fill-in engine adds to page drawing and printing, installed into
// page drawing (pgSetFillInHooks) by the runtime at its start.
#pragma once
#include <windows.h>
#include "foundation/geo.h"
#include "foundation/gm.h"

// Page drawing's question whether the form's own base page is printed under
// the values: the window's form log decides (fisLogShowsBase).
bool fisPrintsBase(HWND window, GmHandle form);
// Draws the entered values over the page through the runtime's hook
// (rwsDrawBoxValues).
void fisDrawValues(HWND window, HDC dc, GmHandle page, int index);
// Installs both into page drawing.
void fisInstallDrawHooks();
