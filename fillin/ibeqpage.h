// A page's equations prepared for recalculation and kept with the window's
// fill-in state: the equation of every equation-carrying field parsed once,
// its references to named fields of the same page bound to their boxes.
// What is kept is prepared again once the box tables, the current page or
// any field's property texts changed.
#pragma once
#include <windows.h>

// Recalculates the current page as ibRecalcAll says, over the prepared
// equations: the values are read from and stored into the boxes directly
// (a number's value block reused), and the boxes whose values changed are
// repainted together at the end. When the page changes under the run (a
// failure's message box lets other commands run), the rest of it goes on by
// the fields' texts.
void ibRecalcPreparedPage(HWND w);
// Drops what is kept for the window (its fill-in state is freed).
void ibDropPreparedPage(HWND w);
// How many times the window's page was prepared (for tests: a second
// recalculation of an unchanged page prepares nothing).
int ibPreparedCount(HWND w);
