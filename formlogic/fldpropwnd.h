// The open modeless field property sheet's window and its remembered place.
// The sheet itself lives with the page view's editing (editing/fldsheet.h);
// the frame's message loop, menus and shutdown only need these.
#pragma once
#include <windows.h>
#include <cstddef>
#include "foundation/gm.h"

// The open sheet, none when there is none or it no longer exists.
HWND fldPropWnd();
// The sheet registers itself when it opens (and none when it ends).
void fldPropSetWnd(HWND sheet);
// Destroys the open sheet, if any, and forgets it.
void fldPropClose();

// The remembered rectangle, kept as "%d, %d, %d, %d" (left, top, right,
// bottom). Exactly four numbers of a non-empty rectangle are moved onto the
// work area and kept; any other text forgets it.
void fldPropLoadPos(const char* text);
// Writes the text into out (size bytes); false, out empty, when nothing is
// remembered.
bool fldPropSavePos(char* out, size_t size);
// The sheet remembers where it was when it ends.
void fldPropSetPos(const RECT* r);
// The remembered rectangle; false (r empty) when there is none.
bool fldPropGetPos(RECT* r);
