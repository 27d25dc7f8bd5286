// Thin version: note editing does nothing until notes land.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// Opens the note for editing; 0 (nothing opened).
int noteEdit(HWND ws, GmHandle note);
