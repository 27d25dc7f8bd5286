// What the object model asks of the page view when a record's handle changes.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// Makes the object's neighbours in the page list point at its handle, and
// the page's head when it has no previous object. Handles are stable, so a
// grown record keeps its handle and its neighbours already point at it.
void wsRelinkObj(HWND view, GmHandle obj);
