// Finds the frame of one process by class and title: program tests run side
// by side, and another test's copy of the same program must not be closed.
#pragma once
#include <windows.h>

inline HWND findOwnFrame(DWORD pid, const char* frameClass, const char* title)
{
    for (HWND w = FindWindowExA(nullptr, nullptr, frameClass, title); w;
         w = FindWindowExA(nullptr, w, frameClass, title)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        if (owner == pid) return w;
    }
    return nullptr;
}
