// Thin version: the object undo step of a page view, until object editing lands.
#pragma once
#include <windows.h>

// Discards the view's stored object undo step.
void udClear(HWND view);
// True when the view holds an object undo step.
bool udCheck(HWND view);
