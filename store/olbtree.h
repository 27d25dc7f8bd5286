// The library tree's client: the grid of the library tree dialog shows the
// objects of the object library named by the selected item.
#pragma once
#include <windows.h>
#include "foundation/gm.h"
#include "store/navlibtree.h"

// Runs the library tree dialog on folder\clipart.dat; the chosen object (the
// caller's), or null. lastFile: 260 bytes, may be null.
GmHandle olbOpenLibraryTree(HWND owner, const char* folder, char* lastFile);
int olbTreeClient(HWND owner, int code, int unused, NavGridCall* call);
// Closes the client's cursor and frees its library (request 2).
void olbTreeClientRelease();
