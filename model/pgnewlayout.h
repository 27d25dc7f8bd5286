// A new page laid out by the author: the page layout sheet of the design
// program, which that program installs (pgSetLayoutSheet) when its frame is
// made. Without it (the runtime, or before the frame) a new page takes the
// model page's settings without asking.
#pragma once
#include "foundation/gm.h"
#include <windows.h>

// The sheet: runs on the record (which it may replace, through *page) with
// the title (none: "Create New Page") in its create form; non-zero on OK.
typedef int (*PgLayoutSheetFn)(HWND owner, const char* title, GmHandle* page);
void pgSetLayoutSheet(PgLayoutSheetFn fn);
PgLayoutSheetFn pgGetLayoutSheet();

// A new page record (the caller owns it) with the settings of the model
// page (none: the default page) and no objects, shown first in the sheet;
// none when it cannot be made or the sheet is cancelled.
GmHandle pgNewWithLayout(HWND owner, GmHandle model, const char* title = nullptr);
