// Frame class registration and the single-instance hand-over that both
// programs use: a second start finds the running frame and passes its
// command line over, then ends.
#pragma once
#include <windows.h>

enum { kMwCmdOpenAtom = 790, kMwCmdOpenPath = 136, kMwCmdOpenBlock = 111 };
// WM_COPYDATA tag of a command line too long for a global atom.
enum : ULONG_PTR { kMwCopyOpen = 790 };

// Extended class with 20 window bytes, icons "<class>" and "<class>_S", the
// arrow cursor; the menu is menuName, or the class name without one. 0 on failure.
ATOM mwRegisterFrameClass(HINSTANCE inst, const char* className, const char* menuName, WNDPROC proc);
// A top-level window of the class, restored and brought to the front; none.
HWND mwFindRunning(const char* className);
// WM_COMMAND 790 with the atom; 1 when sent (nothing for atom 0).
int mwSendOpenAtom(HWND frame, ATOM atom);
// WM_COMMAND 136 with the path; 1 when sent (nothing for an empty path).
int mwSendOpenFile(HWND frame, const char* path);
// Posts WM_COMMAND 111 with a new string block holding the path (the
// receiver frees it); 1 when posted.
int mwPostOpenFile(HWND frame, const char* path);
// Hands the command line to the running frame: a global atom, or WM_COPYDATA
// when the line does not fit an atom. 1 when it was passed on.
int mwHandOver(HWND frame, const char* commandLine);
// The receiving side of WM_COPYDATA: copies a hand-over's text into out
// (size bytes); false for any other message data or a text that does not fit.
bool mwReadCopyData(const COPYDATASTRUCT* cds, char* out, size_t size);
