// Choosing the picture file of an image frame: asks for the file with the
// picture link dialog and makes or refits the image-file object.
#pragma once
#include <windows.h>
#include <cstdint>
#include "foundation/gm.h"

// The name the link dialog starts with (kFlPathMax bytes, absolute when the
// choice is relative so the user sees where it points) and whether the
// relative-expression choice starts on: off only for an object whose stored
// name is already absolute.
int imgFramePrepare(HWND window, GmHandle obj, char* name);
// The chosen name applied: without an object a new fitted image-file object
// on the window's client area (handed back); with one, a different name is
// stored and the object refitted with its old size mode (sizeMode when it
// matched none). 1 when a file was set.
int imgFrameApply(HWND window, GmHandle* obj, const char* name, int16_t sizeMode);
// The whole operation: the naming hint when the form has no file name yet,
// the link dialog (startFolder is the caller's browsing folder), then
// imgFrameApply. 0 on cancel.
int imgFrameSetFile(HWND window, GmHandle* obj, const char* startFolder, int16_t sizeMode);
