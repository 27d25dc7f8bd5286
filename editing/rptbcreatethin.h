// Thin version: report-table creation makes nothing until the report tables land.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// The report table of a drag from the press at lp; none.
GmHandle rptbCreateByDrag(HWND ws, LPARAM lp);
