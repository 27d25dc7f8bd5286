// The table tool: drawing mode 5 for the table (45) and report-table (54)
// tools, and a table made from a dragged rectangle through the Create
// Table dialog, opened in table edit mode.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// The status prompt of the mode: "Drag or click to define object".
enum { kTbPromptDraw = 901 };
// The rubber band of the drag.
const COLORREF kTbDrawBand = 0x00C4C4C4;

// Enters mode 5 with tbDrawModeProc; the tool is the view's selection type.
void tbEnterDrawMode(HWND ws);
LRESULT CALLBACK tbDrawModeProc(HWND ws, UINT msg, WPARAM wp, LPARAM lp);
// Tracks the rectangle from the press at lp, makes the table, runs "TBFRAME"
// on it and, on OK, appends it to the current page and opens it in table
// edit mode (no undo step). None for a drag without a rectangle, Cancel
// (the proposed name's number goes back) or a memory failure.
GmHandle tbCreateByDrag(HWND ws, LPARAM lp);
