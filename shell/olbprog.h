// The library manager at the programs' start and end, and the windows
// their commands open.
#pragma once
#include <windows.h>

extern const char kOlbObjFilter[];   // "Quillvane Object Lib (*.olb)" "*.olb", NUL-separated
// Design program: reads "ObjLibManager" and starts the manager with the
// library of "ObjLib" and the log "~qzolb.log"; at the end stores both
// values and writes the log.
int olbOpenManager(HWND frame);
void olbCloseManager(HWND frame);
// Runtime: the manager on "shape2.olb" (beside the program) with the log
// "~kzolb.log"; its end writes the log.
int olbOpenRuntimeManager(HWND frame);
void olbCloseRuntimeManager(HWND frame);
// A view titled "Library" at the bottom left of the frame's client area,
// sized for the manager's settings and kept inside the work area.
HWND olbOpenDesignView(HWND frame);
// The runtime's protected view "Library" at the frame's left, 120 pixels
// below its top; an open view of that library gets the focus instead.
HWND olbOpenRuntimeView(HWND frame);
