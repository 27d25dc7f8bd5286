// Whether Undo applies in table edit mode.
#pragma once
#include <windows.h>

// True when a cell text is open and its editor can undo, a table-edit undo
// step is pending, or the page view's object undo holds a step.
bool tbUndoAvailable(HWND view);
