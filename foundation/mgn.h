// Display unit names and the margin controls the page layout dialogs share:
// edits 302 Left, 300 Top, 304 Right, 306 Bottom, each with the spin bar of
// the next id, and combo 330 (spin bar 331) for all four at once.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"

enum { kMgnTop = 300, kMgnLeft = 302, kMgnRight = 304, kMgnBottom = 306, kMgnAll = 330,
       kMgnAllSpin = 331 };

// out holds 16 bytes; an unknown unit gives "".
void unUnitName(char* out, int16_t unit);
void mgnCopyAllToEach(HWND dlg);
void mgnOnSpin(HWND dlg, int code, HWND bar);
// Reads Left, Top, Right, Bottom in the unit; the first that is no number
// stops the reading with its id in *refused.
bool mgnGetMargins(HWND dlg, int16_t unit, PageRect* out, int16_t* refused);
void mgnSetMargins(HWND dlg, int16_t unit, const PageRect* margins);
