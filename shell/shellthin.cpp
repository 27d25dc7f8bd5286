// Thin version: stand-ins of later modules of the programs' shell.
#include "shell/shellthin.h"

int lsEditSource(HWND, const char*) { return 0; }
int dbTokenEditor(HWND) { return 0; }
int objNameDialog(HWND) { return 0; }
