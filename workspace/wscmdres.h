// The command-result word of a page view's state: what the runtime page
// window's dispatcher recorded for the last command (1 done, 2 or 0 failed,
// -1 not handled), read back by the command language.
#pragma once
#include <windows.h>
#include <cstdint>

// -1 for a window without a state.
int16_t wsGetCmdResult(HWND view);
void wsSetCmdResult(HWND view, int16_t result);
