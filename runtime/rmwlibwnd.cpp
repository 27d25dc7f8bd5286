/*
 * Opens the library view through the shell, reporting 1 or 0.
 */
#include "runtime/rmwlibwnd.h"
#include "shell/olbprog.h"

int rmwLibraryWindow(HWND frame) { return olbOpenRuntimeView(frame) ? 1 : 0; }
