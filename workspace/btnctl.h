// Button controls placed in dialogs and windows of both programs: a bitmap
// button ("bmpbtnctrl", the bitmap resource named by its text), an object
// button ("qzobjbtnctrl", an object tree it owns) and a library-object button
// ("olbobtnctrl", "library::entry" in its text). Each sends WM_COMMAND (id,
// window) to its parent when the left button or the space bar is released
// over it. Also two object-list helpers of object editing.
#pragma once
#include <windows.h>
#include "foundation/gm.h"

bool btnRegisterClasses(HINSTANCE inst);
void objbtnSetObject(HWND button, GmHandle tree);   // the button owns the tree
GmHandle objbtnGetObject(HWND button);
// Splits "library::entry"; false without "::".
bool olbbtnSplit(const char* text, char* library, size_t libSize, char* entry, size_t entrySize);

void obAppendList(GmHandle first, GmHandle list);
bool obIsOverlapped(GmHandle obj);
