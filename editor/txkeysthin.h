// Thin version: the keys and the mouse of the open edit until its key and
// mouse handlers land: a click puts the caret at the point, the arrow,
// Home, End and page keys move it (Down on the last line scrolls by a line,
// the page keys keep the caret's point on the screen), key-up redraws what
// changed. No text is typed yet.
#pragma once
#include <windows.h>

// WM_KEYDOWN, WM_KEYUP and WM_CHAR; 0 (every key is taken but Tab and
// Ctrl+PgUp/PgDn in a cell edit, which go on to the window).
LRESULT txOnKey(HWND window, UINT msg, WPARAM wp, LPARAM lp);
// The caret to the point; 0.
LRESULT txOnLButtonDown(HWND window, WPARAM wp, LPARAM lp);
