// The object undo step a page view keeps.
#pragma once
#include <windows.h>

// Discards the view's stored object undo step.
void udClear(HWND view);
// True when the view holds an object undo step.
bool udCheck(HWND view);
