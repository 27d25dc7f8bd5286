// The last failure of the page-file import helpers, as a string-table id,
// and the box that tells it.
#pragma once
#include <windows.h>
#include <cstdint>

// The id of the last failure; 0 when none is kept.
uint16_t wsLastError();
void wsSetLastError(uint16_t stringId);
// Shows the kept failure's text in an error box over the page view (or the
// frame); nothing without one. 1 when a box was shown. The import of a
// file onto a page (editing/edimport.*) keeps its failure here and tells it.
int wsShowLastError(HWND view);
