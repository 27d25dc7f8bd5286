// Messages to and destruction of a window's descendants, sparing button
// lists (class "qz_btnlist"), which outlive page changes.
#pragma once
#include <windows.h>

// Posts message 1028 to every descendant that is not a button list.
void wndPostToChildren(HWND w);
// Destroys every descendant that is not a button list.
void wndDestroyChildren(HWND w);
