// Thin version: while the page view's text mode (edit mode 19) runs, every
// item of the opened popup is greyed.
#pragma once
#include <windows.h>

void txmInitMenu(HWND view, HMENU popup);
