// The drop-down popups of the tool buttons (frame commands 191, 217, 307,
// 333, 334, 339, 450, 530, 599, 744, 1200, 1225, 1377, 1390).
#pragma once
#include <windows.h>

// Opens the button's popup at the screen point in lParam; 1 when one
// opened.
int tbtnDropDown(HWND frame, int id, LPARAM button);
