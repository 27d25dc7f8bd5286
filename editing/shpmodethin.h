// Thin version: the shape handle modes (corners, arc angles, dimension span, cube) do not start until they land.
#pragma once
#include <windows.h>
#include "foundation/gm.h"
#include "editing/note.h"

// Each enters its mode on the object; 0 when it did not start.
int rrEnterEdit(HWND ws, GmHandle obj);
int arcEnterEdit(HWND ws, GmHandle obj);
int dimEnterEdit(HWND ws, GmHandle obj);
int cubeEnterEdit(HWND ws, GmHandle obj);
