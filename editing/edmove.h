// Moving the selected object by offsets: the move itself (undo kind 5), the
// keyboard nudges by the snap step, snapping the top-left corner to the
// grid and snapping to the page's inner rectangle, and the typed move of
// command 770.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"

// Commands.
enum { kEdCmdSnapLeft = 431, kEdCmdSnapRight = 432, kEdCmdSnapTop = 433, kEdCmdSnapBottom = 434,
       kEdCmdSnapCentre = 435, kEdCmdSnapHCentre = 436, kEdCmdSnapVCentre = 437, kEdCmdSnapGrid = 438,
       kEdCmdMoveBy = 770 };

// Nothing for a zero offset or no object; a locked object gives warning 889
// "The object is locked and can not be changed". Otherwise undo kind 5 (the
// centre), the object moved with its members and attached object, the old
// and new areas repainted, and the form marked modified. True when it moved.
bool edMoveObjBy(HWND ws, GmHandle obj, int32_t dx, int32_t dy);
// The nudge commands 760 to 767 and 830 to 833: locked objects give 889;
// the step is the snap step (a grid division with snap on, a pixel
// otherwise). A low word of lp of 0 moves at once; otherwise it is an
// auto-repeat phase: 1 starts a repeat, larger values continue it (an XOR
// frame moves), and a non-zero high word ends it, moving the object by the
// total. Answers whether the object moved.
bool edNudge(HWND ws, GmHandle obj, int cmd, LPARAM lp);
// The offset that snapping a corner to the display-unit grid with the
// given subdivisions asks for (current mapping).
PagePoint edGridSnapOffset(PagePoint corner, int16_t divisions);
// 438: the top-left corner onto the grid of the page's snap subdivisions.
bool edSnapToGrid(HWND ws, GmHandle obj);
// The move that puts the object's rectangle on the target area for 431 to
// 437 (left, right, top, bottom, centre, horizontal centre, vertical
// centre); (0, 0) for any other command.
PagePoint edSnapToAreaOffset(const PageRect& obj, const PageRect& area, int cmd);
// 431 to 437 against the page less its margins; the view scrolls when the
// target lies outside what it shows.
bool edSnapToPage(HWND ws, GmHandle obj, int cmd);
// 770: dx in lParam's low word, dy in its high word, both 16-bit signed.
bool edMoveByWords(HWND ws, GmHandle obj, LPARAM lp);
// The two offsets of command 770's lParam.
void edWordsToOffset(LPARAM lp, int32_t* dx, int32_t* dy);
