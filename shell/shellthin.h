// Thin version: later modules, until their
// own modules land. Each does nothing and answers 0.
#pragma once
#include <windows.h>

// The list-source and token editors and the object name dialog.
int lsEditSource(HWND frame, const char* title);
int dbTokenEditor(HWND frame);
int objNameDialog(HWND frame);
