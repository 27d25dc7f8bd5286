// Column Width and Row Height on a table selected as an object: the
// whole-table dialog gives every column (row) the average or the default
// length, which also becomes the table's default. The page view's undo step
// is recorded (through TbViewHooks) before the object changes.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// The dialog's option (2 average, 3 default), 0 when nothing changed
// (cancelled, not a table, a table being edited, or memory ran out).
int tbAllColWidthCmd(HWND view, GmHandle table);
int tbAllRowHeightCmd(HWND view, GmHandle table);
