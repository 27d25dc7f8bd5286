// The Object Layout Manager ("obj_layout", command 787): the members of the
// selected group or chain in flows, grids or a circle, each change previewed
// on the page at once. Cancel puts the members back where they were; OK
// keeps the layout as one undo step (kind 3/122).
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// Controls of "obj_layout".
enum { kLayKind = 100, kLayValueLabel = 101, kLayHorz = 102, kLayHorzSpin = 103, kLayVert = 104,
       kLayVertSpin = 105, kLayAngle = 106, kLayAngleSpin = 107, kLayColumns = 108, kLayColumnsSpin = 109,
       kLayRows = 110, kLayRowsSpin = 111, kLayReset = 112 };
// Layout kinds, in the combo box's order.
enum { kLayFlowDown = 1, kLayFlowRight = 2, kLayGridX = 3, kLayGridY = 4, kLayGridXY = 5, kLayGridYX = 6,
       kLayCircular = 7 };

// 1 when the author closed it with OK.
int edLayoutManager(HWND ws, GmHandle sel);
