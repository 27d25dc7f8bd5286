// Thin version: the navigation pane of projects, until the navigation pane
// lands. No pane is ever shown.
#pragma once
#include <windows.h>

// The pane's window; none while no project is shown.
HWND navPaneWindow();
int navPaneWidth();
// Opens the project in a pane beside the MDI client; none when not opened.
HWND navPaneCreate(HWND frame, const char* path);
HWND navPaneNewProject(HWND frame);
// The shown project's file into out (MAX_PATH bytes); false when none.
bool navPaneGetPath(char* out);
