// Resizing the selected object by keyboard and palette steps: the edit
// palette's Enlarge and Shrink buttons (751-756, auto-repeating while held)
// and Ctrl or Shift+Ctrl with an arrow key (771-778).
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"

enum { kEdCmdStepFirst = 751, kEdCmdStepLast = 756, kEdCmdStepKeyFirst = 771, kEdCmdStepKeyLast = 778 };

// The rectangle one step of the command asks for: dx and dy are the
// horizontal and vertical steps. Any other command answers r.
PageRect edStepRect(int cmd, const PageRect& r, int32_t dx, int32_t dy);
// What a stepped rectangle that turned empty becomes for the type: lines,
// polylines, curves and type 20 collapse each empty dimension to its
// middle (both empty: prev); a horizontal line keeps prev's width when it
// lost its own and lies on prev's top, a vertical one likewise with its
// height and prev's left; every other type gets prev back.
PageRect edStepCollapse(int16_t type, const PageRect& stepped, const PageRect& prev);
// The command. The low word of lp numbers the message of a repeated press
// (0: a single step); with it not 0 a set high word ends the press. While
// the press lasts an XOR frame shows the rectangle; at its end (or at once
// for a single step) the object is fitted to it with undo kind 1. A press
// released before its first repeat makes one step and draws no frame.
// True when the object changed.
bool edStepResize(HWND ws, GmHandle obj, int cmd, LPARAM lp);
