// Thin version: the extra block a page window keeps with its form log (the shopping cart's columns), held in memory per window until the form log carries it.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// Keeps the block for the page window (taken over; the old one freed; none
// drops it).
void fisSetLogExtra(HWND w, GmHandle block);
// The kept block (still the window's), none without one.
GmHandle fisGetLogExtra(HWND w);
