// Making a page current again after a run that turned pages (printing).
#pragma once
#include <windows.h>
#include <cstdint>

// Makes page n the view's current page again when another one became current
// meanwhile; 1 when page n is current after (nothing to do for n < 0).
int wsReselectPage(HWND view, int16_t n);
