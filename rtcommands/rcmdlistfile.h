// Lists read from list files for the fill-in engine: a whole file, or one
// section of it named in square brackets after the file name.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

// The list of the text "file[section]" with its items joined by the
// separator (each followed by it), a new block; none for an empty text
// (code 0) or when nothing was read. A relative name is taken beside the
// window's form, without a window in the user home folder. A missing file:
// "Could not find file \r\n%s" with the path, code -1, no list.
GmHandle rwsReadListFile(HWND w, const char* text, char separator, int16_t* code);
