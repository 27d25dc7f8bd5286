// Tip of the day at start-up and on command 981: the program's tips file
// (set by its entry) and the kept state in the setting "TipOfDay" ("<show>
// <next index>").
#pragma once
#include <windows.h>

// The tips file's name, joined to the program folder when shown; null or ""
// forgets it (then no tip shows).
void tipSetFile(const char* name);
// Whether tips show at start-up and the next tip: the setting's two numbers,
// or true and 0 when it is missing or does not hold two numbers.
bool tipLoadState(int* index);
void tipSaveState(int show, int index);
// Runs the dialog on the tips file and keeps the state; 1 when it ran, 0
// without a tips file name.
int tipShow(HWND owner);
// The start-up step of both programs: shows the tip of the day when
// tipLoadState answers true; 1 when it showed.
int tipShowAtStart(HWND owner);
