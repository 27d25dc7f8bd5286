// Thin version: later modules, until their
// own modules land. Each does nothing and answers 0.
#pragma once
#include <windows.h>

// Spelling, the list-source and token editors
// and typed commands.
int lsEditSource(HWND frame, const char* title);
int dbTokenEditor(HWND frame);
int cmdTypedLine(HWND frame, const char* text);
int objNameDialog(HWND frame);
