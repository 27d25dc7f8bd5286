// The runtime's ruler switch (frame command 606 "&Ruler").
#pragma once
#include <windows.h>

// Shows or hides the rulers of the page window (the active one when none is
// given) by the flag of its fill-in state and lays its document window out
// again; the form is left as it was designed. Without a page window the
// user is told to open a form first. 1 when switched, else 0.
int rmwToggleRuler(HWND frame, HWND view);
