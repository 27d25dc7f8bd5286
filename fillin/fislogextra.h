// The extra block a page window keeps with its form log: the second block of
// the form-log record, written to the form-log file after it (the shopping
// cart's chosen columns).
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// Keeps the block as the form log's second block (taken over; the old one
// freed; none drops it). A window without a form log gets a new one; a
// window without a fill-in state frees the block.
void fisSetLogExtra(HWND w, GmHandle block);
// The kept block (still the window's), none without one.
GmHandle fisGetLogExtra(HWND w);
