// Cut and Paste of the current box's value, outside a text edit (an open
// edit cuts and pastes its own text).
#pragma once
#include <windows.h>

// The value copied to the clipboard, then the box cleared; false during a
// text edit, without a current box or when nothing was copied.
bool fisCutCurValue(HWND w);
// An object box (data type 10) or a picture box (11) takes the object the
// clipboard offers, fitted into the box; the form is marked modified. True
// whenever there was a current box and no text edit, pasted or not.
bool fisPasteCurValue(HWND w);
