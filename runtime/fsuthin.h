// Thin version: the form set-up tool, until it lands; it never owns the runtime.
#pragma once
#include <windows.h>
int fsuOpen(HWND frame);
void fsuInitMenu(HWND frame, HMENU popup);
int fsuToolCommand(HWND frame, int command);
