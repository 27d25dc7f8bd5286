// The page view's drag-zoom window class "qz_util": 8 bytes of window
// data, the light grey stock brush and the arrow cursor. Its procedure is
// the program's: the design program's status window procedure, the
// runtime's default one.
#pragma once
#include <windows.h>

extern const char kWsUtilClass[];   // "qz_util"
const int kWsUtilExtra = 8;

// True when the class is registered (also when it already was).
bool wsRegisterUtilClass(HINSTANCE inst, WNDPROC proc);
