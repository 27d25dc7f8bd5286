// Thin version: the entry and exit commands of a box and the page's
// recalculation, until the box-event work lands.
#pragma once
#include <windows.h>
#include <cstdint>
#include "fillin/ibrec.h"

// Runs the box's entry (tag 16) or exit (tag 32) commands: none run here; 1.
int ibRunEntryExit(HWND w, const InputBoxRec* box, int16_t n, int32_t tag);
// Recalculates every equation of the current page: nothing changes here; 1.
int ibRecalcAll(HWND w);
