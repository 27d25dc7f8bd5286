// String-table texts as blocks.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// New block with string-table entry id (up to 255 characters) of the
// window's module (the program's without a window); none when absent.
GmHandle resLoadString(HWND window, int id);
