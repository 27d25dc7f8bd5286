// Thin version: the corner tool of field corner editing, keeping the shape
// unchanged, until field corner editing lands.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"

// A temporary rounded rectangle (type 8) holding the rectangle, the corner
// sizes (data words 2 and 3) and the three colours; none without memory.
GmHandle edCornerShapeNew(const PageRect* rect, int32_t cornerWidth, int32_t cornerHeight, const int32_t colours[3]);
void edCornerSetTarget(GmHandle shape);
GmHandle edCornerGetTarget();
void edCornerMouseMove(HWND view, LPARAM lp);
// True when the corner changed.
bool edCornerButtonDown(HWND view, WPARAM wp, LPARAM lp);
LRESULT edCornerCommand(HWND view, UINT msg, WPARAM wp, LPARAM lp);
