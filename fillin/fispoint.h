// What lies under a point of the page besides the input boxes: the object
// that takes a click, the member of a group that does, the link (or a
// button's command) under the point, and the list button of a box.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"
#include "foundation/gm.h"
#include "fillin/ibrec.h"

// The topmost shown object of the current page under the point: a closed
// shape without fill lets the walk go on; for a group, its member found by
// fisGroupEntryAt, else the group. None when nothing is hit.
GmHandle fisObjectAtPoint(HWND w, PagePoint p);
// The first member of the group (depth first) under the point whose type
// comes first in the order button, text, simple text, simple field, table,
// report table; none when none.
GmHandle fisGroupEntryAt(GmHandle group, PagePoint p);
// A new text (the caller frees it): the link under the point in a text, a
// table's cell or a simple-text object, or a button's own command text;
// none when none.
GmHandle fisLinkAtPoint(HWND w, GmHandle obj, PagePoint p);
// A box gets a list button when it has its own list, a list source
// (property mask 0x0841), data type 110, a cell column's database list, or
// an object link the runtime answers for (not a table head or report table).
bool ibNeedsListButton(HWND w, const InputBoxRec* box);
// The list buttons of the current page's boxes: per box that needs one the
// box's rectangle with its left edge moved to right - the button width.
// Display-only forms get none. The table replaces the state's.
void fisBuildListButtons(HWND w);
// The box whose list button holds the point (the first in the table whose
// box is not hidden); -1 none.
int16_t fisListButtonAt(HWND w, PagePoint p);
// The left edge (page units) of box n's list button; false when it has none.
bool fisListButtonLeft(HWND w, int16_t n, int32_t* left);
// The down arrow of the list buttons at the zoom percent: 7 x 4 up to
// 150 %, 9 x 5 above, 11 x 6 above 250 %; a button narrower than the arrow
// and 2 gets an odd arrow 2 narrower than the button (the button's width
// when that leaves nothing), (width - 1) / 2 high, both at least 1.
void fisListArrowSize(int16_t zoom, int32_t buttonWidth, int32_t* width, int32_t* height);
// The list buttons of the boxes visible in the last repaint (flag 0x8000)
// drawn as raised push buttons with a down arrow, in device units; with the
// 3-D highlight each button is 2 narrower at the right and 2 shorter at the
// top and bottom. The array is the current page's boxes.
void fisDrawListButtons(HWND w, HDC dc, const InputBoxRec* boxes, int16_t count);
