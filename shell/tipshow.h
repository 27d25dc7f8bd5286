// Tip of the day at start-up and on command 981.
#pragma once
#include <windows.h>

// The kept state: whether tips show at start-up (default 1) and the next tip.
bool tipLoadState(int* show, int* index);
// Runs the dialog on the program's tips file and keeps the state; 1.
int tipShow(HWND frame);
// The start-up step of both programs: shows the tip of the day unless
// "TipOfDay" holds two numbers of which the first is 0; 1 when it showed.
int tipShowAtStart(HWND frame);
