// Choosing a library file: the open dialog of the library views and the
// choose-or-create dialog of the save-to-library command.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

// Open dialog with the descriptor's filter and extension, starting at the
// path in the buffer (260 bytes), which receives the choice.
bool olbChooseOpenFile(HWND owner, const char* title, GmHandle lib, char* path);
// Save-style dialog from the descriptor's path until a library of its type
// is chosen (a missing one may be created); the descriptor takes the path
// (its handle may change: the slot receives it). False on Cancel.
bool olbChooseLibFile(HWND owner, const char* title, GmHandle* slot);
