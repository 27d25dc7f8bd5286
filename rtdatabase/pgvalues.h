// Field values on page pictures: the runtime's hook of the shared page
// drawing draws the values of the page's input boxes, "No Print" boxes left
// out; a page that is not the page window's current page has its boxes bound
// to the drawn page's objects for the time of the drawing.
#pragma once
#include <windows.h>
#include "foundation/geo.h"
#include "foundation/gm.h"

bool pgDrawFieldValues(HWND page, HDC dc, GmHandle pageObj, int index, const PageRect* clip);
