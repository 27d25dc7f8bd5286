// The runtime's bodies of the command language's services, and the
// hand-over that a newly opened window takes.
#pragma once
#include <windows.h>

// Installs the bodies (the runtime's start does, with the fill-in hooks).
void rtInstallCommandHost();
// Runs the frame's pending hand-over on the page window (none: the
// hand-over is dropped); 1 when the command language answered 1.
int rcmdTakeHandOver(HWND view, LPARAM arg);
