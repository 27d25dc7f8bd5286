// The Modify menu's commands on whole lines in selection mode: Close End
// Nodes (251), Connect All Nodes (258), Convert to Curve (276) and Repeat
// Line (272).
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// 251: a Polyline or Poly-HV becomes a Polygon, a Bezier a Closed Curve
// (undo kind 1); other kinds beep.
bool edCloseEndNodes(HWND ws, GmHandle obj);
// 258: the joining of every pair of points of a Polygon or Closed Curve
// toggled (undo kind 1); other kinds change nothing.
bool edToggleConnectAll(HWND ws, GmHandle obj);
// 276: a circle or ellipse (9, 10) or a pie (11) becomes a Closed Curve, an
// arc (12) a Bezier, drawn as before (undo kind 1); other kinds change
// nothing and leave no undo step.
bool edConvertToCurve(HWND ws, GmHandle obj);
// 272: the line's points replaced by the result of the "epmcopy" dialog,
// centred where the line was (undo kind 1); only in selection mode and on
// Lines, H-Lines, V-Lines, Polylines, Polygons, Poly-HV and Beziers.
GmHandle edRepeatLine(HWND ws, GmHandle obj);
