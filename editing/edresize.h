// Reshaping the selected object by its handles: the resize drag with a live
// outline of the reshaped object, and the end-point drag of two-point
// lines and arrows.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"

// The rectangle a handle drag asks for: rect with the handle's edges moved
// to the point (boxes: a corner moves two edges, a middle handle one);
// with corners only (style 2) the rectangle scales about the opposite
// corner by the smaller ratio of the two, each keeping its own sign.
PageRect edResizedRect(const PageRect& rect, int handle, PagePoint to, bool cornersOnly);
// The drag on a handle (0 to 7) from the press: undo kind 1, the outline
// follows the pointer, and on release the object is fitted to the new
// rectangle. A rectangle of zero width or height that the object did not
// have shows "You have reduced the oject size to zero, which is not
// allowed.  The resize action is ignored." and changes nothing. True when
// the object changed.
bool edResizeDrag(HWND ws, GmHandle obj, LPARAM press, int handle);
// The end-point drag of a two-point object (end 0 or 1): the other end
// stays; a horizontal line keeps the fixed end's y, a vertical one its x.
// Ends dropped on each other show string 924 and post Delete (205). True
// when the object changed.
bool edLineEndDrag(HWND ws, GmHandle obj, LPARAM press, int end);
