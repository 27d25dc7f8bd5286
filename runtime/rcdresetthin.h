// Thin version: resetting every page of the form to its stored state, for a
// new record; the undo snapshot and Reset Page come with the records' own
// commands.
#pragma once
#include <windows.h>

// Ends the open edit without its check, rebuilds the boxes from the form's
// pages (every entered value gone), stamps and recalculates, and clears the
// modified mark. 1; 0 without a page window.
int rcdResetAll(HWND page, LPARAM arg);
