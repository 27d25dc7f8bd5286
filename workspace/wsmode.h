// The edit-mode protocol: a tool takes over the page view by becoming its
// window procedure; the mode words live in the window extra data.
#pragma once
#include <windows.h>
#include <cstdint>

// 1 when the view is already in the mode (nothing changes), else the mode.
int16_t wsEnterMode(HWND view, int16_t mode, WNDPROC proc, WPARAM wp, LPARAM lp);
// Back flag: return to the mode saved at entry, else to mode 0 and the base
// procedure. Answers the mode now current.
int16_t wsExitMode(HWND view, bool back);
// One nested level: enter (flag true) or leave. Answers the mode; 0 without state.
int16_t wsNestMode(HWND view, int16_t mode, WNDPROC proc, bool enter);
LRESULT wsEndMode(HWND view, int16_t code);
LRESULT wsCommitEdits(HWND view);
LRESULT wsCallBaseProc(HWND view, UINT msg, WPARAM wp, LPARAM lp);
// Shows the current mode's cursor; answers the previous class cursor.
HCURSOR wsSetModeCursor(HWND view);
// The cursor of a mode with the given selection type (loaded, not owned).
HCURSOR wsModeCursor(int16_t mode, int16_t selType);
bool wsIsWholePage(HWND view);
