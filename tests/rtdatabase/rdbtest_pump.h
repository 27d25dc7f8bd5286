// Runs the messages waiting in the test thread's queue, for the DataView
// tests that drive windows without a message loop.
#pragma once
#include <windows.h>

inline void pumpAll()
{
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}
