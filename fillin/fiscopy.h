// Copy of the page window's current box (its value, or its picture), or of
// a selected range of boxes.
#pragma once
#include <windows.h>

// Copy: nothing during a text edit; the current box's value block and
// number format handed to the runtime's clipboard service (a picture box's
// picture straight onto the clipboard); without a current box, the values
// of the selected box range. True when something went onto the clipboard.
bool fisCopyCurValue(HWND w);
