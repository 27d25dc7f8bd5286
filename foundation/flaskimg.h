// The image-file question: the open dialog with the picture filters.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// Offers the picture files, starting from the name in *name (or none). A
// chosen file's full path replaces the block (a new one when none); no file
// frees it and sets none. *flags (when given) receives 0.
bool flAskImageFile(HWND owner, const char* caption, GmHandle* name, int* flags);
