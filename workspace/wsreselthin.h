// Thin version: making a page current again after a run, until the full
// page-view core lands.
#pragma once
#include <windows.h>
#include <cstdint>

// Makes page n the view's current page again when another one became current.
int wsReselectPage(HWND view, int16_t n);
