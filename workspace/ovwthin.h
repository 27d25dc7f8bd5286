// Thin version: the object viewer as a window showing the text of the object it is given, until the object viewer lands.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

extern const char kOvwClass[];   // "qz_objviewer"

// A new tool window titled "Object Viewer" (screen rectangle) owned by the
// owner, showing the object (taken over on success); none on failure.
HWND ovwCreate(HWND owner, const RECT* rect, GmHandle obj);
// Replaces the shown object (taken over); none clears the viewer.
void ovwSetObject(HWND viewer, GmHandle obj);
// The text the viewer shows (a text object's plain text), into out.
int ovwGetText(HWND viewer, char* out, int size);
