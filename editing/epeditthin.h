// Thin version: node editing of lines, polygons and curves does not start until node editing lands.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// Enters node editing on the object with the palette's command; 0 when
// the mode did not start.
int epEditShape(HWND ws, GmHandle obj, WPARAM command);
int epEditCurve(HWND ws, GmHandle obj, WPARAM command);
