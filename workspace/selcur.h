// The current selection of a page view and the selection tool.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// Makes the object (or none) the view's current selection.
void selSetCurrent(HWND view, GmHandle obj);
// Back to the selection tool: leaves the current edit mode.
void edSelectTool(HWND view);
