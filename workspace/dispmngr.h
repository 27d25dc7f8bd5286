// The Display Manager ("dispmngr"): hides or shows the page view's image
// link, image and bitmap objects for this session only, and prints.
#pragma once
#include <windows.h>

enum { kDmHideBox = 100, kDmPrint = 200, kDmPrintCommand = 106 };

// Runs the dialog on the page view; answers its result, or 0 after the
// message "There are no objects in the current page." when the current
// page is empty.
INT_PTR dmShowDialog(HWND view);
// Whether the view's hidden types hold all three picture kinds.
bool dmPicturesHidden(HWND view);
// Hides (or shows) the three picture kinds in the view and repaints it.
void dmHidePictures(HWND view, bool hide);
