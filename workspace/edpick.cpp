// The frame's palette colour picked off the screen.
#include "workspace/edpick.h"
#include "workspace/bmppick.h"

int edPickScreenColor(HWND window, COLORREF* colour) { return bmpPickScreenColor(window, colour); }
