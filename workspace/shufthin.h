// Thin version: the Shuffle Items dialog answers Cancel until the full button-list helpers land.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// Runs the dialog on a delimited item list; on OK the block holds the new
// order (1), Cancel leaves it (0).
int shufShowDialog(HWND owner, const char* caption, GmHandle items, char delim);
