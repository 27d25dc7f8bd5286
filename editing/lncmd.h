// The Modify menu's commands on whole lines in selection mode: Close End
// Nodes (251) and Connect All Nodes (258).
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// 251: a Polyline or Poly-HV becomes a Polygon, a Bezier a Closed Curve
// (undo kind 1); other kinds beep.
bool edCloseEndNodes(HWND ws, GmHandle obj);
// 258: the joining of every pair of points of a Polygon or Closed Curve
// toggled (undo kind 1); other kinds change nothing.
bool edToggleConnectAll(HWND ws, GmHandle obj);
