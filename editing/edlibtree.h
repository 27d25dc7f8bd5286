// The design program's way into the library tree: pick an object from any
// library of the library folder and place it on the page.
#pragma once
#include <windows.h>

enum { kEdCmdLibraryTree = 157 };

// The library folder: "lib" in the program folder.
void edLibraryFolder(char* out);   // out holds MAX_PATH bytes
// Runs the library tree on the library folder and adds the chosen object at
// the centre of the visible page area; true when one was added.
bool edInsertFromLibraryTree(HWND ws);
