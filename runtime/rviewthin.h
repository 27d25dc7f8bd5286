// Thin version: the runtime's zoom popup, Environment sheet and label source commands, until the view options land.
#pragma once
#include <windows.h>
int rmwZoomPopup(HWND frame, POINT screen);
int rmwEnvironmentSheet(HWND frame);
int rmwEditLabelSource(HWND frame);
