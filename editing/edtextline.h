// New Text Line (706, Ctrl+T): a new text object one line below the objects
// on the page, opened for typing at once.
#pragma once
#include <windows.h>
#include "foundation/geo.h"
#include "foundation/gm.h"

enum { kEdCmdNewTextLine = 706 };

// The rectangle of the new line: the page's inner rectangle, its left and
// top from at when given; otherwise one line of the page font high, one
// line below the union of the objects that meet the inner rectangle (or at
// the inner top without such objects). False without a current page.
bool edNewTextLineRect(HWND ws, const PageRect* at, PageRect* out);
// The command (lp: a PageRect or 0): selection mode and a current page
// only. The text is made by the text tool's creation step, selected, and
// 700 is posted so that typing starts. The new text; none when not made.
GmHandle edNewTextLine(HWND ws, LPARAM lp);
