// Thin version: data output windows (class "vx_Data"), only their creation,
// until the data window module lands.
#pragma once
#include <windows.h>

// A top-level window owned by the owner with a read-only edit (id 1) filling
// it; without a rectangle the bottom 140 pixels of the work area, 200 in from
// each side. The owner gets WM_COMMAND closeCommand when it is destroyed
// (not for 0). None when it cannot be made.
HWND dwCreate(HWND owner, const char* title, const RECT* rect, int closeCommand, HFONT font, bool visible,
              bool wrap);
