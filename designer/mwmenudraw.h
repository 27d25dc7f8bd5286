// The frame's owner-drawn menu items: the hatch samples of the fill menu in
// the design program; the runtime draws none. Each answers whether it drew
// (or measured) the item; otherwise the frame's default processing runs.
#pragma once
#include <windows.h>

bool mwOnDrawItem(HWND frame, const DRAWITEMSTRUCT* item);
bool mwOnMeasureItem(HWND frame, MEASUREITEMSTRUCT* item);
