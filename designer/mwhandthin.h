// Thin version: the frame's class registration and the single-instance
// hand-over senders, until the design frame's own land.
#pragma once
#include <windows.h>

// The frame class: 20 extra bytes, icon and small icon named like the class
// (and "_S"), the menu named menuName or like the class.
ATOM mwRegisterFrameClass(HINSTANCE inst, const char* className, const char* menuName, WNDPROC proc);
// A top-level window of the class, restored and brought forward; none when none runs.
HWND mwFindRunning(const char* className);
// WM_COMMAND 790 with the atom; 1 when sent (nothing for atom 0).
int mwSendOpenAtom(HWND frame, ATOM atom);
// WM_COMMAND 136 with the path text; 1 when sent (nothing for an empty path).
int mwSendOpenFile(HWND frame, const char* path);
// Posts WM_COMMAND 111 with a new block holding the path (the receiver frees it).
void mwPostOpenFile(HWND frame, const char* path);
