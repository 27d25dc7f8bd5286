// Thin version: a drawn pie or arc is made and selected until its angle mode lands.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/geo.h"

// Makes a pie (11) or arc (12) on the rectangle through the new-object
// factory, appends it and makes it current. True when one was made.
bool arcNewAndEdit(HWND ws, const PageRect* rect, int16_t kind);
