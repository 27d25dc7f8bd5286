// Thin version: a made object added to the page view, until drawing mode lands.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// Appends the object to the current page (on top), records it as a new
// object (undo kind 7), makes it the current object in selection mode,
// repaints it and marks the form modified.
void edAddNewObj(HWND ws, GmHandle obj);
