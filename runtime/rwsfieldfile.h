// "Select File..." (9401) of the page window.
#pragma once
#include <windows.h>

// The current picture, picture-file or text-file box chooses its file; 0
// for other boxes or when nothing was chosen.
int rwsSelectFieldFile(HWND view, LPARAM arg);
