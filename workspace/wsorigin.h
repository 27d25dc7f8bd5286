// The page view's mapping for drawing into a view that may not be the
// active one, its scroll origin, and snapping a rectangle's corner to the
// view's grid. Every function accepts none or a window without page-view
// state and then changes nothing.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"

// Flag 1 makes the view's mapping the program-wide one; for a view that is
// not the active page view the mapping in use is pushed first, and flag 0
// pops it again. For the active view both flags only select its mapping.
// Callers bracket drawing into another view with 1 and 0.
void wsUseMapping(HWND view, int flag);
// The view record's scroll origin in device pixels (in the continuous
// styles its vertical part counts from the top of the first page); the
// view's mapping is selected afterwards.
void wsSetScrollOrigin(HWND view, int32_t x, int32_t y);
// 1 and the scroll origin; 0 and (0, 0) without state.
int wsGetScrollOrigin(HWND view, int32_t* x, int32_t* y);
// With snap on and snap subdivisions on the current page, moves the whole
// rectangle (page units) so that its top-left corner lies on the grid;
// 1 when it moved.
int wsSnapRectOrigin(HWND view, PageRect* r);
