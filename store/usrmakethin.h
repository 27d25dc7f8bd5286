// Thin version: the second-level object factory hands every record back unchanged until image frames, counters, entry references, charts and user objects are made here.
#pragma once
#include <windows.h>
#include "foundation/geo.h"
#include "foundation/gm.h"

// Completes a new record of the kinds this level makes from the rectangle
// and the page's text and field defaults; other kinds come back unchanged.
// None when a completion fails.
GmHandle usrMakeObj(HWND ws, GmHandle obj, const PageRect* rect);
