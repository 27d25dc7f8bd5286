// The data-entry commands that reset, clear and restore entered values in a
// runtime page window: Undo of the one snapshot the window keeps, Reset
// Page, Reset All Pages, Clear Field and the refresh of computed values.
// Each command that drops values takes the snapshot first (rcdSaveUndo), so
// that Undo brings them back.
#pragma once
#include <windows.h>

// True when the window holds an undo snapshot.
bool rcdHasUndo(HWND page);
// Restores the snapshot by its kind and discards it: 1; 0 when there is
// none (a second Undo finds nothing).
int rcdUndo(HWND page, LPARAM arg = 0);
// Every box of the current page back to its initial value, stamped and
// recalculated, the first tab stop entered; the page's values before go
// into the snapshot. The modified mark is cleared on a one-page form and
// set on a longer one. 1; 0 without a fill-in state.
int rcdResetPage(HWND page, LPARAM arg = 0);
// The whole form rebuilt from its pages (every entered value gone),
// stamped and recalculated, the modified mark cleared; the record before
// goes into the snapshot. 1; 0 without a fill-in state.
int rcdResetAll(HWND page, LPARAM arg = 0);
// Empties the selected table cells, else the current box, and marks the
// form modified when a value went; 1 when something was cleared.
int rcdClearField(HWND page, LPARAM arg = 0);
// Commits the open edit, then stamps and recalculates the current page; 0
// when the edit refused to commit, else 1.
int rcdRefreshComputed(HWND page, LPARAM arg = 0);
