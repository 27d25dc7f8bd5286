// Thin version: Copy of the current box's value, of a box range or of a picture.
#pragma once
#include <windows.h>

// Copy of the page window's current box: nothing during a text edit; the
// box's value block and number format handed to the runtime's clipboard
// service. True when something went onto the clipboard.
bool fisCopyCurValue(HWND w);
