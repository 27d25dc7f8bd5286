// Thin version: the About box and the tip of the day of the frame, until they land.
#pragma once
#include <windows.h>
int aboutShow(HWND frame);
int tipShow(HWND frame);
