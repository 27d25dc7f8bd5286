// Thin version: the field-properties mode of the design page view, until
// that mode lands.
#pragma once
#include <windows.h>

int fpmToggle(HWND view);      // 0: the mode stays off
int fpmRecompute(HWND view);
bool fpmIsOn(HWND view);
