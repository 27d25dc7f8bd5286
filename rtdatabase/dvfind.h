// Finding the DataView window that shows a database.
// Thin version: no DataView windows exist yet; the lookup finds none.
#pragma once
#include <windows.h>

HWND dvFindByDbPath(const char* path);
