// Thin version: the rubber-band rectangle tracker, until the selection
// tools land.
#pragma once
#include <windows.h>
#include "foundation/geo.h"

// Tracks a rectangle from the pressed point; false when none was drawn
// (the thin version never draws one).
bool rbTrackRect(HWND w, LPARAM pressPoint, PageRect* out);
