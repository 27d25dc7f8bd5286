// The frame's command line: a single-line edit whose Enter and Esc hand the
// typed line to the frame (WM_COMMAND 920 with the edit window in lParam)
// and empty it; Esc then also sends 918, which gives the page view the
// keyboard focus.
#pragma once
#include <windows.h>

enum { kMwCmdTypedLine = 920, kMwCmdFocusView = 918 };

// Subclasses the edit; every other message still reaches its own procedure.
void mwSubclassCommandLine(HWND edit);
LRESULT CALLBACK mwCommandLineProc(HWND edit, UINT msg, WPARAM wp, LPARAM lp);
