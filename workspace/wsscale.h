// View Scale (command 179): the "Percent" dialog captioned "View Scale" on
// a page view's zoom, or on the default zoom of new views for the frame.
#pragma once
#include <windows.h>

enum { kWsZoomCustom = -300 };
// A page view gets zoom code -300 with the percent; any other window (the
// frame, none) sets the environment's zoom and code. 1 on OK.
int wsViewScaleDlg(HWND window);
