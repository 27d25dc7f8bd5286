// File names that a form names relative to its own folder.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// The absolute path of `name` taken relative to the folder of the form shown
// in the page view; a name already absolute is answered as it is. Blanks
// around the name are trimmed. A new block the caller frees; none for an
// empty name.
GmHandle frmResolvePath(HWND view, const char* name);
// The path relative to the folder of the form shown in the page view, as a
// new block the caller frees; none when it cannot be expressed relatively.
GmHandle frmRelPathIn(HWND view, const char* path);
