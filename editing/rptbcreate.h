// The report-table tool: a report table made from a dragged rectangle
// through the "rptbinitframe" dialog, opened in table edit mode.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// Tracks the rectangle from the press at lp, reserves the next automatic
// name "rptb%03d", runs the definition dialog, makes the report table,
// appends it to the current page, selects it, leaves the drawing mode and
// opens it in table edit mode. None for a drag without a rectangle, Cancel
// (the name's number goes back) or a memory failure.
GmHandle rptbCreateByDrag(HWND ws, LPARAM lp);
