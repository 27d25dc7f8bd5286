// Thin version: a report table's row order from before a column sort, put
// back by Undo; the report tables' sorting comes with the database tools.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// Puts the saved order (the caller's block) back into its report table:
// nothing yet.
void rptbRestoreOrder(HWND page, GmHandle order);
