// Thin version: the DataView window of a database as a list of its records' names, until the DataView lands.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

// The DataView window ("kz_dataview", titled "DataView") of the database at
// the path, or of the page window's database without one: the window that
// already shows it, else a new popup owned by the parent, 500 x 260 pixels
// at the bottom right of the work area, listing the names of the
// database's records in slot order. A double click on a name asks to save
// the page window's record (rcdQuerySave) and shows that record in it
// (rcdShowRecordFocus). None when the window cannot be made.
HWND dvShowDb(HWND parent, HWND page, const char* path);
// The rows become the records of the entry index list (int32 slot indexes,
// taken over), in its order.
void dvSetRows(HWND dv, GmHandle entries, int32_t count);
