// Finds the frame of one process by class and title: program tests run side
// by side, and another test's copy of the same program must not be closed.
// The title is matched as a prefix: a maximised document adds its own title
// after the program's.
#pragma once
#include <windows.h>
#include "tests/programs/progwindows.h"

inline HWND findOwnFrame(DWORD pid, const char* frameClass, const char* title)
{
    return progtest::findTop(pid, frameClass, title);
}
