// Thin version: a new page takes the model page's settings without asking, until the page layout sheet lands.
#pragma once
#include "foundation/gm.h"
#include <windows.h>

// A new page record (the caller owns it) with the settings of the model
// page and no objects; none when it cannot be made (or the sheet is cancelled).
GmHandle pgNewWithLayout(HWND owner, GmHandle model);
