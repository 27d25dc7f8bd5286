// Thin version: text-merge batch files, until they land.
#include "runtime/batthin.h"
int batRunFile(HWND, const char*) { return 0; }
