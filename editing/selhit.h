// What selection mode finds under the pointer: the hit tests over the
// current page's top-level objects, the tests of what may be edited and
// moved, and the direction table of the nudge commands.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"

// The pick tolerance per axis (page units): the larger of 2 device pixels
// and the current page's attributes 53 (x) and 54 (y).
void selPickTolerance(HWND ws, int32_t* tx, int32_t* ty);
// Extents that are no wider (higher) than the tolerance are widened by it on
// both sides; whether the point lies in them, edges included.
bool selExtentsHold(PageRect ext, int32_t tx, int32_t ty, PagePoint pt);
// Walks the current page's objects backwards from start (the topmost when
// none), wrapping from the first to the last, until it comes back to start;
// objects on hidden or non-editable layers are skipped. Answers the first
// whose visible extents (widened as above) hold the point, or none.
GmHandle selHitTest(HWND ws, GmHandle start, PagePoint pt);
// The same, skipping locked objects too.
GmHandle selHitTestUnlocked(HWND ws, GmHandle start, PagePoint pt);
// The object behind the current one, the topmost when the current one is
// the backmost or there is none: where a click starts its test.
GmHandle selBehind(HWND ws, GmHandle current);

// True when obj is non-null, its layer is editable and not hidden and its
// Lock flag is clear.
bool obIsEditable(HWND ws, GmHandle obj);
// The same where no page view is at hand (the layers are the current ones).
bool obIsEditable(GmHandle obj);
// True for the types that have an edit object command (401).
bool obHasEditCommand(int16_t type);
// Not locked, not hidden, its layer exists and is visible, and not a user
// object (210) whose action word is set.
bool selIsMovable(GmHandle obj);

// The move of one nudge command for a step (dx, dy): 760 right, 761 left,
// 762 up, 763 down, 764 to 766 the diagonals, 830 to 833 eight steps right,
// left, up, down; any other command (dx, dy).
void selNudgeDir(int cmd, int32_t* dx, int32_t* dy);
