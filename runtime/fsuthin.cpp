// Thin version: the form set-up tool, until it lands; it never owns the runtime.
#include "runtime/fsuthin.h"
int fsuOpen(HWND) { return 0; }
void fsuInitMenu(HWND, HMENU) {}
int fsuToolCommand(HWND, int) { return 0; }
